#include "cli/ToolHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zregion::test {
namespace {

const char* const people =
    "height,weight,age\n170,65.5,30\n181,80.25,41\n165,NA,25\n175,70.5,35\n160,55.75,28\n190,95,52\n168,61,47\n"
    "177,73,33\n";

struct TableRunCase {
    const char* name;
    std::vector<std::string> arguments;  // people.csv is in the directory
    int exitCode;
    std::vector<std::string> words;  // all in standard error
};

const TableRunCase tableRunCases[] = {
    {"no depth level", {"people.csv"}, 2, {"people.csv is a table", "give it with -a", "zregion -a 0.25 people.csv"}},
    {"missing value named", {"-a", "0.4", "people.csv"}, 2, {"people.csv:4:5: missing value \"NA\" in column \"weight\""}},
    {"missing rows dropped and counted",
     {"-a", "0.4", "--drop-missing", "people.csv"},
     0,
     {"comma-separated table with a header: 7 rows, d = 3 (height, weight, age); 1 row with missing or non-numeric "
      "values skipped, the first on line 4",
      "alpha 0.4: "}},
    // The column with the missing value is not read.
    {"columns picked", {"-a", "0.4", "--joggle", "--columns", "age,1", "people.csv"}, 0, {"8 rows, d = 2 (age, height)"}},
    {"edges and area in the plane",
     {"-a", "0.4", "--joggle", "--columns", "height,age", "--format", "json", "-o", "r.json", "people.csv"},
     0,
     {"alpha 0.4: ", " edges, ", " distinct vertices, area ", ", barycentre (", " s -> r.json"}},
    {"volume in space", {"-a", "0.4", "--drop-missing", "-o", "r.json", "people.csv"}, 0,
     {" facets", ", volume ", ", barycentre ("}},
    {"levels separated by spaces", {"-a", "0.1", "0.2", "people.csv"}, 2, {"separated by commas", "-a 0.1,0.2"}},
    {"levels separated by spaces, no file", {"-a", "0.1", "0.2"}, 2, {"separated by commas"}},
    // "sink" links to /dev/null: level files made from its name would land beside it.
    {"several levels to a device", {"-a", "0.1,0.2", "--drop-missing", "-o", "sink", "people.csv"}, 2,
     {"-o sink is a device or a pipe and takes one region"}},
    {"hostile file name", {"-a", "0.4", "no\x1b]0;x\x07.csv"}, 2, {"no\\x1b]0;x\\x07.csv: cannot open"}},
};

TEST(TableRun, MessagesForTablesAndTheirOptions) {
    for (const TableRunCase& c : tableRunCases) {
        ScratchDirectory dir;
        writeFile("people.csv", people);
        std::filesystem::create_symlink("/dev/null", "sink");
        const ToolOutcome r = runTool(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.err;
        for (const std::string& w : c.words) EXPECT_NE(r.err.find(w), std::string::npos) << c.name << ": " << r.err;
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << c.name;
        EXPECT_FALSE(std::filesystem::exists("sink_0.1")) << c.name;
    }
}

TEST(TableRun, OutputExtensionChoosesTheFormatInAnyCase) {
    ScratchDirectory dir;
    writeFile("people.csv", people);
    const ToolOutcome r = runTool({"-q", "-a", "0.4", "--drop-missing", "-o", "out.JSON", "people.csv"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string json = readFile("out.JSON");
    ASSERT_FALSE(json.empty());
    EXPECT_EQ(json.front(), '{');
}

// Rows of three whole numbers read as "alpha d n" with alpha 1 and its points
// as well: the tool says which way it read them and how to read them as a
// table, which a header row does; a file with a depth level hears nothing.
TEST(TableRun, RowsThatAlsoReadAsACountedFileAreNamedAsSuch) {
    ScratchDirectory dir;
    const std::string rows = "1 3 4\n2 5 6\n3 4 2\n4 6 5\n5 2 3\n";
    writeFile("rows.txt", rows);
    writeFile("named.txt", "a b c\n" + rows);
    writeFile("cloud.dat", "0.5 3 4\n2 5 6\n3 4 2\n4 6 5\n5 2 3\n");
    const ToolOutcome counted = runTool({"-q", "-a", "0.5", "-o", "r.dat", "rows.txt"});
    EXPECT_EQ(counted.exitCode, 0) << counted.err;
    for (const char* w : {"rows.txt reads both as \"alpha d n\" and its points and as a table of 5 rows and 3 columns",
                          "read as alpha 1 (replaced by -a), d = 3, n = 4", "add a header row"})
        EXPECT_NE(counted.err.find(w), std::string::npos) << counted.err;
    const ToolOutcome table = runTool({"-a", "0.5", "-o", "r.dat", "named.txt"});
    EXPECT_EQ(table.exitCode, 0) << table.err;
    EXPECT_NE(table.err.find("5 rows, d = 3"), std::string::npos) << table.err;
    EXPECT_EQ(table.err.find("reads both"), std::string::npos) << table.err;
    const ToolOutcome levelled = runTool({"-q", "-a", "0.3", "-o", "r.dat", "cloud.dat"});
    EXPECT_EQ(levelled.exitCode, 0) << levelled.err;
    EXPECT_EQ(levelled.err, "");
}

// A device without end fails at its first byte instead of filling memory.
TEST(TableRun, EndlessDeviceFailsAtOnce) {
    const ToolOutcome r = runTool({"/dev/zero"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.rfind("/dev/zero:1:1: unexpected byte \\x00 (NUL)", 0), 0u) << r.err;
}

} // namespace
} // namespace zregion::test
