#include "entry/RunDriver.h"
#include "support/EveryCoreRun.h"
#include "run/RegionRun.h"

#include "check/RegionCheck.h"
#include "data/Cloud.h"
#include "support/NamedCases.h"
#include "support/RegionOracle.h"
#include "support/UnitFrame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zregion {
namespace {

using test::Coords;
using test::CoordsList;
using test::NamedCase;

Sample sampleOf(const NamedCase& c) {
    Sample s;
    s.alpha = c.alpha;
    s.alphaRaw = float(c.alpha);
    s.d = std::int32_t(c.points.front().size());
    s.n = std::int32_t(c.points.size());
    s.points = c.points;
    for (const Coords& x : c.points) s.rawPoints.emplace_back(x.begin(), x.end());
    return s;
}

// The oracle judges in the unit frame of the data, so the exact facet set
// from all hyperplanes through d points is found at every scale and offset.
test::OracleReport judged(const std::string& name, const CoordsList& data, double alpha,
                          const std::vector<test::JudgedFacet>& facets, const test::OracleOptions& options) {
    const test::UnitFrame frame(data);
    return test::checkRegion(name, frame.map(data), alpha, frame.map(facets), options);
}

test::OracleOptions namedJudgement() {
    test::OracleOptions options;
    options.tolerance = 1e-7;
    options.normalWindow = 1e-4;
    return options;
}

// Vertices rounded to float: the hull of them merges the thinnest facets, so
// the facets are matched one to one with the hyperplanes alone, and the
// normals that thin facets' vertices span are good to 1e-3.
test::OracleOptions libraryJudgement() {
    test::OracleOptions options;
    options.tolerance = 1e-6;
    options.hyperplaneWindow = 1e-3;
    options.checkHull = false;
    return options;
}

Coords difference(const Coords& a, const Coords& b) { return {a[0] - b[0], a[1] - b[1], a.size() > 2 ? a[2] - b[2] : 0.0}; }

Coords cross(const Coords& a, const Coords& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double lengthOf(const Coords& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// The library writes vertices only, and its normals are carried in single
// precision from facet to facet: each facet is judged by the normal its own
// vertices span (in the plane and in space), in the sense of the carried one;
// a single point keeps the carried normal.
std::vector<test::JudgedFacet> withNormalsOfTheVertices(std::vector<test::JudgedFacet> facets) {
    for (test::JudgedFacet& f : facets) {
        if (f.onePoint) continue;
        const std::size_t d = f.normal.size();
        Coords best(3, 0.0);
        for (std::size_t a = 1; a < f.vertices.size(); ++a)
            for (std::size_t b = d == 2 ? a : a + 1; b < f.vertices.size(); ++b) {
                const Coords u = difference(f.vertices[a], f.vertices[0]);
                const Coords v = d == 2 ? Coords{0, 0, 1} : difference(f.vertices[b], f.vertices[0]);
                const Coords c = cross(u, v);
                if (lengthOf(c) > lengthOf(best)) best = c;
            }
        double sense = 0;
        for (std::size_t j = 0; j < d; ++j) sense += best[j] * f.normal[j];
        for (std::size_t j = 0; j < d; ++j) f.normal[j] = sense < 0 ? -best[j] : best[j];
    }
    return facets;
}

void expectTheRegion(const test::OracleReport& report, const std::string& who) {
    EXPECT_TRUE(report.ok) << who << ": " << report.message;
    EXPECT_EQ(report.collapsedCount, 0u) << who << ": " << report.message;
    EXPECT_GT(report.expectedFacetCount, 0u) << who << ": " << report.message;
    EXPECT_EQ(report.facetCount, report.expectedFacetCount) << who << ": " << report.message;
}

// The default run of the tool: the region, facet for facet, and both of its
// own checks pass.
TEST(NamedCases, PreciseRunGivesTheRegion) {
    const std::vector<NamedCase> cases = test::namedCases();
    ASSERT_FALSE(cases.empty());
    for (const NamedCase& c : cases) {
        const Sample sample = sampleOf(c);
        const RunResult r = test::computeOnEveryCore(sample, RunOptions{});
        EXPECT_EQ(r.status, RegionStatus::Ok) << c.name << ": " << statusName(r.status);
        if (r.status != RegionStatus::Ok) continue;
        EXPECT_FALSE(r.tiesFound) << c.name;
        EXPECT_TRUE(r.facetCheck.passed) << c.name;
        const CheckReport check = checkRegion(sample.points, r.alpha, r.facets);
        EXPECT_TRUE(check.passed) << c.name << ": worst deviation " << check.worstDeviation;
        expectTheRegion(judged(c.name, c.points, r.alpha, test::judgedFacets(r.facets), namedJudgement()), c.name);
    }
}

// The library on the cases its float data hold, through its checked walk
// (and its double-precision way out where the walk drifts).
TEST(NamedCases, LibraryGivesTheRegion) {
    std::size_t ran = 0;
    for (const NamedCase& c : test::namedCases()) {
        if (!c.forLibrary) continue;
        Cloud cloud;
        cloud.alpha = float(c.alpha);
        cloud.d = std::int32_t(c.points.front().size());
        cloud.n = std::int32_t(c.points.size());
        CoordsList data;
        for (const Coords& x : c.points) {
            Point p(cloud.d);
            for (std::size_t j = 0; j < x.size(); ++j) p[j] = float(x[j]);
            cloud.points.push_back(p);
            data.emplace_back(p.coords.begin(), p.coords.end());
        }
        RegionStatus status = RegionStatus::NoFirstFacet;
        const TrimmedRegion region = libraryRegion(cloud, status);
        const std::list<Facet>& facets = region.facets;
        EXPECT_EQ(status, RegionStatus::Ok) << c.name << ": " << statusName(status);
        if (status != RegionStatus::Ok) continue;
        const Coords centre(region.centre.coords.begin(), region.centre.coords.end());
        // The library's depth is its weight total, n * alpha rounded to float.
        const double depth = double(float(double(cloud.n) * double(cloud.alpha))) / double(cloud.n);
        expectTheRegion(judged(c.name, data, depth, withNormalsOfTheVertices(test::absoluteFacets(facets, centre)),
                               libraryJudgement()),
                        "library, " + c.name);
        ++ran;
    }
    EXPECT_GT(ran, 0u);
}

} // namespace
} // namespace zregion
