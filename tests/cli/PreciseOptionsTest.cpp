#include "ToolHarness.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zregion::test {
namespace {

std::string gridCloud() {
    std::ostringstream os;
    os << "0.5 3 27\n";
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            for (int z = 0; z < 3; ++z) os << x << ' ' << y << ' ' << z << '\n';
    return os.str();
}

TEST(PreciseOptions, CheckPassesOnARegionAndSaysSo) {
    ScratchDirectory dir;
    writeFile("cloud.dat", gaussianCloud(0.4, 3, 30, 61, 250.0).text);
    const ToolOutcome r = runToolInProcess({"--check", "cloud.dat"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("check passed: worst deviation"), std::string::npos) << r.err;
    EXPECT_TRUE(fileExists("Trimmed_region.dat"));
}

TEST(PreciseOptions, GridNeedsTheJoggleAndPassesTheCheckWithIt) {
    ScratchDirectory dir;
    writeFile("grid.dat", gridCloud());
    const ToolOutcome refused = runToolInProcess({"grid.dat"});
    EXPECT_EQ(refused.exitCode, 1) << refused.err;
    EXPECT_NE(refused.err.find("--joggle"), std::string::npos) << refused.err;
    EXPECT_FALSE(fileExists("Trimmed_region.dat"));

    const ToolOutcome joggled = runToolInProcess({"--joggle", "--check", "grid.dat"});
    EXPECT_EQ(joggled.exitCode, 0) << joggled.err;
    EXPECT_NE(joggled.err.find("largest move"), std::string::npos) << joggled.err;
    EXPECT_NE(joggled.err.find("check passed"), std::string::npos) << joggled.err;
    EXPECT_TRUE(fileExists("Trimmed_region.dat"));
}

TEST(PreciseOptions, DuplicatedPointsAreNamedByTheirLines) {
    ScratchDirectory dir;
    writeFile("dup.dat", "0.5 2 6\n0 0\n4 0.5\n1 3\n4 0.5\n-1 2\n2 -2\n");
    const ToolOutcome r = runToolInProcess({"-q", "--joggle", "dup.dat"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("point 4 (line 5) repeats point 2 (line 3)"), std::string::npos) << r.err;
}

} // namespace
} // namespace zregion::test
