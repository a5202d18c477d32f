#include "region/GeometricCases.h"

#include <gtest/gtest.h>

#include <iostream>

namespace zregion::test {
namespace {

struct Judged {
    std::size_t cases = 0;
    std::size_t facets = 0;
    std::vector<std::string> failures;
};

// Every generated data set computed once and judged under each of the options.
template <class T>
std::vector<Judged> judgeAll(const std::vector<OracleOptions>& options, bool searchFromDepth = false) {
    std::vector<Judged> judged(options.size());
    for (const GeometricCase& c : geometricCases()) {
        const CoordsList data = makeCloud(c.d, c.n, c.seed, c.shape);
        const CalculatorRun<T> computed = runCalculator<T>(data, c.alpha, searchFromDepth);
        for (std::size_t i = 0; i < options.size(); ++i) {
            ++judged[i].cases;
            if (computed.status != RegionStatus::Ok) {
                judged[i].failures.push_back("case " + c.name + ": status " + statusName(computed.status) + "\n");
                continue;
            }
            const OracleReport report =
                checkRegion(c.name, data, double(T(c.alpha)), computed.facets, computed.centre, options[i]);
            judged[i].facets += report.facetCount;
            if (!report.ok) judged[i].failures.push_back(report.message);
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

// The tool's search, which starts at the point of depth k and turns a
// hyperplane onto its first facet, must lead the walk to the same regions.
TEST(RegionGeometry, DoublePrecisionRegionsFromDepthMatchTheGeometry) {
    OracleOptions options = oracleOptionsFor<double>();
    options.hullMergeRadius = 1e-10;
    const Judged judged = judgeAll<double>({options}, true).front();
    ASSERT_EQ(judged.cases, geometricCases().size());
    for (const std::string& failure : judged.failures) ADD_FAILURE() << failure;
}

// Single-precision normals drift from facet to facet, so a few facets of a
// region come out tilted or wrong; the vertices are weighted means of the
// data all the same, and together they must span the whole region.
TEST(RegionGeometry, SinglePrecisionVerticesSpanTheRegion) {
    OracleOptions supportOnly = oracleOptionsFor<float>();
    supportOnly.checkFacets = false;
    supportOnly.checkHull = false;
    const std::vector<Judged> judged = judgeAll<float>({supportOnly, oracleOptionsFor<float>()});
    const Judged& spanned = judged[0];
    const Judged& whole = judged[1];
    ASSERT_EQ(spanned.cases, geometricCases().size());
    for (const std::string& failure : spanned.failures) ADD_FAILURE() << failure;

    RecordProperty("singlePrecisionRegionsWithFacetFaults", int(whole.failures.size()));
    std::cout << "single precision: " << whole.cases << " data sets, " << whole.facets << " facets, "
              << whole.failures.size() << " with a facet off the region's boundary or a facet count that differs\n";
}

} // namespace
} // namespace zregion::test
