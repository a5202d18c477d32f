/*
 * Runs the batch library over directories of numbered data files and checks its result files and
 * the lines of "Timing.dat" against each other and against the single-file library. A generator
 * program fills a directory, the batch library is called with that directory as the current one,
 * and the texts it leaves are parsed back by format. One test runs the complete series twice in
 * one directory; the other replaces or removes a few files and looks at one group. Results land in
 * the current directory, so the tests move it around the calls.
 */
#include "support/ScratchDirectory.h"
#include "support/SharedLibrary.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

namespace zregion {
namespace {

using test::readText;
using test::ScratchDirectory;
using test::SharedLibrary;
using test::writeText;

struct Group {
    int d;
    int n;
};

// The order matters: checkCompleteRun matches timing lines to groups by position. The pairs run
// (3, 10), (3, 15), (3, 20), (4, 10) and so on up to (6, 20), twelve in all.
std::vector<Group> series() {
    std::vector<Group> groups;
    for (int d = 3; d <= 6; ++d)
        for (int n : {10, 15, 20}) groups.push_back({d, n});
    return groups;
}

std::string numbered(const char* stem, int d, int n, int index) {
    return std::string(stem) + "_" + std::to_string(d) + "_" + std::to_string(n) + "_" + std::to_string(index) + ".dat";
}

// One line of "Timing.dat"; an average line has no figures.
struct TimingLine {
    bool average = false;
    int d = 0;
    int n = 0;
    std::vector<double> figures;
    int facets = 0;
};

// The format is chosen at run time, so the caller must pass values of the types it names. Text
// beyond 511 characters is cut off, and a cut text no longer equals a longer line.
std::string formatted(const char* format, auto... values) {
    char text[512];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// Each line is read by its format and printed again: only a line in one of
// the two formats comes back byte for byte. A line in neither leaves d at 0.
TimingLine parseTimingLine(const std::string& raw) {
    static const char* const fileFormat = "%d, %d: %f\t%f\t%f\t%f\t- %f per facet (%d facets)";
    static const char* const averageFormat = "Average times for %d, %d: %f - %f per facet (%d facets)";
    TimingLine line;
    double f[4] = {};
    double perFacet = 0;
    double duration = 0;
    // A space in the scan format matches tabs as well, and nothing after the last number affects
    // the count of 8. Printing the numbers again and comparing with the raw line settles
    // separators, decimals and the ending.
    if (std::sscanf(raw.c_str(), "%d, %d: %lf %lf %lf %lf - %lf per facet (%d facets)", &line.d, &line.n, &f[0], &f[1],
                    &f[2], &f[3], &perFacet, &line.facets) == 8 &&
        formatted(fileFormat, line.d, line.n, f[0], f[1], f[2], f[3], perFacet, line.facets) == raw) {
        line.figures.assign(f, f + 4);
        return line;
    }
    line = TimingLine{};
    line.average = true;
    if (std::sscanf(raw.c_str(), "Average times for %d, %d: %lf - %lf per facet (%d facets)", &line.d, &line.n,
                    &duration, &perFacet, &line.facets) == 5 &&
        formatted(averageFormat, line.d, line.n, duration, perFacet, line.facets) == raw)
        return line;
    ADD_FAILURE() << "line in no format: '" << raw << "'";
    return TimingLine{};
}

std::vector<TimingLine> parseTiming(const std::string& text) {
    std::vector<TimingLine> lines;
    std::istringstream is(text);
    for (std::string raw; std::getline(is, raw);) lines.push_back(parseTimingLine(raw));
    return lines;
}

int facetCountOf(const std::string& resultText) {
    int count = -1;
    // The scan succeeds as soon as the number is read, so the rebuilt title is compared too, with
    // its trailing space and newline. A title with 12 facets but a broken ending gives -1, not 12.
    if (std::sscanf(resultText.c_str(), "The calculated trimmed region: (%d facets) ", &count) != 1) return -1;
    const std::string title = formatted("The calculated trimmed region: (%d facets) \n", count);
    return resultText.compare(0, title.size(), title) == 0 ? count : -1;
}

// The number of coordinates of the first vertex of the first facet, or -1.
int firstVertexDimension(const std::string& resultText) {
    const std::size_t start = resultText.find("\n( (");
    if (start == std::string::npos) return -1;
    const std::size_t end = resultText.find(')', start);
    if (end == std::string::npos) return -1;
    // Counts semicolons up to the first closing bracket, so each coordinate must be followed by
    // one, the last included: "( (1; 2;)" gives 2.
    return int(std::count(resultText.begin() + std::ptrdiff_t(start), resultText.begin() + std::ptrdiff_t(end), ';'));
}

void generateSeries(const std::filesystem::path& directory, const char* alpha) {
    const std::string command =
        std::string("'") + ZREGION_BATCHDATA_PATH + "' '" + directory.string() + "' " + alpha + " > /dev/null";
    // A failed assertion here leaves only this helper; the calling test goes on.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Loads both libraries for each test; a failed load in SetUp keeps the test body from running.
// Members are destroyed in reverse order, so the libraries go before the scratch directory.
class BatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(batch.loaded()) << batch.error();
        ASSERT_TRUE(single.loaded()) << single.error();
    }
    ScratchDirectory dir;
    SharedLibrary batch{ZREGION_BATCH_LIBRARY_PATH};
    SharedLibrary single{ZREGION_LIBRARY_PATH};
};

// The files and lines of one complete run, checked against each other.
void checkCompleteRun(const std::vector<TimingLine>& lines, const std::filesystem::path& results) {
    // Twelve groups of ten file lines and one average line make 132. Checking this first keeps the
    // indexing below within the list.
    ASSERT_EQ(lines.size(), 132u);
    std::size_t at = 0;
    for (const Group& g : series()) {
        long sum = 0;
        for (int index = 1; index <= 10; ++index, ++at) {
            const TimingLine& line = lines[at];
            const std::string where = numbered("line of", g.d, g.n, index);
            EXPECT_FALSE(line.average) << where;
            EXPECT_EQ(line.d, g.d) << where;
            EXPECT_EQ(line.n, g.n) << where;
            ASSERT_EQ(line.figures.size(), 4u) << where;
            EXPECT_GE(line.figures[0], line.figures[2]) << where;
            EXPECT_EQ(line.figures[3], 0.0) << where;
            EXPECT_EQ(line.facets, facetCountOf(readText(results / numbered("Trimmed_region", g.d, g.n, index))))
                << where;
            sum += line.facets;
        }
        // After ten file lines the position stands on the group's average line; stepping past it
        // reaches the next group.
        const TimingLine& average = lines[at++];
        EXPECT_TRUE(average.average) << g.d << ", " << g.n;
        EXPECT_EQ(average.d, g.d);
        EXPECT_EQ(average.n, g.n);
        // Integer division drops the remainder: for a sum of 127 the expected average is 12.
        EXPECT_EQ(average.facets, sum / 10) << g.d << ", " << g.n;
    }
}

TEST_F(BatchTest, RunsTheSeriesLikeTheSingleFileLibrary) {
    std::filesystem::create_directory("results");
    generateSeries("results", "0.02");
    std::filesystem::current_path("results");
    batch.call("", "");

    int compared = 0;
    for (const Group& g : series())
        for (int index = 1; index <= 10; ++index) {
            const std::string result = readText(numbered("Trimmed_region", g.d, g.n, index));
            // Two empty texts would compare equal below, so an empty result ends the test here.
            ASSERT_FALSE(result.empty()) << numbered("no", g.d, g.n, index);
            EXPECT_GT(facetCountOf(result), 0) << numbered("empty", g.d, g.n, index);
            // The single-file library writes under one fixed name in the current directory, so it
            // is called from the scratch root, away from the batch results. The move back
            // afterwards is needed by the relative read in the next round.
            std::filesystem::current_path(dir.path());
            single.call(numbered("Cloud", g.d, g.n, index), dir.prefix() + "results/");
            EXPECT_EQ(readText("Trimmed_region.dat"), result) << numbered("differs:", g.d, g.n, index);
            std::filesystem::current_path("results");
            ++compared;
        }
    EXPECT_EQ(compared, 120);

    const std::string firstRun = readText("Timing.dat");
    checkCompleteRun(parseTiming(firstRun), ".");

    batch.call("", "");
    const std::string bothRuns = readText("Timing.dat");
    // The second run must append. Stopping on a mismatch also protects the next substr, which
    // throws when the text is shorter than the first run.
    ASSERT_EQ(bothRuns.substr(0, firstRun.size()), firstRun);
    const auto lines = parseTiming(bothRuns.substr(firstRun.size()));
    checkCompleteRun(lines, ".");
    const auto first = parseTiming(firstRun);
    // Both lengths bound the loop because a failed size check in checkCompleteRun does not end
    // this test.
    for (std::size_t i = 0; i < first.size() && i < lines.size(); ++i)
        EXPECT_EQ(lines[i].facets, first[i].facets) << "line " << i << " of the second run";
}

// A small square-based cloud in the plane, 10 points.
const char* const planeCloud =
    "0.3 2 10\n0 0\n4 0\n4 4\n0 4\n1 2\n3 1\n2 3.5\n0.5 1.5\n3.2 2.6\n2.2 0.7\n";
const char* const beyondMemory = "0.3 3 2000000000\n1 2 3\n";

struct EdgeCase {
    const char* name;
    std::map<std::string, const char*> replaced;  // file name -> text; nullptr removes the file
    std::vector<std::string> absentResults;
    Group group;                    // the group whose lines are checked
    std::vector<int> indicesWithLines;
    // Expected only when the group's tenth file gives a line: rejecting file 1 keeps the average,
    // rejecting file 10 loses it.
    bool averageLine;
    int planeIndex = 0;  // the index whose result must be a region in the plane
};

TEST_F(BatchTest, SkippedMissingAndMismatchedFiles) {
    const EdgeCase cases[] = {
        {"missing file computed on the previous header's zero points",
         {{"Cloud_3_10_4.dat", nullptr}}, {}, {3, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true},
        {"first file of a group rejected",
         {{"Cloud_3_10_1.dat", beyondMemory}}, {"Trimmed_region_3_10_1.dat"}, {3, 10}, {2, 3, 4, 5, 6, 7, 8, 9, 10}, true},
        {"last file of a group rejected",
         {{"Cloud_3_10_10.dat", beyondMemory}}, {"Trimmed_region_3_10_10.dat"}, {3, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, false},
        // The sums of the group whose last file was rejected must not reach the next one.
        {"last file rejected, then the next group's first",
         {{"Cloud_3_10_10.dat", beyondMemory}, {"Cloud_3_15_1.dat", beyondMemory}}, {"Trimmed_region_3_15_1.dat"},
         {3, 15}, {2, 3, 4, 5, 6, 7, 8, 9, 10}, true},
        {"header dimension other than the name's",
         {{"Cloud_3_10_2.dat", planeCloud}}, {}, {3, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true, 2},
    };
    std::filesystem::create_directory("source");
    generateSeries("source", "0.02");
    int caseNumber = 0;
    for (const EdgeCase& c : cases) {
        // Only the two groups of d 3 as data; every later file is missing and quick.
        const std::filesystem::path run = dir.path() / ("case" + std::to_string(caseNumber));
        // A fresh directory for each case keeps the results and the appended "Timing.dat" of
        // earlier cases out of the checks.
        std::filesystem::create_directory(run);
        for (int n : {10, 15})
            for (int index = 1; index <= 10; ++index)
                std::filesystem::copy_file(dir.path() / "source" / numbered("Cloud", 3, n, index),
                                           run / numbered("Cloud", 3, n, index));
        for (const auto& [name, text] : c.replaced) {
            if (text)
                writeText(run / name, text);
            else
                std::filesystem::remove(run / name);
        }
        std::filesystem::current_path(run);
        batch.call("", "");
        std::filesystem::current_path(dir.path());
        ++caseNumber;

        for (const std::string& absent : c.absentResults)
            EXPECT_FALSE(std::filesystem::exists(run / absent)) << c.name << ": " << absent;
        std::vector<TimingLine> groupLines;
        for (const TimingLine& line : parseTiming(readText(run / "Timing.dat")))
            if (line.d == c.group.d && line.n == c.group.n) groupLines.push_back(line);
        const std::size_t fileLines = c.indicesWithLines.size();
        // Must hold before groupLines is indexed. With the first file rejected, nine file lines
        // and the average make ten.
        ASSERT_EQ(groupLines.size(), fileLines + (c.averageLine ? 1 : 0)) << c.name;

        long sum = 0;
        for (std::size_t i = 0; i < fileLines; ++i) {
            const int index = c.indicesWithLines[i];
            const std::string result = readText(run / numbered("Trimmed_region", c.group.d, c.group.n, index));
            EXPECT_FALSE(groupLines[i].average) << c.name;
            EXPECT_EQ(groupLines[i].facets, facetCountOf(result)) << c.name << ", index " << index;
            sum += groupLines[i].facets;
            // Every result, whatever its data, is what the single-file library writes for that file.
            single.call(numbered("Cloud", c.group.d, c.group.n, index), run.string() + "/");
            EXPECT_EQ(readText("Trimmed_region.dat"), result) << c.name << ", index " << index;
        }
        if (c.planeIndex) {
            const std::string result = readText(run / numbered("Trimmed_region", c.group.d, c.group.n, c.planeIndex));
            EXPECT_GT(facetCountOf(result), 0) << c.name;
            EXPECT_EQ(firstVertexDimension(result), 2) << c.name << "\n" << result;
        }
        if (c.averageLine) {
            EXPECT_TRUE(groupLines.back().average) << c.name;
            // The divisor stays 10 when fewer files have lines: nine files of 20 facets give 180 /
            // 10 = 18.
            EXPECT_EQ(groupLines.back().facets, sum / 10) << c.name;
        }
    }
}

} // namespace
} // namespace zregion
