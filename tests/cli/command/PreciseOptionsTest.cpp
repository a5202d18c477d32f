#include "cli/ToolHarness.h"
#include "support/DataGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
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
    EXPECT_NE(r.err.find("check passed: volume and barycentre against qhull's hull of the"), std::string::npos) << r.err;
    EXPECT_TRUE(fileExists("Trimmed_region.dat"));
}

// Rounded measurements and counts: joggled by default, said so on standard
// error with the size of the move, and right within it by the check.
TEST(PreciseOptions, RoundedAndCountDataGetTheirRegionByDefault) {
    test::TestRandom random(17);
    std::ostringstream rounded, counted;
    rounded << "0.5 3 40\n";
    for (int i = 0; i < 40; ++i)
        rounded << std::fixed << std::setprecision(1) << 5 + 2 * random.normal() << ' ' << 3 + random.normal() << ' '
                << 1 + 0.5 * random.normal() << '\n';
    counted << "0.3 3 60\n";
    for (int i = 0; i < 60; ++i) counted << random.integer(0, 8) << ' ' << random.integer(0, 5) << ' ' << random.integer(0, 12) << '\n';
    const std::pair<const char*, std::string> cases[] = {{"one decimal, 40 x 3", rounded.str()},
                                                         {"counts, 60 x 3", counted.str()},
                                                         {"grid 3^3", gridCloud()}};
    for (const auto& [name, text] : cases) {
        ScratchDirectory dir;
        writeFile("tied.dat", text);
        const ToolOutcome r = runToolInProcess({"--check", "tied.dat"});
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
        EXPECT_NE(r.err.find("joggled before the computation"), std::string::npos) << name << ": " << r.err;
        EXPECT_NE(r.err.find("largest move of a coordinate is"), std::string::npos) << name << ": " << r.err;
        EXPECT_NE(r.err.find("check passed"), std::string::npos) << name << ": " << r.err;
        EXPECT_TRUE(fileExists("Trimmed_region.dat")) << name;

        const ToolOutcome refused = runToolInProcess({"--no-joggle", "-o", "refused.dat", "tied.dat"});
        EXPECT_EQ(refused.exitCode, 1) << name << ": " << refused.err;
        EXPECT_NE(refused.err.find("--joggle"), std::string::npos) << name << ": " << refused.err;
        EXPECT_FALSE(fileExists("refused.dat")) << name;
    }
}

// Ties that no coordinate shows: the computation stops at the first, says
// where it met it, and the joggled region passes the check.
TEST(PreciseOptions, ATieMetInTheComputationRestartsItOnJoggledData) {
    ScratchDirectory dir;
    std::ostringstream os;
    os << std::setprecision(17) << "0.4 2 36\n";
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y)
            os << std::cos(0.3) * x - std::sin(0.3) * y << ' ' << std::sin(0.3) * x + std::cos(0.3) * y << '\n';
    writeFile("turned.dat", os.str());
    const ToolOutcome r = runToolInProcess({"--check", "turned.dat"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("the search for a first facet met a tie"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("restarted on joggled data"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("check passed"), std::string::npos) << r.err;

    const ToolOutcome seeded = runToolInProcess({"--joggle=7", "--check", "turned.dat"});
    EXPECT_EQ(seeded.exitCode, 0) << seeded.err;
    EXPECT_EQ(seeded.err.find("restarted"), std::string::npos) << seeded.err;
    EXPECT_NE(seeded.err.find("joggled: the largest move"), std::string::npos) << seeded.err;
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
    os.precision(9);
    os << "0.3 2 30\n";
    for (const auto& x : gaussianCloud(0.3, 2, 30, 67).points) os << x[0] << ' ' << 1e6 * x[1] << '\n';
    writeFile("mixed.dat", os.str());
    for (const char* mode : {"--check", "--raw"}) {
        const ToolOutcome r = runToolInProcess({mode, "mixed.dat"});
        EXPECT_EQ(r.exitCode, 0) << mode << ": " << r.err;
        const std::string text = readFile("Trimmed_region.dat");
        EXPECT_EQ(text.find("(0 facets)"), std::string::npos) << mode;
        EXPECT_NE(text.find(" facets)"), std::string::npos) << mode;
    }
}

// Full-dimensional data thin across a diagonal: two clusters of spread 1e-3
// 1e4 apart, and unit data with one point 1e6 away. The default run computes
// their regions and both checks pass them.
TEST(PreciseOptions, DataThinAcrossADiagonalGiveTheirRegion) {
    ScratchDirectory dir;
    TestRandom random(41);
    std::ostringstream clusters, outlier;
    clusters << std::setprecision(17) << "0.3 3 24\n";
    for (int i = 0; i < 24; ++i)
        for (int j = 0; j < 3; ++j)
            clusters << (i % 2 == 0 ? 0.0 : 1e4 / std::sqrt(3.0)) + random.uniform(-1e-3, 1e-3) << (j < 2 ? ' ' : '\n');
    outlier << std::setprecision(17) << "0.3 4 20\n";
    for (int i = 0; i < 19; ++i)
        for (int j = 0; j < 4; ++j) outlier << random.uniform(0, 1) << (j < 3 ? ' ' : '\n');
    outlier << "1e6 1e6 1e6 1e6\n";
    writeFile("clusters.dat", clusters.str());
    writeFile("outlier.dat", outlier.str());
    for (const char* file : {"clusters.dat", "outlier.dat"}) {
        const ToolOutcome r = runToolInProcess({"--check", "-o", "region.json", file});
        EXPECT_EQ(r.exitCode, 0) << file << ": " << r.err;
        EXPECT_NE(r.err.find("check passed: worst deviation"), std::string::npos) << file << ": " << r.err;
        EXPECT_NE(r.err.find("check passed: volume and barycentre"), std::string::npos) << file << ": " << r.err;
    }
}

} // namespace
} // namespace zregion::test
