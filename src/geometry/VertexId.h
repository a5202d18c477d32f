#pragma once

#include <compare>
#include <cstdint>

namespace zregion {

// Which data points a vertex of the region averages: a hash of the points of
// full weight and one of the point that takes the fractional rest (0 when no
// point does). Two vertices are one exactly when they average the same points
// with the same weights, whatever rounding their coordinates carry.
struct VertexId {
    std::uint64_t full = 0;
    std::uint64_t partial = 0;

    auto operator<=>(const VertexId&) const = default;
};

} // namespace zregion
