#include "check/LevelWindow.h"
#include "support/DataGenerator.h"
#include "support/SortedSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace zregion {
namespace {

using test::TestRandom;
using Coords = std::vector<double>;

double heightAlong(const Coords& x, const Coords& u) {
    double s = 0;
    for (std::size_t j = 0; j < u.size(); ++j) s += u[j] * x[j];
    return s;
}

CoordinateColumns columnsOf(const std::vector<Coords>& points) {
    std::vector<double> coords;
    for (const Coords& x : points) coords.insert(coords.end(), x.begin(), x.end());
    return CoordinateColumns(coords, points.front().size());
}

// 2 * above + onPlane points with onPlane of them moved onto a hyperplane
// u . x = level that has `above` points on either side, as the points of a
// facet lie on its hyperplane up to rounding; the first of them is at place `onPlaneFirst`.
struct Hyperplane {
    std::vector<Coords> points;
    Coords u;
    std::size_t onPlaneFirst = 0;
    std::size_t top = 0;  // the point of the largest projection
};

Hyperplane hyperplaneThrough(std::size_t d, std::size_t above, std::size_t onPlane, std::uint64_t seed) {
    TestRandom random(seed);
    Hyperplane h;
    for (std::size_t j = 0; j < d; ++j) h.u.push_back(random.normal());
    h.points.assign(2 * above + onPlane, Coords(d));
    for (Coords& x : h.points)
        for (double& c : x) c = random.uniform(-0.5, 0.5);
    std::vector<std::size_t> order(h.points.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return heightAlong(h.points[a], h.u) > heightAlong(h.points[b], h.u); });
    const double level = heightAlong(h.points[order[above]], h.u);
    const double squares = heightAlong(h.u, h.u);
    for (std::size_t r = above; r < above + onPlane; ++r) {
        Coords& x = h.points[order[r]];
        const double off = (level - heightAlong(x, h.u)) / squares;
        for (std::size_t j = 0; j < d; ++j) x[j] += off * h.u[j];
    }
    h.onPlaneFirst = order[above];
    h.top = order.front();
    return h;
}

// Weight totals about the hyperplane's points, each settled by the pass
// about one of them exactly when the level of the fraction, or the last
// whole weight, falls among them; and the twin, the opposite normal at the
// same point, right after with the same answer, since the hyperplane has as
// many points on either side. Off the hyperplane, the pass settles nothing.
TEST(LevelWindow, SettlesTheLevelAmongTheHyperplanesPoints) {
    struct Case {
        const char* name;
        std::size_t d;
        std::size_t onPlane;
        double beyondAbove;  // w minus the points above the hyperplane
        bool fromTop;        // the pass about the top point instead
        bool settles;
    };
    const Case cases[] = {
        {"fraction on the hyperplane", 3, 3, 1.5, false, true},
        {"whole weight ends on it", 3, 3, 2.0, false, true},
        {"whole weight ends at its top", 3, 3, 0.0, false, true},
        {"fraction on its last point", 3, 3, 2.5, false, true},
        {"fraction below it", 3, 3, 3.5, false, false},
        {"whole weight ends below it", 3, 3, 4.0, false, false},
        {"fraction above it", 3, 3, -0.5, false, false},
        {"two dimensions", 2, 2, 1.25, false, true},
        {"five dimensions", 5, 5, 3.75, false, true},
        {"crowded hyperplane", 3, 12, 7.5, false, true},
        {"pass about the top point", 3, 3, 1.5, true, false},
    };
    int ran = 0;
    for (const Case& c : cases) {
        const Hyperplane h = hyperplaneThrough(c.d, 60, c.onPlane, 40 + std::uint64_t(ran));
        const CoordinateColumns columns = columnsOf(h.points);
        const double w = 60 + c.beyondAbove;
        LevelWindow window(columns, w);
        const std::size_t hint = c.fromTop ? h.top : h.onPlaneFirst;
        Coords twin = h.u;
        for (double& t : twin) t = -t;
        for (const Coords& u : {h.u, twin}) {
            const std::string label = std::string(c.name) + (u == h.u ? "" : ", twin");
            double support = 0;
            std::size_t level = 0;
            ASSERT_EQ(window.settle(u, hint, support, level), c.settles) << label;
            if (!c.settles) continue;
            const double expected = test::sortedSupport(h.points, u, w);
            EXPECT_NEAR(support, expected, 1e-14 * (1 + std::fabs(expected))) << label;
            EXPECT_LT(level, h.points.size()) << label;
        }
        ++ran;
    }
    EXPECT_EQ(ran, 11);
}

// Exact ties by the dozen, as data on a grid give them: the window holds
// every point of the grid value at the hint, and settles the value when the
// level falls among them, on either side.
TEST(LevelWindow, GridTiesAtTheLevel) {
    TestRandom random(8);
    std::vector<Coords> points(301, Coords(3));
    for (Coords& x : points)
        for (double& c : x) c = double(random.integer(-2, 2));
    std::size_t hint = 0, positive = 0, zero = 0;
    for (const Coords& x : points) {
        positive += x[0] > 0 ? 1 : 0;
        zero += x[0] == 0 ? 1 : 0;
    }
    while (points[hint][0] != 0) ++hint;
    const std::size_t negative = points.size() - positive - zero;
    const CoordinateColumns columns = columnsOf(points);
    struct Case {
        const char* name;
        double w;
    };
    const double mid = double(positive) + double(zero) / 2;
    const Case cases[] = {
        {"fraction among the ties", mid + 0.5},
        {"whole weight ends among them", std::floor(mid)},
        {"whole weight ends at their top", double(positive)},
        {"fraction above them", double(positive) - 0.5},
        {"fraction below them", double(positive + zero) + 0.5},
    };
    for (const Case& c : cases) {
        LevelWindow window(columns, c.w);
        for (const auto& [u, above] : {std::pair{Coords{1, 0, 0}, positive}, std::pair{Coords{-1, 0, 0}, negative}}) {
            const std::string label = std::string(c.name) + (u[0] > 0 ? "" : ", twin");
            const std::size_t whole = std::size_t(std::floor(c.w));
            const bool inside = above <= whole && above + zero >= whole + (c.w > double(whole) ? 1 : 0);
            double support = 0;
            std::size_t level = 0;
            ASSERT_EQ(window.settle(u, hint, support, level), inside) << label;
            if (!inside) continue;
            EXPECT_NEAR(support, test::sortedSupport(points, u, c.w), 1e-14) << label;
            EXPECT_EQ(points[level][0], 0.0) << label;
        }
    }
}

} // namespace
} // namespace zregion
