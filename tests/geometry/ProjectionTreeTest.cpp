/*
 * Compares the tree's largest scalar product of a direction with its points against a plain scan
 * over all of them. Random clouds of several sizes and shapes are each queried in 200 random
 * directions, with and without a floor given to the search. A separate test covers unusable
 * directions and a tree without points.
 */
#include "geometry/ProjectionTree.h"
#include "geometry/SeededRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace zregion {
namespace {

using CoordsList = std::vector<std::vector<double>>;

// The reference answer, one full scalar product per point. Starting from minus infinity keeps
// clouds with only negative projections right.
double bruteForceLargest(const CoordsList& points, const std::vector<double>& u) {
    double best = -std::numeric_limits<double>::infinity();
    for (const auto& x : points) {
        double s = 0;
        for (std::size_t j = 0; j < u.size(); ++j) s += u[j] * x[j];
        best = std::max(best, s);
    }
    return best;
}

// Sizes around the leaf size and far above it, clustered and spread points,
// and coordinates of very different extent.
TEST(ProjectionTree, AgreesWithEveryPoint) {
    // The spreads scale the coordinates one by one. There is room for the largest d, 4, and
    // entries from d onwards are not read.
    struct Case {
        const char* name;
        int d;
        int n;
        double spreads[4];
    };
    const Case cases[] = {
        {"one point", 3, 1, {1, 1, 1, 1}},
        {"one leaf", 2, 16, {1, 1, 1, 1}},
        {"two leaves", 3, 17, {1, 1, 1, 1}},
        {"many, d = 4", 4, 3000, {1, 1, 1, 1}},
        {"long and thin", 3, 500, {1e6, 1, 1e-6, 0}},
    };
    for (const Case& c : cases) {
        // The seed depends on both n and d, so each case has its own: 17 points in three
        // dimensions give 17 * 31 + 3 = 530.
        SeededRandom random(std::uint64_t(c.n) * 31 + std::uint64_t(c.d));
        CoordsList points(std::size_t(c.n), std::vector<double>(std::size_t(c.d)));
        for (auto& x : points)
            for (int j = 0; j < c.d; ++j) x[j] = c.spreads[j] * random.normal();
        const ProjectionTree tree(points);
        EXPECT_EQ(tree.size(), std::size_t(c.n)) << c.name;
        for (int i = 0; i < 200; ++i) {
            std::vector<double> u(std::size_t(c.d));
            for (double& v : u) v = random.normal();
            const double expected = bruteForceLargest(points, u);
            ASSERT_DOUBLE_EQ(tree.largestProjection(u), expected) << c.name << ", direction " << i;
            // Above the largest value the floor comes back; below it the largest.
            ASSERT_LE(tree.largestProjection(u, expected + 1), expected + 1) << c.name;
            // The floor lies just below the answer, where a search that discards too much would
            // lose the best point. The 1e-300 keeps it strictly below even when the expected value
            // is 0.
            ASSERT_DOUBLE_EQ(tree.largestProjection(u, expected - 1e-9 * std::fabs(expected) - 1e-300), expected)
                << c.name;
        }
    }
}

TEST(ProjectionTree, DirectionNotFiniteGivesNotANumber) {
    const ProjectionTree tree(CoordsList{{0, 0}, {1, 2}});
    EXPECT_TRUE(std::isnan(tree.largestProjection({std::nan(""), 1})));
    // A direction with one coordinate for two-dimensional points gives NaN as well.
    EXPECT_TRUE(std::isnan(tree.largestProjection({1})));
    // Without points there is no largest value, so the result is minus infinity, as in the plain
    // scan.
    EXPECT_EQ(ProjectionTree(CoordsList{}).largestProjection({1, 0}), -std::numeric_limits<double>::infinity());
}

} // namespace
} // namespace zregion
