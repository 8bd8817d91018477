#include <gtest/gtest.h>

#include "terminal_fixture.h"

namespace term {
namespace {

using testing::screenText;

struct ScreenCase {
  const char* name;
  const char* input;
  const char* screen;  // rows joined by '|', trailing empty rows dropped
  int cursorRow;
  int cursorColumn;
};

void runCases(std::initializer_list<ScreenCase> cases, int columns = 10, int rows = 4) {
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.name);
    Terminal t(columns, rows, 100);
    t.feed(c.input);
    EXPECT_EQ(screenText(t), c.screen);
    EXPECT_EQ(t.cursor().row, c.cursorRow);
    EXPECT_EQ(t.cursor().column, c.cursorColumn);
  }
}

TEST(ControlFunctions, PrintingAndC0) {
  runCases({
      {"plain text", "hello", "hello", 0, 5},
      {"CR LF", "ab\r\ncd", "ab|cd", 1, 2},
      {"LF keeps the column", "ab\ncd", "ab|  cd", 1, 4},
      {"backspace overwrites", "abc\bX", "abX", 0, 3},
      {"tab to next stop", "a\tb", "a       b", 0, 9},
  });
}

}  // namespace
}  // namespace term
