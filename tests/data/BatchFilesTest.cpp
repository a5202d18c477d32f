/*
 * Checks the numbered files of a batch: reading Cloud files, writing one result file per cloud,
 * and the report in Timing.dat. Each writeNumbered call adds a line to the report, and the call
 * whose index equals the count adds the group's average. The sums for that average live outside
 * the region objects, in batchSums, and so carry over from call to call.
 */
#include "data/Cloud.h"
#include "data/TrimmedRegion.h"
#include "entry/Timing.h"

#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <vector>

namespace zregion {
namespace {

using test::readText;
using test::ScratchDirectory;
using test::writeText;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream is(text);
    for (std::string line; std::getline(is, line);) lines.push_back(line);
    return lines;
}

// Each facet has a single vertex, since the timing lines depend only on how many facets there are.
TrimmedRegion regionOfFacets(std::size_t facetCount) {
    TrimmedRegion region;
    region.centre = Point(2);
    for (std::size_t i = 0; i < facetCount; ++i) {
        Facet f(2);
        ExtremePoint e(2);
        e.coords = {float(i), 1};
        f.vertices.push_back(e);
        region.facets.push_back(f);
    }
    return region;
}

// Uses %f so that the expected number is rounded to six decimals as in the report.
std::string fixed(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

// The sums would otherwise leak from one test into the next, so they are cleared on both sides of
// each test. The directory exists before SetUp and is removed after TearDown.
class BatchFilesTest : public ::testing::Test {
protected:
    void SetUp() override { clearBatchSums(); }
    void TearDown() override { clearBatchSums(); }
    ScratchDirectory dir;
};

TEST_F(BatchFilesTest, ReadNumberedTakesDimensionsFromTheHeader) {
    writeText("Cloud_3_10_1.dat", "0.5 2 3\n1 2\n3 4\n5 6\n");
    Cloud cloud;
    // A leftover point of another dimension, which the read must replace and not append to.
    cloud.points.push_back(Point(5));
    // 3, 10 and 1 only form the file name; d = 2 and n = 3 come from the first line of the file.
    EXPECT_EQ(cloud.readNumbered(3, 10, 1), 0);
    EXPECT_EQ(cloud.d, 2);
    EXPECT_EQ(cloud.n, 3);
    ASSERT_EQ(cloud.points.size(), 3u);
    EXPECT_EQ(cloud.points[2].coords, (std::vector<float>{5, 6}));
}

// A missing file keeps alpha, d and n of the previous one and gives n points of zeros.
TEST_F(BatchFilesTest, MissingNumberedFileCarriesThePreviousValuesOver) {
    writeText("Cloud_4_15_1.dat", "0.25 2 3\n1 2\n3 4\n5 6\n");
    Cloud cloud;
    ASSERT_EQ(cloud.readNumbered(4, 15, 1), 0);
    EXPECT_EQ(cloud.readNumbered(4, 15, 2), 0);
    EXPECT_EQ(cloud.alpha, 0.25f);
    EXPECT_EQ(cloud.d, 2);
    EXPECT_EQ(cloud.n, 3);
    ASSERT_EQ(cloud.points.size(), 3u);
    for (const Point& p : cloud.points) EXPECT_EQ(p.coords, (std::vector<float>{0, 0}));
}

TEST_F(BatchFilesTest, ReadNumberedRejectsAHeaderBeyondMemory) {
    // The header announces 3 * 2000000000 coordinates, 24 GB as floats, while the file holds one
    // point.
    writeText("Cloud_3_10_4.dat", "0.5 3 2000000000\n1 2 3\n");
    Cloud cloud;
    EXPECT_EQ(cloud.readNumbered(3, 10, 4), -1);
    // The point the file holds was read; none of the announced rest was made up.
    ASSERT_EQ(cloud.points.size(), 1u);
    EXPECT_EQ(cloud.points[0].coords, (std::vector<float>{1, 2, 3}));
}

TEST_F(BatchFilesTest, WriteNumberedWritesTheResultAndOneTimingLine) {
    const TrimmedRegion region = regionOfFacets(40);
    // Index 7 of 10 does not end the group, so no average line follows. The quotient is the first
    // duration over the facets: 0.125 / 40 = 0.003125.
    region.writeNumbered(3, 10, 7, 10, {0.125, 0.031, 0.016, 0.0});
    std::ostringstream expected;
    region.writeTo(expected);
    EXPECT_EQ(readText("Trimmed_region_3_10_7.dat"), expected.str());
    EXPECT_EQ(readText("Timing.dat"), "3, 10: 0.125000\t0.031000\t0.016000\t0.000000\t- 0.003125 per facet (40 facets)\n");
}

TEST_F(BatchFilesTest, ResultWithoutFacetsWritesWhatPercentFWritesForTheQuotient) {
    const TrimmedRegion region = regionOfFacets(0);
    region.writeNumbered(5, 20, 1, 10, {0.002, 0.0, 0.001, 0.0});
    region.writeNumbered(5, 20, 2, 10, {0.0, 0.0, 0.0, 0.0});
    const auto lines = linesOf(readText("Timing.dat"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "5, 20: 0.002000\t0.000000\t0.001000\t0.000000\t- inf per facet (0 facets)");
    const std::string nan = "5, 20: 0.000000\t0.000000\t0.000000\t0.000000\t- nan per facet (0 facets)";
    // The sign of 0.0 / 0.0 depends on the platform, and printf may show it, so both spellings are
    // accepted.
    EXPECT_TRUE(lines[1] == nan || lines[1] == "5, 20: 0.000000\t0.000000\t0.000000\t0.000000\t- -nan per facet (0 facets)")
        << lines[1];
}

struct GroupFile {
    std::int32_t index;
    double duration;
    std::size_t facets;
};

// Writes the files of one group of d 3, n 10 and returns the average line, or "" without one.
std::string averageLineOf(const std::vector<GroupFile>& files) {
    // The count is 10 for each call, so the average appears only if the files include index 10.
    for (const GroupFile& f : files) {
        regionOfFacets(f.facets).writeNumbered(3, 10, f.index, 10, {f.duration, 0.0, 0.0, 0.0});
    }
    const auto lines = linesOf(readText("Timing.dat"));
    return !lines.empty() && lines.back().rfind("Average", 0) == 0 ? lines.back() : "";
}

TEST_F(BatchFilesTest, AverageLineDividesTheGroupsSumsByCount) {
    std::vector<GroupFile> files;
    for (std::int32_t index = 1; index <= 10; ++index) files.push_back({index, 0.25, index == 10 ? 46u : 41u});
    double perFacet = 0;
    // The report averages the quotients of the files, (9 * 0.25 / 41 + 0.25 / 46) / 10 = 0.006031.
    // Mean time over mean facets would give 0.006024.
    for (const GroupFile& f : files) perFacet += f.duration / double(f.facets);
    // The facet counts sum to 415: the mean 41.5 is truncated.
    EXPECT_EQ(averageLineOf(files),
              "Average times for 3, 10: 0.250000 - " + fixed(perFacet / 10) + " per facet (41 facets)");
    // Writing the average also removes the group's sums.
    EXPECT_TRUE(batchSums().empty());
    EXPECT_EQ(linesOf(readText("Timing.dat")).size(), 11u);
}

TEST_F(BatchFilesTest, GroupWhoseFirstFileWasSkippedAveragesWhatItHasOverCount) {
    std::vector<GroupFile> files;
    for (std::int32_t index = 2; index <= 10; ++index) files.push_back({index, 0.5, 20});
    // Nine files are still divided by 10: 4.5 / 10 = 0.45 for the time, 9 * 0.025 / 10 = 0.0225
    // per facet, and 180 / 10 = 18 facets.
    EXPECT_EQ(averageLineOf(files), "Average times for 3, 10: 0.450000 - 0.022500 per facet (18 facets)");
}

TEST_F(BatchFilesTest, FirstFileOfAGroupStartsTheSumsAfresh) {
    // A group broken off after three files leaves sums that must not reach the next one.
    for (std::int32_t index = 1; index <= 3; ++index) regionOfFacets(5).writeNumbered(3, 10, index, 10, {100.0, 0.0, 0.0, 0.0});
    std::vector<GroupFile> files;
    for (std::int32_t index = 1; index <= 10; ++index) files.push_back({index, 0.5, 20});
    // With the 300 left by the broken group the time would be (300 + 5) / 10 = 30.5.
    EXPECT_EQ(averageLineOf(files), "Average times for 3, 10: 0.500000 - 0.025000 per facet (20 facets)");
}

TEST_F(BatchFilesTest, UnopenableTimingReportLosesTheLineButNotTheSums) {
    // A directory under the report's name makes opening it for writing fail.
    std::filesystem::create_directory("Timing.dat");
    EXPECT_NO_THROW(regionOfFacets(30).writeNumbered(3, 10, 1, 10, {0.5, 0.0, 0.0, 0.0}));
    EXPECT_FALSE(readText("Trimmed_region_3_10_1.dat").empty());
    std::filesystem::remove("Timing.dat");
    std::vector<GroupFile> files;
    for (std::int32_t index = 2; index <= 10; ++index) files.push_back({index, 0.5, 20});
    // The first file counts although its line was lost: (30 + 9 * 20) / 10 = 21 facets, and (0.5 /
    // 30 + 9 * 0.025) / 10 = 0.024167.
    EXPECT_EQ(averageLineOf(files), "Average times for 3, 10: 0.500000 - 0.024167 per facet (21 facets)");
    // Nine timing lines and the average.
    EXPECT_EQ(linesOf(readText("Timing.dat")).size(), 10u);
}

} // namespace
} // namespace zregion
