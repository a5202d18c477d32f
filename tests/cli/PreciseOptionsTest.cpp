/*
 * Runs the zregion tool inside the test process on small data files and checks its exit code, its
 * words on standard error and whether Trimmed_region.dat exists. Input and output meet through
 * relative file names, so a test writes its data first, runs the tool, then looks at what the run
 * left behind. The data are awkward on purpose: a regular grid, a repeated point, a nearly
 * degenerate corner and axes of very different size.
 */
#include "ToolHarness.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zregion::test {
namespace {

std::string gridCloud() {
    std::ostringstream os;
    // The header gives alpha, the dimension and the number of points, so 27 must stay equal to the
    // 3 * 3 * 3 lines the loops write.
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
    // This has to be checked before the joggled run below, which writes a file of the same name.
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

// Two corner points that standardisation puts on the all-ones direction: the
// run either writes a region that passes the full check or writes nothing
// and says which facets failed.
TEST(PreciseOptions, ARegionIsWrittenOnlyWhenEveryFacetPassesItsTest) {
    ScratchDirectory dir;
    writeFile("corner.dat", "0.4 2 4\n0.32981 -0.20923\n0.13315 -0.06561\n-0.69933 -1.04611\n2.30064 0.61917\n");
    const ToolOutcome r = runToolInProcess({"-q", "corner.dat"});
    if (r.exitCode == 0) {
        const ToolOutcome checked = runToolInProcess({"--check", "corner.dat"});
        EXPECT_EQ(checked.exitCode, 0) << checked.err;
        EXPECT_NE(checked.err.find("check passed"), std::string::npos) << checked.err;
    } else {
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find("internal failure"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("facet"), std::string::npos) << r.err;
        EXPECT_FALSE(fileExists("Trimmed_region.dat"));
    }
}

// x in [0, 1] and y in [0, 1e6]: flat in no scaling, so the default run and
// the library's computation both give the region, and the check passes.
TEST(PreciseOptions, MixedUnitsGiveARegionInEveryMode) {
    ScratchDirectory dir;
    std::ostringstream os;
    // The cloud's coordinates have at most five significant digits, so nine digits write them and
    // their multiples by 1e6 without loss.
    os.precision(9);
    os << "0.3 2 30\n";
    for (const auto& x : gaussianCloud(0.3, 2, 30, 67).points) os << x[0] << ' ' << 1e6 * x[1] << '\n';
    writeFile("mixed.dat", os.str());
    for (const char* mode : {"--check", "--raw"}) {
        const ToolOutcome r = runToolInProcess({mode, "mixed.dat"});
        EXPECT_EQ(r.exitCode, 0) << mode << ": " << r.err;
        const std::string text = readFile("Trimmed_region.dat");
        // An empty region's "(0 facets)" also contains " facets)", so the next search alone would
        // accept it. The opening bracket keeps counts such as 10 from matching here.
        EXPECT_EQ(text.find("(0 facets)"), std::string::npos) << mode;
        EXPECT_NE(text.find(" facets)"), std::string::npos) << mode;
    }
}

} // namespace
} // namespace zregion::test
