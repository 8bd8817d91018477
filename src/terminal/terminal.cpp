#include "terminal/terminal.h"

#include <algorithm>
#include <vector>

#include "terminal/cluster_table.h"
#include "terminal/control_dispatcher.h"
#include "terminal/host_info.h"
#include "terminal/palette.h"
#include "terminal/parser.h"
#include "terminal/screen.h"
#include "terminal/selection_model.h"

namespace term {

namespace {
int clampColumns(int columns) { return std::clamp(columns, 1, Terminal::kMaxColumns); }
int clampRows(int rows) { return std::clamp(rows, 1, Terminal::kMaxRows); }
int64_t clampScrollback(int64_t lines)
{
    return std::clamp<int64_t>(lines, 0, Terminal::kMaxScrollback);
}
} // namespace

struct Terminal::State {
    State(int columns, int rows, int64_t scrollback)
        : screen(clampColumns(columns), clampRows(rows), clampScrollback(scrollback), clusters),
          dispatcher(screen, palette, host), parser(dispatcher)
    {}

    ClusterTable clusters;
    Palette palette;
    HostInfo host;
    Screen screen;
    ControlDispatcher dispatcher;
    Parser<ControlDispatcher> parser;
    SelectionModel selection;
};

Terminal::Terminal(int columns, int rows, int64_t scrollbackLimit)
    : state_(std::make_unique<State>(columns, rows, scrollbackLimit))
{}

Terminal::~Terminal() = default;

void Terminal::setListener(Listener* listener) { state_->dispatcher.setListener(listener); }

void Terminal::feed(std::string_view bytes) { state_->parser.feed(bytes); }

void Terminal::resize(int columns, int rows) { resize(columns, rows, {}); }

void Terminal::resize(int columns, int rows, std::span<AbsPos> tracked)
{
    std::optional<SelectionRange> selected = modes().alternateScreen ? std::nullopt : selection();
    std::vector<AbsPos> points(tracked.begin(), tracked.end());
    LatestPromptMarks& marks = state_->dispatcher.latestPromptMarks();
    std::optional<AbsPos>* markPositions[] = {
        &marks.promptStart, &marks.inputStart, &marks.commandStart, &marks.commandEnd};
    const size_t firstMark = points.size();
    // An absent mark is carried as the cursor, which every resize keeps near the screen, so it
    // does not pull the whole history into the screen's layout.
    for (std::optional<AbsPos>* position : markPositions)
        points.push_back(position->value_or(cursorPosition()));
    if (selected) {
        // The blank cells past a line's text hold nothing to select: an end there moves to the
        // end of the text, or carrying it along would pad the line out with new blank rows.
        auto withinText = [this](AbsPos p) {
            std::optional<LineView> line = this->line(p.line);
            return line ? AbsPos{p.line, std::min(p.column, line->usedLength())} : p;
        };
        points.push_back(withinText(selected->start));
        points.push_back(withinText(selected->end));
    }
    state_->screen.resize(clampColumns(columns), clampRows(rows), points);
    std::copy_n(points.begin(), tracked.size(), tracked.begin());
    for (size_t i = 0; i < std::size(markPositions); ++i) {
        if (*markPositions[i])
            *markPositions[i] = points[firstMark + i];
    }
    if (selected) {
        const size_t first = firstMark + std::size(markPositions);
        state_->selection.set(state_->screen, SelectionRange{points[first], points[first + 1]});
    } else {
        state_->selection.clear();
    }
}

std::optional<Hyperlink> Terminal::hyperlinkAt(AbsPos cell) const
{
    std::optional<LineView> view = line(cell.line);
    if (!view || cell.column < 0 || cell.column >= view->columns())
        return std::nullopt;
    const Hyperlink* link = hyperlink(view->cell(cell.column).hyperlink());
    return link ? std::optional<Hyperlink>(*link) : std::nullopt;
}

const Hyperlink* Terminal::hyperlink(uint16_t number) const
{
    return state_->dispatcher.hyperlinks().find(number);
}

void Terminal::setScrollbackLimit(int64_t lines)
{
    state_->screen.setScrollbackLimit(clampScrollback(lines));
}

int64_t Terminal::scrollbackLimit() const { return state_->screen.scrollbackLimit(); }
int Terminal::columns() const { return state_->screen.columns(); }
int Terminal::rows() const { return state_->screen.rows(); }
Cursor Terminal::cursor() const { return state_->screen.cursor(); }

AbsPos Terminal::cursorPosition() const
{
    Cursor c = cursor();
    return absFromScreen(ScreenPos{c.row, c.column}, screenTopLine());
}

const Modes& Terminal::modes() const { return state_->screen.modes(); }
const std::string& Terminal::title() const { return state_->dispatcher.title(); }
int64_t Terminal::firstRetainedLine() const { return state_->screen.firstRetainedLine(); }
int64_t Terminal::screenTopLine() const { return state_->screen.screenTopLine(); }
int64_t Terminal::linesAboveScreen() const { return screenTopLine() - firstRetainedLine(); }

std::optional<LineView> Terminal::line(int64_t absoluteLine) const
{
    return state_->screen.line(absoluteLine);
}

const LatestPromptMarks& Terminal::latestPromptMarks() const
{
    return state_->dispatcher.latestPromptMarks();
}

const std::string& Terminal::pointerShape() const { return state_->dispatcher.pointerShape(); }

std::string Terminal::text(AbsPos start, AbsPos end) const
{
    std::string out;
    start.line = std::max(start.line, firstRetainedLine());
    for (int64_t l = start.line; l <= end.line; ++l) {
        auto view = line(l);
        if (!view)
            break;
        int from = l == start.line ? start.column : 0;
        int to = l == end.line ? end.column : view->columns();
        out += view->text(from, std::min(to, view->usedLength()));
        if (l != end.line && !view->isWrapped())
            out += '\n';
    }
    return out;
}

void Terminal::startSelection(AbsPos cell, CellSide side, SelectionUnit unit)
{
    state_->selection.start(state_->screen, cell, side, unit);
}

void Terminal::extendSelection(AbsPos cell, CellSide side)
{
    state_->selection.extend(state_->screen, cell, side);
}

void Terminal::setSelection(SelectionRange range) { state_->selection.set(state_->screen, range); }
void Terminal::clearSelection() { state_->selection.clear(); }

std::optional<SelectionRange> Terminal::selection() const
{
    return state_->selection.range(state_->screen);
}

std::string Terminal::selectedText() const
{
    auto range = selection();
    return range ? text(range->start, range->end) : std::string();
}

Damage Terminal::takeDamage() { return state_->screen.takeDamage(); }

void Terminal::setCellPixelSize(int width, int height)
{
    state_->host.cellPixelWidth = std::max(width, 0);
    state_->host.cellPixelHeight = std::max(height, 0);
}

void Terminal::setDefaultColors(Rgb foreground, Rgb background, Rgb cursor)
{
    state_->palette.setHostDynamic(Palette::Dynamic::Foreground, foreground);
    state_->palette.setHostDynamic(Palette::Dynamic::Background, background);
    state_->palette.setHostDynamic(Palette::Dynamic::Cursor, cursor);
}

void Terminal::setHostPaletteColor(int index, Rgb color)
{
    if (index >= 0 && index < Palette::kSize)
        state_->palette.setHostColor(index, color);
}

Rgb Terminal::paletteColor(int index) const
{
    return state_->palette.color(std::clamp(index, 0, Palette::kSize - 1));
}

Rgb Terminal::defaultForeground() const
{
    return state_->palette.dynamic(Palette::Dynamic::Foreground);
}
Rgb Terminal::defaultBackground() const
{
    return state_->palette.dynamic(Palette::Dynamic::Background);
}
Rgb Terminal::cursorColor() const { return state_->palette.dynamic(Palette::Dynamic::Cursor); }

std::optional<Rgb> Terminal::selectionBackground() const
{
    return state_->palette.highlight(Palette::Highlight::Background);
}
std::optional<Rgb> Terminal::selectionForeground() const
{
    return state_->palette.highlight(Palette::Highlight::Foreground);
}

std::optional<Rgb> Terminal::specialColor(Attribute attribute) const
{
    using Special = Palette::Special;
    switch (attribute) {
    case Bold: return state_->palette.specialInUse(Special::Bold);
    case Underline: return state_->palette.specialInUse(Special::Underline);
    case Blink: return state_->palette.specialInUse(Special::Blink);
    case Inverse: return state_->palette.specialInUse(Special::Reverse);
    case Italic: return state_->palette.specialInUse(Special::Italic);
    default: return std::nullopt;
    }
}

Rgb Terminal::resolve(Color color, bool isForeground) const
{
    return state_->palette.resolve(color, isForeground);
}

} // namespace term
