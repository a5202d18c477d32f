/*
 * Runs trimmedRegions, alphaProblem and WatchedCall through cancellation, progress reports, option
 * limits and refused depth levels, and compares statuses and messages. The data come from fixed
 * seeds, so a repeated run can be compared with an earlier one vertex for vertex. longCase
 * supplies the slow computation that the midway, progress and early-leave tests need, while small
 * sets serve the rest.
 */
#include "support/DataGenerator.h"

#include "zregion/region.hpp"
#include "zregion/watched_call.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace zregion {
namespace {

// Long enough for many checkpoints: tens of thousands of facets.
std::vector<double> longCase() { return test::normalPoints(150, 3, 5); }

// The callback says true at the first question, yet both levels must still return a Region, with
// its own alpha in the message and no facets.
TEST(CallControlTest, CancelledBeforeTheStartEndsEveryLevel) {
    RegionOptions options;
    options.cancelled = [] { return true; };
    const std::vector<double> alphas{0.2, 0.5};
    const std::vector<Region> regions = trimmedRegions(test::normalPoints(30, 3, 1), 3, alphas, options);
    ASSERT_EQ(regions.size(), 2u);
    for (const Region& r : regions) {
        EXPECT_EQ(r.status, Status::Cancelled);
        // Comparing with 0.2 exactly relies on the result carrying the alpha passed in unchanged.
        EXPECT_EQ(r.message, "alpha " + std::string(r.alpha == 0.2 ? "0.2" : "0.5") + ": the computation was cancelled");
        EXPECT_TRUE(r.facets.empty());
    }
}

// The caller cancels after the computation asked a few times, in whichever
// phase it is then; the next call computes as if nothing had happened.
TEST(CallControlTest, CancelledMidwayEndsSoonAndLeavesTheNextCallWhole) {
    const std::vector<double> points = longCase();
    const std::vector<double> alphas{0.5};
    RegionOptions twoThreads;
    twoThreads.threads = 2;
    const std::vector<Region> whole = trimmedRegions(points, 3, alphas, twoThreads);
    ASSERT_EQ(whole.front().status, Status::Ok);
    for (int asks : {1, 3, 8}) {
        // Atomic because with two threads the callback may run on more than one of them.
        std::atomic<int> asked{0};
        RegionOptions options;
        options.threads = 2;
        // With asks = 3 the first two questions get false and the third true; asks = 1 cancels at
        // once, which is why a whole region is not accepted for it.
        options.cancelled = [&] { return ++asked >= asks; };
        const std::vector<Region> cancelled = trimmedRegions(points, 3, alphas, options);
        // A fast build may finish before it asks often enough: then the region is whole.
        if (asks > 1 && cancelled.front().status == Status::Ok) {
            EXPECT_LT(asked.load(), asks);
            EXPECT_EQ(cancelled.front().vertices, whole.front().vertices) << asks;
            continue;
        }
        EXPECT_EQ(cancelled.front().status, Status::Cancelled) << asks;
        EXPECT_EQ(asked.load(), asks) << "no question after the answer that cancelled";
    }
    const std::vector<Region> again = trimmedRegions(points, 3, alphas, twoThreads);
    EXPECT_EQ(again.front().vertices, whole.front().vertices);
}

TEST(CallControlTest, ProgressGrowsForEveryLevel) {
    std::vector<std::vector<Progress>> seen(2);
    RegionOptions options;
    // One thread, so the callback can append to seen without a lock.
    options.threads = 1;
    options.progress = [&](const Progress& p) {
        // A failed ASSERT leaves only the lambda; here it keeps a wrong level from indexing past
        // the end of seen.
        ASSERT_LT(p.level, seen.size());
        seen[p.level].push_back(p);
    };
    const std::vector<double> alphas{0.5, 0.4};
    const std::vector<Region> regions = trimmedRegions(longCase(), 3, alphas, options);
    for (std::size_t level = 0; level < seen.size(); ++level) {
        ASSERT_FALSE(seen[level].empty()) << level;
        for (std::size_t i = 1; i < seen[level].size(); ++i)
            EXPECT_GE(seen[level][i].finishedFacets, seen[level][i - 1].finishedFacets) << level;
        // The count may exceed the facets of the result, but not without limit: 100 facets allow
        // up to 202.
        EXPECT_LE(seen[level].back().finishedFacets, 2 * regions[level].facets.size() + 2) << level;
    }
}

TEST(CallControlTest, OptionsOutsideTheRulesAreRefusedWithTheRule) {
    const std::vector<double> points = test::normalPoints(20, 3, 2);
    const std::vector<double> alphas{0.5};
    struct Case {
        const char* name;
        std::optional<std::uint64_t> seed;
        unsigned threads;
        Status status;
        std::string message;
    };
    // The limits are tried at the largest accepted value and one above it. The rows for threads
    // leave the seed unset, so that only the thread count can cause a refusal; a count of 0 is
    // accepted.
    const std::vector<Case> cases{
        {"largest seed", largestJoggleSeed, 1, Status::Ok, ""},
        {"seed above", largestJoggleSeed + 1, 1, Status::InvalidArgument, std::string("alpha 0.5: ") + joggleRule()},
        {"most threads", std::nullopt, largestThreadCount, Status::Ok, ""},
        {"threads above", std::nullopt, largestThreadCount + 1, Status::InvalidArgument,
         std::string("alpha 0.5: ") + threadsRule()},
        {"every core", std::nullopt, 0, Status::Ok, ""},
    };
    for (const Case& c : cases) {
        RegionOptions options;
        options.joggleSeed = c.seed;
        options.threads = c.threads;
        const Region r = trimmedRegions(points, 3, alphas, options).front();
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.message, c.message) << c.name;
    }
}

TEST(CallControlTest, AlphaProblemSaysWhatALevelWouldSay) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double alpha;
        std::size_t n;
        std::string problem;
    };
    // An n of 0 leaves out the test against the number of points: alpha 1 passes with n = 0 but is
    // refused with n = 20, where 20 * 1 reaches 20.
    const std::vector<Case> cases{
        {0.5, 0, ""},
        {1.0, 0, ""},
        {1e-9, 20, ""},
        {0.0, 0, "alpha 0: the depth level alpha must lie in (0, 1]"},
        {1.5, 20, "alpha 1.5: the depth level alpha must lie in (0, 1]"},
        {nan, 20, "the depth level alpha must lie in (0, 1]"},
        {1.0, 20, "alpha 1: the region is a single point, the mean of the data (n * alpha reaches n)"},
    };
    const std::vector<double> points = test::normalPoints(20, 3, 3);
    for (const Case& c : cases) {
        const std::string problem = alphaProblem(c.alpha, c.n);
        // A search rather than equality, since the nan row gives only the end of its message. An
        // empty text is found in any string, so the check after this one catches an unexpected
        // problem.
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.alpha << ": " << problem;
        EXPECT_EQ(problem.empty(), c.problem.empty()) << c.alpha;
        // The level itself fails with the same words.
        if (c.n > 0 && !c.problem.empty()) {
            EXPECT_EQ(trimmedRegions(points, 3, std::vector<double>{c.alpha}).front().message, problem) << c.alpha;
        }
    }
}

TEST(CallControlTest, AWatchedCallLeftEarlyCancelsAndWaits) {
    const auto start = std::chrono::steady_clock::now();
    {
        RegionOptions twoThreads;
        twoThreads.threads = 2;
        // Leaving this block destroys the call while it still computes, so the time measured below
        // includes whatever its destructor waits for.
        WatchedCall call(longCase(), 3, {0.5, 0.4}, twoThreads);
        EXPECT_FALSE(call.wait(std::chrono::milliseconds(50)));
    }
    // Left after 50 ms of a computation of several seconds on two threads.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    WatchedCall call(test::normalPoints(30, 3, 4), 3, {0.5}, {});
    // The result is read only after wait has returned true.
    while (!call.wait(std::chrono::milliseconds(20))) {}
    EXPECT_EQ(call.result().front().status, Status::Ok);
}

} // namespace
} // namespace zregion
