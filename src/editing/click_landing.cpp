#include "editing/click_landing.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

/// Calls `visit(line, column)` for each cell of [from, to).
template <typename Visit>
void forEachCell(const TerminalReadout& terminal, term::AbsPos from, term::AbsPos to, Visit visit)
{
    for (int64_t line = from.line; line <= to.line; ++line) {
        const std::optional<term::LineView> view = terminal.lineAt(line);
        if (!view) {
            continue;
        }
        const int end = line == to.line ? to.column : terminal.columns;
        for (int column = line == from.line ? from.column : 0; column < end; ++column) {
            visit(*view, column);
        }
    }
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

/// Whether the text may show a character otherwise than the shell counts it.
bool mayStandForOtherCharacters(const std::string& text)
{
    if (text.find("  ") != std::string::npos) {
        return true;
    }
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        const char next = text[i + 1];
        if (text[i] == '^' && ((next >= '@' && next <= '_') || next == '?')) {
            return true;
        }
        if (text[i] == '<') {
            size_t digits = 0;
            while (i + 1 + digits < text.size() && isHexDigit(text[i + 1 + digits])) {
                ++digits;
            }
            if (digits >= 2 && i + 1 + digits < text.size() && text[i + 1 + digits] == '>') {
                return true;
            }
        }
    }
    return false;
}

} // namespace

bool drawsAsMeasured(const TerminalReadout& terminal, term::AbsPos from, term::AbsPos to)
{
    bool measured = true;
    forEachCell(terminal, from, to, [&](const term::LineView& line, int column) {
        measured = measured && cellCharacters(line, column).drawnAsMeasured;
    });
    return measured;
}

std::optional<CountedClass> soleCountedClass(
    const TerminalReadout& terminal, term::AbsPos a, term::AbsPos b)
{
    const term::AbsPos from = std::min(a, b);
    const term::AbsPos to = std::max(a, b);
    std::array<int64_t, kCharacterClassCount> units{};
    std::string text;
    forEachCell(terminal, from, to, [&](const term::LineView& line, int column) {
        const CellCharacters cell = cellCharacters(line, column);
        units[size_t(cell.kind)] += cell.units;
        text += line.text(column, column + 1);
    });
    if (mayStandForOtherCharacters(text)) {
        return std::nullopt;
    }
    std::optional<CountedClass> sole;
    for (int kind = 0; kind < kCharacterClassCount; ++kind) {
        if (units[size_t(kind)] == 0 || CharacterClass(kind) == CharacterClass::Plain) {
            continue;
        }
        if (sole) {
            return std::nullopt;
        }
        sole = CountedClass{CharacterClass(kind), units[size_t(kind)]};
    }
    return sole;
}
