#include <algorithm>

#include "terminal/screen.h"

namespace term {

void Screen::resize(int columns, int rows) {
  if (columns == this->columns() && rows == this->rows()) return;
  reflowPrimary(columns, rows);
  alternate_.resize(columns, rows);
  resetMargins();
  resetTabStops();
  clampCursor();
  pendingWrap_ = false;
  dirty_.assign(size_t(rows), true);
  markAllDirty();
  startNewEpoch();
}

void Screen::reflowPrimary(int columns, int rows) { primary_.resize(columns, rows); }

}  // namespace term
