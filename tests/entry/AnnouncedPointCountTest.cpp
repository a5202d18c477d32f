#include "support/ScratchDirectory.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace zregion {
namespace {

using test::readText;
using test::ScratchDirectory;
using test::writeText;

constexpr const char* noRegion = "The calculated trimmed region: (0 facets) \n";

// The host program with the library, under a memory limit: 1 GB of address
// space, or under AddressSanitizer (which reserves terabytes of address
// space) a resident-size limit that ends the process.
int runHostLimited(const std::string& dataFile) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
#if !defined(__SANITIZE_ADDRESS__)
        const rlimit limit{1ul << 30, 1ul << 30};
        ::setrlimit(RLIMIT_AS, &limit);
#endif
        ::setenv("ASAN_OPTIONS", "hard_rss_limit_mb=1024:detect_leaks=0", 1);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::execl(ZREGION_HOST_PATH, ZREGION_HOST_PATH, ZREGION_LIBRARY_PATH, dataFile.c_str(), nullptr);
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Headers that announce far more than the file holds: the library must not
// make up the missing points, and ends with the title line of no region.
TEST(AnnouncedPointCountTest, EndsWithTheEmptyRegionUnderAMemoryLimit) {
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"10^8 points announced, none given", "0.5 2 100000000"},
        {"2 * 10^7 points announced, none given", "0.5 2 20000000\n"},
        {"2 * 10^9 points announced, one given", "0.5 3 2000000000\n1 2 3\n"},
        {"10^9 coordinates per point", "0.5 1000000000 3\n1 2 3\n"},
        {"10^9 coordinates, no points", "0.5 1000000000 0\n"},
        {"10^9 coordinates, fewer points than coordinates", "0.5 1000000000 5\n1 2 3 4 5 6\n"},
        {"points without coordinates", "0.5 0 2000000000\n"},
        {"negative dimension", "0.5 -5 2000000000\n"},
    };
    for (const Case& c : cases) {
        ScratchDirectory dir;
        writeText("cloud.dat", c.text);
        EXPECT_EQ(runHostLimited("cloud.dat"), 0) << c.name;
        EXPECT_EQ(readText("Trimmed_region.dat"), noRegion) << c.name;
    }
}

} // namespace
} // namespace zregion
