/*
 * Shifts a copy of the points by seeded draws scaled to each coordinate's range, and records the
 * largest shift that resulted.
 */
#include "run/Joggle.h"

#include "geometry/SeededRandom.h"

#include <algorithm>
#include <cmath>

namespace zregion {

namespace {

std::vector<double> coordinateRanges(const std::vector<std::vector<double>>& points) {
    // The first point sets d, so every other point needs at least that many coordinates.
    const std::size_t d = points.empty() ? 0 : points.front().size();
    std::vector<double> range(d, 0.0);
    for (std::size_t j = 0; j < d; ++j) {
        double lo = points.front()[j], hi = lo;
        for (const auto& x : points) {
            lo = std::min(lo, x[j]);
            hi = std::max(hi, x[j]);
        }
        range[j] = hi - lo;
    }
    return range;
}

} // namespace

JoggledPoints joggle(const std::vector<std::vector<double>>& points, std::uint64_t seed, double fraction) {
    const std::vector<double> range = coordinateRanges(points);
    SeededRandom random(seed);
    JoggledPoints result{points, 0, 0};
    for (auto& x : result.points) {
        for (std::size_t j = 0; j < x.size() && j < range.size(); ++j) {
            // Drawn even where the range is 0; reordering these loops would change a seed's
            // result.
            const double share = fraction * random.symmetric();
            const double moved = x[j] + share * range[j];
            // Taken after rounding: adding 0.3 to 1e16 leaves it unchanged and counts as 0.
            const double move = std::fabs(moved - x[j]);
            x[j] = moved;
            result.largestMove = std::max(result.largestMove, move);
            // A constant coordinate has range 0, which would make this 0/0.
            if (range[j] > 0) result.largestFraction = std::max(result.largestFraction, move / range[j]);
        }
    }
    return result;
}

} // namespace zregion
