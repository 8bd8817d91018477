#include <algorithm>

#include "terminal/ascii_scan.h"
#include "terminal/cell_runs.h"
#include "terminal/screen.h"

namespace term {

namespace {
// Bounds the lengths kept per call; the parser offers the lines after these again.
constexpr size_t kMostLinesAtOnce = 4096;
} // namespace

bool Screen::canTakePlainLines() const
{
    if (!scrollsWholePrimaryScreen_ || row_ != rows() - 1 || column_ != 0 || pendingWrap_ ||
        modes_.insert || !charsets_.isPlainAscii() || !erasedCell().isBlank()) {
        return false;
    }
    const RowInfo& info = grid_->info(row_);
    return !info.wrapped && !info.marks.any() && grid_->storedLength(row_) == 0;
}

PlainLinesTaken Screen::printPlainLines(const char* begin, const char* end)
{
    if (!canTakePlainLines())
        return {begin, begin};
    plainLineLengths_.clear();
    const char* p = begin;
    while (plainLineLengths_.size() < kMostLinesAtOnce) {
        const char* textEnd = printableAsciiEnd(p, end);
        if (textEnd - p >= columns() || end - textEnd < 2 || textEnd[0] != '\r' ||
            textEnd[1] != '\n')
            break;
        plainLineLengths_.push_back(uint16_t(textEnd - p));
        p = textEnd + 2;
    }
    const size_t count = plainLineLengths_.size();
    const int rows = this->rows();
    if (count < size_t(rows))
        return {begin, p}; // every line would still be on the screen

    // Printed one by one, the lines would first push the rows above the cursor off the top, then
    // the first of themselves; the last rows - 1 would stay, above a blank cursor row.
    const size_t passing = count - size_t(rows) + 1;
    const Cell base = Cell::make(0, pen_);
    for (int r = 0; r < rows - 1; ++r)
        pushToScrollback(grid_->rowRef(r));
    const char* line = begin;
    for (size_t i = 0; i < passing; ++i) {
        scrollback_.pushAscii(std::string_view(line, plainLineLengths_[i]), base);
        line += plainLineLengths_[i] + 2;
    }
    for (int r = 0; r < rows - 1; ++r) {
        const size_t length = plainLineLengths_[passing + size_t(r)];
        grid_->clearRow(r, Cell());
        fillAscii(grid_->row(r), std::string_view(line, length), base);
        grid_->noteWritten(r, int(length));
        line += length + 2;
    }
    lastGlyph_ = 0; // the lines end in controls, after which REP repeats nothing
    markAllDirty();
    return {p, p};
}

} // namespace term
