#include "support/SampleAt.h"
#include "support/EveryCoreRun.h"
#include "run/Polytope.h"

#include "geometry/SeededRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace zregion {
namespace {

using Coords = std::vector<double>;
using CoordsList = std::vector<Coords>;

// Correlated Gaussian points with a coordinate range of about 1, moved by offset.
CoordsList cloudAt(int d, int n, std::uint64_t seed, double offset) {
    SeededRandom random(seed);
    CoordsList points;
    for (int i = 0; i < n; ++i) {
        Coords x(std::size_t(d), 0.0);
        double shared = random.normal();
        for (double& c : x) c = 0.25 * (random.normal() + 0.5 * shared);
        for (double& c : x) c += offset;
        points.push_back(x);
    }
    return points;
}

RunResult regionOf(const CoordsList& points, double alpha) {
    const RunResult r = test::computeOnEveryCore(test::sampleAt(points, alpha), RunOptions{});
    EXPECT_EQ(r.status, RegionStatus::Ok);
    // The precise run names the points behind every vertex, so merging goes by them.
    const auto unnamed = std::count_if(r.facets.begin(), r.facets.end(),
                                       [](const PolytopeFacet& f) { return f.vertexIds.size() != f.vertices.size(); });
    EXPECT_EQ(unnamed, 0) << "facets whose vertices carry no ids";
    return r;
}

RunResult withoutIds(RunResult r) {
    for (PolytopeFacet& f : r.facets) f.vertexIds.clear();
    return r;
}

double maxDistance(const Coords& a, const Coords& b) {
    double m = 0;
    for (std::size_t i = 0; i < a.size(); ++i) m = std::max(m, std::fabs(a[i] - b[i]));
    return m;
}

// Each face: at least d distinct vertices, all on its hyperplane; every vertex in some face.
void expectWellFormed(const Polytope& p, double tolerance, const std::string& name) {
    std::set<std::size_t> used;
    for (const PolytopeFace& f : p.faces) {
        EXPECT_GE(f.vertices.size(), std::size_t(p.d)) << name;
        EXPECT_EQ(std::set<std::size_t>(f.vertices.begin(), f.vertices.end()).size(), f.vertices.size()) << name;
        for (std::size_t v : f.vertices) {
            ASSERT_LT(v, p.vertices.size()) << name;
            double height = -f.offset;
            for (std::int32_t i = 0; i < p.d; ++i) height += f.normal[i] * p.vertices[v][i];
            EXPECT_NEAR(height, 0, tolerance) << name;
            used.insert(v);
        }
    }
    EXPECT_EQ(used.size(), p.vertices.size()) << name;
}

// Far from the origin the coordinates carry rounding of their size, not of
// the data's spread: the vertices must still be those of the same data near it.
TEST(Polytope, VerticesFarFromTheOriginAreThoseOfTheSameDataNearIt) {
    struct Case {
        const char* name;
        int d, n;
        double alpha;
        std::uint64_t seed;
    };
    const Case cases[] = {
        {"space, n 40", 3, 40, 0.3, 61},
        {"space, n 25, alpha 0.55", 3, 25, 0.55, 62},
        {"four dimensions", 4, 14, 0.4, 63},
    };
    const double offsets[] = {1e5, 1e8};
    for (const Case& c : cases) {
        const Polytope near = buildPolytope(regionOf(cloudAt(c.d, c.n, c.seed, 0), c.alpha));
        expectWellFormed(near, 1e-12, c.name);
        ASSERT_GT(near.vertices.size(), std::size_t(c.d)) << c.name;
        for (double offset : offsets) {
            const RunResult far = regionOf(cloudAt(c.d, c.n, c.seed, offset), c.alpha);
            for (const Polytope& p : {buildPolytope(far), buildPolytope(withoutIds(far))}) {
                const std::string name = std::string(c.name) + " at offset " + std::to_string(offset);
                EXPECT_EQ(p.vertices.size(), near.vertices.size()) << name;
                EXPECT_EQ(p.faces.size(), near.faces.size()) << name;
                expectWellFormed(p, 1e-15 * offset * 8, name);
                for (const Coords& v : p.vertices) {
                    Coords back = v;
                    for (double& x : back) x -= offset;
                    const auto closest = std::min_element(near.vertices.begin(), near.vertices.end(),
                                                          [&](const Coords& a, const Coords& b) {
                                                              return maxDistance(a, back) < maxDistance(b, back);
                                                          });
                    EXPECT_LT(maxDistance(*closest, back), 1e-6) << name;
                }
            }
        }
    }
}

// A polytope that takes the facets, freeing them as it goes, is exactly the
// one built from facets it leaves alone, and the result keeps no facets.
TEST(Polytope, TakingTheFacetsGivesTheSamePolytope) {
    const struct {
        const char* name;
        int d, n;
        bool ids;
    } cases[] = {{"d = 3, by ids", 3, 40, true}, {"d = 4, by ids", 4, 30, true}, {"d = 3, by coordinates", 3, 40, false}};
    for (const auto& c : cases) {
        RunResult r = regionOf(cloudAt(c.d, c.n, 67, 0.5), 0.3);
        if (!c.ids) r = withoutIds(r);
        const Polytope kept = buildPolytope(r);
        ASSERT_FALSE(r.facets.empty()) << c.name;
        const Polytope taken = buildPolytope(std::move(r));
        EXPECT_TRUE(r.facets.empty()) << c.name;
        ASSERT_GT(kept.faces.size(), std::size_t(c.d)) << c.name;
        EXPECT_EQ(taken.vertices, kept.vertices) << c.name;
        ASSERT_EQ(taken.faces.size(), kept.faces.size()) << c.name;
        for (std::size_t f = 0; f < kept.faces.size(); ++f) {
            EXPECT_EQ(taken.faces[f].vertices, kept.faces[f].vertices) << c.name << ", face " << f;
            EXPECT_EQ(taken.faces[f].normal, kept.faces[f].normal) << c.name << ", face " << f;
            EXPECT_EQ(taken.faces[f].offset, kept.faces[f].offset) << c.name << ", face " << f;
        }
    }
}

// Merging by the points a vertex averages and merging by coordinates agree
// where rounding is small; in single precision, where rounding is large, the
// ids still find the vertices of the double-precision run.
TEST(Polytope, IdsAndCoordinatesGiveTheSameVerticesAndIdsServeSinglePrecision) {
    const CoordsList points = cloudAt(3, 50, 64, 0);
    const RunResult precise = regionOf(points, 0.25);
    const Polytope byIds = buildPolytope(precise);
    const Polytope byCoordinates = buildPolytope(withoutIds(precise));
    EXPECT_EQ(byIds.vertices.size(), byCoordinates.vertices.size());
    EXPECT_EQ(byIds.faces.size(), byCoordinates.faces.size());

    RunOptions single;
    single.precise = false;
    const RunResult r = test::computeOnEveryCore(test::sampleAt(points, 0.25), single);
    ASSERT_EQ(r.status, RegionStatus::Ok);
    const Polytope fromFloat = buildPolytope(r);
    EXPECT_EQ(fromFloat.vertices.size(), byIds.vertices.size());
    EXPECT_EQ(fromFloat.faces.size(), byIds.faces.size());
    expectWellFormed(fromFloat, 1e-4, "single precision");
}

PolytopeFacet edge(Coords normal, double offset, CoordsList vertices, bool onePoint = false) {
    return PolytopeFacet(normal, offset, VertexRows(vertices), onePoint);
}

// The square [0, 2] x [0, 1] as a computation might list it: a repeated
// facet, a one-point facet and a facet collapsed onto one vertex besides its edges.
TEST(Polytope, RepeatedOnePointAndCollapsedFacetsAreLeftOutAndTheRingRunsCounterClockwise) {
    RunResult r;
    r.d = 2;
    r.facets = {
        edge({0, -1}, 0, {{0, 0}, {2, 0}, {2, 0}}),
        edge({1, 0}, 2, {{2, 0}, {2, 1}}),
        edge({1, 0}, 2, {{2, 1}, {2, 0}}),
        edge({0, 1}, 1, {{2, 1}, {0, 1}}),
        edge({1, 1}, 3, {{2, 1}, {2, 1}}),
        edge({1, 0}, 0.5, {{0.5, 0.5}, {0.5, 0.5}}, true),
        edge({-1, 0}, 0, {{0, 1}, {0, 0}}),
    };
    const Polytope p = buildPolytope(r);
    EXPECT_EQ(p.vertices.size(), 4u);
    ASSERT_EQ(p.faces.size(), 4u);
    expectWellFormed(p, 0, "square");
    const std::vector<std::size_t> ring = polygonRing(p);
    ASSERT_EQ(ring.size(), 4u);
    double twiceArea = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const Coords& a = p.vertices[ring[i]];
        const Coords& b = p.vertices[ring[(i + 1) % ring.size()]];
        twiceArea += a[0] * b[1] - a[1] * b[0];
    }
    EXPECT_DOUBLE_EQ(twiceArea, 4.0);
}

// Consecutive ring vertices are the ends of one edge of the computed region.
TEST(Polytope, RingOfAComputedRegionFollowsItsEdges) {
    const Polytope p = buildPolytope(regionOf(cloudAt(2, 60, 65, 3.0), 0.2));
    const std::vector<std::size_t> ring = polygonRing(p);
    ASSERT_EQ(ring.size(), p.vertices.size());
    ASSERT_EQ(ring.size(), p.faces.size());
    std::set<std::pair<std::size_t, std::size_t>> edges;
    for (const PolytopeFace& f : p.faces) {
        ASSERT_EQ(f.vertices.size(), 2u);
        edges.insert(std::minmax(f.vertices[0], f.vertices[1]));
    }
    for (std::size_t i = 0; i < ring.size(); ++i)
        EXPECT_TRUE(edges.count(std::minmax(ring[i], ring[(i + 1) % ring.size()]))) << i;
    EXPECT_TRUE(polygonRing(buildPolytope(regionOf(cloudAt(3, 20, 66, 0), 0.3))).empty());
}

} // namespace
} // namespace zregion
