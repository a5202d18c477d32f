/*
 * Runs the tool with different --threads values and checks that the count changes nothing in the
 * output, then that counts outside the accepted range are refused before a file appears. In the
 * first test the run with one thread comes first and its text is the reference for the runs with
 * three and eight.
 */
#include "cli/ToolHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zregion::test {
namespace {

// The output member must name the file that the arguments make the tool write, since the test
// reads it back by that name.
struct ThreadsCase {
    const char* name;
    int d;
    int n;
    std::vector<std::string> arguments;
    const char* output;
};

// The threads share the rotations and the assembly; the admissions keep
// the order of one thread, so every byte of every output is the same.
TEST(Threads, OutputsAreTheSameForEveryThreadCount) {
    const ThreadsCase cases[] = {
        {"dat, d = 3", 3, 70, {"-o", "region.dat"}, "region.dat"},
        {"json, two levels, d = 4", 4, 28, {"--format", "json", "-a", "0.2,0.5", "-o", "region.json"}, "region.json"},
        {"raw dat, d = 3", 3, 40, {"--raw", "-o", "region.dat"}, "region.dat"},
        {"joggled dat, d = 3", 3, 50, {"--joggle=3", "-o", "region.dat"}, "region.dat"},
    };
    int ran = 0;
    for (const ThreadsCase& c : cases) {
        ScratchDirectory dir;
        writeFile("cloud.dat", gaussianCloud(0.45, c.d, c.n, 900u + unsigned(c.n)).text);
        std::string single;
        for (const char* threads : {"1", "3", "8"}) {
            std::vector<std::string> arguments = c.arguments;
            arguments.insert(arguments.end(), {"-q", "--threads", threads, "cloud.dat"});
            const ToolOutcome r = runTool(arguments);
            ASSERT_EQ(r.exitCode, 0) << c.name << ", " << threads << " threads: " << r.err;
            const std::string text = readFile(c.output);
            // The three runs write to the same file, so the text of the first is kept here before
            // the next run replaces it.
            if (single.empty()) {
                single = text;
                EXPECT_GT(text.size(), 2000u) << c.name << ": too small a region to share out";
            } else {
                // Comparing inside EXPECT_TRUE keeps a failure message to the case and the thread
                // count instead of two long texts.
                EXPECT_TRUE(text == single) << c.name << ": " << threads << " threads differ from one";
            }
        }
        ++ran;
    }
    EXPECT_EQ(ran, 4);
}

// The interface's rule: 0 is every core, as in the bindings, and 1024 the most.
TEST(Threads, ACountOutsideTheInterfacesRuleIsAUsageError) {
    ScratchDirectory dir;
    writeFile("cloud.dat", gaussianCloud(0.45, 3, 20, 5).text);
    // These runs come before the accepted one because they share its directory: once that run has
    // written the default output, its absence could no longer be checked.
    for (const char* bad : {"1025", "-2", "many"}) {
        const ToolOutcome r = runTool({"--threads", bad, "cloud.dat"});
        EXPECT_EQ(r.exitCode, 2) << bad << ": " << r.err;
        EXPECT_FALSE(fileExists("Trimmed_region.dat")) << bad;
    }
    const ToolOutcome everyCore = runTool({"--threads", "0", "cloud.dat"});
    EXPECT_EQ(everyCore.exitCode, 0) << everyCore.err;
    EXPECT_TRUE(fileExists("Trimmed_region.dat"));
}

} // namespace
} // namespace zregion::test
