#include "support/ScratchDirectory.h"
#include "support/SharedLibrary.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace zregion {
namespace {

using test::readText;
using test::ScratchDirectory;
using test::SharedLibrary;
using test::writeText;

// Threads that call DoveviRO at the same time once corrupted the process-wide
// timing list and sort direction; now they take turns, and every call writes
// the complete result of its own data file.
TEST(ConcurrentCallTest, ThreadsTakeTurnsInTheLibrary) {
    ScratchDirectory dir;
    SharedLibrary library{ZREGION_LIBRARY_PATH};
    ASSERT_TRUE(library.loaded()) << library.error();
    const std::vector<std::string> clouds = {
        "0.4 3 7\n0 0 0\n3 0 0\n0 3 0\n0 0 3\n1 1 1\n2 0.5 0.25\n0.3 2.1 0.7\n",
        "0.3 3 8\n1 0 0\n0 1 0\n0 0 1\n-1 0 0\n0 -1 0\n0 0 -1\n0.2 0.3 0.1\n-0.3 0.1 0.4\n",
    };
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < clouds.size(); ++i) {
        writeText("cloud" + std::to_string(i) + ".dat", clouds[i]);
        library.call("cloud" + std::to_string(i) + ".dat", "");
        expected.push_back(readText("Trimmed_region.dat"));
        ASSERT_EQ(expected.back().find("(0 facets)"), std::string::npos) << i;
    }
    constexpr int threadCount = 8;
    constexpr int callsPerThread = 40;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back([&library, t] {
            const std::string name = "cloud" + std::to_string(t % 2) + ".dat";
            for (int i = 0; i < callsPerThread; ++i) library.call(name, "");
        });
    for (std::thread& thread : threads) thread.join();
    const std::string last = readText("Trimmed_region.dat");
    EXPECT_TRUE(last == expected[0] || last == expected[1]) << last;
    EXPECT_EQ(dir.listing(), (std::vector<std::string>{"Trimmed_region.dat", "cloud0.dat", "cloud1.dat"}));
}

} // namespace
} // namespace zregion
