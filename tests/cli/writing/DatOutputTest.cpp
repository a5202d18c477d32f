/*
 * Runs the command-line tool on generated point clouds and holds its .dat text against the
 * library's result, the tool's JSON vertex table and its standard output. A scratch directory has
 * to exist before the first file is written, because inputs and outputs go by bare names and are
 * read back the same way. The raw mode must give the library's text byte for byte, while the
 * default mode must print coordinates that read back exactly. The messages on standard error are
 * checked as well, both their wording and their absence under -q.
 */
#include "cli/ToolHarness.h"
#include "support/DataGenerator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>

namespace zregion::test {
namespace {

// The last five values go to gaussianCloud as they stand; the name only labels a failure.
struct DatCase {
    const char* name;
    double alpha;
    int d, n;
    std::uint64_t seed;
    double scale;
};

const DatCase datCases[] = {
    {"plane", 0.3, 2, 40, 11, 1.0},
    {"space", 0.45, 3, 30, 12, 1.0},
    {"four dimensions", 0.6, 4, 14, 13, 1.0},
    {"large coordinates", 0.25, 3, 25, 14, 1e5},
    {"small coordinates", 0.5, 2, 30, 15, 1e-2},
};

TEST(DatOutput, RawRunIsByteIdenticalToTheLibrary) {
    for (const DatCase& c : datCases) {
        ScratchDirectory dir;
        writeFile("cloud.dat", gaussianCloud(c.alpha, c.d, c.n, c.seed, c.scale).text);
        const std::string expected = libraryResult("cloud.dat");
        // Stops here on an empty text, since a tool that wrote nothing would otherwise match it
        // below.
        ASSERT_FALSE(expected.empty()) << c.name;
        // No -o is given, so the region goes to the default name Trimmed_region.dat.
        const ToolOutcome r = runToolInProcess({"--raw", "-q", "cloud.dat"});
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        EXPECT_EQ(readFile("Trimmed_region.dat"), expected) << c.name;
        EXPECT_TRUE(r.err.empty()) << c.name << ": " << r.err;
    }
}

// Six-digit points in the unit cube of four dimensions: the single-precision
// walk drifts on them, and the library computes their region in double
// precision instead.
std::string driftingCloud() {
    // The last two numbers of this header have to match the loops below: 30 rows of 4 numbers.
    std::string text = "0.4 4 30\n";
    for (int i = 0; i < 30; ++i) {
        for (int j = 0; j < 4; ++j) {
            // The fractional part of a scaled sine gives scattered values without a random
            // generator. The abs comes first because fmod keeps the sign of its first argument.
            // For i = 0 and j = 0 the sine is 0, so the first field is 0.000000.
            const double v = std::fmod(std::abs(std::sin(i * 12.9898 + j * 78.233) * 43758.5453), 1.0);
            char field[32];
            std::snprintf(field, sizeof field, j < 3 ? "%.6f " : "%.6f\n", v);
            text += field;
        }
    }
    return text;
}

TEST(DatOutput, RawRunSaysWhenItsWalkDriftedAndWritesWhatTheLibraryWrites) {
    ScratchDirectory dir;
    writeFile("cloud.dat", driftingCloud());
    const std::string expected = libraryResult("cloud.dat");
    ASSERT_FALSE(expected.empty());
    const ToolOutcome r = runToolInProcess({"--raw", "cloud.dat"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readFile("Trimmed_region.dat"), expected);
    EXPECT_NE(r.err.find("alpha 0.4: the single-precision walk drifted"), std::string::npos) << r.err;
    // With -q the exit code stays 0 and the note about the drift is gone.
    const ToolOutcome quiet = runToolInProcess({"--raw", "-q", "cloud.dat"});
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.err.find("drifted"), std::string::npos) << quiet.err;
    // Where the walk stays right, the tool says nothing of the kind.
    writeFile("right.dat", gaussianCloud(0.3, 2, 40, 11).text);
    // The counterpart run has no -q, so a missing note here means that none was due.
    const ToolOutcome right = runToolInProcess({"--raw", "right.dat"});
    EXPECT_EQ(right.exitCode, 0);
    EXPECT_EQ(right.err.find("drifted"), std::string::npos) << right.err;
}

// Points of spread 1 a million from the origin in four dimensions: their
// float reading and the six digits of the library's text are coarser than
// the region.
std::string farCloud() {
    std::string text = "0.3 4 30\n";
    for (int i = 0; i < 30; ++i) {
        for (int j = 0; j < 4; ++j) {
            const double v = std::fmod(std::abs(std::sin(i * 12.9898 + j * 78.233) * 43758.5453), 1.0);
            char field[32];
            // Between 1e6 and 1e6 + 1 neighbouring floats are 0.0625 apart, which leaves about 16
            // steps for the whole cloud, and six significant digits turn 1000000.4 into 1e+06.
            std::snprintf(field, sizeof field, j < 3 ? "%.6f " : "%.6f\n", 1e6 + v);
            text += field;
        }
    }
    return text;
}

// The raw run still writes the library's text, but says that the text merges
// distinct vertices, and its check, on the data as read in double precision,
// fails the region; the default mode computes and checks it.
TEST(DatOutput, RawRunFarFromTheOriginWarnsAndFailsItsCheck) {
    ScratchDirectory dir;
    writeFile("far.dat", farCloud());
    // Without --check the merged vertices bring only a warning: the exit code is 0 and the text is
    // written.
    const ToolOutcome raw = runToolInProcess({"--raw", "-o", "raw.dat", "far.dat"});
    EXPECT_EQ(raw.exitCode, 0) << raw.err;
    EXPECT_NE(raw.err.find("print the same as another one in the six digits"), std::string::npos) << raw.err;
    const ToolOutcome checked = runToolInProcess({"--raw", "--check", "-o", "checked.dat", "far.dat"});
    EXPECT_NE(checked.exitCode, 0) << checked.err;
    EXPECT_NE(checked.err.find("the check failed"), std::string::npos) << checked.err;
    // A region that fails its check leaves no output file behind, so a later step can't pick it
    // up.
    EXPECT_FALSE(fileExists("checked.dat"));
    const ToolOutcome precise = runToolInProcess({"--check", "-o", "precise.dat", "far.dat"});
    EXPECT_EQ(precise.exitCode, 0) << precise.err;
    EXPECT_EQ(precise.err.find("print the same"), std::string::npos) << precise.err;
}

// The float the library reads from "0.35" is what the tool uses for -a 0.35.
TEST(DatOutput, AlphaOptionMatchesTheLibraryOnTheSameAlphaInTheFile) {
    ScratchDirectory dir;
    CloudFile cloud = gaussianCloud(0.9, 3, 30, 21);
    writeFile("cloud.dat", cloud.text);
    // Swaps the leading alpha for 0.35 and keeps everything from the first space on, so both files
    // hold the same points: a header of 0.9 3 30 becomes 0.35 3 30.
    writeFile("same.dat", "0.35" + cloud.text.substr(cloud.text.find(' ')));
    const std::string expected = libraryResult("same.dat");
    const ToolOutcome r = runToolInProcess({"--raw", "-q", "-a", "0.35", "-o", "mine.dat", "cloud.dat"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readFile("mine.dat"), expected);
}

// Points 1e7 + [0, 1]: six significant digits would write every vertex as
// 1e+07. The precise run's text keeps the library's layout and reads back to
// the very doubles of the JSON vertex table.
TEST(DatOutput, PreciseRunWritesCoordinatesThatReadBackExactly) {
    for (const int d : {2, 3}) {
        ScratchDirectory dir;
        TestRandom random(80 + std::uint64_t(d));
        const int n = 30;
        std::string text = "0.3 " + std::to_string(d) + " " + std::to_string(n) + "\n";
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < d; ++j) {
                char number[32];
                // to_chars writes the shortest digits that read back to the same double. It adds
                // no terminating zero, so the returned pointer marks where the text ends.
                text.append(number, std::to_chars(number, number + sizeof number, 1e7 + random.uniform()).ptr);
                text += j + 1 < d ? ' ' : '\n';
            }
        }
        writeFile("cloud.dat", text);
        ASSERT_EQ(runToolInProcess({"-q", "cloud.dat"}).exitCode, 0) << d;
        ASSERT_EQ(runToolInProcess({"-q", "-o", "r.json", "cloud.dat"}).exitCode, 0) << d;
        const std::string dat = readFile("Trimmed_region.dat");
        const std::vector<CoordsList> facets = datFacets(dat);
        // rfind with position 0 matches only at the very start, so the title with its facet count
        // has to open the text and the first facet has to follow directly.
        EXPECT_EQ(dat.rfind("The calculated trimmed region: (" + std::to_string(facets.size()) + " facets) \n(", 0), 0u) << d;
        const nlohmann::json region = nlohmann::json::parse(readFile("r.json"))["regions"][0];
        const std::set<Coords> table = region["vertices"].get<std::set<Coords>>();
        // Facets share vertices, and the set drops these repeats, so that the comparison with the
        // table is one of exact doubles regardless of order.
        std::set<Coords> written;
        for (const CoordsList& facet : facets) written.insert(facet.begin(), facet.end());
        // Asks for more than 4 vertices in the plane and 6 in space; a region collapsed to a point
        // or two could pass the equality below.
        EXPECT_GT(table.size(), std::size_t(2 * d)) << d;
        EXPECT_EQ(written, table) << d;
    }
}

TEST(DatOutput, StandardOutputAndStandardInputCarryTheSameText) {
    ScratchDirectory dir;
    const CloudFile cloud = gaussianCloud(0.4, 2, 25, 22);
    writeFile("cloud.dat", cloud.text);
    ASSERT_EQ(runToolInProcess({"-q", "cloud.dat"}).exitCode, 0);
    // The - after -o stands for standard output and the last one for standard input, which
    // receives the cloud's text.
    const ToolOutcome piped = runTool({"-q", "-o", "-", "-"}, cloud.text);
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(piped.out, readFile("Trimmed_region.dat"));
    // The piped run adds no file: the directory holds the input and the first run's output.
    EXPECT_EQ(dir.listing(), (std::vector<std::string>{"Trimmed_region.dat", "cloud.dat"}));
}

TEST(DatOutput, FeedbackLineNamesFacetsTimeAndPath) {
    ScratchDirectory dir;
    writeFile("cloud.dat", gaussianCloud(0.4, 3, 25, 23).text);
    const ToolOutcome r = runToolInProcess({"-o", "out.dat", "cloud.dat"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The expected count comes from the file just written, which ties the message to the output.
    const std::size_t facets = datFacets(readFile("out.dat")).size();
    EXPECT_NE(r.err.find("alpha 0.4: " + std::to_string(facets) + " facets"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(" s -> out.dat"), std::string::npos) << r.err;
    // One newline in all means that the feedback is a single line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    const ToolOutcome quiet = runToolInProcess({"-q", "-o", "out.dat", "cloud.dat"});
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_TRUE(quiet.err.empty()) << quiet.err;
}

TEST(DatOutput, HelpShowsEveryOptionWithAnExampleAndVersionPrints) {
    const ToolOutcome help = runToolInProcess({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--output", "--format", "--alpha", "--svg", "--raw", "--joggle", "--check", "--quiet",
                               "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    std::size_t examples = 0;
    // Searching on from at + 1 finds the next occurrence, and npos ends the count.
    for (std::size_t at = help.out.find("Example:"); at != std::string::npos; at = help.out.find("Example:", at + 1))
        ++examples;
    EXPECT_GE(examples, 10u);
    const ToolOutcome version = runToolInProcess({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("zregion ", 0), 0u) << version.out;
}

} // namespace
} // namespace zregion::test
