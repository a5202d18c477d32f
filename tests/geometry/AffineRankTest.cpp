#include "geometry/AffineRank.h"

#include <gtest/gtest.h>

#include <vector>

namespace zregion {
namespace {

using Points = std::vector<std::vector<double>>;

// The rank is that of the points' differences, whatever their order, count
// and the units of the coordinates; points of unequal length span nothing.
TEST(AffineRank, CountsTheDimensionsThePointsSpan) {
    struct Case {
        const char* name;
        Points points;
        int affine;
        int spanned;
    };
    const Case cases[] = {
        {"no points", {}, 0, 0},
        {"one point repeated", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, 0, 0},
        {"a line in 3-d, longest point last", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {-5, -5, -5}}, 1, 1},
        {"a plane in 3-d", {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 2}, {3, -2, 1}}, 2, 2},
        {"a tetrahedron and its centre", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.25, 0.25, 0.25}}, 3, 3},
        {"a square in the plane", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 2, 2},
        // The second coordinate's range is 1e-9 of the first's: too thin in
        // the raw units, full once each coordinate is scaled to a range of 1.
        {"a thin rectangle", {{0, 0}, {1e3, 0}, {0, 1e-6}, {1e3, 1e-6}}, 1, 2},
        {"rows of unequal length", {{0, 0}, {1, 0, 0}, {0, 1}}, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(affineRank(c.points), c.affine) << c.name;
        EXPECT_EQ(spannedDimension(c.points, rankTolerance), c.spanned) << c.name;
    }
}

} // namespace
} // namespace zregion
