#pragma once

#include <cstdint>
#include <vector>

namespace zregion {

struct JoggledPoints {
    std::vector<std::vector<double>> points;
    // The largest move of one coordinate, in the data's units.
    double largestMove = 0;
    // The largest move of one coordinate as a fraction of that coordinate's range.
    double largestFraction = 0;
};

// Moves every coordinate by an amount drawn uniformly from
// [-fraction, fraction] times the coordinate's range, from the seed alone:
// the same data and seed give the same points everywhere.
JoggledPoints joggle(const std::vector<std::vector<double>>& points, std::uint64_t seed, double fraction);

} // namespace zregion
