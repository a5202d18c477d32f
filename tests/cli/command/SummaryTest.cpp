/*
 * Runs the tool inside the test process on small inputs and compares the files and text it leaves
 * behind. The summary's CSV is checked against the JSON regions of a second run, its header
 * against the input's column names, and dat output of a run without a picture against that of a
 * run with one. Runs under a tiny memory limit must fail with a message and no file. Each run
 * reads and writes by relative name inside a scratch directory, so the directory object has to
 * exist before any input is written and outlive the last read.
 */
#include "cli/ToolHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace zregion::test {
namespace {

// Splits at every comma and knows nothing of quotes, so a quoted name that holds a comma would
// come apart into two fields. A trailing comma adds no empty field either: "1,2," yields two. That
// suits numeric rows and plain headers only.
std::vector<std::vector<std::string>> csvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, ',')) fields.push_back(cell);
        rows.push_back(fields);
    }
    return rows;
}

// The tolerance is relative above 1 and absolute below it: an expected 250 allows 2.5e-7, an
// expected 0.01 allows 1e-9. Without the floor of 1, a barycentre coordinate near zero would
// demand almost exact equality. A field that is no number makes std::stod throw, which fails the
// test.
void expectClose(const std::string& field, double expected, const std::string& what) {
    EXPECT_NEAR(std::stod(field), expected, 1e-9 * std::max(1.0, std::fabs(expected))) << what;
}

// The rows are summed while the walk runs; the JSON's figures come from the
// whole polytope, so the two agree to rounding for every dimension.
TEST(SummaryTest, RowsAgreeWithTheJsonRegions) {
    for (const int d : {2, 3, 4}) {
        SCOPED_TRACE("d = " + std::to_string(d));
        ScratchDirectory dir;
        writeFile("cloud.dat", gaussianCloud(0.5, d, 12 * d, std::uint64_t(d)).text);
        // Both runs get the same levels in the same order, which is what lets row level + 1 be
        // paired with regions[level] below.
        const ToolOutcome summary = runToolInProcess({"-q", "--summary", "-a", "0.1,0.35,0.6", "cloud.dat"});
        ASSERT_EQ(summary.exitCode, 0) << summary.err;
        const ToolOutcome json = runToolInProcess({"-q", "-a", "0.1,0.35,0.6", "-o", "r.json", "cloud.dat"});
        ASSERT_EQ(json.exitCode, 0) << json.err;
        const nlohmann::json regions = nlohmann::json::parse(readFile("r.json"))["regions"];

        const auto rows = csvRows(summary.out);
        // One header and three levels make four rows. This has to stop the test on failure, as the
        // loop below indexes rows 1 to 3 directly.
        ASSERT_EQ(rows.size(), 4u);
        std::vector<std::string> header{"alpha", "facets", "vertices", "volume"};
        for (int i = 1; i <= d; ++i) header.push_back("barycentre_x" + std::to_string(i));
        EXPECT_EQ(rows[0], header);
        for (std::size_t level = 0; level < 3; ++level) {
            const auto& row = rows[level + 1];
            const nlohmann::json& r = regions[level];
            ASSERT_EQ(row.size(), header.size());
            // Alpha and the two counts must match exactly; only the volume and the barycentre
            // carry rounding. The barycentre starts at field 4, after the four fixed columns, so d
            // = 3 gives seven fields.
            EXPECT_EQ(std::stod(row[0]), r["alpha"].get<double>());
            EXPECT_EQ(std::stoul(row[1]), r["facets"].size());
            EXPECT_EQ(std::stoul(row[2]), r["vertices"].size());
            expectClose(row[3], r["volume"].get<double>(), "volume at level " + std::to_string(level));
            for (int i = 0; i < d; ++i)
                expectClose(row[4 + std::size_t(i)], r["barycentre"][std::size_t(i)].get<double>(),
                            "barycentre " + std::to_string(i) + " at level " + std::to_string(level));
        }
    }
}

TEST(SummaryTest, ColumnNamesMakeTheHeaderAndThePlotIsTheScaleCurve) {
    ScratchDirectory dir;
    // The second column's name contains a comma, so it is quoted here and must be quoted again in
    // the header of the summary.
    writeFile("table.csv", "height,\"weight, kg\",age\n1,2,3\n2,1,5\n3,4,1\n5,2,2\n4,5,4\n0,3,3\n2,2,6\n");
    const ToolOutcome run = runToolInProcess(
        {"-q", "--summary", "-a", "0.3,0.6", "-o", "s.csv", "--plot", "curve.svg", "table.csv"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string text = readFile("s.csv");
    // The raw first line is compared, not the result of csvRows, which would split the quoted
    // name.
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "alpha,facets,vertices,volume,barycentre_height,\"barycentre_weight, kg\",barycentre_age");
    const std::string svg = readFile("curve.svg");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find(">alpha<"), std::string::npos);
    EXPECT_NE(svg.find(">volume<"), std::string::npos);
}

// The dat text written as the facets arrive is the text written from the
// kept facets, which a picture needs.
TEST(SummaryTest, StreamedDatTextIsTheKeptText) {
    ScratchDirectory dir;
    writeFile("cloud.dat", gaussianCloud(0.5, 3, 60, 7).text);
    ASSERT_EQ(runToolInProcess({"-q", "-a", "0.2,0.5", "-o", "streamed.dat", "cloud.dat"}).exitCode, 0);
    ASSERT_EQ(runToolInProcess({"-q", "-a", "0.2,0.5", "-o", "kept.dat", "--svg", "p.svg", "cloud.dat"}).exitCode, 0);
    // With several levels the level goes into the name before the extension: streamed.dat becomes
    // streamed_0.2.dat and streamed_0.5.dat.
    for (const char* level : {"0.2", "0.5"}) {
        const std::string streamed = readFile(std::string("streamed_") + level + ".dat");
        // Two empty texts would compare equal, so the streamed one must hold something first.
        EXPECT_FALSE(streamed.empty());
        EXPECT_EQ(streamed, readFile(std::string("kept_") + level + ".dat")) << level;
    }
}

TEST(SummaryTest, ARunOverTheMemoryLimitStopsWithASentenceAndLeavesNoOutput) {
    for (const std::vector<std::string>& mode : {std::vector<std::string>{"-o", "r.dat"},
                                                 std::vector<std::string>{"--summary", "-o", "r.dat"},
                                                 std::vector<std::string>{"--format", "json", "-o", "r.dat"}}) {
        ScratchDirectory dir;
        writeFile("cloud.dat", gaussianCloud(0.3, 3, 80, 3).text);
        std::vector<std::string> arguments{"-q", "--memory-limit", "1KB"};
        arguments.insert(arguments.end(), mode.begin(), mode.end());
        arguments.push_back("cloud.dat");
        const ToolOutcome run = runToolInProcess(arguments);
        // The limit ends the run with code 1, apart from the 2 that usage errors give.
        EXPECT_EQ(run.exitCode, 1) << mode[0];
        EXPECT_NE(run.err.find("does not fit in memory"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("try fewer columns or another depth level"), std::string::npos) << run.err;
        EXPECT_FALSE(fileExists("r.dat")) << mode[0];
    }
}

} // namespace
} // namespace zregion::test
