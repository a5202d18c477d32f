/*
 * Checks that standardising gives the coordinates clearly different ranges, all within set bounds,
 * and that restorePoint undoes apply, for two to eight dimensions.
 */
#include "geometry/Standardisation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zregion {
namespace {

// A point lowest and one highest in every coordinate: standardised, their
// difference is along no multiple of (1, ..., 1), and every point maps back.
TEST(Standardisation, CornerPointsDifferAlongNoDiagonal) {
    for (std::size_t d = 2; d <= 8; ++d) {
        std::vector<std::vector<double>> points;
        points.emplace_back(d, -1.0);
        points.emplace_back(d, 3.0);
        std::vector<double> inner(d);
        // The remainder lies in [0, 3), so the inner coordinates lie in [-0.5, 2.5) and the first
        // two points, at -1 and 3, remain the extremes.
        for (std::size_t j = 0; j < d; ++j) inner[j] = std::fmod(0.37 * double(j + 1), 3.0) - 0.5;
        points.push_back(inner);
        const Standardisation map = Standardisation::of(points, Standardisation::standardRange);
        const std::vector<double> low = map.apply(points[0]), high = map.apply(points[1]);
        for (std::size_t a = 0; a < d; ++a) {
            // Every coordinate has the same range of 4 before the map, so any difference between
            // these ranges comes from the map.
            const double range = high[a] - low[a];
            EXPECT_GE(range, Standardisation::standardRange) << "d " << d << ", coordinate " << a;
            EXPECT_LT(range, 1.25 * Standardisation::standardRange) << "d " << d << ", coordinate " << a;
            // Each pair is compared once. Equal ranges in all coordinates would put the difference
            // of the corners along (1, ..., 1).
            for (std::size_t b = 0; b < a; ++b)
                EXPECT_GT(std::fabs(range - (high[b] - low[b])), 1.0) << "d " << d << ", coordinates " << b << ", " << a;
        }
        for (const auto& x : points) {
            const std::vector<double> back = map.restorePoint(map.apply(x));
            for (std::size_t j = 0; j < d; ++j) EXPECT_NEAR(back[j], x[j], 1e-12) << "d " << d;
        }
    }
}

} // namespace
} // namespace zregion
