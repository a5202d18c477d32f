#include "check/ProjectionSelection.h"
#include "check/SupportFunction.h"
#include "support/DataGenerator.h"
#include "support/SortedSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zregion {
namespace {

using test::TestRandom;

std::vector<double> packed(const std::vector<std::vector<double>>& points) {
    std::vector<double> coords;
    for (const auto& x : points) coords.insert(coords.end(), x.begin(), x.end());
    return coords;
}

// Normals as a facet list brings them: small turns from one to the next,
// each followed by its opposite (a twin), and now and then a jump.
std::vector<std::vector<double>> walkOfNormals(std::size_t d, int count, TestRandom& random) {
    std::vector<std::vector<double>> normals;
    std::vector<double> u(d);
    for (double& c : u) c = random.normal();
    for (int i = 0; i < count; ++i) {
        const double turn = i % 17 == 0 ? 1.0 : 0.03;
        for (double& c : u) c += turn * random.normal();
        normals.push_back(u);
        std::vector<double> opposite = u;
        for (double& c : opposite) c = -c;
        normals.push_back(opposite);
    }
    return normals;
}

// The support value from the selection over all projections, the reference.
double referenceSupport(const std::vector<std::vector<double>>& points, const std::vector<double>& u, double w) {
    std::vector<double> projection;
    for (const auto& x : points) {
        double s = 0;
        for (std::size_t j = 0; j < u.size(); ++j) s += u[j] * x[j];
        projection.push_back(s);
    }
    return supportOfProjections(projection, w);
}

// Every weight total, from below one point to all of them, on data with and
// without repeated projections: the same value as the full selection, and
// the split settles most normals of a walk by itself.
TEST(ProjectionSelection, MatchesTheFullSelection) {
    struct Case {
        const char* name;
        std::size_t d;
        std::size_t n;
        double grid;  // coordinates rounded to this step (0: not rounded), which makes ties
    };
    const Case cases[] = {
        {"d2 n40", 2, 40, 0.0},     {"d3 n300", 3, 300, 0.0}, {"d4 n120 grid", 4, 120, 0.25},
        {"d5 n60", 5, 60, 0.0},     {"d7 n30", 7, 30, 0.0},   {"d3 n200 coarse grid", 3, 200, 1.0},
    };
    int ran = 0;
    for (const Case& c : cases) {
        TestRandom random(11 + c.n);
        std::vector<std::vector<double>> points(c.n, std::vector<double>(c.d));
        for (auto& x : points)
            for (double& v : x) v = c.grid > 0 ? c.grid * std::round(2 * random.normal() / c.grid) : random.normal();
        const CoordinateColumns columns(packed(points), c.d);
        const auto normals = walkOfNormals(c.d, 150, random);
        const double n = double(c.n);
        for (const double w : {0.4, 1.0, 2.5, n / 3, n / 2, n / 2 + 0.5, n - 1.25, n - 1, n, n + 2}) {
            ProjectionSelection selection(columns, w);
            const std::string label = std::string(c.name) + ", w = " + std::to_string(w);
            for (const auto& u : normals) {
                ASSERT_NEAR(selection.support(u), referenceSupport(points, u, w), 1e-12) << label;
            }
            if (w >= 1 && w < n - 1) {
                EXPECT_LT(selection.fullSelections(), normals.size() / 4) << label;
            }
            ++ran;
        }
    }
    EXPECT_EQ(ran, 60);
}

// After forget, a selection gives what a fresh one gives, bit for bit: the
// check relies on it for a report that does not depend on the thread count.
TEST(ProjectionSelection, ForgetStartsAfresh) {
    TestRandom random(3);
    std::vector<std::vector<double>> points(100, std::vector<double>(3));
    for (auto& x : points)
        for (double& v : x) v = random.normal();
    const CoordinateColumns columns(packed(points), 3);
    const auto first = walkOfNormals(3, 40, random), second = walkOfNormals(3, 40, random);
    ProjectionSelection used(columns, 37.5), fresh(columns, 37.5);
    for (const auto& u : first) used.support(u);
    used.forget();
    for (const auto& u : second) ASSERT_EQ(used.support(u), fresh.support(u));
}

// Whatever point the caller names, the value is the sorted mean's: a hint
// at the level is settled by its window without the full selection; one far
// off, or outside the points, falls back to it; below one point's weight and
// at all of them the hint is not needed. All projections are negative, so
// that the padding of the columns would show in a largest or a sum.
TEST(ProjectionSelection, HintsChangeNoValue) {
    TestRandom random(23);
    std::vector<std::vector<double>> points(45, std::vector<double>(3));
    for (auto& x : points)
        for (double& v : x) v = random.uniform(1.0, 2.0);
    const std::vector<double> u{-0.3, -0.5, -0.8};
    std::vector<std::size_t> order(points.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return referenceSupport({points[a]}, u, 1.0) > referenceSupport({points[b]}, u, 1.0);
    });
    const CoordinateColumns columns(packed(points), 3);
    struct Case {
        const char* name;
        double w;
        std::int64_t hint;
        bool fullSelection;
    };
    const std::int64_t n = std::int64_t(points.size());
    const Case cases[] = {
        {"hint at the level", 20.5, std::int64_t(order[20]), false},
        {"hint at the last whole weight", 21.0, std::int64_t(order[20]), false},
        {"hint far off", 20.5, std::int64_t(order[0]), true},
        {"no hint", 20.5, -1, true},
        {"hint past the points", 20.5, n, true},
        {"hint far past the points", 20.5, std::int64_t(1) << 40, true},
        {"below one point's weight", 0.75, std::int64_t(order[20]), false},
        {"all the points", double(n), std::int64_t(order[20]), false},
        {"more than all the points", double(n) + 1.5, std::int64_t(order[20]), false},
    };
    for (const Case& c : cases) {
        ProjectionSelection selection(columns, c.w);
        EXPECT_NEAR(selection.support(u, c.hint), test::sortedSupport(points, u, c.w), 1e-13) << c.name;
        EXPECT_EQ(selection.fullSelections(), c.fullSelection ? 1u : 0u) << c.name;
        EXPECT_TRUE(std::isnan(selection.support({std::nan(""), 1.0, 0.0}, c.hint))) << c.name;
    }
}

TEST(ProjectionSelection, NothingToSelect) {
    const CoordinateColumns none({}, 2);
    EXPECT_TRUE(std::isnan(ProjectionSelection(none, 1.0).support({1.0, 0.0})));
    const CoordinateColumns two({0.0, 0.0, 1.0, 2.0}, 2);
    EXPECT_TRUE(std::isnan(ProjectionSelection(two, 0.0).support({1.0, 0.0})));
    EXPECT_TRUE(std::isnan(ProjectionSelection(two, 1.0).support({1.0})));
    EXPECT_DOUBLE_EQ(ProjectionSelection(two, 1.5).support({0.0, 1.0}), (2.0 + 0.5 * 0.0) / 1.5);
    // A normal that is not a number, after one that is, gives no number.
    ProjectionSelection selection(two, 1.5);
    selection.support({0.0, 1.0});
    EXPECT_TRUE(std::isnan(selection.support({std::nan(""), 1.0})));
}

} // namespace
} // namespace zregion
