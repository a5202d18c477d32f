/*
 * Pins down the exact text a TrimmedRegion prints, both to a stream and to Trimmed_region.dat.
 * Regions are built in memory from nested coordinate lists, and textOf renders them through
 * writeTo. The file tests declare a ScratchDirectory before touching that relative path, then
 * compare what write leaves on disk with the stream's text or with a literal.
 */
#include "data/TrimmedRegion.h"

#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <locale>
#include <sstream>
#include <vector>

namespace zregion {
namespace {

using test::readText;
using test::ScratchDirectory;
using test::writeText;
using Vertices = std::vector<std::vector<float>>;

Facet facetWith(const Vertices& vertices) {
    // The first vertex sets the dimension for the whole facet. An empty list has no front() to
    // read, so it falls back to 2.
    const std::int32_t d = vertices.empty() ? 2 : std::int32_t(vertices.front().size());
    Facet f(d);
    for (const auto& v : vertices) {
        ExtremePoint e(d);
        e.coords = v;
        f.vertices.push_back(e);
    }
    return f;
}

TrimmedRegion regionWith(const std::vector<Vertices>& facets, std::vector<float> centre) {
    TrimmedRegion region;
    for (const auto& f : facets) region.facets.push_back(facetWith(f));
    // The size must be read before the next line moves the coordinates out of centre.
    region.centre = Point(std::int32_t(centre.size()));
    region.centre.coords = std::move(centre);
    return region;
}

std::string textOf(const TrimmedRegion& region) {
    std::ostringstream os;
    region.writeTo(os);
    return os.str();
}

TEST(TrimmedRegionWriteTest, ExactBytes) {
    struct Case {
        const char* name;
        std::vector<Vertices> facets;
        std::vector<float> centre;
        const char* expected;
    };
    // Numbers follow the stream default of six significant digits: 1234567 becomes 1.23457e+06,
    // 0.0001 stays fixed, and 0.00001 switches to 1e-05.
    const Case cases[] = {
        {"two facets in the plane", {{{1, 2}, {3, 4}}, {{3, 4}, {5, 6}}}, {0, 0},
         "The calculated trimmed region: (2 facets) \n( (1;2;) (3;4;)  )\n\n( (3;4;) (5;6;)  )\n\n"},
        {"no facets", {}, {0, 0}, "The calculated trimmed region: (0 facets) \n"},
        {"facet without vertices", {{}}, {0, 0}, "The calculated trimmed region: (1 facets) \n(  )\n\n"},
        {"centre added per index", {{{1, 2}}}, {10, 20}, "The calculated trimmed region: (1 facets) \n( (11;22;)  )\n\n"},
        {"sum exactly zero", {{{-10, 0.5f}}}, {10, -0.5f}, "The calculated trimmed region: (1 facets) \n( (0;0;)  )\n\n"},
        {"exponent notation", {{{1234567, 0.0001f, 0.00001f}}}, {0, 0, 0},
         "The calculated trimmed region: (1 facets) \n( (1.23457e+06;0.0001;1e-05;)  )\n\n"},
        {"six significant digits", {{{1.5f, -1.0f / 3, 123456, 2}}}, {0, 0, 0, 0},
         "The calculated trimmed region: (1 facets) \n( (1.5;-0.333333;123456;2;)  )\n\n"},
        // 0.1f + 0.2f formed in double is 0.30000000447..., which prints as 0.3.
        {"sum rounded to float", {{{0.1f}}}, {0.2f}, "The calculated trimmed region: (1 facets) \n( (0.3;)  )\n\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textOf(regionWith(c.facets, c.centre)), c.expected) << c.name;
    }
}

TEST(TrimmedRegionWriteTest, ReplacesTheFileInTheWorkingDirectory) {
    ScratchDirectory dir;
    // The old content is longer than the region's text, so a write that failed to truncate would
    // leave a tail of x's.
    writeText("Trimmed_region.dat", std::string(1000, 'x'));
    const TrimmedRegion region = regionWith({{{1, 2}, {3, 4}}, {{3, 4}, {5, 6}}}, {0, 0});
    region.write();
    const std::string first = readText("Trimmed_region.dat");
    EXPECT_EQ(first, textOf(region));
    // A second write must give the same bytes, which rules out appending.
    region.write();
    EXPECT_EQ(readText("Trimmed_region.dat"), first);
}

TEST(TrimmedRegionWriteTest, UnwritableFileIsNoError) {
    ScratchDirectory dir;
    // A directory of that name makes opening the file for output fail, whatever the user's
    // permissions.
    std::filesystem::create_directory("Trimmed_region.dat");
    const TrimmedRegion region = regionWith({{{1, 2}}}, {0, 0});
    EXPECT_NO_THROW(region.write());
    EXPECT_TRUE(std::filesystem::is_directory("Trimmed_region.dat"));
}

// Under this locale 1.5 would print as 1,5 and 2500 as 2.500. The grouping string holds the
// character value 3, not the digit.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(TrimmedRegionWriteTest, GlobalLocaleDoesNotChangeTheFile) {
    ScratchDirectory dir;
    TrimmedRegion region = regionWith({{{1.5f, 2500}}}, {0, 0});
    // With the facet above this makes 1000, the smallest count that digit grouping would alter.
    for (int i = 0; i < 999; ++i) region.facets.push_back(facetWith({}));
    // The locale owns the new facet and deletes it. The global locale is shared by the whole
    // process, so the previous one is put back right after the write.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    region.write();
    std::locale::global(previous);
    const std::string text = readText("Trimmed_region.dat");
    // A literal is used because textOf's stream would also pick up whatever global locale is set.
    const std::string start = "The calculated trimmed region: (1000 facets) \n( (1.5;2500;)  )\n\n";
    EXPECT_EQ(text.substr(0, start.size()), start);
}

} // namespace
} // namespace zregion
