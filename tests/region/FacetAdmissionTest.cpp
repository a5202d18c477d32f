#include "region/RegionCalculator.h"
#include "run/CrowdedFacets.h"
#include "support/DataGenerator.h"
#include "RegionCases.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zregion {
namespace {

using test::CoordsList;

// Which facet a walk that never stops meets first with more than d points on
// its hyperplane, counted among the facets before it that are not twins; a
// walk that stops at ties must end there.
std::optional<std::size_t> firstCrowdedFacet(const RegionCalculator<double>& walked) {
    const double tolerance = crowdingTolerance(walked.points);
    std::size_t originals = 0;
    for (const BasicFacet<double>& f : walked.facets) {
        if (f.mirrored) continue;
        if (isCrowded(f, walked.points, tolerance)) return originals;
        ++originals;
    }
    return std::nullopt;
}

// The tie test runs while the facets are turned, on any number of threads,
// yet the walk stops at the same facet as a test of every facet in the
// order the walk found them, and a walk without ties is left as it is. A
// first-facet search that meets a crowded hyperplane at the depth stops
// before the walk begins.
TEST(FacetAdmission, TheWalkStopsAtItsFirstCrowdedFacet) {
    enum class Tie { None, InSearch, InWalk };
    struct Case {
        const char* name;
        CoordsList points;
        double alpha;
        Tie tie;
    };
    const Case cases[] = {
        {"grid 4^3", test::gridPoints(3, 4), 0.3, Tie::InSearch},
        {"grid 5^2", test::gridPoints(2, 5), 0.4, Tie::InWalk},
        {"gaussian d 2, one tie", test::gaussianWithOneTie(2, 43), 0.45, Tie::InWalk},
        {"gaussian d 3, one tie", test::gaussianWithOneTie(3, 41), 0.3, Tie::InWalk},
        {"gaussian d 3, one tie deeper", test::gaussianWithOneTie(3, 42), 0.2, Tie::InWalk},
        {"gaussian d 3", test::mixedGaussian(3, 24, 41), 0.4, Tie::None},
        {"gaussian d 4", test::mixedGaussian(4, 20, 43), 0.3, Tie::None},
    };
    for (const Case& c : cases) {
        const int d = int(c.points.front().size());
        const int n = int(c.points.size());
        RegionCalculator<double> plain(c.alpha, d, n, test::pointsOf<double>(c.points, d));
        plain.enumerateFacets();
        ASSERT_EQ(plain.status, RegionStatus::Ok) << c.name;
        const std::optional<std::size_t> expected = firstCrowdedFacet(plain);
        ASSERT_EQ(expected.has_value(), c.tie != Tie::None) << c.name;
        for (const unsigned threads : {1u, 3u}) {
            WorkerPool workers(threads);
            RegionSettings<double> settings;
            settings.workers = &workers;
            settings.tieTolerance = [](const BasicPointSet<double>& points) { return crowdingTolerance(points); };
            RegionCalculator<double> tested(c.alpha, d, n, test::pointsOf<double>(c.points, d), settings);
            tested.enumerateFacets();
            if (expected) {
                const bool inSearch = c.tie == Tie::InSearch;
                EXPECT_EQ(tested.status, RegionStatus::TiesMet) << c.name << ", threads " << threads;
                EXPECT_EQ(tested.tieBeforeFirstFacet, inSearch) << c.name << ", threads " << threads;
                EXPECT_EQ(tested.facetsBeforeTie, inSearch ? std::size_t{0} : *expected) << c.name << ", threads " << threads;
                EXPECT_TRUE(tested.facets.empty()) << c.name << ", threads " << threads;
                continue;
            }
            ASSERT_EQ(tested.status, RegionStatus::Ok) << c.name << ", threads " << threads;
            ASSERT_EQ(tested.facets.size(), plain.facets.size()) << c.name << ", threads " << threads;
            auto facet = plain.facets.begin();
            for (const BasicFacet<double>& f : tested.facets) EXPECT_EQ(f.defset, (facet++)->defset) << c.name;
        }
    }
}

} // namespace
} // namespace zregion
