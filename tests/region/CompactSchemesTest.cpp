/*
 * Runs the facet walk twice on each cloud, once with compact schemes and once with full ones, and
 * compares the assembled facets pairwise. Order, defining sets and vertex coordinates must agree
 * exactly, since the way a scheme is stored may not influence the arithmetic.
 */
#include "region/RegionCases.h"

#include <gtest/gtest.h>

namespace zregion::test {
namespace {

// The threshold compactFrom is the only setting in which the two runs differ. A status other than
// Ok is reported here, yet the facets are still returned for the caller's own checks.
std::list<BasicFacet<double>> withSchemesFrom(const CoordsList& data, double alpha, std::int32_t compactFrom) {
    const int d = int(data.front().size());
    RegionSettings<double> settings;
    settings.searchFromDepth = true;
    settings.compactSchemesFrom = compactFrom;
    RegionCalculator<double> calculator(alpha, d, int(data.size()), pointsOf<double>(data, d), settings);
    calculator.enumerateFacets();
    EXPECT_EQ(calculator.status, RegionStatus::Ok);
    return calculator.assembleFacets();
}

// Stored facets that keep only where their scheme departs from their normal
// must give the walk every scheme back exactly: the same facets in the same
// order with the same bits as stored n-bit schemes give.
TEST(CompactSchemes, GiveTheSameFacetsAsSchemesOfNBits) {
    struct Case {
        const char* name;
        int d, n;
        double alpha;
        Shape shape;
    };
    const Case cases[] = {
        {"plane, deep level", 2, 80, 0.8, Shape::CorrelatedGauss},
        {"space, heavy tails", 3, 60, 0.35, Shape::HeavyTails},
        {"four dimensions, shallow", 4, 25, 0.15, Shape::CorrelatedGauss},
        {"five dimensions", 5, 16, 0.4, Shape::HeavyTails},
    };
    for (const Case& c : cases) {
        const CoordsList data = makeCloud(c.d, c.n, 7 * std::uint64_t(c.n) + std::uint64_t(c.d), c.shape);
        // A threshold of 0 is reached by any number of points, while n + 1 is one more than the
        // cloud has, so the second run keeps full schemes.
        const std::list<BasicFacet<double>> compact = withSchemesFrom(data, c.alpha, 0);
        const std::list<BasicFacet<double>> full = withSchemesFrom(data, c.alpha, c.n + 1);
        ASSERT_GT(full.size(), 10u) << c.name;
        // Equal sizes must be settled first, because g and v are advanced below without being
        // compared with an end.
        ASSERT_EQ(compact.size(), full.size()) << c.name;
        auto g = full.begin();
        std::size_t place = 0;
        for (const BasicFacet<double>& f : compact) {
            ASSERT_EQ(f.defset, g->defset) << c.name << ", facet " << place;
            ASSERT_EQ(f.vertices.size(), g->vertices.size()) << c.name << ", facet " << place;
            auto v = g->vertices.begin();
            for (const BasicExtremePoint<double>& x : f.vertices) {
                // No tolerance here, unlike a comparison of two different ways to add: a last-bit
                // difference already means that a scheme was not restored exactly.
                EXPECT_EQ(x.coords, v->coords) << c.name << ", facet " << place;
                ++v;
            }
            ++g, ++place;
        }
    }
}

} // namespace
} // namespace zregion::test
