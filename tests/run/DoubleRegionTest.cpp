#include "entry/RunDriver.h"
#include "data/Cloud.h"
#include "run/DoubleRegion.h"
#include "data/TrimmedRegion.h"
#include "support/BuildPaths.h"

#include "region/RegionCases.h"
#include "support/RegionOracle.h"
#include "support/ScratchDirectory.h"
#include "support/UnitFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace zregion::test {
namespace {

Cloud uniformCloud(int d, int n, double spread, std::uint64_t seed) {
    TestRandom rng(seed);
    Cloud cloud;
    cloud.d = d;
    cloud.n = n;
    cloud.alpha = 0.5f;
    for (int i = 0; i < n; ++i) {
        Point p(d);
        for (float& c : p.coords) c = float(rng.uniform(0, spread));
        cloud.points.push_back(p);
    }
    return cloud;
}

CoordsList dataOf(const Cloud& cloud) {
    CoordsList data;
    for (const Point& p : cloud.points) data.emplace_back(p.coords.begin(), p.coords.end());
    return data;
}

// Vertices rounded to float: gaps of a few float steps of the data's size.
// The hull of float vertices merges or splits the thinnest facets, so the
// facets are matched against every d-point hyperplane with the region's
// split instead, one to one.
OracleOptions floatVertexOptions(double tolerance = 1e-6) {
    OracleOptions options;
    options.tolerance = tolerance;
    options.hyperplaneWindow = 1e-4;
    options.checkHull = false;
    return options;
}

std::string resultText(const std::list<Facet>& facets, const Point& centre) {
    TrimmedRegion region;
    region.facets = facets;
    region.centre = centre;
    std::ostringstream os;
    region.writeTo(os);
    return os.str();
}

// Where the single-precision walk is right the check changes nothing: the
// result file is the one the unchecked walk writes, byte for byte. Not among
// them: the four-dimensional example, whose unchecked walk drifts, and data
// with four points on one plane, where it admits a chord of the region.
TEST(LibraryRegion, KeepsItsBytesWhereTheWalkIsRight) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"square", "0.5 2 5\n0 0\n4 0\n4 4\n0 4\n1 2\n"},
        {"cloud_2d_30", readText(ZREGION_EXAMPLES_DIR "/cloud_2d_30.dat")},
        {"cloud_3d_50", readText(ZREGION_EXAMPLES_DIR "/cloud_3d_50.dat")},
    };
    ScratchDirectory dir;
    for (const Case& c : cases) {
        ASSERT_FALSE(c.text.empty()) << c.name;
        writeText("data.dat", c.text);
        Cloud cloud;
        ASSERT_EQ(cloud.readPath("data.dat"), 0) << c.name;
        RegionCalculator<float> unchecked(cloud.alpha, cloud.d, cloud.n, cloud.points);
        unchecked.enumerateFacets();
        ASSERT_EQ(unchecked.status, RegionStatus::Ok) << c.name;
        const std::string expected = resultText(unchecked.assembleFacets(), unchecked.centre);

        RegionStatus status = RegionStatus::NoFirstFacet;
        const TrimmedRegion region = libraryRegion(cloud, status);
        EXPECT_EQ(status, RegionStatus::Ok) << c.name;
        EXPECT_FALSE(region.facets.empty()) << c.name;
        EXPECT_EQ(resultText(region.facets, region.centre), expected) << c.name;
    }
}

// Spread-1 data, on which the single-precision walk drifts into hundreds of
// thousands of facets: the library's result is the region, facet for facet.
TEST(LibraryRegion, SpreadOneDataGiveTheRegion) {
    struct Case {
        const char* name;
        int d, n;
    };
    const Case cases[] = {{"d 3, n 100", 3, 100}, {"d 4, n 40", 4, 40}};
    for (const Case& c : cases) {
        Cloud cloud = uniformCloud(c.d, c.n, 1.0, 2026u + std::uint64_t(c.d));
        RegionStatus status = RegionStatus::NoFirstFacet;
        const TrimmedRegion region = libraryRegion(cloud, status);
        ASSERT_EQ(status, RegionStatus::Ok) << c.name;
        const OracleReport report = checkRegion(c.name, dataOf(cloud), double(cloud.alpha), region.facets, region.centre,
                                                floatVertexOptions());
        EXPECT_TRUE(report.ok) << report.message;
        EXPECT_GT(report.expectedFacetCount, 0u) << c.name;
        EXPECT_EQ(report.facetCount, report.expectedFacetCount) << c.name;
    }
}

// Data far from the origin, with coordinates of different units or of a
// tiny spread come back in their own frame, each coordinate as close as a
// float can hold it.
TEST(LibraryRegion, DoublePrecisionRegionIsMappedBack) {
    struct Case {
        const char* name;
        double offset, xScale, yScale, tolerance;
    };
    const Case cases[] = {
        {"offset 1e3", 1e3, 1, 1, 1e-4},
        {"mixed units", 0, 1, 1e6, 1e-6},
        {"spread 1e-3", 0, 1e-3, 1e-3, 1e-6},
    };
    for (const Case& c : cases) {
        Cloud cloud = uniformCloud(3, 25, 1.0, 77u);
        for (Point& p : cloud.points) {
            p[0] = float(c.offset + c.xScale * p[0]);
            p[1] = float(c.offset + c.yScale * p[1]);
            p[2] = float(c.offset + c.xScale * p[2]);
        }
        const DoubleRegion region = doublePrecisionRegion(cloud.alpha, cloud.d, cloud.n, cloud.points);
        ASSERT_EQ(region.status, RegionStatus::Ok) << c.name;
        const CoordsList data = dataOf(cloud);
        const UnitFrame frame(data);
        const OracleReport report = checkRegion(c.name, frame.map(data), double(cloud.alpha),
                                                frame.map(absoluteFacets(region.facets, Coords(3, 0.0))),
                                                floatVertexOptions(c.tolerance));
        EXPECT_TRUE(report.ok) << report.message;
        EXPECT_EQ(report.facetCount, report.expectedFacetCount) << c.name;
    }
}

} // namespace
} // namespace zregion::test
