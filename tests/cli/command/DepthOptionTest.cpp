/*
 * Runs the tool with --depth as a separate process and compares the CSV table it prints with exact
 * text. The query points come from a file, from standard input or, with self, from the data, and
 * the depths of the small square can be worked out by hand. Further tests compare the table
 * between thread counts and check that bad input ends with the right exit code, a telling message
 * and no table.
 */
#include "cli/ToolHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zregion::test {
namespace {

// The unit square's corners and its centre: a side's midpoint averages two
// corners (depth 2/5), a corner is only itself (1/5), the centre is the mean.
const char* const square = "x,y\n0,0\n1,0\n1,1\n0,1\n0.5,0.5\n";

TEST(DepthOption, WritesEachPointsColumnsAndDepthAsCsv) {
    ScratchDirectory dir;
    writeFile("square.csv", square);
    // The first point is the midpoint of a side, with depth 0.4, and the second lies far outside
    // the square, with depth 0.
    writeFile("points.csv", "x,y\n0.5,0\n3,3\n");
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string input;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"points file", {"--depth", "points.csv", "square.csv"}, "", "x,y,depth\n0.5,0,0.4\n3,3,0\n"},
        {"points on standard input", {"--depth", "-", "square.csv"}, "x,y\n0.5,0.5\n", "x,y,depth\n0.5,0.5,1\n"},
        {"the data points", {"--depth", "self", "square.csv"}, "", "x,y,depth\n0,0,0.2\n1,0,0.2\n1,1,0.2\n0,1,0.2\n0.5,0.5,1\n"},
        {"a counted file of one point, named by --labels", {"--depth", "one.dat", "--labels", "a,b", "square.csv"}, "",
         "a,b,depth\n0.5,0,0.4\n"},
    };
    // The cases above only name this file, so writing it before the loop is early enough. Its
    // header carries no column names, which is why that case passes --labels.
    writeFile("one.dat", "0.5 2 1\n0.5 0\n");
    for (const Case& c : cases) {
        const ToolOutcome r = runTool(c.arguments, c.input);
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        EXPECT_EQ(r.out, c.expected) << c.name;
        // The summary is expected in each case, even where no query point lies outside.
        EXPECT_NE(r.err.find("outside the data's hull"), std::string::npos) << c.name << ": " << r.err;
    }
    const ToolOutcome toFile = runTool({"-q", "--depth", "points.csv", "-o", "depths.csv", "square.csv"});
    ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
    EXPECT_EQ(readFile("depths.csv"), "x,y,depth\n0.5,0,0.4\n3,3,0\n");
    // With -q and -o the table goes to the file alone and both streams stay empty.
    EXPECT_TRUE(toFile.out.empty() && toFile.err.empty());
}

TEST(DepthOption, TheTableIsTheSameForEveryThreadCount) {
    ScratchDirectory dir;
    writeFile("cloud.dat", gaussianCloud(0.5, 4, 300, 77).text);
    std::string single;
    for (const char* threads : {"1", "4"}) {
        const ToolOutcome r = runTool({"-q", "--threads", threads, "--depth", "self", "cloud.dat"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        if (single.empty()) single = r.out;
        // Comparing inside EXPECT_TRUE keeps a failure from printing two tables of 300 rows.
        EXPECT_TRUE(r.out == single) << threads << " threads";
    }
    // Two empty outputs would also be equal, so the table must exceed 3000 characters, ten for
    // each of the 300 points.
    EXPECT_GT(single.size(), 300u * 10);
}

TEST(DepthOption, BadInputAndMisusedOptionsSayWhy) {
    ScratchDirectory dir;
    writeFile("square.csv", square);
    writeFile("three.csv", "a,b,c\n1,2,3\n");
    // These points lie on one line, so they span 1 of 2 dimensions. That ends with exit code 1,
    // while the faulty files and options below give 2.
    writeFile("line.csv", "x,y\n0,0\n1,1\n2,2\n3,3\n");
    writeFile("nan.csv", "x,y\n0,0\nnan,1\n");
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int exitCode;
        const char* words;
    };
    const std::vector<Case> cases = {
        {"dimensions differ", {"--depth", "three.csv", "square.csv"}, 2, "points of 3 coordinates, but the data"},
        {"flat data", {"--depth", "square.csv", "line.csv"}, 1, "they span 1 of the d = 2"},
        {"a point not a number", {"--depth", "nan.csv", "square.csv"}, 2, "nan.csv:3"},
        {"both on standard input", {"--depth", "-", "-"}, 2, "DATAFILE must name a file"},
        {"a depth level", {"--depth", "self", "-a", "0.5", "square.csv"}, 2, "-a does not apply"},
        {"a picture", {"--depth", "self", "--plot", "p.svg", "square.csv"}, 2, "--plot or --svg does not apply"},
        {"no such file", {"--depth", "missing.csv", "square.csv"}, 2, "missing.csv"},
    };
    for (const Case& c : cases) {
        const ToolOutcome r = runTool(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.words), std::string::npos) << c.name << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.name;
    }
}

} // namespace
} // namespace zregion::test
