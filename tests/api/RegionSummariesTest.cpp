/*
 * Checks regionSummaries against trimmedRegions, which serves as the reference: both calls get the
 * same points, levels and options, and their entries are matched by index. The first test covers
 * levels that succeed and one that is refused, the second a level that runs out of memory. Facet
 * and vertex counts must be equal, while volume and barycentre may differ by a small tolerance.
 */
#include "support/DataGenerator.h"

#include "zregion/region.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zregion {
namespace {

RegionOptions summaryOptions(unsigned threads, std::size_t memoryLimit = 0) {
    RegionOptions options;
    options.threads = threads;
    options.memoryLimit = memoryLimit;
    return options;
}

TEST(RegionSummariesTest, EachLevelAgreesWithItsRegion) {
    for (const std::size_t d : {2u, 3u, 4u}) {
        SCOPED_TRACE("d = " + std::to_string(d));
        const std::vector<double> points = test::normalPoints(8 * d, d, d);
        // The last level, 1.5, lies outside (0, 1], so it covers the failing path: its status and
        // message must match in both calls, and the loop leaves it before comparing geometry.
        const std::vector<double> alphas{0.05, 0.3, 0.7, 1.5};
        const std::vector<RegionSummary> summaries = regionSummaries(points, d, alphas, summaryOptions(3));
        const std::vector<Region> regions = trimmedRegions(points, d, alphas, summaryOptions(3));
        ASSERT_EQ(summaries.size(), alphas.size());
        for (std::size_t i = 0; i < alphas.size(); ++i) {
            const RegionSummary& s = summaries[i];
            const Region& r = regions[i];
            EXPECT_EQ(s.status, r.status) << s.message;
            EXPECT_EQ(s.message, r.message);
            if (r.status != Status::Ok) continue;
            EXPECT_EQ(s.d, d);
            EXPECT_EQ(s.facets, r.facets.size());
            EXPECT_EQ(s.vertices, r.vertexCount());
            ASSERT_TRUE(s.volumeKnown && r.volumeKnown);
            // The volume's tolerance scales with the volume itself, 1e-9 of it, while the
            // barycentre's is absolute in each coordinate.
            EXPECT_NEAR(s.volume, r.volume, 1e-9 * r.volume);
            for (std::size_t j = 0; j < d; ++j) EXPECT_NEAR(s.barycentre[j], r.barycentre[j], 1e-9);
        }
        EXPECT_EQ(summaries.back().status, Status::DepthOutOfRange);
    }
}

TEST(RegionSummariesTest, ALevelOverTheMemoryLimitIsOutOfMemoryWithItsFacets) {
    const std::vector<double> points = test::normalPoints(150, 3, 7);
    for (const bool summary : {true, false}) {
        SCOPED_TRACE(summary ? "summary" : "region");
        // A limit of 1 is too small for 150 points, so both entry points must fail with the same
        // wording.
        const RegionOptions options = summaryOptions(2, 1);
        const std::vector<double> alphas{0.3};
        Status status = Status::Ok;
        std::string message;
        if (summary) {
            const RegionSummary s = regionSummaries(points, 3, alphas, options)[0];
            status = s.status;
            message = s.message;
        } else {
            const Region r = trimmedRegions(points, 3, alphas, options)[0];
            status = r.status;
            message = r.message;
        }
        EXPECT_EQ(status, Status::OutOfMemory);
        // rfind with start 0 can match only at the beginning, so this tests a prefix; the figures
        // that follow it are left open.
        EXPECT_EQ(message.rfind("alpha 0.3: the region does not fit in memory: the computation had ", 0), 0u) << message;
        EXPECT_NE(message.find("try fewer columns or another depth level"), std::string::npos) << message;
    }
}

} // namespace
} // namespace zregion
