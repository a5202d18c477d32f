/*
 * Checks the JSON document the tool writes for its regions, as geometry and as text. Most tests
 * run the tool in a scratch directory, parse the result and compare it with the .dat output, with
 * Qhull's volume or with a second run; the last ones call the writer directly on reports built in
 * memory. The small helpers at the top supply the geometry: distances, spread, centroid and signed
 * area. Facets refer to vertices by index into their region's table, so the table's order carries
 * meaning and the checks go through it.
 */
#include "cli/ToolHarness.h"
#include "support/EveryCoreRun.h"

#include "writing/JsonWriter.h"
#include "run/Polytope.h"
#include "run/PolytopeMeasure.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

namespace zregion::test {
namespace {

using Json = nlohmann::json;

// The length of a sets the loop, so b needs at least as many coordinates.
double dot(const Coords& a, const Coords& b) {
    double s = 0;
    for (std::size_t i = 0; i < a.size(); ++i) s += a[i] * b[i];
    return s;
}

// Largest difference in a single coordinate, not the Euclidean distance: (0, 0) and (3, 4) are 4
// apart.
double maxDistance(const Coords& a, const Coords& b) {
    double m = 0;
    for (std::size_t i = 0; i < a.size(); ++i) m = std::max(m, std::fabs(a[i] - b[i]));
    return m;
}

// Widest extent along one axis, used to scale tolerances. Points (0, 0) and (3, 1) give 3. The
// list must not be empty, since the first point sets the dimension and the starting bounds.
double spreadOf(const CoordsList& points) {
    double s = 0;
    for (std::size_t i = 0; i < points[0].size(); ++i) {
        double lo = points[0][i], hi = lo;
        for (const auto& p : points) lo = std::min(lo, p[i]), hi = std::max(hi, p[i]);
        s = std::max(s, hi - lo);
    }
    return s;
}

CoordsList verticesOf(const Json& region) { return region["vertices"].get<CoordsList>(); }

// The vertices a facet names by index in its region's table.
CoordsList facetVertices(const Json& region, const Json& facet) {
    CoordsList v;
    // at throws on an index outside the table, so a bad index fails the test instead of reading
    // past the end.
    for (const Json& index : facet["vertices"]) v.push_back(region["vertices"].at(index.get<std::size_t>()).get<Coords>());
    return v;
}

// The bound is inclusive, so a tolerance of 0 asks for equal coordinates. An empty set is near
// nothing.
bool near(const CoordsList& set, const Coords& v, double tolerance) {
    return std::any_of(set.begin(), set.end(), [&](const Coords& w) { return maxDistance(v, w) <= tolerance; });
}

// The centroid of a convex polygon from its vertices in any order.
Coords polygonCentroid(CoordsList v) {
    // The mean of the vertices lies inside a convex polygon, so sorting by angle around it puts
    // them in counter-clockwise order. The list is taken by value because it is reordered.
    Coords mean{0, 0};
    for (const auto& p : v) mean[0] += p[0] / double(v.size()), mean[1] += p[1] / double(v.size());
    std::sort(v.begin(), v.end(), [&](const Coords& a, const Coords& b) {
        return std::atan2(a[1] - mean[1], a[0] - mean[0]) < std::atan2(b[1] - mean[1], b[0] - mean[0]);
    });
    double area = 0, cx = 0, cy = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Coords& p = v[i];
        const Coords& q = v[(i + 1) % v.size()];
        // Each edge adds the signed triangle it forms with the origin, to the area and to the
        // weighted sums. For the unit square the area sums to 1 and cx to 3, and 3 / (6 * 1) gives
        // 0.5. A polygon without area would divide by zero.
        const double cross = p[0] * q[1] - q[0] * p[1];
        area += cross / 2;
        cx += (p[0] + q[0]) * cross;
        cy += (p[1] + q[1]) * cross;
    }
    return {cx / (6 * area), cy / (6 * area)};
}

struct JsonCase {
    const char* name;
    double alpha;
    int d, n;
    std::uint64_t seed;
    double scale;
};

const JsonCase jsonCases[] = {
    {"plane", 0.3, 2, 40, 31, 1.0},
    {"space", 0.4, 3, 30, 32, 1.0},
    {"space in large units", 0.2, 3, 25, 33, 3e4},
    {"four dimensions", 0.55, 4, 16, 34, 1.0},
};

// Positive when the ring runs counter-clockwise, negative when clockwise: the unit square gives 1
// one way and -1 the other. The modulo closes the ring from the last point to the first.
double signedArea(const CoordsList& ring) {
    double twice = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const Coords& p = ring[i];
        const Coords& q = ring[(i + 1) % ring.size()];
        twice += p[0] * q[1] - q[0] * p[1];
    }
    return twice / 2;
}

TEST(JsonOutput, VertexTableFacetsByIndexAgreeWithDatAndVolumeMatchesQhull) {
    for (const JsonCase& c : jsonCases) {
        ScratchDirectory dir;
        const CloudFile cloud = gaussianCloud(c.alpha, c.d, c.n, c.seed, c.scale);
        writeFile("cloud.dat", cloud.text);
        // The same cloud is run twice, once for the default .dat file and once for JSON, so that
        // the two outputs can be compared below.
        ASSERT_EQ(runToolInProcess({"-q", "cloud.dat"}).exitCode, 0) << c.name;
        const ToolOutcome r = runToolInProcess({"-q", "--format", "json", "-o", "r.json", "cloud.dat"});
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        const Json document = Json::parse(readFile("r.json"));
        EXPECT_EQ(document["d"], c.d) << c.name;
        EXPECT_EQ(document["n"], c.n) << c.name;
        std::vector<std::string> names;
        // The cloud file carries no column names, so the document has to fall back on x1, x2 and
        // so on.
        for (int i = 1; i <= c.d; ++i) names.push_back("x" + std::to_string(i));
        EXPECT_EQ(document["columns"].get<std::vector<std::string>>(), names) << c.name;
        ASSERT_EQ(document["regions"].size(), 1u) << c.name;
        const Json& region = document["regions"][0];
        EXPECT_DOUBLE_EQ(region["alpha"].get<double>(), c.alpha) << c.name;

        const double spread = spreadOf(cloud.points);
        // The tolerance follows the size of the data, so the case in large units is judged as
        // strictly as the others: a spread of 1e5 allows 1e-4.
        const double tight = 1e-9 * spread;
        const CoordsList vertices = verticesOf(region);
        for (std::size_t i = 0; i < vertices.size(); ++i)
            for (std::size_t j = i + 1; j < vertices.size(); ++j)
                EXPECT_GT(maxDistance(vertices[i], vertices[j]), tight) << c.name << ": a vertex twice in the table";
        ASSERT_FALSE(region["facets"].empty()) << c.name;
        // Marks the table entries that some facet refers to; an entry still false after the loop
        // is an orphan vertex.
        std::vector<bool> used(vertices.size(), false);
        for (const Json& f : region["facets"]) {
            const Coords normal = f["normal"].get<Coords>();
            const double offset = f["offset"].get<double>();
            // With a unit normal, dot(normal, v) - offset is a true distance, which is what lets
            // the checks below use a tolerance in the data's units.
            EXPECT_NEAR(dot(normal, normal), 1.0, 1e-12) << c.name;
            EXPECT_GE(f["vertices"].size(), std::size_t(c.d)) << c.name;
            for (const Json& index : f["vertices"]) used.at(index.get<std::size_t>()) = true;
            for (const Coords& v : facetVertices(region, f)) EXPECT_NEAR(dot(normal, v), offset, tight) << c.name;
            // No vertex lies beyond a facet's plane, so the normals point outwards and the facets
            // bound a convex body.
            for (const Coords& v : vertices) EXPECT_LE(dot(normal, v), offset + tight) << c.name;
        }
        EXPECT_EQ(std::count(used.begin(), used.end(), false), 0) << c.name << ": a vertex in no facet";

        // The dat text rounds to 6 significant digits of a float.
        CoordsList datVertices;
        for (const auto& facet : datFacets(readFile("Trimmed_region.dat")))
            datVertices.insert(datVertices.end(), facet.begin(), facet.end());
        double magnitude = spread;
        for (const auto& v : datVertices)
            for (double x : v) magnitude = std::max(magnitude, std::fabs(x));
        // The allowed distance grows with the largest absolute coordinate, not with the spread
        // alone, because rounding to significant digits does too. At a magnitude of 30000 it is
        // 0.3.
        const double printed = 1e-5 * magnitude;
        // Matched in both directions: one direction alone would miss vertices that only the other
        // output has.
        for (const Coords& v : vertices) EXPECT_TRUE(near(datVertices, v, printed)) << c.name;
        for (const Coords& v : datVertices) EXPECT_TRUE(near(vertices, v, printed)) << c.name;

        // Qhull computes the volume from the vertices alone, independently of the facets in the
        // document.
        const double volume = qhullVolume(vertices);
        EXPECT_NEAR(region["volume"].get<double>(), volume, 1e-9 * volume) << c.name;
        const Coords barycentre = region["barycentre"].get<Coords>();
        // Strictly below every offset means that the barycentre lies in the interior, not on a
        // facet.
        for (const Json& f : region["facets"])
            EXPECT_LT(dot(f["normal"].get<Coords>(), barycentre), f["offset"].get<double>()) << c.name;
        if (c.d == 2) {
            const Coords expected = polygonCentroid(vertices);
            EXPECT_NEAR(barycentre[0], expected[0], tight) << c.name;
            EXPECT_NEAR(barycentre[1], expected[1], tight) << c.name;
            const CoordsList ring = region["polygon"].get<CoordsList>();
            // Equal counts, together with each vertex found exactly in the ring, leave no room for
            // an extra or repeated corner.
            ASSERT_EQ(ring.size(), vertices.size()) << c.name;
            for (const Coords& v : vertices) EXPECT_TRUE(near(ring, v, 0)) << c.name;
            // Comparing signed area with volume tests the order of the ring: a clockwise one has
            // the wrong sign, and a crossed one the wrong size.
            EXPECT_NEAR(signedArea(ring), region["volume"].get<double>(), 1e-9 * volume) << c.name << ": not counter-clockwise";
        } else {
            EXPECT_FALSE(region.contains("polygon")) << c.name;
        }
    }
}

// Each facet lists a vertex once, and the one-point facets of the dat text are not facets here.
TEST(JsonOutput, VerticesAreDistinctWithinAFacetAndOnePointFacetsAreLeftOut) {
    ScratchDirectory dir;
    writeFile("cloud.dat", gaussianCloud(0.3, 3, 30, 35).text);
    ASSERT_EQ(runToolInProcess({"-q", "cloud.dat"}).exitCode, 0);
    ASSERT_EQ(runToolInProcess({"-q", "-o", "r.json", "cloud.dat"}).exitCode, 0);
    const Json region = Json::parse(readFile("r.json"))["regions"][0];
    std::size_t onePoint = 0;
    for (const auto& facet : datFacets(readFile("Trimmed_region.dat"))) {
        // A facet counts as one point when all its vertices lie within 1e-5 of its first.
        const bool single = std::all_of(facet.begin(), facet.end(),
                                        [&](const Coords& v) { return maxDistance(v, facet[0]) < 1e-5; });
        onePoint += single ? 1 : 0;
    }
    // The cloud has to produce at least one such facet, or the subtraction below would test
    // nothing.
    EXPECT_GT(onePoint, 0u);
    EXPECT_EQ(region["facets"].size(), datFacets(readFile("Trimmed_region.dat")).size() - onePoint);
    for (const Json& f : region["facets"]) {
        const CoordsList v = facetVertices(region, f);
        for (std::size_t i = 0; i < v.size(); ++i)
            for (std::size_t j = i + 1; j < v.size(); ++j) EXPECT_GT(maxDistance(v[i], v[j]), 1e-9);
    }
}

// Every vertex of a deeper region satisfies every facet inequality of each shallower one.
TEST(JsonOutput, SeveralDepthLevelsGiveNestedRegionsInOneDocument) {
    ScratchDirectory dir;
    writeFile("cloud.dat", gaussianCloud(0.5, 3, 30, 36).text);
    // The levels are given out of order, and -a replaces the 0.5 in the file.
    const ToolOutcome r = runToolInProcess({"-q", "-a", "0.6,0.1,0.3", "-o", "all.json", "cloud.dat"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(dir.listing(), (std::vector<std::string>{"all.json", "cloud.dat"}));
    const Json all = Json::parse(readFile("all.json"));
    EXPECT_EQ(all["d"], 3);
    EXPECT_EQ(all["n"], 30);
    ASSERT_EQ(all["regions"].size(), 3u);
    std::size_t pairs = 0;
    for (const Json& outer : all["regions"]) {
        for (const Json& inner : all["regions"]) {
            // Keeps the pairs where the outer level is strictly smaller, which skips a region
            // paired with itself. Of 0.1, 0.3 and 0.6 this leaves (0.1, 0.3), (0.1, 0.6) and (0.3,
            // 0.6).
            if (!(outer["alpha"].get<double>() < inner["alpha"].get<double>())) continue;
            // Testing vertices is enough: the outer region is an intersection of half-spaces, so
            // it holds the hull of any points it contains.
            for (const Coords& v : verticesOf(inner))
                for (const Json& f : outer["facets"])
                    EXPECT_LE(dot(f["normal"].get<Coords>(), v), f["offset"].get<double>() + 1e-9)
                        << "alpha " << inner["alpha"] << " in " << outer["alpha"];
            ++pairs;
        }
    }
    // Guards against a document whose levels are equal, where the loops would skip every pair and
    // check nothing.
    EXPECT_EQ(pairs, 3u);
}

TEST(JsonOutput, SeveralDepthLevelsInDatGiveOneFileEachAsSingleRunsWould) {
    ScratchDirectory dir;
    writeFile("cloud.dat", gaussianCloud(0.5, 2, 30, 37).text);
    // Without -o each level is put into the default name before its extension, as in
    // Trimmed_region_0.25.dat.
    const ToolOutcome r = runToolInProcess({"-a", "0.25,0.5", "cloud.dat"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("-> Trimmed_region_0.25.dat"), std::string::npos) << r.err;
    for (const char* level : {"0.25", "0.5"}) {
        const std::string name = std::string("Trimmed_region_") + level + ".dat";
        ASSERT_TRUE(fileExists(name)) << name;
        // single.dat is overwritten on each pass, so it has to be compared before the next level
        // runs.
        ASSERT_EQ(runToolInProcess({"-q", "-a", level, "-o", "single.dat", "cloud.dat"}).exitCode, 0);
        EXPECT_EQ(readFile(name), readFile("single.dat")) << name;
    }
}

std::string numberText(double x) {
    // The shortest form of a double that reads back exactly takes at most 24 characters, so
    // to_chars can't run out of room here.
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, x).ptr);
}

// The points as rows of a table, shifted by offset, every number in full.
std::string tableText(const CoordsList& points, const std::string& header, char separator, double offset) {
    std::string text = header.empty() ? "" : header + "\n";
    // The separator stands between the numbers and a newline after the last one: the point (1, 2)
    // with a comma and offset 0 gives the row 1,2.
    for (const Coords& x : points)
        for (std::size_t i = 0; i < x.size(); ++i) text += numberText(x[i] + offset) + (i + 1 < x.size() ? separator : '\n');
    return text;
}

// The vertex and face counts in an OFF text's count line.
std::pair<std::size_t, std::size_t> offCounts(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    // Leaves the first line that is neither the OFF keyword nor a comment in line. If that line is
    // 8 6 12, the result is 8 vertices and 6 faces.
    while (std::getline(lines, line) && (line == "OFF" || line.rfind('#', 0) == 0)) {}
    std::size_t vertices = 0, faces = 0;
    std::istringstream(line) >> vertices >> faces;
    return {vertices, faces};
}

// At 1e8 the coordinates carry rounding of 1e-8 while the region spans about
// 1: a vertex is the points it averages, so none merge and none split.
TEST(JsonOutput, FarFromTheOriginTheVerticesAreThoseOfTheSameDataNearIt) {
    ScratchDirectory dir;
    const CoordsList points = gaussianCloud(0.3, 3, 40, 39, 0.3).points;
    std::vector<Json> regions;
    std::vector<std::pair<std::size_t, std::size_t>> meshes;
    // The order matters: index 0 in both vectors is the run near the origin, index 1 the one far
    // out.
    for (const double offset : {0.0, 1e8}) {
        writeFile("cloud.txt", tableText(points, "", ' ', offset));
        ASSERT_EQ(runToolInProcess({"-q", "-a", "0.3", "-o", "r.json", "cloud.txt"}).exitCode, 0) << offset;
        ASSERT_EQ(runToolInProcess({"-q", "-a", "0.3", "-o", "r.off", "cloud.txt"}).exitCode, 0) << offset;
        regions.push_back(Json::parse(readFile("r.json"))["regions"][0]);
        meshes.push_back(offCounts(readFile("r.off")));
    }
    const CoordsList close = verticesOf(regions[0]);
    const CoordsList far = verticesOf(regions[1]);
    ASSERT_GT(close.size(), 100u);
    EXPECT_EQ(far.size(), close.size());
    EXPECT_EQ(regions[1]["facets"].size(), regions[0]["facets"].size());
    EXPECT_EQ(meshes[1], meshes[0]);
    // The mesh and the JSON table must agree on the vertices, not only each with its own run near
    // the origin.
    EXPECT_EQ(meshes[1].first, far.size());
    for (Coords v : far) {
        // Taking 1e8 from a number this close to it is exact in double, so the shift back adds no
        // error. Doubles near 1e8 are about 1.5e-8 apart, and the tolerance of 1e-6 spans some 67
        // of those steps.
        for (double& c : v) c -= 1e8;
        EXPECT_TRUE(near(close, v, 1e-6)) << "a vertex far out with no twin near the origin";
    }
}

// The names of a table's header, or those --labels gives, name the
// coordinates in the JSON document and in the mesh comments.
TEST(JsonOutput, ColumnNamesComeFromTheHeaderOrFromLabels) {
    ScratchDirectory dir;
    const CoordsList points = gaussianCloud(0.3, 3, 20, 40).points;
    struct Case {
        const char* name;
        std::string table;
        std::vector<std::string> extra;
        std::vector<std::string> columns;
    };
    const Case cases[] = {
        {"header", tableText(points, "height,weight,age", ',', 0), {}, {"height", "weight", "age"}},
        {"labels", tableText(points, "", ',', 0), {"--labels", "h,w,a"}, {"h", "w", "a"}},
        {"neither", tableText(points, "", ',', 0), {}, {"x1", "x2", "x3"}},
    };
    for (const Case& c : cases) {
        writeFile("t.csv", c.table);
        for (const char* out : {"r.json", "r.obj"}) {
            // The extra options go in before the file name, which is appended last. The extension
            // of the output selects JSON or the mesh.
            std::vector<std::string> arguments{"-q", "-a", "0.3", "-o", out};
            arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
            arguments.push_back("t.csv");
            const ToolOutcome r = runToolInProcess(arguments);
            ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        }
        EXPECT_EQ(Json::parse(readFile("r.json"))["columns"].get<std::vector<std::string>>(), c.columns) << c.name;
        // The mesh comment pairs the three columns with x, y and z, so each case needs exactly
        // three names.
        const std::string comment = "# columns: x = " + c.columns[0] + ", y = " + c.columns[1] + ", z = " + c.columns[2] + "\n";
        EXPECT_NE(readFile("r.obj").find(comment), std::string::npos) << c.name;
    }
}

// The names given go into "columns"; bytes that are no UTF-8 become U+FFFD
// instead of an invalid document.
TEST(JsonOutput, ColumnNamesAreWrittenAsGivenAndAlwaysAsValidText) {
    Sample s;
    s.alpha = 0.3;
    s.d = 2;
    s.n = 30;
    s.points = gaussianCloud(0.3, 2, 30, 38).points;
    cli::RegionReport report;
    report.alpha = 0.3;
    report.result = test::computeOnEveryCore(s, RunOptions{});
    // The polytope is built from the result and the measure from the polytope, so a failed
    // computation has to stop the test here.
    ASSERT_EQ(report.result.status, RegionStatus::Ok);
    report.polytope = buildPolytope(report.result);
    WorkerPool alone(1);
    report.measure = measurePolytope(report.polytope, alone);
    std::ostringstream text;
    cli::writeRegionsAsJson({report}, {"height, in \"cm\"", "weight\xff"}, text);
    const Json document = Json::parse(text.str());
    EXPECT_EQ(document["columns"][0], "height, in \"cm\"");
    // The byte 0xff can't occur in UTF-8; ef bf bd is the encoding of U+FFFD that takes its place.
    // The quotes in the other name have to survive escaping and parsing.
    EXPECT_EQ(document["columns"][1], "weight\xef\xbf\xbd");
    EXPECT_EQ(document["regions"][0]["vertices"].size(), report.polytope.vertices.size());
    EXPECT_DOUBLE_EQ(document["regions"][0]["volume"].get<double>(), report.measure.volume);
}

// More vertices and facets than the threads format at once: every line at
// its place, the same text for any thread count.
TEST(JsonOutput, LongListsAreWrittenInOrderOnAnyThreadCount) {
    cli::RegionReport report;
    report.polytope.d = 3;
    // The three formulas give numbers of varying length and a different point for each v, so a
    // misplaced line shows up.
    for (std::size_t v = 0; v < 40000; ++v)
        report.polytope.vertices.push_back({double(v) / 7, -double(v) * 1e-3, 1.0 / double(v + 1)});
    // The indices stay inside the table of 40000: the last face, f = 19999, names 19999, 39999 and
    // 20000.
    for (std::size_t f = 0; f < 20000; ++f)
        report.polytope.faces.push_back(PolytopeFace{{0.0, 0.0, 1.0}, double(f), {f, 2 * f + 1, 39999 - f}});
    std::ostringstream one;
    cli::writeRegionsAsJson({report}, {"x", "y", "z"}, one, 1);
    const Json region = Json::parse(one.str())["regions"][0];
    ASSERT_EQ(region["vertices"].size(), 40000u);
    ASSERT_EQ(region["facets"].size(), 20000u);
    // Samples every 997th entry, 41 vertices in all, against the value that belongs at that index.
    // The full text is compared between thread counts below.
    for (std::size_t v = 0; v < 40000; v += 997)
        EXPECT_EQ(region["vertices"][v].get<Coords>(), report.polytope.vertices[v]) << "vertex " << v;
    for (std::size_t f = 0; f < 20000; f += 997)
        EXPECT_EQ(region["facets"][f]["vertices"].get<std::vector<std::size_t>>(), report.polytope.faces[f].vertices)
            << "facet " << f;
    for (unsigned threads : {3u, 8u}) {
        std::ostringstream many;
        cli::writeRegionsAsJson({report}, {"x", "y", "z"}, many, threads);
        // Compared as a bool, so a failure prints the thread count rather than two very long
        // texts.
        EXPECT_TRUE(many.str() == one.str()) << threads << " threads";
    }
}

// A face's text is the JSON library's own for the same object, numbers
// that print in either notation, signed zeros and non-finite ones included.
TEST(JsonOutput, FaceTextIsTheLibrarysDump) {
    const double inf = std::numeric_limits<double>::infinity();
    // The rows cover ordinary values, the extremes of both notations with the smallest subnormal
    // 5e-324, an index of 2^32 that needs more than 32 bits, non-finite numbers, which the library
    // dumps as null, and empty lists.
    const PolytopeFace faces[] = {
        {{-0.5655371574813247, -0.60141598296225, -0.564328396366419}, 1.25485000499002, {1, 0, 2}},
        {{1e-300, -0.0, 5e-324, 1e21, 123456789012345678.0}, 0.0, {4294967296, 7}},
        {{std::nan(""), inf, -inf}, -inf, {}},
        {{}, 1.0, {0}},
    };
    for (const PolytopeFace& face : faces) {
        // ordered_json keeps the keys in the order given here, whereas the plain json type would
        // sort them and put normal first.
        const nlohmann::ordered_json expected{{"vertices", face.vertices}, {"normal", face.normal}, {"offset", face.offset}};
        EXPECT_EQ(cli::jsonFaceText(face), expected.dump());
        EXPECT_EQ(cli::jsonPointText(face.normal), nlohmann::ordered_json(face.normal).dump());
    }
}

} // namespace
} // namespace zregion::test
