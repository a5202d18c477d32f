#include "data/Cloud.h"
#include "entry/RunDriver.h"
#include "geometry/WeightTotal.h"
#include "region/GeometricCases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <list>

namespace zregion::test {
namespace {

struct WrongRegion {
    GeometricCase c;
    std::string message;
};

struct Judged {
    std::size_t cases = 0;
    std::size_t facets = 0;
    std::vector<std::string> failures;
    std::vector<WrongRegion> wrong;
};

// Every generated data set computed once and judged under each of the options.
struct LibraryRegion {
    RegionStatus status = RegionStatus::Ok;
    std::list<Facet> facets;
    Point centre;
};

// The region as the library's driver delivers it: its single-precision walk,
// or its way out in double precision when it finds that walk wrong.
LibraryRegion libraryResult(const CoordsList& data, double alpha) {
    Cloud cloud;
    cloud.d = std::int32_t(data.front().size());
    cloud.n = std::int32_t(data.size());
    cloud.alpha = float(alpha);
    cloud.points = pointsOf<float>(data, cloud.d);
    LibraryRegion region;
    TrimmedRegion delivered = libraryRegion(cloud, region.status);
    region.facets = std::move(delivered.facets);
    region.centre = delivered.centre;
    return region;
}

// The library's vertices carry the weight total n * alpha rounded to float.
double libraryDepth(int n, double alpha) {
    return double(float(double(n) * double(float(alpha)))) / double(n);
}

// The library's single-precision walk gives trunc(n * alpha) of its float
// alpha full weight, its double-precision way out the whole part of the
// rounded weight total. At a whole total the two differ by one: the same
// region, with its one-point facets on the hyperplanes that have their d
// points on the other side. The test does not see which way the library
// took, so a region passes under either count, each judged in full.
std::vector<long> libraryFullWeightCounts(int n, double alpha) {
    const long walk = long(std::trunc(double(n) * double(float(alpha))));
    const long wayOut = long(std::trunc(weightTotalOf(n, libraryDepth(n, alpha))));
    return walk == wayOut ? std::vector<long>{walk} : std::vector<long>{walk, wayOut};
}

OracleReport judgedAsTheLibrary(const GeometricCase& c, const CoordsList& data, const LibraryRegion& library) {
    // The hull of vertices rounded to float does not hold at qhull's merge
    // radius: the double-precision region rounded to float fails it as well
    // (qhull's wide merges, hull pieces of short edges), so the library's
    // regions are judged by their facets, hyperplanes and support function.
    OracleOptions options = oracleOptionsFor<float>();
    options.checkHull = false;
    OracleReport report;
    for (long k : libraryFullWeightCounts(c.n, c.alpha)) {
        options.fullWeightCount = k;
        report = checkRegion(c.name + " as the library gives it (" + std::to_string(k) + " points at full weight)",
                             data, libraryDepth(c.n, c.alpha), library.facets, library.centre, options);
        if (report.ok) break;
    }
    return report;
}

template <class T>
std::vector<Judged> judgeAll(const std::vector<OracleOptions>& options) {
    std::vector<Judged> judged(options.size());
    for (const GeometricCase& c : geometricCases()) {
        const CoordsList data = makeCloud(c.d, c.n, c.seed, c.shape);
        const CalculatorRun<T> computed = runCalculator<T>(data, c.alpha);
        for (std::size_t i = 0; i < options.size(); ++i) {
            ++judged[i].cases;
            if (computed.status != RegionStatus::Ok) {
                judged[i].failures.push_back("case " + c.name + ": status " + statusName(computed.status) + "\n");
                continue;
            }
            const OracleReport report =
                checkRegion(c.name, data, double(T(c.alpha)), computed.facets, computed.centre, options[i]);
            judged[i].facets += report.facetCount;
            if (report.ok) continue;
            judged[i].failures.push_back(report.message);
            judged[i].wrong.push_back({c, report.message});
        }
    }
    return judged;
}

TEST(RegionGeometry, DoublePrecisionRegionsMatchTheGeometry) {
    const Judged judged = judgeAll<double>({oracleOptionsFor<double>()}).front();
    ASSERT_EQ(judged.cases, geometricCases().size());
    ASSERT_GT(judged.cases, 300u);
    for (const std::string& failure : judged.failures) ADD_FAILURE() << failure;
    std::cout << "double precision: " << judged.cases << " data sets, " << judged.facets << " facets, "
              << judged.failures.size() << " wrong\n";
}

// Single-precision normals drift from facet to facet, so a few facets of a
// region come out tilted or wrong; the vertices are weighted means of the
// data all the same, and together they must span the whole region. A region
// with a wrong facet must be one that the library's double-precision audit
// of every admitted facet catches, since the library then computes it again
// in double precision.
TEST(RegionGeometry, SinglePrecisionRegionsAreRightOrCaughtByTheAudit) {
    OracleOptions supportOnly = oracleOptionsFor<float>();
    supportOnly.checkFacets = false;
    supportOnly.checkHull = false;
    const std::vector<Judged> judged = judgeAll<float>({supportOnly, oracleOptionsFor<float>()});
    const Judged& spanned = judged[0];
    const Judged& whole = judged[1];
    ASSERT_EQ(spanned.cases, geometricCases().size());
    for (const std::string& failure : spanned.failures) ADD_FAILURE() << failure;

    for (const WrongRegion& wrong : whole.wrong) {
        const CoordsList data = makeCloud(wrong.c.d, wrong.c.n, wrong.c.seed, wrong.c.shape);
        const LibraryRegion library = libraryResult(data, wrong.c.alpha);
        ASSERT_EQ(library.status, RegionStatus::Ok) << wrong.c.name;
        const OracleReport report = judgedAsTheLibrary(wrong.c, data, library);
        EXPECT_TRUE(report.ok) << "the library kept a wrong single-precision region:\n" << report.message;
    }
    std::cout << "single precision: " << whole.cases << " data sets, " << whole.facets << " facets, "
              << whole.wrong.size() << " regions with a facet off the boundary or a facet count that differs\n";
}

} // namespace
} // namespace zregion::test
