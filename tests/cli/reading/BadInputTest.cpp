/*
 * Runs the tool on faulty data files and options and checks the exit code, the wording of the
 * message, the place it names and the files left behind. toolCases() builds a table of cases; the
 * main test gives each one its own scratch directory holding the data and an old result, adds a
 * picture to the command line, and compares the directory afterwards. A few cases that succeed, or
 * may do so, stand in the same table, so the expectations about files follow the exit code the run
 * returned.
 */
#include "cli/ToolHarness.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdio>

#include <string>
#include <vector>

namespace zregion::test {
namespace {

struct BadInputCase {
    const char* name;
    std::string data;  // the content of bad.dat
    std::vector<std::string> options;
    int exitCode;       // -1: any
    // Compared with the start of the messages, while words and absent are searched for in all of
    // them.
    const char* place;  // "bad.dat:L:C: " or empty when the message names no place
    std::vector<std::string> words;
    std::vector<std::string> absent = {};  // words the messages must not hold
};

// x and y in [-1, 1], z within 1e-6 of 0: thin, yet spanning three
// dimensions in units of each coordinate's range.
std::string thinData() {
    std::string text = "0.4 3 24\n";
    for (int i = 0; i < 24; ++i) {
        const double x = std::cos(i * 2.4), y = std::sin(i * 1.7), z = 1e-6 * std::sin(i * 3.1);
        char line[96];
        // Seven significant digits, not seven decimals, so the tiny z survives: for i = 1 it is
        // written as about 4.158e-08. Three such numbers with blanks, line end and terminator take
        // at most 43 bytes of the 96.
        std::snprintf(line, sizeof line, "%.7g %.7g %.7g\n", x, y, z);
        text += line;
    }
    return text;
}

// Built on call, since one case reads an example file and another computes its data. Places count
// lines and columns from 1, a tab being one column: in the nan case the tab, 1 and a blank put nan
// at 3:4. A file that ends early is placed just after its last value, so an empty one gives 1:1.
std::vector<BadInputCase> toolCases() {
    // Code 2 goes with input or options that are refused, 1 with a region that cannot be computed.
    // For alpha 5e-324 the smallest subnormal double, about 4.94e-324, times 4 points gives the
    // 1.98e-323 in the message, far below the smallest normal double.
    return {
    {"comma as decimal point", "0.5 2 3\n0 0\n1,5 0\n1 3\n", {}, 2, "bad.dat:3:1: ",
     {"expected a coordinate, found \"1,5\""}},
    {"dimension written as a decimal", "0.5 2.0 3\n0 0 1 0 0 1\n", {}, 2, "bad.dat:1:5: ",
     {"the dimension d", "integer", "\"2.0\""}},
    {"count written as a decimal", "0.5 2 3.\n0 0 1 0 0 1\n", {}, 2, "bad.dat:1:7: ", {"number of points n", "\"3.\""}},
    {"alpha above one", "1.5 2 3\n0 0 1 0 0 1\n", {}, 2, "bad.dat:1:1: ", {"alpha", "(0, 1]", "\"1.5\""}},
    {"alpha zero", "0 2 3\n0 0 1 0 0 1\n", {}, 2, "bad.dat:1:1: ", {"alpha", "(0, 1]", "\"0\""}},
    {"alpha not a number", "half 2 3\n0 0 1 0 0 1\n", {}, 2, "bad.dat:1:1: ", {"expected alpha", "\"half\""}},
    {"dimension one", "0.5 1 3\n0 1 2\n", {}, 2, "bad.dat:1:5: ", {"at least 2", "\"1\""}},
    {"no more points than dimensions", "0.5 3 3\n0 0 0 1 0 0 0 1 0\n", {}, 2, "bad.dat:1:7: ",
     {"larger than d = 3", "\"3\""}},
    {"negative count", "0.5 2 -4\n", {}, 2, "bad.dat:1:7: ", {"larger than d = 2"}},
    {"file ends inside the points", "0.5 2 4\n0 0\n1 0\n", {}, 2, "bad.dat:3:4: ",
     {"ends after 4 of the 8 coordinates"}},
    {"file ends in the header", "0.5 2\n", {}, 2, "bad.dat:1:6: ", {"ends before the number of points n"}},
    {"empty file", "", {}, 2, "bad.dat:1:1: ", {"ends before alpha"}},
    {"text after the last coordinate", "0.5 2 3\n0 0\n1 0\n0 1\n# done\n", {}, 2, "bad.dat:5:1: ",
     {"after the last coordinate", "\"#\""}},
    {"not a number coordinate", "0.5 2 3\n0 0\n\t1 nan\n0 1\n", {}, 2, "bad.dat:3:4: ", {"finite", "\"nan\""}},
    {"infinite coordinate", "0.5 2 3\n0 0\n1 -inf\n0 1\n", {}, 2, "bad.dat:3:3: ", {"finite", "\"-inf\""}},
    {"overflowing coordinate", "0.5 2 3\n0 0\n1 2e400\n0 1\n", {}, 2, "bad.dat:3:3: ", {"finite", "\"2e400\""}},
    {"beyond float range in a raw run", "0.5 2 3\n0 0\n1 1e39\n0 1\n", {"--raw"}, 2, "bad.dat:3:3: ",
     {"single precision", "\"1e39\""}},
    {"coordinate finite but beyond 1e300", "0.5 2 4\n0 0\n1 0\n0 1\n-1.7976931348623157e308 1\n", {}, 1, "",
     {"or beyond 1e300 in magnitude"}, {"joggled", "do not span"}},
    {"alpha too small for n * alpha", "0.5 2 4\n0 0\n1 0\n0 1\n1 1.5\n", {"-a", "5e-324"}, 1, "",
     {"alpha 5e-324: ", "n * alpha = 1.98e-323", "smallest normal double", "1 / n = 0.25"},
     {"internal failure"}},
    {"hexadecimal coordinate", "0.5 2 3\n0 0\n0x1p3 0\n0 1\n", {}, 2, "bad.dat:3:1: ", {"expected a coordinate"}},
    {"mesh format for the plane", "0.5 2 3\n0 0\n1 0\n0 1\n", {"--format", "off"}, 2, "", {"needs d = 3"}},
    {"alpha option out of range", "0.5 2 3\n0 0\n1 0\n0 1\n", {"-a", "0.2,1.5"}, 2, "", {"(0, 1]", "\"1.5\""}},
    {"alpha option twice", "0.5 2 3\n0 0\n1 0\n0 1\n", {"-a", "0.2,0.20"}, 2, "", {"given twice"}},
    {"joggle seed not a number", "0.5 2 3\n0 0\n1 0\n0 1\n", {"--joggle=x"}, 2, "", {"seed", "\"x\""}},
    {"unknown option", "0.5 2 3\n0 0\n1 0\n0 1\n", {"--colour"}, 2, "", {"--colour"}},
    {"unwritable output", "0.5 2 3\n0 0\n1 0\n0 1\n", {"-o", "missing/dir/out.dat"}, 2, "",
     {"cannot create", "missing/dir/out.dat"}},
    {"picture over the output", "0.5 2 3\n0 0\n1 0\n0 1\n", {"--format", "dat", "-o", "picture.svg"}, 2, "", {"same file"}},
    {"alpha with a decimal comma", "0.5 2 3\n0 0\n1 0\n0 1\n", {"-a", "0,25"}, 2, "",
     {"found \"0\"", "a decimal comma?", "-a 0.25"}},
    {"several levels to standard output", "0.5 2 3\n0 0\n1 0\n0 1\n", {"-a", "0.3,0.6", "-o", "-"}, 2, "",
     {"--format json"}},
    {"second depth level fails", "0.5 2 4\n0 0\n1 0\n0 1\n1 1.5\n", {"-a", "0.5,1"}, 1, "",
     {"alpha 1: ", "single point"}},
    {"points on a line", "0.5 2 4\n0 0\n1 1\n2 2\n3 3\n", {}, 1, "", {"do not span", "they span 1 of the d = 2"}},
    {"region of one point", "1 2 4\n0 0\n1 0\n0 1\n1 1\n", {}, 1, "", {"single point"}},
    {"grid refused without joggle", "0.5 2 9\n0 0 0 1 0 2 1 0 1 1 1 2 2 0 2 1 2 2\n", {"--no-joggle"}, 1, "", {"ties", "--joggle"}, {}},
    {"joggle and no joggle", "0.5 2 3\n0 0\n1 0\n0 1\n", {"--joggle", "--no-joggle"}, 2, "", {"excludes"}, {}},
    {"raw run checked with the single-precision bound", readFile(ZREGION_EXAMPLES_DIR "/cloud_3d_50.dat"),
     {"--raw", "--check"}, 0, "", {"check passed", "bound 0.0001"}},
    {"thin data in a raw run", thinData(), {"--raw"}, -1, "", {}, {"do not span", "span 3 of the d = 3"}},
    {"thin data in the precise run", thinData(), {"--check"}, 0, "", {"check passed"}, {"do not span"}},
    };
}

// Every failed run leaves the directory as it found it: the old result
// intact, no picture, no temporary file. A run that succeeds replaces both.
TEST(BadInput, RefusedWithPlaceAndReasonAndNothingWritten) {
    const std::vector<BadInputCase> cases = toolCases();
    ASSERT_FALSE(cases.empty());
    for (const BadInputCase& c : cases) {
        ScratchDirectory dir;
        writeFile("bad.dat", c.data);
        // This is the default output name, so a run that touched its output before failing would
        // change this content.
        writeFile("Trimmed_region.dat", "old result\n");
        // A picture is asked for in every case, so its absence after a failure shows that it was
        // held back along with the region.
        std::vector<std::string> args{"bad.dat", "--svg", "picture.svg"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        // A picture alone writes no region; the cases are about the region run.
        const bool output = std::count(args.begin(), args.end(), "-o") + std::count(args.begin(), args.end(), "--format");
        if (!output) args.insert(args.end(), {"--format", "dat"});
        const ToolOutcome r = runToolInProcess(args);
        // With -1 either outcome passes; the branches below then hold the directory to whichever
        // code came back.
        if (c.exitCode >= 0) {
            EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << r.err;
        }
        if (*c.place) {
            // rfind with position 0 can match only at the start, which makes it a prefix test.
            EXPECT_EQ(r.err.rfind(c.place, 0), 0u) << c.name << ": " << r.err;
        }
        for (const std::string& w : c.words) EXPECT_NE(r.err.find(w), std::string::npos) << c.name << ": " << r.err;
        for (const std::string& w : c.absent) EXPECT_EQ(r.err.find(w), std::string::npos) << c.name << ": " << r.err;
        if (r.exitCode == 0) {
            EXPECT_NE(readFile("Trimmed_region.dat"), "old result\n") << c.name;
            EXPECT_EQ(dir.listing(), (std::vector<std::string>{"Trimmed_region.dat", "bad.dat", "picture.svg"}))
                << c.name;
        } else {
            EXPECT_EQ(readFile("Trimmed_region.dat"), "old result\n") << c.name;
            // The exact listing rules out leftovers of any name, not just the picture.
            EXPECT_EQ(dir.listing(), (std::vector<std::string>{"Trimmed_region.dat", "bad.dat"})) << c.name;
        }
    }
}

// No input is written here, so an empty listing at the end proves that neither run left a file
// behind.
TEST(BadInput, MissingDataFileAndMissingArgument) {
    ScratchDirectory dir;
    const ToolOutcome missing = runToolInProcess({"absent.dat"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("absent.dat: cannot open"), std::string::npos) << missing.err;
    const ToolOutcome none = runToolInProcess({});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_NE(none.err.find("DATAFILE"), std::string::npos) << none.err;
    EXPECT_TRUE(dir.listing().empty());
}

} // namespace
} // namespace zregion::test
