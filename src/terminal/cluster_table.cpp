/*
 * Stores distinct characters with combining marks once and hands out glyph numbers that map back
 * to their code points.
 */
#include "terminal/cluster_table.h"

#include "terminal/cell.h"

namespace term {

std::optional<uint32_t> ClusterTable::append(uint32_t baseGlyph, char32_t mark)
{
    std::u32string cluster;
    if (baseGlyph >= Cell::kFirstCluster) {
        cluster = clusters_[baseGlyph - Cell::kFirstCluster];
    } else {
        cluster.push_back(char32_t(baseGlyph));
    }
    if (cluster.size() >= kMaxCodepointsPerCell)
        return std::nullopt;
    cluster.push_back(mark);
    // Looked up before the capacity check, so known clusters still resolve when the table is full.
    if (auto found = index_.find(cluster); found != index_.end())
        return found->second;
    if (clusters_.size() >= kMaxClusters)
        return std::nullopt;
    // The number encodes the vector position, so entries must keep their order.
    uint32_t glyph = Cell::kFirstCluster + uint32_t(clusters_.size());
    clusters_.push_back(cluster);
    index_.emplace(std::move(cluster), glyph);
    return glyph;
}

// The view points into scratch or the table, so don't keep it past scratch's lifetime or a later
// append.
std::u32string_view ClusterTable::codepoints(uint32_t glyph, char32_t& scratch) const
{
    if (glyph == 0 || glyph == Cell::kPlaceholder)
        return {};
    if (glyph < Cell::kFirstCluster) {
        scratch = char32_t(glyph);
        return std::u32string_view(&scratch, 1);
    }
    return clusters_[glyph - Cell::kFirstCluster];
}

} // namespace term
