/*
 * Walks the same point cloud with the sums of the points below either carried from facet to facet
 * or formed afresh, and compares the results. The first test pairs the two assembled facet lists
 * in order, so it needs equal lists in equal order, and compares vertices within a rounding bound.
 * The second stays inside one calculator, strips the carried sum from a copy of each facet and
 * expects the same vertex ids.
 */
#include "region/RegionCases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

namespace zregion::test {
namespace {

struct CarriedCase {
    const char* name;
    int d;
    int n;
    double alpha;
};

// Both calls differ only in carryBelowSums, so a difference in the result comes from that setting.
// The status check is an EXPECT because gtest's ASSERT macros cannot be used in a function that
// returns a value.
std::list<BasicFacet<double>> carriedOrAfresh(const CoordsList& data, double alpha, bool carry) {
    const int d = int(data.front().size());
    RegionSettings<double> settings;
    settings.searchFromDepth = true;
    settings.carryBelowSums = carry;
    RegionCalculator<double> calculator(alpha, d, int(data.size()), pointsOf<double>(data, d), settings);
    calculator.enumerateFacets();
    EXPECT_EQ(calculator.status, RegionStatus::Ok);
    return calculator.assembleFacets();
}

// The sums carried from facet to facet, twins included, must give the
// vertices that adding each facet's points below gives, to rounding, and the
// same vertex ids; the whole weight totals take the vertices that weigh every
// point below fully, where a point below holds the partial weight.
TEST(CarriedBelowSum, GivesTheVerticesOfTheSumsFormedAfresh) {
    const CarriedCase cases[] = {
        {"fractional weight", 3, 60, 0.35},
        {"whole weight, k = w", 3, 40, 0.5},
        {"k below w", 4, 20, 0.35},
        {"deep level", 2, 50, 0.9},
        {"shallow level, d = 5", 5, 30, 0.2},
    };
    for (const CarriedCase& c : cases) {
        const CoordsList data = makeCloud(c.d, c.n, 11 * std::uint64_t(c.n) + std::uint64_t(c.d), Shape::HeavyTails);
        const std::list<BasicFacet<double>> carried = carriedOrAfresh(data, c.alpha, true);
        const std::list<BasicFacet<double>> afresh = carriedOrAfresh(data, c.alpha, false);
        ASSERT_EQ(carried.size(), afresh.size()) << c.name;
        // A nearly empty walk would prove little, and the front() calls below need a facet.
        ASSERT_GT(carried.size(), 10u) << c.name;
        // These two checks make sure the setting took effect; otherwise the comparison could pass
        // by running the same path twice.
        EXPECT_TRUE(carried.front().below.carried()) << c.name;
        EXPECT_FALSE(afresh.front().below.carried()) << c.name;
        // The largest absolute coordinate scales the tolerance: with a spread of 1000, vertices
        // may differ by 1e-10.
        double spread = 0;
        for (const Coords& x : data)
            for (double v : x) spread = std::max(spread, std::fabs(v));
        // This iterator advances without an end test, which the size check above makes sound.
        auto g = afresh.begin();
        std::size_t place = 0;
        for (const BasicFacet<double>& f : carried) {
            ASSERT_EQ(f.defset, g->defset) << c.name << ", facet " << place;
            ASSERT_EQ(f.vertices.size(), g->vertices.size()) << c.name << ", facet " << place;
            auto v = g->vertices.begin();
            for (const BasicExtremePoint<double>& x : f.vertices) {
                for (int j = 0; j < c.d; ++j)
                    ASSERT_NEAR(x[j], (*v)[j], 1e-13 * spread) << c.name << ", facet " << place << ", coordinate " << j;
                ++v;
            }
            ++g;
            ++place;
        }
    }
}

TEST(CarriedBelowSum, GivesTheVertexIdsOfTheSumsFormedAfresh) {
    const CoordsList data = makeCloud(3, 40, 29, Shape::CorrelatedGauss);
    for (double alpha : {0.5, 0.35}) {
        RegionSettings<double> settings;
        settings.searchFromDepth = true;
        RegionCalculator<double> calculator(alpha, 3, 40, pointsOf<double>(data, 3), settings);
        calculator.enumerateFacets();
        ASSERT_EQ(calculator.status, RegionStatus::Ok);
        ASSERT_TRUE(calculator.givesVertexIds());
        std::size_t compared = 0;
        // The facet is taken by value, so resetting its sum leaves the calculator's own list
        // untouched.
        for (BasicFacet<double> f : calculator.facets) {
            ASSERT_TRUE(f.below.carried());
            const std::vector<VertexId> fromCarried = calculator.vertexIds(f);
            f.below = BelowSum{};
            EXPECT_EQ(fromCarried, calculator.vertexIds(f)) << "alpha " << alpha << ", facet " << compared;
            ++compared;
        }
        EXPECT_GT(compared, 10u);
    }
}

} // namespace
} // namespace zregion::test
