/*
 * Checks, in float and in double, that the ids from vertexIds identify vertices across facets. The
 * main test computes whole regions, pairs each vertex with its id and compares all pairs: equal
 * ids must mean nearly equal coordinates, different ids clearly different ones. A second test asks
 * for the ids of a facet built by hand that has no vertices.
 */
#include "region/RegionCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace zregion::test {
namespace {

template <class T>
class VertexIdsTest : public ::testing::Test {};
using NumberTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(VertexIdsTest, NumberTypes);

struct IdCase {
    const char* name;
    std::int32_t d;
    std::int32_t n;
    float alpha;
    std::uint64_t seed;
};

template <class T>
double distance(const BasicExtremePoint<T>& a, const BasicExtremePoint<T>& b) {
    // Both coordinates are widened before the subtraction, so float vertices are compared without
    // a further rounding.
    double m = 0;
    for (std::size_t i = 0; i < a.coords.size(); ++i) m = std::max(m, std::fabs(double(a.coords[i]) - double(b.coords[i])));
    return m;
}

// Across the whole region, two vertices share an id exactly when they are the
// same point: rounding apart, and far apart otherwise.
TYPED_TEST(VertexIdsTest, EqualIdsAreEqualVerticesAndOnlyThey) {
    using T = TypeParam;
    // 0.35f lies slightly below 0.35, so 20 times it is about 6.9999999, which rounds to 7 in
    // float and stays below 7 in double.
    const IdCase cases[] = {
        {"fractional weight: w = 3.5", 3, 10, 0.35f, 51},
        {"whole weight: w = k = 5", 3, 10, 0.5f, 52},
        {"w = 7 one above k = 6 in float", 3, 20, 0.35f, 53},
        {"four dimensions, w = 5.4", 4, 12, 0.45f, 54},
        {"small weight: w = 0.7", 3, 7, 0.1f, 55},
    };
    const double close = sizeof(T) == sizeof(float) ? 1e-5 : 1e-12;
    for (const IdCase& c : cases) {
        const CoordsList data = makeCloud(c.d, c.n, c.seed, Shape::CorrelatedGauss);
        RegionCalculator<T> calc(T(c.alpha), c.d, c.n, pointsOf<T>(data, c.d));
        calc.enumerateFacets();
        const std::list<BasicFacet<T>> facets = calc.assembleFacets();
        ASSERT_EQ(calc.status, RegionStatus::Ok) << c.name;
        // The pointers lead into facets, so that list must stay unchanged while all is in use.
        std::vector<std::pair<VertexId, const BasicExtremePoint<T>*>> all;
        for (const BasicFacet<T>& f : facets) {
            const std::vector<VertexId> ids = calc.vertexIds(f);
            ASSERT_EQ(ids.size(), f.vertices.size()) << c.name;
            std::size_t i = 0;
            // Ids and vertices are matched by position, which is why their counts are compared
            // first.
            for (const auto& v : f.vertices) all.emplace_back(ids[i++], &v);
        }
        // The largest distance between two vertices makes the tolerance relative: a spread of 4
        // allows 4e-5 in float.
        double spread = 0;
        for (const auto& [id, v] : all)
            for (const auto& [other, w] : all) spread = std::max(spread, distance(*v, *w));
        std::size_t shared = 0;
        for (std::size_t a = 0; a < all.size(); ++a)
            for (std::size_t b = a + 1; b < all.size(); ++b) {
                const bool same = all[a].first == all[b].first;
                shared += same ? 1 : 0;
                if (same)
                    EXPECT_LE(distance(*all[a].second, *all[b].second), close * spread) << c.name;
                else
                    EXPECT_GT(distance(*all[a].second, *all[b].second), close * spread) << c.name;
            }
        EXPECT_GT(shared, 0u) << c.name << ": every vertex belongs to several facets";
    }
}

// A facet outside the assembly's precondition gets no vertices, and no ids.
TYPED_TEST(VertexIdsTest, FacetWithoutVerticesHasNoIds) {
    using T = TypeParam;
    const CoordsList data = makeCloud(3, 10, 56, Shape::CorrelatedGauss);
    RegionCalculator<T> calc(T(0.5f), 3, 10, pointsOf<T>(data, 3));
    // enumerateFacets has not run here; the facet is filled in by hand, and its belowCount alone
    // is out of range.
    BasicFacet<T> f(3);
    f.defset = {0, 1, 2};
    f.belowCount = 6;  // above k = 5
    f.scheme = Bits(10);
    EXPECT_TRUE(calc.vertexIds(f).empty());
}

} // namespace
} // namespace zregion::test
