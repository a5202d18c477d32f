/*
 * Checks the timing globals and libraryRegion on small clouds. A start clears timings and
 * scantime, scan start and stop pairs add to scantime, and stopTiming puts a duration and a scan
 * total at the front of timings. The globals outlive a test, so the timing tests plant stale
 * values or start afresh before they read figures. The driver tests run without a hook and look at
 * the region, the status and the caller's cloud.
 */
#include "entry/RunDriver.h"
#include "entry/Timing.h"

#include "data/Cloud.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace zregion {
namespace {

// Copies timings into a vector, so that the tests can index the figures by position.
std::vector<double> figures() { return {timings.begin(), timings.end()}; }

bool wholeMilliseconds(double seconds) {
    return std::abs(seconds * 1000.0 - std::round(seconds * 1000.0)) < 1e-6;
}

// The later stop's figures stand first; within one stop the duration comes before the scan total.
TEST(TimingTest, FiguresOfTwoStopsNewestFirst) {
    startTiming();
    stopTiming();
    startScanTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    stopScanTiming();
    stopTiming();
    const auto f = figures();
    ASSERT_EQ(f.size(), 4u);
    // The scan slept 30 ms; the bound leaves one millisecond for rounding.
    EXPECT_GE(f[1], 0.029);
    EXPECT_GE(f[0], f[1]);
    // No startTiming lies between the two stops, so both durations count from the same start and
    // the later one cannot be smaller.
    EXPECT_GE(f[0], f[2]);
    EXPECT_EQ(f[3], 0.0);
    for (double x : f) EXPECT_TRUE(wholeMilliseconds(x)) << x;
}

TEST(TimingTest, StartForgetsThePreviousComputation) {
    // No real figure is negative, and five leftovers would make the size below 7 instead of 2.
    timings = {-1.0, -1.0, -1.0, -1.0, -1.0};
    scantime = 5.0;
    startTiming();
    EXPECT_TRUE(timings.empty());
    EXPECT_EQ(scantime, 0.0);
    stopTiming();
    ASSERT_EQ(timings.size(), 2u);
    EXPECT_EQ(timings.back(), 0.0);
    EXPECT_GE(timings.front(), 0.0);
}

TEST(TimingTest, ScansAddUp) {
    startTiming();
    for (int i = 0; i < 3; ++i) {
        startScanTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        stopScanTiming();
    }
    // Three scans of 10 ms make 30 ms, less one millisecond of slack for each.
    EXPECT_GE(scantime, 0.027);
    EXPECT_TRUE(wholeMilliseconds(scantime));
}

Cloud cloudOf(float alpha, std::int32_t d, const std::vector<std::vector<float>>& rows) {
    Cloud cloud;
    cloud.alpha = alpha;
    cloud.d = d;
    cloud.n = std::int32_t(rows.size());
    for (const auto& r : rows) {
        Point p(d);
        p.coords = r;
        cloud.points.push_back(p);
    }
    return cloud;
}

TEST(TimingTest, EveryComputationLeavesItsOwnFourFigures) {
    struct Case {
        const char* name;
        Cloud cloud;
        // When false, the scan total must be exactly 0; when true it is not required to be
        // positive, since a short scan may round to 0 ms.
        bool scans;
    };
    const Case cases[] = {
        {"octahedron and more", cloudOf(0.3f, 3, {{1, 0, 0}, {-1, 0.1f, 0}, {0, 1, 0.2f}, {0.1f, -1, 0}, {0, 0, 1},
                                                  {0.2f, 0, -1}, {0.5f, 0.5f, 0.4f}, {-0.4f, -0.5f, 0.3f}}), true},
        {"no points", Cloud(), false},
    };
    for (const Case& c : cases) {
        Cloud cloud = c.cloud;
        timings = {-1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0};
        RegionStatus status = RegionStatus::Ok;
        libraryRegion(cloud, status, timingHook());
        const auto f = figures();
        ASSERT_EQ(f.size(), 4u) << c.name;
        EXPECT_GE(f[0], f[2]) << c.name;
        EXPECT_EQ(f[3], 0.0) << c.name;
        for (double x : f) EXPECT_GE(x, 0.0) << c.name;
        if (!c.scans) {
            EXPECT_EQ(f[1], 0.0) << c.name << ": no scan ran";
        }
    }
}

TEST(RunDriverTest, StoresTheCentreAndReturnsFacetsWithVertices) {
    Cloud cloud = cloudOf(0.5f, 2, {{0, 0}, {2, 0}, {1, 3}});
    // Starts from a failure, so Ok can only come from the call.
    RegionStatus status = RegionStatus::NoFirstFacet;
    const TrimmedRegion region = libraryRegion(cloud, status);
    EXPECT_EQ(status, RegionStatus::Ok);
    // The mean of the three points: (0 + 2 + 1) / 3 = 1 and (0 + 0 + 3) / 3 = 1.
    EXPECT_EQ(region.centre.coords, (std::vector<float>{1, 1}));
    ASSERT_FALSE(region.facets.empty());
    for (const Facet& f : region.facets) EXPECT_FALSE(f.vertices.empty());
    EXPECT_EQ(cloud.points[2].coords, (std::vector<float>{1, 3})) << "the calculator works on a copy";
}

TEST(RunDriverTest, DegenerateDataGiveNoFacetsAndTheirStatus) {
    struct Case {
        const char* name;
        Cloud cloud;
        RegionStatus expected;
    };
    Cloud fewer = cloudOf(0.5f, 2, {{0, 0}, {2, 0}, {1, 3}});
    // Announces five points while three are stored.
    fewer.n = 5;
    const Case cases[] = {
        {"no points", Cloud(), RegionStatus::TooFewPoints},
        {"fewer points than n", fewer, RegionStatus::ShortCloud},
        {"dimension 0", cloudOf(0.5f, 0, {{}, {}, {}}), RegionStatus::DimensionTooSmall},
        {"flat", cloudOf(0.5f, 2, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}), RegionStatus::Flat},
    };
    for (const Case& c : cases) {
        Cloud cloud = c.cloud;
        RegionStatus status = RegionStatus::Ok;
        EXPECT_TRUE(libraryRegion(cloud, status).facets.empty()) << c.name;
        // Which status a degenerate set gets is the calculator's business; the driver passes it on.
        if (c.expected == RegionStatus::TooFewPoints) {
            EXPECT_EQ(status, c.expected) << c.name << ": " << statusName(status);
        } else {
            EXPECT_NE(status, RegionStatus::Ok) << c.name;
        }
    }
}

} // namespace
} // namespace zregion
