/*
 * Proves that the region oracle can fail, and for the right reason. A region computed from 20
 * points in space first has to pass checkRegion untouched. Each Fault then edits a fresh copy of
 * its facets, and the oracle must reject that copy with a message that holds both the expected
 * finding and the name of the case.
 */
#include "region/RegionCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace zregion::test {
namespace {

struct Fault {
    const char* name;
    std::function<void(std::vector<JudgedFacet>&, double spread)> inject;
    const char* finding;  // what the report must say
};

// Returns facets.size() when all facets are single points, so the faults that index with the
// result need at least one proper facet.
std::size_t firstProperFacet(const std::vector<JudgedFacet>& facets) {
    std::size_t i = 0;
    while (i < facets.size() && facets[i].onePoint) ++i;
    return i;
}

// Each fault is one a computation could make; the oracle must name it, and
// must pass the region it was injected into.
TEST(RegionOracle, FindsEveryInjectedFault) {
    const CoordsList data = makeCloud(3, 20, 53, Shape::CorrelatedGauss);
    const double alpha = 0.4;
    const CalculatorRun<double> computed = runCalculator<double>(data, alpha);
    ASSERT_EQ(computed.status, RegionStatus::Ok);
    const std::vector<JudgedFacet> good =
        absoluteFacets(computed.facets, Coords(computed.centre.coords.begin(), computed.centre.coords.end()));
    const OracleOptions options = oracleOptionsFor<double>();
    const OracleReport clean = checkRegion("untouched", data, alpha, good, options);
    ASSERT_TRUE(clean.ok) << clean.message;
    ASSERT_GT(clean.hullFacetCount, 10u);
    ASSERT_EQ(clean.expectedFacetCount, good.size());
    // The single-point fault erases what find_if returns, which must not be end(), so such a facet
    // has to exist before the faults run.
    ASSERT_GT(clean.onePointCount, 0u) << "w = 8 is whole: the facets with 8 points below are single points";

    const Fault faults[] = {
        {"a facet left out", [](auto& f, double) { f.erase(f.begin() + firstProperFacet(f)); },
         "without a computed facet"},
        {"a facet listed twice", [](auto& f, double) { f.push_back(f[firstProperFacet(f)]); }, "repeat the vertices"},
        {"a vertex pushed outward",
         [](auto& f, double spread) {
             JudgedFacet& g = f[firstProperFacet(f)];
             // The step goes against the normal and scales with the data: at a spread of 10 the
             // vertex moves by 0.01 times the normal.
             for (std::size_t i = 0; i < g.normal.size(); ++i) g.vertices.front()[i] -= 1e-3 * spread * g.normal[i];
         },
         "support function"},
        {"a normal turned", [](auto& f, double) { f[firstProperFacet(f)].normal[0] += 1e-3; }, "off the supporting"},
        {"a normal reversed",
         [](auto& f, double) {
             // Turning every sign keeps the plane through the vertices and swaps only its side.
             for (double& c : f[firstProperFacet(f)].normal) c = -c;
         },
         "off the supporting"},
        {"a facet inside the region",
         [](auto& f, double) {
             JudgedFacet inner = f[firstProperFacet(f)];
             for (Coords& v : inner.vertices)
                 for (double& c : v) c *= 0.9;
             f.push_back(inner);
         },
         "off the supporting"},
        {"the region shrunk",
         [](auto& f, double) {
             // Normals and the number of facets stay as they were, so what gives this fault away
             // is where the vertices lie.
             for (JudgedFacet& g : f)
                 for (Coords& v : g.vertices)
                     for (double& c : v) c *= 0.99;
         },
         "support function"},
        {"a single-point facet left out",
         [](auto& f, double) {
             f.erase(std::find_if(f.begin(), f.end(), [](const JudgedFacet& g) { return g.onePoint; }));
         },
         "that no facet has"},
        {"no facets", [](auto& f, double) { f.clear(); }, "nothing to judge"},
    };
    for (const Fault& fault : faults) {
        // A fresh copy keeps one fault from adding to the next.
        std::vector<JudgedFacet> facets = good;
        fault.inject(facets, spreadOf(data));
        const OracleReport report = checkRegion(fault.name, data, alpha, facets, options);
        EXPECT_FALSE(report.ok) << fault.name;
        EXPECT_NE(report.message.find(fault.finding), std::string::npos) << fault.name << ":\n" << report.message;
        EXPECT_NE(report.message.find(fault.name), std::string::npos) << "the report names its case";
    }
}

} // namespace
} // namespace zregion::test
