/*
 * Runs the tool in process on generated clouds and checks the JSON it writes: the geometry of each
 * region, its agreement with the dat text, and the output for several depth levels. File names are
 * relative and resolve inside the ScratchDirectory, so a test creates that before it writes the
 * cloud. The tool then runs, and its files are parsed into Coords and CoordsList for the small
 * geometry helpers. Tolerances follow the size of the data where the scale varies, so clouds in
 * different units face equally strict checks.
 */
#include "ToolHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace zregion::test {
namespace {

using Json = nlohmann::json;

// The length is taken from the first argument, so b needs at least as many coordinates as a.
double dot(const Coords& a, const Coords& b) {
    double s = 0;
    for (std::size_t i = 0; i < a.size(); ++i) s += a[i] * b[i];
    return s;
}

double maxDistance(const Coords& a, const Coords& b) {
    double m = 0;
    for (std::size_t i = 0; i < a.size(); ++i) m = std::max(m, std::fabs(a[i] - b[i]));
    return m;
}

// The widest coordinate range, the measure of size for the tolerances: (0, 0) and (3, 1) give 3.
// It reads points[0], so the list must not be empty.
double spreadOf(const CoordsList& points) {
    double s = 0;
    for (std::size_t i = 0; i < points[0].size(); ++i) {
        double lo = points[0][i], hi = lo;
        for (const auto& p : points) lo = std::min(lo, p[i]), hi = std::max(hi, p[i]);
        s = std::max(s, hi - lo);
    }
    return s;
}

// Vertices facet by facet, without merging: a corner shared by two facets appears twice.
CoordsList verticesOf(const Json& region) {
    CoordsList all;
    for (const Json& f : region["facets"])
        for (const Json& v : f["vertices"]) all.push_back(v.get<Coords>());
    return all;
}

bool near(const CoordsList& set, const Coords& v, double tolerance) {
    return std::any_of(set.begin(), set.end(), [&](const Coords& w) { return maxDistance(v, w) <= tolerance; });
}

// The centroid of a convex polygon from its vertices in any order.
Coords polygonCentroid(CoordsList v) {
    // The mean of the vertices lies inside a convex polygon, so sorting by angle around it walks
    // the boundary counterclockwise.
    Coords mean{0, 0};
    for (const auto& p : v) mean[0] += p[0] / double(v.size()), mean[1] += p[1] / double(v.size());
    std::sort(v.begin(), v.end(), [&](const Coords& a, const Coords& b) {
        return std::atan2(a[1] - mean[1], a[0] - mean[0]) < std::atan2(b[1] - mean[1], b[0] - mean[0]);
    });
    double area = 0, cx = 0, cy = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Coords& p = v[i];
        const Coords& q = v[(i + 1) % v.size()];
        // Twice the signed area of the triangle with the origin. A vertex listed twice sorts next
        // to its copy and adds zero, so the repeats from verticesOf do no harm. For the unit
        // square the crosses are 0, 1, 1, 0: the area is 1, cx is 2 + 1 = 3, and the centroid's x
        // is 3 / 6 = 0.5.
        const double cross = p[0] * q[1] - q[0] * p[1];
        area += cross / 2;
        cx += (p[0] + q[0]) * cross;
        cy += (p[1] + q[1]) * cross;
    }
    return {cx / (6 * area), cy / (6 * area)};
}

struct Case {
    const char* name;
    double alpha;
    int d, n;
    std::uint64_t seed;
    double scale;
};

const Case cases[] = {
    {"plane", 0.3, 2, 40, 31, 1.0},
    {"space", 0.4, 3, 30, 32, 1.0},
    {"space in large units", 0.2, 3, 25, 33, 3e4},
    {"four dimensions", 0.55, 4, 16, 34, 1.0},
};

TEST(JsonOutput, FacetsHoldTheirVerticesAgreeWithDatAndVolumeMatchesQhull) {
    for (const Case& c : cases) {
        ScratchDirectory dir;
        const CloudFile cloud = gaussianCloud(c.alpha, c.d, c.n, c.seed, c.scale);
        writeFile("cloud.dat", cloud.text);
        // Run without -o, the tool leaves Trimmed_region.dat, which is compared below with the
        // JSON of the second run.
        ASSERT_EQ(runToolInProcess({"-q", "cloud.dat"}).exitCode, 0) << c.name;
        const ToolOutcome r = runToolInProcess({"-q", "--format", "json", "-o", "r.json", "cloud.dat"});
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        const Json region = Json::parse(readFile("r.json"));
        EXPECT_DOUBLE_EQ(region["alpha"].get<double>(), c.alpha) << c.name;
        EXPECT_EQ(region["d"], c.d) << c.name;
        EXPECT_EQ(region["n"], c.n) << c.name;
        ASSERT_EQ(region["centre"].size(), std::size_t(c.d)) << c.name;

        const double spread = spreadOf(cloud.points);
        const double tight = 1e-9 * spread;
        const CoordsList vertices = verticesOf(region);
        ASSERT_FALSE(region["facets"].empty()) << c.name;
        for (const Json& f : region["facets"]) {
            const Coords normal = f["normal"].get<Coords>();
            const double offset = f["offset"].get<double>();
            EXPECT_NEAR(dot(normal, normal), 1.0, 1e-12) << c.name;
            EXPECT_GE(f["vertices"].size(), std::size_t(c.d)) << c.name;
            // On its own plane, and with all vertices of the region on the inner side: together
            // these make the normal point outward and the facet support the region.
            for (const Json& v : f["vertices"]) EXPECT_NEAR(dot(normal, v.get<Coords>()), offset, tight) << c.name;
            for (const Coords& v : vertices) EXPECT_LE(dot(normal, v), offset + tight) << c.name;
        }

        // The dat text rounds to 6 significant digits of a float.
        CoordsList datVertices;
        for (const auto& facet : datFacets(readFile("Trimmed_region.dat")))
            datVertices.insert(datVertices.end(), facet.begin(), facet.end());
        // Rounding to significant digits errs in proportion to the number itself, not to the
        // spread, so a cloud far from the origin needs the larger bound. 123456.7 prints as
        // 123457, off by 0.3, where 1e-5 of it allows 1.2.
        double magnitude = spread;
        for (const auto& v : datVertices)
            for (double x : v) magnitude = std::max(magnitude, std::fabs(x));
        const double printed = 1e-5 * magnitude;
        // Both directions are needed: one alone would miss vertices that the other output has in
        // excess.
        for (const Coords& v : vertices) EXPECT_TRUE(near(datVertices, v, printed)) << c.name;
        for (const Coords& v : datVertices) EXPECT_TRUE(near(vertices, v, printed)) << c.name;

        const double volume = qhullVolume(vertices);
        EXPECT_NEAR(region["volume"].get<double>(), volume, 1e-9 * volume) << c.name;
        const Coords barycentre = region["barycentre"].get<Coords>();
        // Strictly inside each facet, a test that works in any dimension; the exact position is
        // compared in the plane, where polygonCentroid applies.
        for (const Json& f : region["facets"])
            EXPECT_LT(dot(f["normal"].get<Coords>(), barycentre), f["offset"].get<double>()) << c.name;
        if (c.d == 2) {
            const Coords expected = polygonCentroid(vertices);
            EXPECT_NEAR(barycentre[0], expected[0], tight) << c.name;
            EXPECT_NEAR(barycentre[1], expected[1], tight) << c.name;
        }
    }
}

// Each facet lists a vertex once, and the one-point facets of the dat text are not facets here.
TEST(JsonOutput, VerticesAreDistinctWithinAFacetAndOnePointFacetsAreLeftOut) {
    ScratchDirectory dir;
    writeFile("cloud.dat", gaussianCloud(0.3, 3, 30, 35).text);
    ASSERT_EQ(runToolInProcess({"-q", "cloud.dat"}).exitCode, 0);
    // No --format here: the .json ending of the output name is enough to get JSON.
    ASSERT_EQ(runToolInProcess({"-q", "-o", "r.json", "cloud.dat"}).exitCode, 0);
    const Json region = Json::parse(readFile("r.json"));
    std::size_t onePoint = 0;
    for (const auto& facet : datFacets(readFile("Trimmed_region.dat"))) {
        // Looser than the 1e-9 used for JSON vertices below, as these coordinates come from
        // rounded text.
        const bool single = std::all_of(facet.begin(), facet.end(),
                                        [&](const Coords& v) { return maxDistance(v, facet[0]) < 1e-5; });
        onePoint += single ? 1 : 0;
    }
    // Without a one-point facet in this cloud the count below would hold even if they were not
    // left out.
    EXPECT_GT(onePoint, 0u);
    EXPECT_EQ(region["facets"].size(), datFacets(readFile("Trimmed_region.dat")).size() - onePoint);
    for (const Json& f : region["facets"]) {
        const CoordsList v = f["vertices"].get<CoordsList>();
        for (std::size_t i = 0; i < v.size(); ++i)
            for (std::size_t j = i + 1; j < v.size(); ++j) EXPECT_GT(maxDistance(v[i], v[j]), 1e-9);
    }
}

// Every vertex of a deeper region satisfies every facet inequality of each shallower one.
TEST(JsonOutput, SeveralDepthLevelsGiveNestedRegionsInOneDocument) {
    ScratchDirectory dir;
    writeFile("cloud.dat", gaussianCloud(0.5, 3, 30, 36).text);
    const ToolOutcome r = runToolInProcess({"-q", "-a", "0.6,0.1,0.3", "-o", "all.json", "cloud.dat"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The levels share one document, and no dat file appears beside it.
    EXPECT_EQ(dir.listing(), (std::vector<std::string>{"all.json", "cloud.dat"}));
    const Json all = Json::parse(readFile("all.json"));
    ASSERT_EQ(all["regions"].size(), 3u);
    std::size_t pairs = 0;
    for (const Json& outer : all["regions"]) {
        for (const Json& inner : all["regions"]) {
            // Skips a region paired with itself and the reversed pairs, leaving 0.1 with 0.3, 0.1
            // with 0.6 and 0.3 with 0.6.
            if (!(outer["alpha"].get<double>() < inner["alpha"].get<double>())) continue;
            for (const Coords& v : verticesOf(inner))
                for (const Json& f : outer["facets"])
                    EXPECT_LE(dot(f["normal"].get<Coords>(), v), f["offset"].get<double>() + 1e-9)
                        << "alpha " << inner["alpha"] << " in " << outer["alpha"];
            ++pairs;
        }
    }
    // Guards against a loop that compared nothing, as it would if the regions all reported the
    // same alpha.
    EXPECT_EQ(pairs, 3u);
}

TEST(JsonOutput, SeveralDepthLevelsInDatGiveOneFileEachAsSingleRunsWould) {
    ScratchDirectory dir;
    writeFile("cloud.dat", gaussianCloud(0.5, 2, 30, 37).text);
    // Run without -q, since the message naming the output file is checked in the error stream.
    const ToolOutcome r = runToolInProcess({"-a", "0.25,0.5", "cloud.dat"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("-> Trimmed_region_0.25.dat"), std::string::npos) << r.err;
    for (const char* level : {"0.25", "0.5"}) {
        const std::string name = std::string("Trimmed_region_") + level + ".dat";
        ASSERT_TRUE(fileExists(name)) << name;
        ASSERT_EQ(runToolInProcess({"-q", "-a", level, "-o", "single.dat", "cloud.dat"}).exitCode, 0);
        // Compared as whole text, so formatting must match too; single.dat is written anew for
        // each level.
        EXPECT_EQ(readFile(name), readFile("single.dat")) << name;
    }
}

} // namespace
} // namespace zregion::test
