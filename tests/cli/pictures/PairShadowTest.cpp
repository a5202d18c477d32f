/*
 * Checks the plane regions computed for pairs of columns against an independent route: the full
 * region is built in all dimensions and its vertices are projected onto the same pair. Further
 * tests cover how a pair is cut from a sample, how points are sorted into depth bands by nested
 * polygons, and the legend of those bands. The helpers build a Sample from plain coordinates and
 * compute its region at a given level.
 */
#include "pictures/DepthBand.h"
#include "pictures/PairShadow.h"
#include "support/DataGenerator.h"
#include "support/EveryCoreRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace zregion::test {
namespace {

using cli::Point2;

// The dimension comes from the first point, so the list must not be empty. The points are stored
// twice, as given and narrowed to float. The level stays unset until regionAt fills it in.
Sample sampleOf(const CoordsList& points) {
    Sample s;
    s.d = std::int32_t(points.front().size());
    s.n = std::int32_t(points.size());
    s.points = points;
    for (const auto& x : points) s.rawPoints.emplace_back(x.begin(), x.end());
    return s;
}

// Takes the sample by value, so setting the level leaves the caller's sample untouched and one
// sample can serve several levels. The level is set in both precisions, like the points.
RunResult regionAt(Sample s, double alpha) {
    s.alpha = alpha;
    s.alphaRaw = float(alpha);
    return computeOnEveryCore(s);
}

// Two convex polygons are one when each one's corners lie in the other, within the tolerance.
void expectSamePolygon(const std::vector<Point2>& a, const std::vector<Point2>& b, double tolerance,
                       const std::string& what) {
    // An empty polygon would make one of the loops below pass without a check. Both loops are
    // needed: a small polygon inside a large one passes in one direction only.
    ASSERT_GE(a.size(), 3u) << what;
    ASSERT_GE(b.size(), 3u) << what;
    for (const Point2& p : a) EXPECT_TRUE(cli::polygonContains(b, p, tolerance)) << what << ": " << p.x << " " << p.y;
    for (const Point2& p : b) EXPECT_TRUE(cli::polygonContains(a, p, tolerance)) << what << ": " << p.x << " " << p.y;
}

// The plane region of the columns (i, j) is the hull of the d-dimensional
// region's vertices projected onto (i, j), on every pair and level.
TEST(PairShadow, ShadowIsTheProjectedRegion) {
    struct Case {
        const char* name;
        int d, n;
        std::uint64_t seed;
    };
    const Case cases[] = {{"three dimensions", 3, 24, 301}, {"four dimensions", 4, 30, 302}, {"four, few points", 4, 12, 303}};
    const std::vector<double> alphas{0.15, 0.4};
    std::size_t compared = 0;
    for (const Case& c : cases) {
        const Sample sample = sampleOf(mixedGaussian(c.d, c.n, c.seed));
        // The callback gets a two-column sample and the index of a level, and its result for level
        // k ends up in polygons[k] of that pair.
        const std::vector<cli::PairShadow> shadows = cli::everyPairShadow(
            sample, alphas.size(), [&](const Sample& pair, std::size_t k) { return regionAt(pair, alphas[k]); });
        // d columns make d(d - 1)/2 pairs: 3 for three dimensions, 6 for four.
        ASSERT_EQ(shadows.size(), std::size_t(c.d * (c.d - 1) / 2)) << c.name;
        for (std::size_t k = 0; k < alphas.size(); ++k) {
            const RunResult whole = regionAt(sample, alphas[k]);
            ASSERT_EQ(whole.status, RegionStatus::Ok) << c.name;
            const Polytope solid = buildPolytope(whole);
            for (const cli::PairShadow& s : shadows) {
                const std::string what = std::string(c.name) + " alpha " + std::to_string(alphas[k]) + " pair " +
                                         std::to_string(s.i) + "," + std::to_string(s.j);
                expectSamePolygon(s.polygons[k], cli::projectedPolygon(solid, s.i, s.j), 1e-9, what);
                ++compared;
            }
        }
    }
    // Two levels times 3 + 6 + 6 pairs make 30 comparisons, so a loop that ran over nothing cannot
    // pass unnoticed.
    EXPECT_EQ(compared, 2u * (3 + 6 + 6));
}

// The pair keeps the two columns in its order, with their names and float values.
TEST(PairShadow, ColumnPairTakesTheTwoColumns) {
    Sample s = sampleOf({{1, 2, 3}, {4, 5, 6}});
    s.columns = {"a", "b", "c"};
    // Asking for column 2 before column 0 shows that the order is kept and not sorted: the point
    // (1, 2, 3) becomes (3, 1).
    const Sample pair = cli::columnPair(s, 2, 0);
    EXPECT_EQ(pair.d, 2);
    EXPECT_EQ(pair.points, (CoordsList{{3, 1}, {6, 4}}));
    EXPECT_EQ(pair.rawPoints, (std::vector<std::vector<float>>{{3, 1}, {6, 4}}));
    EXPECT_EQ(pair.columns, (std::vector<std::string>{"c", "a"}));
}

// A point's band is the count of nested regions that hold it; an edge belongs to its region.
TEST(PairShadow, DepthBandsOfNestedSquares) {
    const std::vector<Point2> outer{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, inner{{1, 1}, {3, 1}, {3, 3}, {1, 3}};
    struct Case {
        const char* name;
        std::vector<double> point;
        std::size_t band;
    };
    // The point (0.5, 2) lies in the outer square alone and gets band 1; (2, 2) lies in both and
    // gets 2. An x of 3 + 1e-6 must already count as outside the inner square, so any tolerance at
    // the edge has to stay below 1e-6.
    const Case cases[] = {
        {"outside both", {5, 2}, 0}, {"in the ring", {0.5, 2}, 1}, {"on the outer edge", {4, 2}, 1},
        {"outer corner", {0, 0}, 1}, {"on the inner edge", {3, 2}, 2}, {"centre", {2, 2}, 2},
        {"just outside the inner", {3 + 1e-6, 2}, 1},
    };
    std::vector<std::vector<double>> points;
    for (const Case& c : cases) points.push_back(c.point);
    const std::vector<std::size_t> bands = cli::depthBands(points, {outer, inner});
    ASSERT_EQ(bands.size(), std::size(cases));
    for (std::size_t k = 0; k < bands.size(); ++k) EXPECT_EQ(bands[k], cases[k].band) << cases[k].name;
    const std::vector<cli::LegendEntry> legend = cli::bandLegend({0.1, 0.3});
    // Two levels bound three bands, one more than there are regions. Band 2 therefore takes the
    // colour of region 1, the inner one.
    ASSERT_EQ(legend.size(), 3u);
    EXPECT_EQ(legend[0].label, "depth < 0.1");
    EXPECT_EQ(legend[1].label, "0.1 ≤ depth < 0.3");
    EXPECT_EQ(legend[2].label, "depth ≥ 0.3");
    EXPECT_EQ(legend[2].colour, cli::regionColour(1));
}

} // namespace
} // namespace zregion::test
