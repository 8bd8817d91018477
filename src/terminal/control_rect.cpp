#include <algorithm>

#include "terminal/control_dispatcher.h"

namespace term {

namespace {

constexpr uint8_t kChangeableAttributes = Bold | Underline | Blink | Inverse | Invisible;

uint8_t attributeOf(int sgr)
{
    switch (sgr) {
    case 1:
    case 22: return Bold;
    case 4:
    case 24: return Underline;
    case 5:
    case 25: return Blink;
    case 7:
    case 27: return Inverse;
    case 8:
    case 28: return Invisible;
    default: return 0;
    }
}

} // namespace

std::optional<Rect> ControlDispatcher::rectangle(const Sequence& s, int first, bool stream) const
{
    // Top, left, bottom, right from parameter `first` on, relative to the margins in origin
    // mode and clipped to them.
    const Screen& sc = screen_;
    const bool origin = sc.modes().originMode;
    const int rowBase = origin ? sc.scrollTop() : 0;
    const int columnBase = origin ? sc.leftMargin() : 0;
    const int lastRow = origin ? sc.scrollBottom() : sc.rows() - 1;
    const int lastColumn = origin ? sc.rightMargin() : sc.columns() - 1;
    auto edge = [&s](int i, int base, int last) {
        int p = s.param(i, 0);
        return p == 0 ? last : std::min(base + p - 1, last);
    };
    Rect r{rowBase + s.param(first, 1) - 1, columnBase + s.param(first + 1, 1) - 1,
        edge(first + 2, rowBase, lastRow), edge(first + 3, columnBase, lastColumn)};
    // As a stream of text the area may end left of where it starts, on a later row.
    bool columnsInOrder = r.left <= r.right || (stream && r.top < r.bottom);
    if (r.top > r.bottom || !columnsInOrder)
        return std::nullopt;
    return r;
}

bool ControlDispatcher::rectangularOperation(const Sequence& s)
{
    const char i = s.intermediates[0];
    if (i == '*' && s.finalByte == 'x') {
        rectangleExtent_ = s.param(0, 0) == 2;
        return true;
    }
    if (i != '$')
        return false;
    switch (s.finalByte) {
    case 'v': // DECCRA: source, its page, destination top and left
        if (auto source = rectangle(s, 0)) {
            const Screen& sc = screen_;
            const bool origin = sc.modes().originMode;
            int top = (origin ? sc.scrollTop() : 0) + s.param(5, 1) - 1;
            int left = (origin ? sc.leftMargin() : 0) + s.param(6, 1) - 1;
            int lastRow = origin ? sc.scrollBottom() : sc.rows() - 1;
            int lastColumn = origin ? sc.rightMargin() : sc.columns() - 1;
            if (top > lastRow || left > lastColumn)
                return true;
            source->bottom = std::min(source->bottom, source->top + lastRow - top);
            source->right = std::min(source->right, source->left + lastColumn - left);
            screen_.copyRect(*source, top, left);
        }
        return true;
    case 'z': // DECERA
        if (auto area = rectangle(s, 0))
            screen_.eraseRect(*area, EraseKind::Normal);
        return true;
    case '{': // DECSERA
        if (auto area = rectangle(s, 0))
            screen_.eraseRect(*area, EraseKind::Selective);
        return true;
    case 'x': { // DECFRA: the character, then the area
        int c = s.param(0, 0);
        bool graphic = (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF);
        if (auto area = rectangle(s, 1); area && graphic)
            screen_.fillRect(*area, uint32_t(c));
        return true;
    }
    case 'r': // DECCARA
        if (auto area = rectangle(s, 0, !rectangleExtent_)) {
            uint8_t set = 0;
            uint8_t clear = 0;
            for (int p = 4; p < std::max(s.paramCount, 5); ++p) {
                int sgr = p < s.paramCount ? s.params[size_t(p)] : 0;
                uint8_t bit = attributeOf(sgr);
                if (sgr == 0) {
                    set = 0;
                    clear = kChangeableAttributes;
                } else if (sgr < 20) {
                    set |= bit;
                    clear &= uint8_t(~bit);
                } else {
                    clear |= bit;
                    set &= uint8_t(~bit);
                }
            }
            screen_.changeAttributes(*area, !rectangleExtent_, set, clear, 0);
        }
        return true;
    case 't': // DECRARA
        if (auto area = rectangle(s, 0, !rectangleExtent_)) {
            uint8_t reverse = 0;
            for (int p = 4; p < std::max(s.paramCount, 5); ++p) {
                int sgr = p < s.paramCount ? s.params[size_t(p)] : 0;
                reverse |= sgr == 0 ? kChangeableAttributes : sgr < 20 ? attributeOf(sgr) : 0;
            }
            screen_.changeAttributes(*area, !rectangleExtent_, 0, 0, reverse);
        }
        return true;
    default: return false;
    }
}

} // namespace term
