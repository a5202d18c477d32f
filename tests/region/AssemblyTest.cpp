/*
 * Checks how the calculator turns facets into vertices, using facets built by hand instead of
 * found by a walk. Each test makes a cloud, builds a RegionCalculator on it, pushes facets from
 * facetOf into calc.facets and only then calls assembleFacets, which returns a list of facets with
 * their vertices filled in. The results are held against weighted means worked out in double,
 * against vertex counts, or against the onePoint flag.
 */
#include "region/RegionCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace zregion::test {
namespace {

template <class T>
class AssemblyTest : public ::testing::Test {};
using NumberTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(AssemblyTest, NumberTypes);

// A facet with the given defset in list order and belowCount: the other
// points below it are the lowest indices, those above it the highest.
template <class T>
BasicFacet<T> facetOf(std::int32_t d, std::int32_t n, const IndexList& defset, std::int32_t belowCount) {
    BasicFacet<T> f(d);
    f.defset = defset;
    f.belowCount = belowCount;
    // A set bit marks a point above the facet; members of the defset keep a clear bit, like the
    // points below. With n = 10, defset (7, 2, 4) and belowCount 4, the points 0, 1, 3, 5 stay
    // clear and 6, 8, 9 are set.
    f.scheme = Bits(static_cast<std::size_t>(n));
    std::int32_t others = 0;
    for (std::int32_t p = 0; p < n; ++p) {
        if (std::find(defset.begin(), defset.end(), p) != defset.end()) continue;
        if (others++ >= belowCount) f.scheme.set(p);
    }
    return f;
}

// One vertex: the members at these list positions take full weight, the
// member at position r takes w - k.
struct Share {
    IndexList full;
    int r;
};

struct AssemblyCase {
    const char* name;
    std::int32_t d;
    std::int32_t belowCount;
    std::vector<Share> vertices;  // in the order the assembly must give them
};

// d = 3, defset (a, b, c) = (7, 2, 4), k = 5: list positions, not point indices, set the order.
TYPED_TEST(AssemblyTest, VerticesFollowTheWorkedExample) {
    using T = TypeParam;
    // With belowCount 4 and k = 5 one member is still needed at full weight: 3 choices, times 2
    // remaining members for r, give 6 vertices. belowCount 5 gives 1 * 3 = 3 and belowCount 3
    // gives 3 * 1 = 3.
    const AssemblyCase cases[] = {
        {"belowCount 4: one member full", 3, 4, {{{0}, 1}, {{0}, 2}, {{1}, 0}, {{1}, 2}, {{2}, 0}, {{2}, 1}}},
        {"belowCount 5: none full", 3, 5, {{{}, 0}, {{}, 1}, {{}, 2}}},
        {"belowCount 3: two members full", 3, 3, {{{0, 1}, 2}, {{0, 2}, 1}, {{1, 2}, 0}}},
    };
    const std::int32_t n = 10;
    const IndexList defset = {7, 2, 4};
    const CoordsList data = makeCloud(3, n, 41, Shape::CorrelatedGauss);
    for (const AssemblyCase& c : cases) {
        RegionCalculator<T> calc(T(0.55f), 3, n, pointsOf<T>(data, 3));
        ASSERT_EQ(calc.k, 5);
        const double w = double(calc.weightTotal());
        calc.facets.push_back(facetOf<T>(3, n, defset, c.belowCount));
        const std::list<BasicFacet<T>> assembled = calc.assembleFacets();
        ASSERT_EQ(assembled.size(), 1u) << c.name;
        const BasicFacet<T>& f = assembled.front();
        ASSERT_EQ(f.vertices.size(), c.vertices.size()) << c.name;
        EXPECT_FALSE(f.onePoint) << c.name;

        // Below the facet are the points 0, 1, ... that are not in the defset.
        IndexList below;
        for (std::int32_t p = 0; int(below.size()) < c.belowCount; ++p)
            if (std::find(defset.begin(), defset.end(), p) == defset.end()) below.push_back(p);
        auto vertex = f.vertices.begin();
        for (std::size_t v = 0; v < c.vertices.size(); ++v, ++vertex) {
            for (int j = 0; j < 3; ++j) {
                double expected = 0;
                for (std::int32_t p : below) expected += double(calc.points[p][j]);
                for (int pos : c.vertices[v].full) expected += double(calc.points[defset[pos]][j]);
                // The points below and the full members number k, so this share brings the total
                // weight to w; with w = 5.5 the member counts half.
                expected += (w - calc.k) * double(calc.points[defset[c.vertices[v].r]][j]);
                EXPECT_NEAR(double(vertex->coords[j]), expected / w, 1e-5 * spreadOf(data))
                    << c.name << ", vertex " << v << ", coordinate " << j;
            }
        }
        ASSERT_EQ(calc.facets.size(), 1u) << c.name << ": kept in the calculator too";
        EXPECT_EQ(calc.facets.front().defset, f.defset) << c.name;
        EXPECT_EQ(calc.facets.front().belowCount, f.belowCount) << c.name;
    }
}

TYPED_TEST(AssemblyTest, VertexCountIsChoicesOfFullMembersTimesTheRest) {
    using T = TypeParam;
    const std::int32_t n = 12;
    const CoordsList data = makeCloud(4, n, 43, Shape::Box);
    RegionCalculator<T> calc(T(0.45f), 4, n, pointsOf<T>(data, 4));  // w = 5.4, k = 5
    ASSERT_EQ(calc.k, 5);
    // The count is C(4, m) * (4 - m), where m = k - belowCount members take full weight:
    // belowCount 3 gives m = 2 and 6 * 2 = 12. belowCount 6 makes m negative, and belowCount 1
    // makes m = 4 with no member left for the rest, so both give no vertices.
    const struct {
        std::int32_t belowCount;
        std::size_t vertices;
    } cases[] = {{5, 4}, {4, 12}, {3, 12}, {2, 4}, {6, 0}, {1, 0}};
    for (const auto& c : cases) calc.facets.push_back(facetOf<T>(4, n, {9, 0, 4, 6}, c.belowCount));
    const std::list<BasicFacet<T>> assembled = calc.assembleFacets();
    ASSERT_EQ(assembled.size(), std::size(cases));
    auto f = assembled.begin();
    for (const auto& c : cases) {
        EXPECT_EQ(f->vertices.size(), c.vertices) << "belowCount " << c.belowCount;
        EXPECT_EQ(calc.vertexCount(*f), c.vertices) << "belowCount " << c.belowCount << ": the count foretold";
        EXPECT_EQ(f->belowCount, c.belowCount) << "the facets keep their order";
        ++f;
    }
}

struct OnePointCase {
    const char* name;
    std::int32_t n;
    float alpha;
    std::int32_t belowCount;
    bool onePoint;
};

// With a whole weight total some facets have all vertices at one point.
template <class T>
void expectOnePointFlags(const OnePointCase& c) {
    const CoordsList data = makeCloud(3, c.n, 47, Shape::CorrelatedGauss);
    RegionCalculator<T> calc(T(c.alpha), 3, c.n, pointsOf<T>(data, 3));
    calc.facets.push_back(facetOf<T>(3, c.n, {1, 8, 3}, c.belowCount));
    // The facet is copied because the returned list is a temporary that ends with this statement.
    const BasicFacet<T> f = calc.assembleFacets().front();
    EXPECT_EQ(f.onePoint, c.onePoint) << c.name;
    bool allEqual = true;
    for (const auto& v : f.vertices)
        for (int j = 0; j < 3; ++j)
            allEqual = allEqual &&
                       std::fabs(double(v.coords[j]) - double(f.vertices.front().coords[j])) < 1e-5 * spreadOf(data);
    EXPECT_EQ(allEqual, c.onePoint) << c.name << ": the flag says whether the vertices coincide";
}

TYPED_TEST(AssemblyTest, FacetsOfOnePointAreFlagged) {
    // With k = w = 5 the member at r weighs w - k = 0. belowCount 5 then averages the same 5
    // points in each vertex, while belowCount 4 adds one full member that differs between
    // vertices. At w = 5.5 the member at r weighs 0.5, so the vertices differ again.
    const OnePointCase cases[] = {
        {"k = w = 5, belowCount k: position k has no weight", 10, 0.5f, 5, true},
        {"k = w = 5, belowCount k - 1", 10, 0.5f, 4, false},
        {"w = 5.5 is not whole", 10, 0.55f, 5, false},
    };
    for (const OnePointCase& c : cases) expectOnePointFlags<TypeParam>(c);
}

// Only in float does the product 20 * 0.35 round up to w = 7 while k = 6.
TEST(AssemblyFloat, FacetsAveragingTheSameWPointsAreFlagged) {
    // belowCount 4 takes 2 members in full and gives the third w - k = 1, so each vertex averages
    // the same 4 + 3 points. belowCount 5 uses only two of the three members, and which two
    // depends on the vertex.
    const OnePointCase cases[] = {
        {"k = 6, w = 7, belowCount k - d + 1: every vertex averages the same 7 points", 20, 0.35f, 4, true},
        {"k = 6, w = 7, belowCount 5", 20, 0.35f, 5, false},
    };
    for (const OnePointCase& c : cases) expectOnePointFlags<float>(c);
}

} // namespace
} // namespace zregion::test
