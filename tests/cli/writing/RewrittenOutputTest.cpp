#include "cli/ToolHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace zregion::test {
namespace {

// A turned grid: its ties show in no coordinate, so the walk meets one after
// it has streamed facets and starts again on joggled data.
std::string tiltedGrid() {
    const double a = std::cos(0.3), b = std::sin(0.3), c = std::cos(0.7), e = std::sin(0.7);
    const double f = std::cos(0.5), g = std::sin(0.5);
    // Turns of 0.5 about z, 0.7 about x and 0.3 about z, one after another.
    const double turn[3][3] = {{a * f - b * c * g, -a * g - b * c * f, b * e},
                               {b * f + a * c * g, -b * g + a * c * f, -a * e},
                               {e * g, e * f, c}};
    std::ostringstream os;
    os << std::setprecision(17) << "0.1 3 100\n";
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            for (int z = 0; z < 4; ++z)
                for (int i = 0; i < 3; ++i)
                    os << turn[i][0] * x + turn[i][1] * y + turn[i][2] * z << (i < 2 ? ' ' : '\n');
    return os.str();
}

// A staged file gets its text straight, and rewrites its start (the dat
// title, a restarted walk's text) in place; standard output gets the text
// held aside until the end. Both must carry the same bytes.
TEST(RewrittenOutput, AFileGetsTheBytesStandardOutputGetsAfterARestart) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* file;
    };
    const Case cases[] = {
        {"dat", {"-a", "0.1"}, "region.dat"},
        {"JSON of two levels", {"-a", "0.1,0.5"}, "region.json"},
    };
    ScratchDirectory dir;
    writeFile("grid.dat", tiltedGrid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> toFile = c.options;
        toFile.insert(toFile.end(), {"-o", c.file, "grid.dat"});
        const ToolOutcome filed = runToolInProcess(toFile);
        ASSERT_EQ(filed.exitCode, 0) << filed.err;
        EXPECT_NE(filed.err.find("restarted on joggled data"), std::string::npos) << filed.err;
        std::vector<std::string> toOutput = c.options;
        toOutput.insert(toOutput.end(), {"-q", "--format", std::string(c.file).substr(7), "-o", "-", "grid.dat"});
        const ToolOutcome piped = runTool(toOutput);
        ASSERT_EQ(piped.exitCode, 0) << piped.err;
        EXPECT_GT(piped.out.size(), 1000u);
        EXPECT_TRUE(piped.out == readFile(c.file));
    }
}

} // namespace
} // namespace zregion::test
