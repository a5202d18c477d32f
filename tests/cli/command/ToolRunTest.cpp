#include "cli/ToolHarness.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zregion::test {
namespace {

namespace fs = std::filesystem;

// Two outputs in one file are refused before anything is computed or
// written, by whatever name the second one reaches it.
TEST(ToolRunTest, OutputsThatAreOneFileAreRefused) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"picture over the region by ./", {"-o", "r.out", "--svg", "./r.out"}},
        {"picture over the region by a link", {"-o", "r.out", "--svg", "link.svg"}},
        // --format asks for the region, which a picture alone would not write.
        {"picture over the default output", {"--format", "dat", "--svg", "Trimmed_region.dat"}},
        {"picture over a level's file", {"-a", "0.25,0.5", "-o", "r.dat", "--svg", "r_0.5.dat"}},
        {"two levels through a link", {"-a", "0.25,0.5", "-o", "level.dat"}},
    };
    for (const Case& c : cases) {
        ScratchDirectory dir;
        writeFile("cloud.dat", "0.5 2 4\n0 0\n2 0\n0 2\n2 2\n");
        writeFile("r.out", "old");
        fs::create_symlink("r.out", "link.svg");
        fs::create_symlink("level_0.25.dat", "level_0.5.dat");
        const std::vector<std::string> before = dir.listing();
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back("cloud.dat");
        const ToolOutcome run = runToolInProcess(arguments);
        EXPECT_EQ(run.exitCode, 2) << c.name << "\n" << run.err;
        EXPECT_NE(run.err.find("cannot go to the same file"), std::string::npos) << c.name << "\n" << run.err;
        EXPECT_EQ(readFile("r.out"), "old") << c.name;
        EXPECT_EQ(dir.listing(), before) << c.name;
    }
}

// Any name a directory holds is an output name, also when its hidden
// name would be longer than one name may be; the old file is replaced.
TEST(ToolRunTest, LongestOutputNamesAreWritten) {
    for (const std::size_t length : {247, 248, 255}) {
        ScratchDirectory dir;
        writeFile("cloud.dat", "0.5 2 4\n0 0\n2 0\n0 2\n2 2\n");
        const std::string name = std::string(length - 4, 'r') + ".dat";
        writeFile(name, "old");
        const ToolOutcome run = runToolInProcess({"-q", "-o", name, "cloud.dat"});
        EXPECT_EQ(run.exitCode, 0) << length << " bytes\n" << run.err;
        EXPECT_EQ(readFile(name).rfind("The calculated trimmed region: (", 0), 0u) << length << " bytes";
        EXPECT_EQ(dir.listing(), (std::vector<std::string>{"cloud.dat", name})) << length << " bytes";
    }
}

// An extension that names no format gets the dat text it always got, and
// the run says what it wrote; --format quiets it by choosing.
TEST(ToolRunTest, AnOutputExtensionThatNamesNoFormatGetsDatTextAndAWarning) {
    ScratchDirectory dir;
    writeFile("cloud.dat", "0.5 2 4\n0 0\n2 0\n0 2\n2 2\n");
    const ToolOutcome plain = runToolInProcess({"-q", "-o", "r.dat", "cloud.dat"});
    const ToolOutcome unnamed = runToolInProcess({"-q", "-o", "r.xlsx", "cloud.dat"});
    const ToolOutcome chosen = runToolInProcess({"-q", "--format", "dat", "-o", "r.out", "cloud.dat"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_EQ(unnamed.exitCode, 0) << unnamed.err;
    EXPECT_EQ(readFile("r.xlsx"), readFile("r.dat"));
    EXPECT_NE(unnamed.err.find("r.xlsx gets dat text"), std::string::npos) << unnamed.err;
    EXPECT_NE(unnamed.err.find("--format"), std::string::npos) << unnamed.err;
    EXPECT_EQ(chosen.exitCode, 0) << chosen.err;
    EXPECT_EQ(chosen.err.find("gets dat text"), std::string::npos) << chosen.err;
    EXPECT_EQ(readFile("r.out"), readFile("r.dat"));
}

} // namespace
} // namespace zregion::test
