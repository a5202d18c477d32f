#include "geometry/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace zregion {
namespace {

// Ranges follow each other with no pause, as a walk's rounds do: a helper
// still leaving one range must not take a block of the next, so every index
// of every range runs exactly once, on a worker the pool has.
TEST(WorkerPool, EveryIndexOfEveryRangeRunsOnce) {
    struct Case {
        const char* name;
        unsigned threads;
        std::size_t count;
        std::size_t block;
    };
    const Case cases[] = {
        {"one thread, in order", 1, 100, 7},
        {"blocks of one, more threads than blocks", 8, 5, 1},
        {"one block: the caller alone", 4, 16, 16},
        {"uneven last block", 3, 1001, 64},
        {"empty range", 4, 0, 8},
    };
    for (const Case& c : cases) {
        WorkerPool pool(c.threads);
        for (int round = 0; round < 200; ++round) {
            std::vector<std::atomic<int>> runs(c.count);
            std::atomic<bool> foreignWorker{false};
            pool.forEach(c.count, c.block, [&](std::size_t begin, std::size_t end, unsigned worker) {
                if (worker >= c.threads || end - begin > c.block) foreignWorker = true;
                for (std::size_t i = begin; i < end; ++i) runs[i].fetch_add(1);
            });
            std::size_t wrong = 0;
            for (const auto& r : runs) wrong += r.load() == 1 ? 0 : 1;
            ASSERT_EQ(wrong, 0u) << c.name << ", round " << round;
            ASSERT_FALSE(foreignWorker) << c.name;
        }
    }
}

// After a pause longer than the helpers spin they are asleep, and the next
// range must wake them: each of its two blocks waits for the other, so the
// range ends in time only if a helper takes one while the caller holds the
// other.
TEST(WorkerPool, SleepingHelpersWakeForTheNextRange) {
    using namespace std::chrono_literals;
    for (unsigned threads : {2u, 5u}) {
        WorkerPool pool(threads);
        for (int round = 0; round < 20; ++round) {
            std::this_thread::sleep_for(round % 2 ? 3ms : 0ms);
            std::atomic<int> arrived{0};
            std::atomic<bool> metOther{true};
            pool.forEach(2, 1, [&](std::size_t, std::size_t, unsigned) {
                arrived.fetch_add(1);
                const auto until = std::chrono::steady_clock::now() + 10s;
                while (arrived.load() < 2)
                    if (std::chrono::steady_clock::now() > until) {
                        metOther = false;
                        return;
                    }
            });
            ASSERT_TRUE(metOther) << threads << " threads, round " << round;
        }
    }
}

// Blocks give each thread about four, within their bounds, and a lower bound
// above the upper one gives way to it.
TEST(WorkerPool, BlocksShareTheRangeWithinTheirBounds) {
    struct Case {
        const char* name;
        unsigned threads;
        std::size_t count, least, most, block;
    };
    const Case cases[] = {
        {"about four blocks per thread", 4, 1600, 1, 256, 100},
        {"the upper bound", 2, 100000, 1, 32, 32},
        {"a small range keeps the lower bound", 15, 40, 4, 32, 4},
        {"a lower bound of 0 is 1", 15, 40, 0, 32, 1},
        {"a lower bound above the upper one", 15, 40, 409, 256, 256},
    };
    for (const Case& c : cases) EXPECT_EQ(WorkerPool(c.threads).blockFor(c.count, c.least, c.most), c.block) << c.name;
}

// A block that throws ends the range with its exception, and the pool then
// serves the next range whole.
TEST(WorkerPool, AThrowingBlockIsRethrownAndThePoolGoesOn) {
    WorkerPool pool(4);
    EXPECT_THROW(pool.forEach(64, 1,
                              [](std::size_t begin, std::size_t, unsigned) {
                                  if (begin == 13) throw std::runtime_error("block 13");
                              }),
                 std::runtime_error);
    std::atomic<std::size_t> sum{0};
    pool.forEach(64, 1, [&](std::size_t begin, std::size_t, unsigned) { sum += begin; });
    EXPECT_EQ(sum.load(), 64u * 63u / 2u);
}

} // namespace
} // namespace zregion
