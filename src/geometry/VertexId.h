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

// SplitMix64's finishing step: every bit of x spread over every bit of the result.
inline std::uint64_t mixedBits(std::uint64_t x) {
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// SplitMix64: distinct, well mixed tags for the point indices, so that sums
// of tags tell sets of points apart.
inline std::uint64_t mixedTag(std::uint64_t x) { return mixedBits(x + 0x9E3779B97F4A7C15ull); }

inline std::uint64_t fullWeightTag(std::int32_t point) { return mixedTag(std::uint64_t(point) * 2); }
inline std::uint64_t partialWeightTag(std::int32_t point) { return mixedTag(std::uint64_t(point) * 2 + 1); }

} // namespace zregion
