#include "support/DataGenerator.h"

#include "zregion/region.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace zregion {
namespace {

RegionOptions callerOptions(unsigned threads) {
    RegionOptions options;
    options.threads = threads;
    return options;
}

// Calls on several threads at once, each with its levels and their
// computations on threads of their own, give what the same calls give one
// after the other. Under ThreadSanitizer this also shows that the calls
// share no state.
TEST(ConcurrentCallsTest, ThreadsComputeWhatOneThreadComputes) {
    constexpr std::size_t callers = 4;
    const std::vector<double> alphas{0.2, 0.5};
    std::vector<std::vector<double>> data;
    for (std::size_t i = 0; i < callers; ++i) data.push_back(test::normalPoints(30 + 5 * i, 3, 100 + i));

    std::vector<std::vector<Region>> alone;
    for (const auto& points : data) alone.push_back(trimmedRegions(points, 3, alphas, callerOptions(1)));

    std::vector<std::vector<Region>> together(callers);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < callers; ++i)
        threads.emplace_back([&, i] { together[i] = trimmedRegions(data[i], 3, alphas, callerOptions(4)); });
    for (std::thread& t : threads) t.join();

    for (std::size_t i = 0; i < callers; ++i) {
        ASSERT_EQ(together[i].size(), alphas.size()) << "caller " << i;
        for (std::size_t l = 0; l < alphas.size(); ++l) {
            const Region& a = alone[i][l];
            const Region& b = together[i][l];
            ASSERT_EQ(a.status, Status::Ok) << "caller " << i << ": " << a.message;
            EXPECT_EQ(b.status, Status::Ok) << "caller " << i;
            EXPECT_FALSE(a.facets.empty()) << "caller " << i;
            EXPECT_EQ(a.vertices, b.vertices) << "caller " << i << ", level " << l;
            EXPECT_EQ(a.facets, b.facets) << "caller " << i << ", level " << l;
            EXPECT_EQ(a.volume, b.volume) << "caller " << i << ", level " << l;
        }
    }
}

// Depth calls share no state either, and each shares its points among threads of its own.
TEST(ConcurrentCallsTest, DepthCallsOnThreadsComputeWhatOneThreadComputes) {
    constexpr std::size_t callers = 3;
    const std::vector<double> data = test::normalPoints(200, 3, 7);
    std::vector<std::vector<double>> points;
    for (std::size_t i = 0; i < callers; ++i) points.push_back(test::normalPoints(60, 3, 20 + i));
    std::vector<Depths> alone, together(callers);
    for (const auto& p : points) alone.push_back(zonoidDepth(p, data, 3, {.threads = 1}));
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < callers; ++i)
        threads.emplace_back([&, i] { together[i] = zonoidDepth(points[i], data, 3, {.threads = 3}); });
    for (std::thread& t : threads) t.join();
    for (std::size_t i = 0; i < callers; ++i) {
        ASSERT_EQ(alone[i].status, Status::Ok) << alone[i].message;
        EXPECT_EQ(alone[i].depths.size(), 60u) << "caller " << i;
        EXPECT_EQ(together[i].depths, alone[i].depths) << "caller " << i;
    }
}

} // namespace
} // namespace zregion
