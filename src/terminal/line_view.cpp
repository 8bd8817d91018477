#include "terminal/line_view.h"

#include <algorithm>

#include "terminal/cluster_table.h"
#include "terminal/utf8_encode.h"

namespace term {

int LineView::usedLength() const
{
    for (size_t i = cells_.size(); i > 0; --i) {
        const Cell& c = cells_[i - 1];
        if (c.isEmpty())
            continue;
        int used = int(i);
        if (c.isWide())
            ++used;
        return std::min(used, columns_);
    }
    return 0;
}

std::u32string LineView::codepoints(int column) const
{
    char32_t scratch;
    return std::u32string(clusters_->codepoints(cell(column).glyph(), scratch));
}

std::string LineView::text(int begin, int end) const
{
    std::string out;
    begin = std::max(begin, 0);
    end = std::min(end, columns_);
    for (int column = begin; column < end; ++column) {
        Cell c = cell(column);
        if (c.isPlaceholder())
            continue;
        if (c.isEmpty()) {
            out.push_back(' ');
            continue;
        }
        char32_t scratch;
        for (char32_t cp : clusters_->codepoints(c.glyph(), scratch))
            appendUtf8(out, cp);
    }
    return out;
}

} // namespace term
