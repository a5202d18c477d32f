#include "check/FacetOffsetCheck.h"
#include "check/SupportFunction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace zregion {
namespace {

// The check on a pool of its own of the given size.
FacetOffsetReport facetOffsetsOn(const std::vector<std::vector<double>>& points, double alpha,
                                 const std::vector<PolytopeFacet>& facets, double bound, unsigned threads = 1) {
    WorkerPool workers(threads);
    return checkFacetOffsets(points, alpha, facets, bound, workers);
}

using Coords = std::vector<double>;
using CoordsList = std::vector<Coords>;

// The selection against the mean of the sorted largest projections, for
// whole, fractional and full weights, with repeated values among them.
TEST(FacetOffsetCheck, SelectionMatchesTheSortedMean) {
    std::mt19937_64 rng(5);
    std::uniform_int_distribution<int> value(-20, 20);
    int ran = 0;
    for (const double w : {0.3, 1.0, 2.5, 7.0, 11.75, 29.0, 30.0}) {
        std::vector<double> projection(30);
        for (double& p : projection) p = value(rng) / 4.0;
        std::vector<double> sorted = projection;
        std::sort(sorted.begin(), sorted.end(), std::greater<>());
        double sum = 0, left = w;
        for (double p : sorted) {
            const double take = std::min(1.0, left);
            sum += take * p;
            left -= take;
        }
        EXPECT_NEAR(supportOfProjections(projection, w), sum / w, 1e-12) << "w = " << w;
        ++ran;
    }
    EXPECT_EQ(ran, 7);
    std::vector<double> none;
    EXPECT_TRUE(std::isnan(supportOfProjections(none, 1.0)));
}

// The square's corners at depth 0.5 (w = 2), far from the origin and in
// mixed units: the region is the diamond of the edge midpoints.
struct Diamond {
    CoordsList points;
    std::vector<PolytopeFacet> facets;
};

Diamond diamond() {
    const Coords centre{1e5, -3.0}, half{2e4, 0.5};
    Diamond r;
    for (const auto& [a, b] : {std::pair{1.0, 1.0}, {1.0, -1.0}, {-1.0, 1.0}, {-1.0, -1.0}}) {
        r.points.push_back({centre[0] + a * half[0], centre[1] + b * half[1]});
        PolytopeFacet f({a / half[0], b / half[1]}, 0,
                        {{centre[0] + a * half[0], centre[1]}, {centre[0], centre[1] + b * half[1]}});
        const double length = std::hypot(f.normal()[0], f.normal()[1]);
        for (double& c : f.normal()) c /= length;
        f.offset = f.normal()[0] * f.vertices[0][0] + f.normal()[1] * f.vertices[0][1];
        r.facets.push_back(f);
    }
    return r;
}

TEST(FacetOffsetCheck, ExactRegionPasses) {
    const Diamond d = diamond();
    const FacetOffsetReport report = facetOffsetsOn(d.points, 0.5, d.facets, 1e-6);
    EXPECT_TRUE(report.passed);
    EXPECT_LT(report.worstDeviation, 1e-12);
    EXPECT_EQ(report.facetsChecked, 4u);
    EXPECT_EQ(report.notFinite + report.offsetFailures, 0u);
}

// Every fault a wrong result can carry, on the third facet, and the count
// that must see it.
TEST(FacetOffsetCheck, RefusesBrokenFacets) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::function<void(PolytopeFacet&)> breakFacet;
        bool notFinite;
    };
    const Case cases[] = {
        {"normal not a number", [&](PolytopeFacet& f) { f.setNormal({nan, nan}); }, true},
        {"offset infinite", [&](PolytopeFacet& f) { f.offset = inf; }, true},
        {"vertex not a number", [&](PolytopeFacet& f) { f.vertices[1][0] = nan; }, true},
        {"no vertices", [](PolytopeFacet& f) { f.vertices.clear(); }, true},
        {"no normal", [](PolytopeFacet& f) {
             PolytopeFacet bare;
             for (std::span<const double> v : f.vertices) bare.vertices.push_back(v);
             bare.offset = f.offset;
             f = bare;
         }, true},
        {"one point, normal not a number", [&](PolytopeFacet& f) { f.onePoint = true; f.normal()[0] = nan; }, true},
        // A chord through the interior: the hyperplane of the facet moved
        // inwards by 1e-4 of the spread along its normal.
        {"offset inside", [](PolytopeFacet& f) { f.offset -= 1e-4 * 4e4 * std::fabs(f.normal()[0]); }, false},
        {"normal turned", [](PolytopeFacet& f) { f.setNormal({f.normal()[0] * 0.99, std::sqrt(1 - 0.9801 * f.normal()[0] * f.normal()[0]) * (f.normal()[1] > 0 ? 1 : -1)}); }, false},
    };
    for (const Case& c : cases) {
        Diamond d = diamond();
        c.breakFacet(d.facets[2]);
        const FacetOffsetReport report = facetOffsetsOn(d.points, 0.5, d.facets, 1e-6);
        EXPECT_FALSE(report.passed) << c.name;
        EXPECT_EQ(report.notFinite, c.notFinite ? 1u : 0u) << c.name;
        EXPECT_EQ(report.offsetFailures, c.notFinite ? 0u : 1u) << c.name;
        EXPECT_EQ(report.firstFailure, 2u) << c.name;
    }
}

// Many facets in the order of a walk (small turns, each normal followed by
// its opposite) at the data's support values: the list passes on one thread
// and on several with the same report, and a single facet among them moved
// by ten times the bound, or given a turned normal, fails at its place. An
// offset moved by a tenth of the bound still passes.
TEST(FacetOffsetCheck, FindsOneWrongFacetAmongMany) {
    std::mt19937_64 rng(17);
    std::normal_distribution<double> normal(0.0, 1.0);
    CoordsList points(400, Coords(3));
    for (Coords& x : points)
        for (std::size_t j = 0; j < 3; ++j) x[j] = (j + 1) * 100 + normal(rng) * (j + 1);
    const double alpha = 0.3;
    std::vector<PolytopeFacet> facets;
    Coords u{1.0, 0.0, 0.0};
    for (int i = 0; i < 600; ++i) {
        for (double& c : u) c += 0.05 * normal(rng);
        const double length = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        for (double& c : u) c /= length;
        for (const double sense : {1.0, -1.0}) {
            Coords normal;
            for (double c : u) normal.push_back(sense * c);
            facets.emplace_back(normal, supportValue(points, alpha, normal), VertexRows{points.front()});
        }
    }
    const FacetOffsetReport one = facetOffsetsOn(points, alpha, facets, 1e-6, 1);
    const FacetOffsetReport four = facetOffsetsOn(points, alpha, facets, 1e-6, 4);
    ASSERT_TRUE(one.passed);
    EXPECT_EQ(one.facetsChecked, facets.size());
    EXPECT_LT(one.fullSelections, facets.size() / 4);
    EXPECT_EQ(four.worstDeviation, one.worstDeviation);
    EXPECT_EQ(four.fullSelections, one.fullSelections);

    // The deviation is measured in units of each coordinate's range.
    auto spreadAlong = [&](std::span<const double> n) {
        double lo = 1e300, hi = -1e300;
        for (const Coords& x : points) {
            const double p = n[0] * x[0] + n[1] * x[1] + n[2] * x[2];
            lo = std::min(lo, p);
            hi = std::max(hi, p);
        }
        return hi - lo;
    };
    struct Case {
        const char* name;
        std::function<void(PolytopeFacet&)> breakFacet;
        bool passes;
    };
    const Case cases[] = {
        {"offset out by ten bounds", [&](PolytopeFacet& f) { f.offset += 1e-5 * spreadAlong(f.normal()); }, false},
        {"offset in by ten bounds", [&](PolytopeFacet& f) { f.offset -= 1e-5 * spreadAlong(f.normal()); }, false},
        {"offset out by a tenth of the bound", [&](PolytopeFacet& f) { f.offset += 1e-8 * spreadAlong(f.normal()); },
         true},
        {"normal turned", [](PolytopeFacet& f) {
             const std::span<const double> u = f.normal();
             f.setNormal({u[0] * 0.995 - u[1] * 0.0998, u[0] * 0.0998 + u[1] * 0.995, u[2]});
         }, false},
    };
    for (const Case& c : cases) {
        for (const std::size_t wrong : {std::size_t(0), std::size_t(301), std::size_t(958)}) {
            std::vector<PolytopeFacet> broken = facets;
            c.breakFacet(broken[wrong]);
            for (const unsigned threads : {1u, 3u}) {
                const FacetOffsetReport report = facetOffsetsOn(points, alpha, broken, 1e-6, threads);
                EXPECT_EQ(report.passed, c.passes) << c.name << ", facet " << wrong;
                if (!c.passes) {
                    EXPECT_EQ(report.firstFailure, wrong) << c.name << ", facet " << wrong;
                }
            }
        }
    }
}

TEST(FacetOffsetCheck, OnePointFacetsAndEmptyLists) {
    Diamond d = diamond();
    // A facet that is one point bounds nothing; its offset is not judged.
    d.facets[0].onePoint = true;
    d.facets[0].offset += 1.0;
    EXPECT_TRUE(facetOffsetsOn(d.points, 0.5, d.facets, 1e-6).passed);
    for (PolytopeFacet& f : d.facets) f.onePoint = true;
    EXPECT_FALSE(facetOffsetsOn(d.points, 0.5, d.facets, 1e-6).passed);
    EXPECT_FALSE(facetOffsetsOn(d.points, 0.5, {}, 1e-6).passed);
}

} // namespace
} // namespace zregion
