#include "region/RegionCalculator.h"
#include "run/CrowdedFacets.h"
#include "support/DataGenerator.h"
#include "RegionCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zregion {
namespace {

using test::CoordsList;

// What a streamed walk handed on, in its order.
struct StreamedFacets {
    RegionStatus status = RegionStatus::Ok;
    std::vector<BasicFacet<double>> facets;
    std::size_t facetsBeforeTie = 0;
    std::size_t finished = 0;
    // Every block came at the place that follows the blocks before it.
    bool placesFollow = true;
    bool keptNone = true;
    // The points in the walk's order, which the defining sets name.
    BasicPointSet<double> points;
};

// audit: every facet is audited, which has the walk admit each batch facet by facet.
StreamedFacets streamedWalk(const CoordsList& data, double alpha, unsigned threads, bool testTies,
                            std::int32_t compactFrom = 1025, bool audit = false) {
    const int d = int(data.front().size());
    WorkerPool workers(threads);
    RegionSettings<double> settings;
    settings.workers = &workers;
    settings.searchFromDepth = true;
    settings.compactSchemesFrom = compactFrom;
    settings.auditFacets = audit;
    if (testTies) settings.tieTolerance = [](const BasicPointSet<double>& points) { return crowdingTolerance(points); };
    RegionCalculator<double> calculator(alpha, d, int(data.size()), test::pointsOf<double>(data, d), settings);
    StreamedFacets s;
    const auto collect = [&](std::vector<BasicFacet<double>>& block, std::size_t first) {
        s.placesFollow = s.placesFollow && first == s.facets.size();
        s.facets.insert(s.facets.end(), block.begin(), block.end());
    };
    calculator.streamFacets({}, [](const BasicFacet<double>&, std::size_t, const FacetVertices<double>&) {}, collect);
    s.status = calculator.status;
    s.facetsBeforeTie = calculator.facetsBeforeTie;
    s.finished = calculator.finishedFacets();
    s.keptNone = calculator.facets.empty();
    s.points = calculator.points;
    return s;
}

// A facet as a set: its defining points in order, and which side it is.
using FacetKey = std::pair<IndexList, bool>;

std::vector<FacetKey> sortedKeys(const std::vector<BasicFacet<double>>& facets) {
    std::vector<FacetKey> keys;
    for (const BasicFacet<double>& f : facets) {
        IndexList defset = f.defset;
        std::sort(defset.begin(), defset.end());
        keys.emplace_back(defset, f.mirrored);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::vector<BasicFacet<double>> twoPhaseWalk(const CoordsList& data, double alpha, std::int32_t compactFrom) {
    const int d = int(data.front().size());
    RegionSettings<double> settings;
    settings.searchFromDepth = true;
    settings.compactSchemesFrom = compactFrom;
    RegionCalculator<double> calculator(alpha, d, int(data.size()), test::pointsOf<double>(data, d), settings);
    calculator.enumerateFacets();
    EXPECT_EQ(calculator.status, RegionStatus::Ok);
    const std::list<BasicFacet<double>> facets = calculator.takeAssembledFacets();
    return {facets.begin(), facets.end()};
}

void expectSameSequence(const std::vector<BasicFacet<double>>& a, const std::vector<BasicFacet<double>>& b,
                        const std::string& name) {
    ASSERT_EQ(a.size(), b.size()) << name;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].defset, b[i].defset) << name << ", facet " << i;
        ASSERT_EQ(a[i].mirrored, b[i].mirrored) << name << ", facet " << i;
        ASSERT_EQ(a[i].normal.coords, b[i].normal.coords) << name << ", facet " << i;
    }
}

// The streamed walk turns each batch's every ridge in the batch's own round
// instead of leaving some to a completion walk: the same facets come in
// another order, which no thread count changes, nor admitting a batch facet
// by facet instead of by shard. Depth 0.5 of an even count
// gives twins, whose turns use the scans their originals kept in the batch.
TEST(StreamedWalk, FindsTheTwoPhaseWalksFacetsInAnOrderNoThreadCountChanges) {
    struct Case {
        const char* name;
        int d, n;
        double alpha;
        test::Shape shape;
        std::int32_t compactFrom;
    };
    const Case cases[] = {
        {"plane, deep level", 2, 80, 0.8, test::Shape::CorrelatedGauss, 1025},
        {"plane, twins", 2, 40, 0.5, test::Shape::HeavyTails, 1025},
        {"space, twins", 3, 30, 0.5, test::Shape::CorrelatedGauss, 1025},
        {"space, heavy tails, compact schemes", 3, 60, 0.35, test::Shape::HeavyTails, 0},
        {"four dimensions, shallow", 4, 25, 0.15, test::Shape::Box, 1025},
        {"five dimensions", 5, 16, 0.4, test::Shape::HeavyTails, 1025},
    };
    std::size_t twins = 0;
    for (const Case& c : cases) {
        const CoordsList data = test::makeCloud(c.d, c.n, 11 * std::uint64_t(c.n) + std::uint64_t(c.d), c.shape);
        const std::vector<BasicFacet<double>> expected = twoPhaseWalk(data, c.alpha, c.compactFrom);
        ASSERT_GT(expected.size(), 10u) << c.name;
        const StreamedFacets alone = streamedWalk(data, c.alpha, 1, false, c.compactFrom);
        ASSERT_EQ(alone.status, RegionStatus::Ok) << c.name;
        EXPECT_TRUE(alone.placesFollow) << c.name;
        EXPECT_TRUE(alone.keptNone) << c.name;
        EXPECT_EQ(alone.finished, alone.facets.size()) << c.name;
        EXPECT_EQ(sortedKeys(alone.facets), sortedKeys(expected)) << c.name;
        expectSameSequence(streamedWalk(data, c.alpha, 4, false, c.compactFrom).facets, alone.facets, c.name);
        const StreamedFacets oneByOne = streamedWalk(data, c.alpha, 4, false, c.compactFrom, true);
        ASSERT_EQ(oneByOne.status, RegionStatus::Ok) << c.name << ", audited";
        expectSameSequence(oneByOne.facets, alone.facets, std::string(c.name) + ", admitted facet by facet");
        twins += std::size_t(std::count_if(alone.facets.begin(), alone.facets.end(),
                                           [](const BasicFacet<double>& f) { return f.mirrored; }));
    }
    EXPECT_GT(twins, 0u);
}

// The streamed walk that tests ties ends at the first crowded facet of its
// own order, counted among the facets before it that are not twins, and
// hands on no block from that one on.
TEST(StreamedWalk, StopsAtTheFirstCrowdedFacetOfItsOrder) {
    struct Case {
        const char* name;
        CoordsList points;
        double alpha;
    };
    const Case cases[] = {
        {"gaussian d 2, one tie", test::gaussianWithOneTie(2, 43), 0.45},
        {"gaussian d 3, one tie", test::gaussianWithOneTie(3, 41), 0.3},
        {"gaussian d 3, one tie deeper", test::gaussianWithOneTie(3, 42), 0.2},
    };
    for (const Case& c : cases) {
        const StreamedFacets untested = streamedWalk(c.points, c.alpha, 1, false);
        ASSERT_EQ(untested.status, RegionStatus::Ok) << c.name;
        const double tolerance = crowdingTolerance(untested.points);
        std::optional<std::size_t> expected;
        std::size_t originals = 0, crowdedAt = 0;
        for (const BasicFacet<double>& f : untested.facets) {
            if (f.mirrored) {
                ++crowdedAt;
                continue;
            }
            if (isCrowded(f, untested.points, tolerance)) {
                expected = originals;
                break;
            }
            ++originals, ++crowdedAt;
        }
        ASSERT_TRUE(expected.has_value()) << c.name;
        for (const unsigned threads : {1u, 3u}) {
            const StreamedFacets tested = streamedWalk(c.points, c.alpha, threads, true);
            EXPECT_EQ(tested.status, RegionStatus::TiesMet) << c.name << ", threads " << threads;
            EXPECT_EQ(tested.facetsBeforeTie, *expected) << c.name << ", threads " << threads;
            EXPECT_LE(tested.facets.size(), crowdedAt) << c.name << ", threads " << threads;
        }
    }
}

} // namespace
} // namespace zregion
