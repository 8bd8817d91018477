#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace term {

/// Interns characters that carry combining marks, so a cell needs only a 21-bit glyph index.
/// Equal clusters share one entry. The table is bounded: once kMaxClusters distinct clusters
/// exist, further marks are dropped and the base character stays.
class ClusterTable {
public:
    static constexpr size_t kMaxClusters = 1 << 16;
    /// Most code points one cell keeps (base plus marks); further marks are dropped.
    static constexpr size_t kMaxCodepointsPerCell = 8;

    /// The glyph for `base` (a scalar or an existing cluster glyph) followed by `mark`, or
    /// nullopt when the cell cannot take another mark.
    std::optional<uint32_t> append(uint32_t baseGlyph, char32_t mark);
    /// The code points of a glyph (a scalar, or an interned cluster).
    std::u32string_view codepoints(uint32_t glyph, char32_t& scratch) const;

private:
    std::vector<std::u32string> clusters_;
    std::unordered_map<std::u32string, uint32_t> index_;
};

} // namespace term
