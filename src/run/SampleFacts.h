#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace zregion {

using PointPair = std::pair<std::int32_t, std::int32_t>;

// Pairs (first occurrence, later copy) of point indices, 0-based in the
// order of the points, sorted by the later copy.
std::vector<PointPair> duplicatesOf(const std::vector<std::vector<double>>& points);

// Two points with the same value in one coordinate: grids, counts and
// rounded measurements have them, data in general position do not.
bool hasRepeatedValues(const std::vector<std::vector<double>>& points);

} // namespace zregion
