/*
 * Joins the physical lines of a wrapped line into one string and keeps, in parallel, the cell
 * behind each UTF-16 unit, so that an offset in the text leads back to the terminal. Reading walks
 * back to where the wrapping began, then forward until a line does not wrap or the terminal has no
 * further one.
 */
#include "hosted/logical_line.h"

#include "terminal/terminal.h"

namespace hosted {

int64_t logicalLineStart(const term::Terminal& terminal, int64_t line)
{
    // The wrap flag sits on the line that continues, so the line before decides. If the beginning
    // has already been dropped, the oldest retained line counts as the start.
    while (line > terminal.firstRetainedLine()) {
        const std::optional<term::LineView> previous = terminal.line(line - 1);
        if (!previous || !previous->isWrapped())
            break;
        --line;
    }
    return line;
}

bool LogicalLine::read(const term::Terminal& terminal, int64_t line)
{
    // Cleared before anything can fail, so a failed read leaves no text from the previous one.
    text.clear();
    cells.clear();
    firstLine = logicalLineStart(terminal, line);
    lastLine = firstLine;
    std::optional<term::LineView> view = terminal.line(firstLine);
    if (!view)
        return false;
    for (int64_t physical = firstLine; view; view = terminal.line(++physical)) {
        lastLine = physical;
        // A wrapped line is full to the margin; only the last one ends at its used length.
        const int end = view->isWrapped() ? view->columns() : view->usedLength();
        for (int column = 0; column < end; ++column) {
            const term::Cell cell = view->cell(column);
            const term::AbsPos at{physical, column};
            if (cell.isPlaceholder())
                continue;
            if (cell.isEmpty()) {
                text += QLatin1Char(' ');
                cells.push_back(at);
                continue;
            }
            const auto append = [&](char32_t codepoint) {
                // A code point beyond U+FFFF takes two units and so enters its cell twice;
                // otherwise every later offset would point at the wrong cell.
                if (QChar::requiresSurrogates(codepoint)) {
                    text += QChar(QChar::highSurrogate(codepoint));
                    text += QChar(QChar::lowSurrogate(codepoint));
                    cells.push_back(at);
                } else {
                    text += QChar(char16_t(codepoint));
                }
                cells.push_back(at);
            };
            // The common case, one code point, without building a string for the cell.
            if (const char32_t single = cell.codepoint();
                single != 0 && !cell.hasCombiningMarks()) {
                append(single);
                continue;
            }
            for (const char32_t codepoint : view->codepoints(column))
                append(codepoint);
        }
        if (!view->isWrapped())
            break;
    }
    return true;
}

} // namespace hosted
