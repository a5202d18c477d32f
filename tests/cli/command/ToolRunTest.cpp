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
        {"picture over the default output", {"--svg", "Trimmed_region.dat"}},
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

} // namespace
} // namespace zregion::test
