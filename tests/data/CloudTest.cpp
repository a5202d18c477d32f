/*
 * Checks Cloud::read by writing small text files into a scratch directory, reading them into a
 * Cloud and comparing alpha, d, n and the points. The text holds alpha, d and n, then d
 * coordinates for each point, split by any whitespace. A missing or malformed file still returns
 * 0, so the trouble shows in the fields alone; -1 marks a cloud too large to hold or to fill up.
 * Many names are relative, so the ScratchDirectory must stay alive until the read is done.
 */
#include "data/Cloud.h"

#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <locale>
#include <vector>

namespace zregion {
namespace {

using test::ScratchDirectory;
using test::writeText;
using FloatRows = std::vector<std::vector<float>>;

// Takes the coordinates alone, so that whole clouds compare with ==; dim is left out and has to be
// checked apart.
FloatRows rowsOf(const Cloud& cloud) {
    FloatRows rows;
    for (const Point& p : cloud.points) rows.push_back(p.coords);
    return rows;
}

// One text and the state expected after reading it. Fields the text does not supply are those of a
// new Cloud: alpha 1, d 3, n 0.
struct ReadCase {
    const char* name;
    const char* text;  // nullptr: no file at all
    float alpha;
    std::int32_t d;
    std::int32_t n;
    FloatRows points;
};

// n stays as announced even when the coordinates run out: "0.5 2 3" followed by 1 2 3 gives (1,2),
// (3,0), (0,0). The first coordinate that fails ends the reading, so after "1 x" the valid 3 4 is
// not picked up and the second point is zero. A negative n makes no points, a negative d makes
// points without coordinates.
const ReadCase readCases[] = {
    {"missing file", nullptr, 1.0f, 3, 0, {}},
    {"only a header without points", "0.5 2 0\n", 0.5f, 2, 0, {}},
    {"only a header announcing points", "0.5 2 3\n", 0.5f, 2, 3, {{0, 0}, {0, 0}, {0, 0}}},
    {"complete", "0.5 2 3\n0 0\n2 0\n1 3\n", 0.5f, 2, 3, {{0, 0}, {2, 0}, {1, 3}}},
    {"one line", "0.5 2 3 0 0 2 0 1 3", 0.5f, 2, 3, {{0, 0}, {2, 0}, {1, 3}}},
    {"seven lines, tabs and blanks", "0.5\n2\t3\n0\n 0\n2\n0\n1\r\n3", 0.5f, 2, 3, {{0, 0}, {2, 0}, {1, 3}}},
    {"short file", "0.5 2 3\n1 2\n3 4\n", 0.5f, 2, 3, {{1, 2}, {3, 4}, {0, 0}}},
    {"short inside a point", "0.5 2 3\n1 2\n3", 0.5f, 2, 3, {{1, 2}, {3, 0}, {0, 0}}},
    // The integer extraction of d stops at the point; ".0" then fails as n.
    {"3.0 as d", "0.5 3.0 2\n1 2 3\n4 5 6\n", 0.5f, 3, 0, {}},
    // ".5" left of n's token is read as the first coordinate.
    {"3.5 as n", "0.5 2 3.5 1 2 3 4 5 6", 0.5f, 2, 3, {{0.5f, 1}, {2, 3}, {4, 5}}},
    {"exponent notation", "5e-1 2 2\n1e-3 -2.5E2\n1e0 +3\n", 0.5f, 2, 2, {{0.001f, -250}, {1, 3}}},
    {"trailing text", "0.5 2 2\n1 2\n3 4\nthe end 99 99\n", 0.5f, 2, 2, {{1, 2}, {3, 4}}},
    {"text in place of a coordinate", "0.5 2 2\n1 x\n3 4\n", 0.5f, 2, 2, {{1, 0}, {0, 0}}},
    {"text in place of alpha", "abc 2 2\n1 2\n3 4\n", 1.0f, 3, 0, {}},
    {"n too large for an int", "0.5 2 99999999999\n1 2\n", 0.5f, 2, 0, {}},
    {"negative n", "0.5 2 -3\n1 2\n", 0.5f, 2, -3, {}},
    {"negative d", "0.5 -2 2\n1 2\n", 0.5f, -2, 2, {{}, {}}},
    {"alpha rounded to float", "0.7 1 1 0.1", 0.7f, 1, 1, {{0.1f}}},
};

TEST(CloudReadTest, FollowsTheStreamExtractionRules) {
    for (const ReadCase& c : readCases) {
        ScratchDirectory dir;
        if (c.text) writeText("cloud.dat", c.text);
        Cloud cloud;
        EXPECT_EQ(cloud.read("cloud.dat", ""), 0) << c.name;
        EXPECT_EQ(cloud.alpha, c.alpha) << c.name;
        EXPECT_EQ(cloud.d, c.d) << c.name;
        EXPECT_EQ(cloud.n, c.n) << c.name;
        EXPECT_EQ(rowsOf(cloud), c.points) << c.name;
        for (const Point& p : cloud.points) EXPECT_EQ(p.dim, c.d) << c.name;
    }
}

// The standard writes 0 into the target of a failed numeric extraction; the
// reader must not: fields the file does not supply keep their values.
TEST(CloudReadTest, FailedFieldsKeepTheirPreviousValues) {
    ScratchDirectory dir;
    writeText("cloud.dat", "0.25\n");
    Cloud cloud;
    cloud.d = 2;
    cloud.n = 2;
    // read adds to the points already there: this one stays in front, and the kept n of 2 appends
    // two zero points, which makes three.
    cloud.points.push_back(Point(2));
    cloud.points[0].coords = {7, 8};
    EXPECT_EQ(cloud.read("cloud.dat", ""), 0);
    EXPECT_EQ(cloud.alpha, 0.25f);
    EXPECT_EQ(cloud.d, 2);
    EXPECT_EQ(cloud.n, 2);
    EXPECT_EQ(rowsOf(cloud), (FloatRows{{7, 8}, {0, 0}, {0, 0}}));
}

TEST(CloudReadTest, PathIsDirectoryImmediatelyFollowedByFileName) {
    ScratchDirectory dir;
    writeText("prefixcloud.dat", "0.5 1 1 4\n");
    struct Case {
        const char* name;
        std::string directory;
        const char* fileName;
        std::int32_t n;
    };
    // Directory and name are joined as they stand, so a directory ending in "prefix" and the name
    // "cloud.dat" open prefixcloud.dat. The last case lacks the slash and misses the file; read
    // returns 0 either way, so only n tells.
    const Case cases[] = {
        {"with separator", dir.prefix(), "prefixcloud.dat", 1},
        {"without separator", dir.prefix() + "prefix", "cloud.dat", 1},
        {"empty directory", "", "prefixcloud.dat", 1},
        {"separator inserted by nobody", dir.path().string(), "prefixcloud.dat", 0},
    };
    for (const Case& c : cases) {
        Cloud cloud;
        EXPECT_EQ(cloud.read(c.fileName, c.directory.c_str()), 0) << c.name;
        EXPECT_EQ(cloud.n, c.n) << c.name;
    }
}

TEST(CloudReadTest, HeaderBeyondMemoryFailsAtOnce) {
    struct Case {
        const char* name;
        const char* text;
    };
    // With 4-byte floats the first header asks for about 8 TB and the second for just under 2^64
    // bytes, more than a signed 64-bit count holds. The three coordinates given do not complete
    // one point, so none is kept.
    const Case cases[] = {
        {"many points", "0.5 1000 2000000000\n1 2 3\n"},
        {"many coordinates", "0.5 2147483647 2147483647\n1 2 3\n"},
    };
    for (const Case& c : cases) {
        ScratchDirectory dir;
        writeText("cloud.dat", c.text);
        Cloud cloud;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(cloud.read("cloud.dat", ""), -1) << c.name;
        const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 2.0) << c.name;
        EXPECT_EQ(cloud.alpha, 0.5f) << c.name;
        EXPECT_TRUE(cloud.points.empty()) << c.name;
    }
}

// A decimal comma with digit grouping, as a host's locale might have it.
struct CommaNumbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(CloudReadTest, GlobalLocaleDoesNotChangeTheNumbers) {
    ScratchDirectory dir;
    writeText("cloud.dat", "0.5 2 1\n1.25 1000.5\n");
    // The locale owns the new facet and deletes it. Here '.' marks digit groups, so a stream that
    // took the global locale would not read 1.25 as 1.25.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
    Cloud cloud;
    const std::int32_t result = cloud.read("cloud.dat", "");
    std::locale::global(previous);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(cloud.alpha, 0.5f);
    EXPECT_EQ(rowsOf(cloud), (FloatRows{{1.25f, 1000.5f}}));
}

// A short file is filled up with zero points only while the filling costs no
// more than what the file gave (or a fixed allowance of some megabytes):
// beyond that the reader stops as exhausted memory stops it, keeping what it read.
TEST(CloudReadTest, FillsShortFilesOnlyWithinTheAllowance) {
    struct Case {
        const char* name;
        const char* text;
        std::int32_t result;
        std::size_t points;
    };
    // A thousand points of two floats need 8 kB of coordinates, a million need 8 MB, and one point
    // of 10^8 needs 400 MB. Points with a d of 0 still cost their own objects, so they count
    // against the allowance too.
    const Case cases[] = {
        {"a thousand missing points are filled", "0.5 2 1000\n1 2\n", 0, 1000},
        {"a million missing points are not", "0.5 2 1000000\n1 2\n", -1, 1},
        {"a point of 10^8 coordinates is not filled", "0.5 100000000 2\n1 2 3\n", -1, 0},
        {"a million points without coordinates are not made", "0.5 0 1000000\n", -1, 0},
    };
    for (const Case& c : cases) {
        ScratchDirectory dir;
        writeText("cloud.dat", c.text);
        Cloud cloud;
        EXPECT_EQ(cloud.read("cloud.dat", ""), c.result) << c.name;
        EXPECT_EQ(cloud.points.size(), c.points) << c.name;
        if (!cloud.points.empty()) {
            EXPECT_EQ(cloud.points.front().coords, (std::vector<float>{1, 2})) << c.name;
            EXPECT_EQ(cloud.points.back().coords.size(), 2u) << c.name;
        }
    }
}

} // namespace
} // namespace zregion
