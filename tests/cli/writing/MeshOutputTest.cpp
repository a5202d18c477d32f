/*
 * Produces OFF and OBJ meshes, by running the tool on random clouds and by calling the two writers
 * on a hand-made tetrahedron, and checks their geometry. The text is parsed by a small reader for
 * its format into one common form with vertex indices from 0, so a single check serves both
 * formats. That check takes each face on its own first, then uses the edges gathered from all
 * faces to judge the surface as a whole.
 */
#include "cli/ToolHarness.h"

#include "writing/MeshWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <sstream>

namespace zregion::test {
namespace {

struct Mesh {
    CoordsList vertices;
    std::vector<std::vector<std::size_t>> faces;
};

// Comment lines start with '#' and run to the end of the line.
Mesh readOff(const std::string& text) {
    std::istringstream lines(text);
    std::string line, body;
    while (std::getline(lines, line))
        if (line.empty() || line[0] != '#') body += line + "\n";
    std::istringstream is(body);
    std::string magic;
    // The zeros matter: once a read has failed, later ones leave their variables untouched, so a
    // broken header gives empty loops.
    std::size_t v = 0, f = 0, e = 0;
    is >> magic >> v >> f >> e;
    EXPECT_EQ(magic, "OFF");
    Mesh m;
    for (std::size_t i = 0; i < v; ++i) {
        Coords p(3);
        is >> p[0] >> p[1] >> p[2];
        m.vertices.push_back(p);
    }
    for (std::size_t i = 0; i < f; ++i) {
        std::size_t k = 0;
        is >> k;
        std::vector<std::size_t> face(k);
        for (auto& index : face) is >> index;
        m.faces.push_back(face);
    }
    // A failed read keeps the stream failed, so this one check covers the header, the vertices and
    // the faces.
    EXPECT_FALSE(is.fail());
    return m;
}

Mesh readObj(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    Mesh m;
    while (std::getline(lines, line)) {
        std::istringstream is(line);
        std::string kind;
        is >> kind;
        if (kind == "v") {
            Coords p(3);
            is >> p[0] >> p[1] >> p[2];
            m.vertices.push_back(p);
        } else if (kind == "f") {
            std::vector<std::size_t> face;
            // OBJ counts vertices from 1, so "f 1 2 3" becomes {0, 1, 2}. An index of 0 would wrap
            // to a huge value, which the range check on faces then rejects.
            for (std::size_t index = 0; is >> index;) face.push_back(index - 1);
            m.faces.push_back(face);
        }
    }
    return m;
}

// Newell's normal of a polygon: its direction is the side from which the
// vertices run counter-clockwise, its length twice the area.
std::array<double, 3> newellNormal(const Mesh& m, const std::vector<std::size_t>& face) {
    std::array<double, 3> n{0, 0, 0};
    for (std::size_t i = 0; i < face.size(); ++i) {
        const Coords& a = m.vertices[face[i]];
        const Coords& b = m.vertices[face[(i + 1) % face.size()]];
        // For the triangle (0,0,0), (1,0,0), (0,1,0) the sums give (0, 0, 1): counter-clockwise
        // seen from +z, area one half.
        n[0] += (a[1] - b[1]) * (a[2] + b[2]);
        n[1] += (a[2] - b[2]) * (a[0] + b[0]);
        n[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    return n;
}

// A failed ASSERT leaves only this function, so the calling test goes on.
void expectClosedOutwardPlanarMesh(const Mesh& m, const std::string& name) {
    ASSERT_GE(m.faces.size(), 4u) << name;
    // The mean of the vertices lies inside a convex body, which makes it a reference point for
    // telling outward from inward.
    Coords centre(3, 0.0);
    for (const auto& v : m.vertices)
        for (int i = 0; i < 3; ++i) centre[i] += v[i] / double(m.vertices.size());
    std::map<std::pair<std::size_t, std::size_t>, int> edges;
    for (const auto& face : m.faces) {
        ASSERT_GE(face.size(), 3u) << name;
        for (std::size_t index : face) ASSERT_LT(index, m.vertices.size()) << name;
        const std::array<double, 3> n = newellNormal(m, face);
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        ASSERT_GT(length, 0) << name;
        const Coords& base = m.vertices[face[0]];
        double outward = 0;
        for (std::size_t index : face) {
            const Coords& v = m.vertices[index];
            double height = 0;
            // Dividing by the length makes this a true distance, so the tolerance does not depend
            // on the face's area.
            for (int i = 0; i < 3; ++i) height += n[i] / length * (v[i] - base[i]);
            EXPECT_NEAR(height, 0, 1e-9) << name << ": a face is not planar";
        }
        for (int i = 0; i < 3; ++i) outward += n[i] * (base[i] - centre[i]);
        EXPECT_GT(outward, 0) << name << ": a face turns inward";
        // Edges are stored with their direction. Two neighbours that both run counter-clockwise
        // pass their shared edge in opposite directions; a count of 2 means a repeated or flipped
        // face.
        for (std::size_t i = 0; i < face.size(); ++i) ++edges[{face[i], face[(i + 1) % face.size()]}];
    }
    // Closed and consistently oriented: every edge once in each direction.
    for (const auto& [edge, count] : edges) {
        EXPECT_EQ(count, 1) << name;
        EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << name << ": open edge";
    }
    // Each edge is stored in both directions, hence the half: a tetrahedron gives 4 - 12/2 + 4 =
    // 2. Signed numbers keep the difference from wrapping below zero.
    const long euler = long(m.vertices.size()) - long(edges.size() / 2) + long(m.faces.size());
    EXPECT_EQ(euler, 2) << name;
}

struct MeshCase {
    const char* name;
    const char* format;
    double alpha;
    int n;
    std::uint64_t seed;
};

const MeshCase meshCases[] = {
    {"off", "off", 0.3, 30, 41},
    {"obj", "obj", 0.3, 30, 41},
    {"off, shallow", "off", 0.08, 40, 42},
    {"obj, deep", "obj", 0.75, 24, 43},
};

TEST(MeshOutput, FacesArePlanarOutwardAndCloseTheSurface) {
    for (const MeshCase& c : meshCases) {
        ScratchDirectory dir;
        writeFile("cloud.dat", gaussianCloud(c.alpha, 3, c.n, c.seed).text);
        const std::string out = std::string("region.") + c.format;
        const ToolOutcome r = runToolInProcess({"-q", "-o", out, "cloud.dat"});
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        const std::string text = readFile(out);
        const Mesh mesh = std::string(c.format) == "off" ? readOff(text) : readObj(text);
        expectClosedOutwardPlanarMesh(mesh, c.name);
    }
}

// Both formats name the depth level and which column each axis shows; a
// name cannot break the comment's line.
TEST(MeshOutput, CommentsNameTheDepthLevelAndTheColumns) {
    Polytope tetrahedron;
    tetrahedron.d = 3;
    tetrahedron.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Each face holds its outward unit normal, the normal's product with any of its vertices, and
    // the vertices counter-clockwise seen from outside.
    tetrahedron.faces = {{{0, 0, -1}, 0, {0, 2, 1}}, {{0, -1, 0}, 0, {0, 1, 3}}, {{-1, 0, 0}, 0, {0, 3, 2}},
                         {{0.57735026918962573, 0.57735026918962573, 0.57735026918962573}, 0.57735026918962573, {1, 2, 3}}};
    // The line break must come out as a space; otherwise "(kg)" would start a line without '#' and
    // be read as mesh data.
    const std::vector<std::string> names{"height", "weight\n(kg)", "age"};
    const std::string off = cli::polytopeAsOff(tetrahedron, 0.25, names);
    const std::string obj = cli::polytopeAsObj(tetrahedron, 0.25, names);
    for (const std::string& text : {off, obj}) {
        EXPECT_NE(text.find("# trimmed region at depth alpha 0.25\n"), std::string::npos) << text;
        EXPECT_NE(text.find("# columns: x = height, y = weight (kg), z = age\n"), std::string::npos) << text;
    }
    // Searching backwards from position 0 can match only at the very start, so the comments must
    // follow the magic word.
    EXPECT_EQ(off.rfind("OFF\n", 0), 0u);
    expectClosedOutwardPlanarMesh(readOff(off), "off");
    expectClosedOutwardPlanarMesh(readObj(obj), "obj");

    ScratchDirectory dir;
    writeFile("cloud.dat", gaussianCloud(0.3, 3, 20, 44).text);
    ASSERT_EQ(runTool({"-q", "-o", "r.off", "cloud.dat"}).exitCode, 0);
    EXPECT_NE(readFile("r.off").find("# columns: x = x1, y = x2, z = x3\n"), std::string::npos);
}

} // namespace
} // namespace zregion::test
