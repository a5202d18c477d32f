#include "check/RegionCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace zregion {
namespace {

using Coords = std::vector<double>;
using CoordsList = std::vector<Coords>;

// The corners of a box and its centre: at a depth below 1/n the trimmed
// region is the convex hull, so the box itself, with facets known exactly.
CoordsList boxData(const Coords& low, const Coords& high) {
    CoordsList points;
    for (int corner = 0; corner < 8; ++corner) {
        Coords x(3);
        for (int j = 0; j < 3; ++j) x[j] = (corner >> j & 1) ? high[j] : low[j];
        points.push_back(x);
    }
    Coords middle(3);
    for (int j = 0; j < 3; ++j) middle[j] = (low[j] + high[j]) / 2;
    points.push_back(middle);
    return points;
}

// Each face in the computation's manner: four vertices, the first repeated.
std::vector<PolytopeFacet> boxFacets(const Coords& low, const Coords& high) {
    std::vector<PolytopeFacet> facets;
    for (int j = 0; j < 3; ++j) {
        for (int side = 0; side < 2; ++side) {
            PolytopeFacet f({0, 0, 0}, side ? high[j] : -low[j], {});
            f.normal()[j] = side ? 1.0 : -1.0;
            for (int corner = 0; corner < 8; ++corner) {
                if ((corner >> j & 1) != side) continue;
                Coords v(3);
                for (int i = 0; i < 3; ++i) v[i] = (corner >> i & 1) ? high[i] : low[i];
                f.vertices.push_back(v);
            }
            f.vertices.push_back(f.vertices.front());
            facets.push_back(f);
        }
    }
    return facets;
}

const Coords boxLow{-1.0, 2.0, 10.0};
const Coords boxHigh{3.0, 2.5, 12.0};
constexpr double hullAlpha = 0.05;  // w = 0.45 < 1: the region is the hull

TEST(RegionCheck, ExactRegionsPass) {
    const CheckReport box = checkRegion(boxData(boxLow, boxHigh), hullAlpha, boxFacets(boxLow, boxHigh));
    EXPECT_TRUE(box.passed) << box.worstDeviation;
    EXPECT_LT(box.worstDeviation, 1e-14);
    EXPECT_EQ(box.facetsChecked, 6u);
    EXPECT_EQ(box.distinctVertices, 8u);
    EXPECT_EQ(box.directionsChecked, 1000u);

    // The square's corners at depth 0.5 (w = 2): the region is the diamond of
    // the edge midpoints, each edge's offset the mean of the two largest projections.
    const CoordsList square{{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    std::vector<PolytopeFacet> diamond;
    const double r = 1 / std::sqrt(2.0);
    for (const auto& [a, b] : {std::pair{1.0, 1.0}, {1.0, -1.0}, {-1.0, 1.0}, {-1.0, -1.0}})
        diamond.push_back(PolytopeFacet{{a * r, b * r}, r, {{a, 0}, {0, b}}, false, {}});
    const CheckReport d2 = checkRegion(square, 0.5, diamond, {200});
    EXPECT_TRUE(d2.passed) << d2.worstDeviation;
    EXPECT_EQ(d2.directionsChecked, 200u);
}

// Each fault a wrong computation could make, and the test that must see it.
TEST(RegionCheck, CatchesBrokenRegions) {
    struct Case {
        const char* name;
        std::function<void(std::vector<PolytopeFacet>&)> breakIt;
        double CheckReport::*deviation;
    };
    const Case cases[] = {
        {"facet moved outward",
         [](auto& f) {
             f[1].offset += 0.01;
             for (std::span<double> v : f[1].vertices) v[0] += 0.01;
         },
         &CheckReport::offsetDeviation},
        {"facet moved inward",
         [](auto& f) {
             f[3].offset -= 0.004;
             for (std::span<double> v : f[3].vertices) v[1] -= 0.004;
         },
         // The corners it left still stand in the neighbouring facets.
         &CheckReport::containmentDeviation},
        {"normal points inward",
         [](auto& f) {
             for (double& c : f[0].normal()) c = -c;
             f[0].offset = -f[0].offset;
         },
         &CheckReport::offsetDeviation},
        {"vertex off its facet's plane", [](auto& f) { f[5].vertices[2][2] += 0.02; }, &CheckReport::planeDeviation},
        {"vertex outside another facet", [](auto& f) { f[0].vertices[1][1] += 0.01; },
         &CheckReport::containmentDeviation},
        {"vertex not a number", [](auto& f) { f[4].vertices[0][0] = std::nan(""); }, &CheckReport::planeDeviation},
        {"facet without vertices", [](auto& f) { f[2].vertices.clear(); }, &CheckReport::planeDeviation},
    };
    for (const Case& c : cases) {
        std::vector<PolytopeFacet> facets = boxFacets(boxLow, boxHigh);
        c.breakIt(facets);
        const CheckReport report = checkRegion(boxData(boxLow, boxHigh), hullAlpha, facets);
        EXPECT_FALSE(report.passed) << c.name;
        // The sizes of the faults are at least 0.4% of the smallest coordinate range (0.5).
        EXPECT_GT(report.*(c.deviation), 1e-3) << c.name;
        EXPECT_GE(report.worstDeviation, report.*(c.deviation)) << c.name;
    }
}

TEST(RegionCheck, NothingToCheckFails) {
    const CoordsList data = boxData(boxLow, boxHigh);
    EXPECT_FALSE(checkRegion(data, hullAlpha, {}).passed);
    std::vector<PolytopeFacet> onlyPoints = boxFacets(boxLow, boxHigh);
    for (PolytopeFacet& f : onlyPoints) f.onePoint = true;
    const CheckReport report = checkRegion(data, hullAlpha, onlyPoints);
    EXPECT_FALSE(report.passed);
    EXPECT_EQ(report.facetsChecked, 0u);
}

// A one-point facet's normal need not support the region; its vertex must lie in it.
TEST(RegionCheck, OnePointFacetsCountOnlyWithTheirVertex) {
    std::vector<PolytopeFacet> facets = boxFacets(boxLow, boxHigh);
    facets.push_back(PolytopeFacet{{0.6, 0.8, 0.0}, 100.0, {{0.0, 2.25, 11.0}}, true, {}});
    EXPECT_TRUE(checkRegion(boxData(boxLow, boxHigh), hullAlpha, facets).passed);
    facets.back().vertices.front()[2] = 12.5;
    const CheckReport outside = checkRegion(boxData(boxLow, boxHigh), hullAlpha, facets);
    EXPECT_FALSE(outside.passed);
    EXPECT_GT(outside.containmentDeviation, 0.2);
}

// Deviations are fractions of each coordinate's range: a fault along a short
// coordinate is seen beside a long one measured in other units.
TEST(RegionCheck, DeviationsAreRelativeToEachCoordinatesRange) {
    const Coords low{-3e6, 1e-3, 5.0};
    const Coords high{4e6, 1.1e-3, 6.0};
    std::vector<PolytopeFacet> facets = boxFacets(low, high);
    EXPECT_TRUE(checkRegion(boxData(low, high), hullAlpha, facets).passed);
    // 1% of the second coordinate's range of 1e-4.
    facets[3].offset += 1e-6;
    for (std::span<double> v : facets[3].vertices) v[1] += 1e-6;
    const CheckReport report = checkRegion(boxData(low, high), hullAlpha, facets);
    EXPECT_FALSE(report.passed);
    EXPECT_NEAR(report.offsetDeviation, 0.01, 1e-6);
}

// A region of data moved by up to 0.1% of each range is within sqrt(d) times that.
TEST(RegionCheck, AllowsForMovedPoints) {
    const std::vector<PolytopeFacet> facets = boxFacets(boxLow, boxHigh);
    CoordsList moved = boxData(boxLow, boxHigh);
    const double ranges[] = {4.0, 0.5, 2.0};
    for (std::size_t i = 0; i < moved.size(); ++i)
        for (int j = 0; j < 3; ++j) moved[i][j] += ((i + j) % 2 ? 1e-3 : -1e-3) * ranges[j];
    const CheckReport strict = checkRegion(moved, hullAlpha, facets);
    EXPECT_FALSE(strict.passed);
    CheckSettings allowing;
    allowing.pointMove = 1e-3;
    const CheckReport allowed = checkRegion(moved, hullAlpha, facets, allowing);
    EXPECT_TRUE(allowed.passed) << allowed.worstDeviation;
    EXPECT_NEAR(allowed.bound, doubleCheckBound + std::sqrt(3.0) * 1e-3, 1e-15);
}

// A prism over a regular 400-gon and its centre, below one point's weight:
// the region is the prism, 402 facets, so that the threads share them. The
// report is the same for one thread and several, whole and with a vertex of
// one side moved off its plane.
TEST(RegionCheck, SameReportForAnyThreadCount) {
    const int m = 400;
    const double pi = std::acos(-1.0);
    auto corner = [&](int k, double z) { return Coords{std::cos(2 * pi * k / m), std::sin(2 * pi * k / m), z}; };
    CoordsList points{{0, 0, 0.5}};
    for (int k = 0; k < m; ++k) points.insert(points.end(), {corner(k, 0), corner(k, 1)});
    std::vector<PolytopeFacet> facets;
    for (int k = 0; k < m; ++k) {
        const double middle = 2 * pi * (k + 0.5) / m;
        facets.push_back(PolytopeFacet{{std::cos(middle), std::sin(middle), 0}, std::cos(pi / m),
                                       {corner(k, 0), corner(k + 1, 0), corner(k + 1, 1), corner(k, 1)}});
    }
    PolytopeFacet bottom{{0, 0, -1}, 0, {}, false, {}}, top{{0, 0, 1}, 1, {}, false, {}};
    for (int k = 0; k < m; ++k) {
        bottom.vertices.push_back(corner(k, 0));
        top.vertices.push_back(corner(k, 1));
    }
    facets.push_back(bottom);
    facets.push_back(top);
    const double alpha = 0.5 / double(points.size());
    for (const bool broken : {false, true}) {
        std::vector<PolytopeFacet> region = facets;
        if (broken) region[300].vertices[1][0] += 1e-3;
        CheckSettings one, four;
        WorkerPool pool(4);
        four.workers = &pool;
        const CheckReport a = checkRegion(points, alpha, region, one), b = checkRegion(points, alpha, region, four);
        EXPECT_EQ(a.passed, !broken) << a.worstDeviation;
        EXPECT_EQ(a.facetsChecked, 402u);
        EXPECT_EQ(b.passed, a.passed);
        for (const auto& [x, y] : {std::pair{a.offsetDeviation, b.offsetDeviation}, {a.planeDeviation, b.planeDeviation},
                                   {a.containmentDeviation, b.containmentDeviation},
                                   {a.directionDeviation, b.directionDeviation}})
            EXPECT_EQ(x, y) << (broken ? "broken" : "whole");
    }
}

} // namespace
} // namespace zregion
