/*
 * Runs the host program through the shell and judges it from outside: by exit code, by its merged
 * output and by the result files it leaves. Each run starts inside a ScratchDirectory, because the
 * child process inherits the working directory and the results are written there. Data files are
 * therefore named relative to that directory.
 */
#include "support/ScratchDirectory.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace zregion {
namespace {

using test::readText;
using test::ScratchDirectory;
using test::writeText;

struct Outcome {
    int exitCode = -1;
    std::string output;  // standard output and standard error
};

// Arguments reach the shell as they stand, so callers quote library paths themselves. The
// redirection is needed because popen captures standard output only, while usage and load errors
// go to standard error.
Outcome runHost(const std::string& arguments) {
    Outcome outcome;
    std::FILE* pipe = popen(("'" + std::string(ZREGION_HOST_PATH) + "' " + arguments + " 2>&1").c_str(), "r");
    if (!pipe) return outcome;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) outcome.output += buffer;
    const int status = pclose(pipe);
    // pclose gives a wait status, not the exit code. An ending other than a normal exit becomes
    // -1, as a failed popen does, and no test expects that value.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

TEST(HostProgramTest, ExitCodesAndMessages) {
    ScratchDirectory dir;
    std::filesystem::create_directory("data");
    writeText("data/square.dat", "0.5 2 5\n0 0\n4 0\n4 4\n0 4\n1 2\n");
    const std::string single = std::string("'") + ZREGION_LIBRARY_PATH + "'";
    const std::string cwd = std::filesystem::current_path().string();
    struct Case {
        const char* name;
        std::string arguments;
        int exitCode;
        std::string outputHas;
    };
    // The rows share one directory and run in order. The last finds Trimmed_region.dat already
    // there, so its exit code 0 requires the library to have rewritten it.
    const Case cases[] = {
        {"no arguments", "", 2, "usage: zregion-host LIBRARY [DATAFILE]"},
        {"too many arguments", single + " a b", 2, "usage:"},
        {"library that does not load", "./no-such-library.so data/square.dat", 1, "cannot load ./no-such-library.so"},
        {"library without the entry point", "libc.so.6 data/square.dat", 1, "has no function DoveviRO"},
        {"single-file library", single + " data/square.dat", 0, "result written to " + cwd + "/Trimmed_region.dat"},
        {"missing data file", single + " data/none.dat", 0, "does not exist"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = runHost(c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.name << "\n" << outcome.output;
        EXPECT_NE(outcome.output.find(c.outputHas), std::string::npos) << c.name << "\n" << outcome.output;
    }
}

TEST(HostProgramTest, PassesDirectoryAndFileNameOfTheDataFile) {
    ScratchDirectory dir;
    std::filesystem::create_directory("data");
    writeText("data/square.dat", "0.5 2 5\n0 0\n4 0\n4 4\n0 4\n1 2\n");
    const std::string single = std::string("'") + ZREGION_LIBRARY_PATH + "'";
    ASSERT_EQ(runHost(single + " data/square.dat").exitCode, 0);
    const std::string relative = readText("Trimmed_region.dat");
    // Two results without facets would also compare equal below, so the first must have some.
    EXPECT_EQ(relative.find("(0 facets)"), std::string::npos) << relative;
    std::filesystem::current_path("data");
    // A bare name gives an empty directory string, and this result goes into data/, beside the
    // input.
    ASSERT_EQ(runHost(single + " square.dat").exitCode, 0);
    EXPECT_EQ(readText("Trimmed_region.dat"), relative);
}

// Without data files every computation is on an empty data set, which keeps the run short.
TEST(HostProgramTest, BatchLibraryReportsTheWorkingDirectory) {
    const std::string batch = ZREGION_BATCH_LIBRARY_PATH;
    if (batch.empty()) GTEST_SKIP() << "built without the batch library";
    ScratchDirectory dir;
    const Outcome outcome = runHost("'" + batch + "'");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("timing lines appended to " + std::filesystem::current_path().string() + "/Timing.dat"),
              std::string::npos)
        << outcome.output;
    EXPECT_TRUE(std::filesystem::exists("Trimmed_region_6_20_10.dat"));
}

} // namespace
} // namespace zregion
