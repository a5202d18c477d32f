/*
 * Checks the volume and centroid from measurePolytope in three ways: against closed formulas for
 * hand-built shapes, against the same data moved or sheared back, and against qhull. Shape
 * builders list vertices and outward halfspaces, and polytopeOf turns these into faces that refer
 * to vertices by number. For computed regions the path is points, Sample, RunResult,
 * buildPolytope, then measurePolytope. Tests look at known before they use a volume or centroid,
 * since it tells whether there is a measure at all. The last test compares results bit for bit
 * between pools of different thread counts.
 */
#include "support/EveryCoreRun.h"
#include "run/Polytope.h"
#include "run/PolytopeMeasure.h"

#include "geometry/SeededRandom.h"
#include "support/HullMeasure.h"
#include "support/SampleAt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace zregion {
namespace {

using Coords = std::vector<double>;
using CoordsList = std::vector<Coords>;

// The points x with normal * x <= offset, so the normal points out of the shape. The upper x face
// of a box of width 2 is {1, 0, 0} with offset 2, the lower one {-1, 0, 0} with offset 0.
struct Halfspace {
    Coords normal;  // any length; scaled to unit here
    double offset;
};

// The polytope of these vertices and facet hyperplanes: each facet holds the
// vertices on its hyperplane, in no particular order.
Polytope polytopeOf(const CoordsList& vertices, const std::vector<Halfspace>& halfspaces, const Coords& shift) {
    Polytope p;
    p.d = std::int32_t(vertices.front().size());
    for (Coords v : vertices) {
        // The vertices move before the faces are built, because the height test below compares
        // moved vertices with moved offsets.
        for (std::size_t i = 0; i < v.size(); ++i) v[i] += shift[i];
        p.vertices.push_back(v);
    }
    for (const Halfspace& h : halfspaces) {
        double length = 0;
        for (double c : h.normal) length += c * c;
        length = std::sqrt(length);
        PolytopeFace f;
        for (double c : h.normal) f.normal.push_back(c / length);
        // The offset is divided by the same length as the normal, or the hyperplane would move.
        // For {3, 0, 1} with offset 6 both are divided by sqrt(10).
        f.offset = h.offset / length;
        // Moving the plane n * x = b by s gives n * x = b + n * s. With shift {1, -1}, the face y
        // <= 1 has normal {0, 1} and gets offset 1 - 1 = 0.
        for (std::size_t i = 0; i < shift.size(); ++i) f.offset += f.normal[i] * shift[i];
        // Counts down, so a face lists its vertex numbers in descending order. The test before the
        // decrement ends the unsigned loop at 0 without wrapping.
        for (std::size_t v = p.vertices.size(); v-- > 0;) {
            double height = -f.offset;
            for (std::size_t i = 0; i < shift.size(); ++i) height += f.normal[i] * p.vertices[v][i];
            // The window grows with the offset: at 3e6 it is about 3e-3, still far below box sides
            // of 2 to 5. Near the origin it stays at 1e-9, so a shape smaller than that would have
            // all its vertices on every face. Tiny shapes are therefore built at unit size and
            // shrunk afterwards by scaled.
            if (std::fabs(height) <= 1e-9 * (1 + std::fabs(f.offset))) f.vertices.push_back(v);
        }
        p.faces.push_back(f);
    }
    return p;
}

// The box [0, size[0]] x ... with its 2d facets.
Polytope box(const Coords& size, const Coords& shift) {
    const std::size_t d = size.size();
    CoordsList vertices;
    for (std::size_t code = 0; code < (std::size_t(1) << d); ++code) {
        Coords v(d);
        // Bit i of code picks the low or high end of axis i. In the plane, codes 0 to 3 give (0,
        // 0), (size[0], 0), (0, size[1]) and (size[0], size[1]).
        for (std::size_t i = 0; i < d; ++i) v[i] = (code >> i & 1) ? size[i] : 0.0;
        vertices.push_back(v);
    }
    std::vector<Halfspace> faces;
    for (std::size_t i = 0; i < d; ++i) {
        Coords n(d, 0.0);
        n[i] = 1;
        // Axis i gives two halfspaces, x_i <= size[i] and -x_i <= 0. The list copies n, so it can
        // be reused for the second.
        faces.push_back({n, size[i]});
        n[i] = -1;
        faces.push_back({n, 0});
    }
    return polytopeOf(vertices, faces, shift);
}

// The simplex of the origin and side times the unit vectors.
Polytope cornerSimplex(std::size_t d, double side, const Coords& shift) {
    CoordsList vertices{Coords(d, 0.0)};
    // The slanted facet is x_1 + ... + x_d <= side, and the loop adds x_i >= 0 for each axis. The
    // volume is side^d / d!, so d = 2 and side 3 give 4.5, and each centroid coordinate is side /
    // (d + 1), here 1.
    std::vector<Halfspace> faces{{Coords(d, 1.0), side}};
    for (std::size_t i = 0; i < d; ++i) {
        Coords e(d, 0.0);
        e[i] = side;
        vertices.push_back(e);
        // The same vector serves first as a vertex and then as an outward normal. This works
        // because its other coordinates are zero in both roles.
        e[i] = -1;
        faces.push_back({e, 0});
    }
    return polytopeOf(vertices, faces, shift);
}

// The convex hull of the unit vectors and their opposites: 2^d simplices as facets.
Polytope crossPolytope(std::size_t d, const Coords& shift) {
    CoordsList vertices;
    for (std::size_t i = 0; i < d; ++i)
        for (double s : {1.0, -1.0}) {
            Coords e(d, 0.0);
            e[i] = s;
            vertices.push_back(e);
        }
    std::vector<Halfspace> faces;
    for (std::size_t code = 0; code < (std::size_t(1) << d); ++code) {
        Coords n(d);
        // One facet for each choice of signs, with the sum of +-x_i at most 1. It holds the d
        // vertices whose sign on their axis matches, and the volume is 2^d / d!, which is 8 / 6 in
        // space.
        for (std::size_t i = 0; i < d; ++i) n[i] = (code >> i & 1) ? -1.0 : 1.0;
        faces.push_back({n, 1});
    }
    return polytopeOf(vertices, faces, shift);
}

// A pyramid of height 3 over the square [0, 2]^2: its apex lies on four facets.
Polytope squarePyramid(const Coords& shift) {
    const CoordsList vertices{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}, {1, 1, 3}};
    // The first facet is the base z = 0, the others lean over its sides. 3x + z = 6 holds (2, 0,
    // 0), (2, 2, 0) and the apex, as 3 * 1 + 3 = 6. Volume is 4 * 3 / 3 = 4, and the centroid lies
    // a quarter of the height up, at 0.75.
    const std::vector<Halfspace> faces{
        {{0, 0, -1}, 0}, {{3, 0, 1}, 6}, {{-3, 0, 1}, 0}, {{0, 3, 1}, 6}, {{0, -3, 1}, 0},
    };
    return polytopeOf(vertices, faces, shift);
}

Coords plus(Coords a, const Coords& b) {
    for (std::size_t i = 0; i < a.size(); ++i) a[i] += b[i];
    return a;
}

TEST(PolytopeMeasure, KnownShapesHaveTheirExactVolumeAndCentroid) {
    struct Case {
        const char* name;
        Polytope polytope;
        double volume;
        Coords centroid;
    };
    // Adjacent doubles near 3e6 are about 5e-10 apart, so products of raw coordinates would lose
    // much of a volume of 30.
    const Coords far3{1e6, -2e6, 3e6};
    const Case cases[] = {
        {"square", box({2, 1}, {1, -1}), 2, {2, -0.5}},
        {"box far from the origin", box({2, 3, 5}, far3), 30, plus({1, 1.5, 2.5}, far3)},
        {"tesseract", box({1, 1, 1, 1}, {0, 0, 0, 0}), 1, {0.5, 0.5, 0.5, 0.5}},
        {"five-cube", box({1, 2, 1, 1, 1}, {0, 0, 0, 0, 0}), 2, {0.5, 1, 0.5, 0.5, 0.5}},
        {"triangle", cornerSimplex(2, 3, {0, 0}), 4.5, {1, 1}},
        {"tetrahedron", cornerSimplex(3, 2, {1, 1, 1}), 8.0 / 6, {1.5, 1.5, 1.5}},
        {"simplex in 5-D", cornerSimplex(5, 1, {0, 0, 0, 0, 0}), 1.0 / 120, Coords(5, 1.0 / 6)},
        {"octahedron", crossPolytope(3, {0, 0, 0}), 8.0 / 6, {0, 0, 0}},
        {"cross-polytope in 4-D", crossPolytope(4, {1, 2, 3, 4}), 16.0 / 24, {1, 2, 3, 4}},
        {"square pyramid", squarePyramid({0, 0, 0}), 4, {1, 1, 0.75}},
    };
    WorkerPool alone(1);
    for (const Case& c : cases) {
        const PolytopeMeasure m = measurePolytope(c.polytope, alone);
        ASSERT_TRUE(m.known) << c.name;
        EXPECT_NEAR(m.volume, c.volume, 1e-9 * c.volume) << c.name;
        // The sizes must match before the loop below indexes barycentre by the expected centroid.
        ASSERT_EQ(m.barycentre.size(), c.centroid.size()) << c.name;
        for (std::size_t i = 0; i < c.centroid.size(); ++i)
            EXPECT_NEAR(m.barycentre[i], c.centroid[i], 1e-9 * (1 + std::fabs(c.centroid[i]))) << c.name;
    }
}

TEST(PolytopeMeasure, TooFewFacetsOrAFlatSetMeasureNothing) {
    WorkerPool alone(1);
    Polytope open = box({1, 1, 1}, {0, 0, 0});
    // Keeps the faces x <= 1, x >= 0 and y <= 1. A bounded solid in d dimensions needs at least d
    // + 1 facets, here 4.
    open.faces.resize(3);
    EXPECT_FALSE(measurePolytope(open, alone).known);
    EXPECT_FALSE(measurePolytope(Polytope{}, alone).known);
    // A square in space listed as if it were a solid: every facet height is zero.
    Polytope flat = box({1, 1, 0}, {0, 0, 0});
    // The flat box still lists 8 vertices, in coinciding pairs, and 6 faces, so counting them does
    // not reveal that it has no volume.
    EXPECT_FALSE(measurePolytope(flat, alone).known);
}

// The polytope p times a factor, then moved by shift.
Polytope scaled(Polytope p, double factor, const Coords& shift) {
    for (Coords& v : p.vertices)
        for (std::size_t i = 0; i < v.size(); ++i) v[i] = v[i] * factor + shift[i];
    // The faces keep their vertex numbers, since the vertices keep their order, and their unit
    // normals, since the factors used are positive. Only the offsets change: first scaled, then
    // moved, in the same order as the vertices.
    for (PolytopeFace& f : p.faces) {
        f.offset *= factor;
        for (std::size_t i = 0; i < shift.size(); ++i) f.offset += f.normal[i] * shift[i];
    }
    return p;
}

// Far from the origin or squeezed into a tiny spread, a region's vertices
// carry rounding of the coordinates' size; the box and the computed regions
// must still measure as they do near the origin at unit size, and a volume
// beyond the range of a double is not given at all.
TEST(PolytopeMeasure, ExtremeScalesMeasureAsTheSameShapeNearTheOrigin) {
    struct Case {
        const char* name;
        Polytope polytope;
        // The length scale of the shape, which sets the tolerance for the centroid.
        double side;
        double volume;
        Coords centroid;
    };
    // These volumes are extreme but still representable: 2 * 3 * 5 * (1e-100)^3 = 3e-299, and
    // 3e301 for the large box, below the limit of about 1.8e308.
    const Case cases[] = {
        {"box of side 1e-100", scaled(box({2, 3, 5}, {0, 0, 0}), 1e-100, {0, 0, 0}), 1e-100, 30e-300,
         {1e-100, 1.5e-100, 2.5e-100}},
        {"box of side 1e100", scaled(box({2, 3, 5}, {-1, 0, 0}), 1e100, {0, 0, 0}), 1e100, 30e300,
         {0, 1.5e100, 2.5e100}},
        {"4-D box of side 1e-75, moved", scaled(box({1, 1, 2, 1}, {0, 0, 0, 0}), 1e-75, {3e-75, 0, 0, 0}), 1e-75, 2e-300,
         {3.5e-75, 0.5e-75, 1e-75, 0.5e-75}},
        {"tetrahedron of side 1e-100", scaled(cornerSimplex(3, 1, {0, 0, 0}), 1e-100, {0, 0, 0}), 1e-100,
         1e-300 / 6, Coords(3, 0.25e-100)},
    };
    WorkerPool alone(1);
    for (const Case& c : cases) {
        const PolytopeMeasure m = measurePolytope(c.polytope, alone);
        ASSERT_TRUE(m.known) << c.name;
        EXPECT_NEAR(m.volume, c.volume, 1e-12 * c.volume) << c.name;
        // The tolerance follows the side and not the coordinate, because the box of side 1e100 has
        // a centroid coordinate of exactly 0, for which a relative window would be empty.
        for (std::size_t i = 0; i < c.centroid.size(); ++i)
            EXPECT_NEAR(m.barycentre[i], c.centroid[i], 1e-12 * c.side) << c.name;
    }
    // The smallest positive double is about 4.9e-324, so this volume would round to zero. The
    // result must say it is unknown instead of reporting 0.
    EXPECT_FALSE(measurePolytope(scaled(box({1, 1, 1}, {0, 0, 0}), 1e-200, {0, 0, 0}), alone).known) << "volume 1e-600";
    EXPECT_FALSE(measurePolytope(scaled(box({1, 1}, {-1, 0}), 1e200, {0, 0}), alone).known) << "area 2e400";
}

// Uniform points moved by an offset; the reference is the same rounded points
// moved back, which is exact, so both regions are of the same data.
CoordsList uniformCloud(int d, int n, std::uint64_t seed, double offset, double spread) {
    SeededRandom random(seed);
    CoordsList points(std::size_t(n), Coords(std::size_t(d), 0.0));
    for (Coords& x : points)
        for (double& c : x) c = offset + spread * random.uniform();
    return points;
}

PolytopeMeasure measureOfRegion(const CoordsList& points, double alpha) {
    const Sample s = test::sampleAt(points, alpha);
    WorkerPool alone(1);
    const RunResult r = computeRegion(s, RunOptions{}, alone);
    // A failed status is recorded but does not stop the run here; callers assert known before they
    // compare numbers.
    EXPECT_EQ(r.status, RegionStatus::Ok);
    return measurePolytope(buildPolytope(r), alone);
}

TEST(PolytopeMeasure, RegionsFarFromTheOriginMeasureAsTheSameDataMovedBack) {
    struct Case {
        const char* name;
        int d, n;
        double alpha;
        std::uint64_t seed;
        double offset, spread;
    };
    const Case cases[] = {
        {"space, 12 points at 1e6", 3, 12, 0.3, 91, 1e6, 1},
        {"space, 30 points at -3e5", 3, 30, 0.4, 92, -3e5, 1},
        {"four dimensions at 3e5", 4, 20, 0.4, 93, 3e5, 1},
        {"plane at 1e6", 2, 30, 0.4, 94, 1e6, 1},
        {"six dimensions, spread 1e-7 at 0.5", 6, 12, 0.4, 95, 0.5, 1e-7},
    };
    for (const Case& c : cases) {
        const CoordsList far = uniformCloud(c.d, c.n, c.seed, c.offset, c.spread);
        // Copied from the rounded far points, not drawn again with offset 0. New points would
        // differ by up to about 6e-11 at 1e6, and the two regions would then belong to different
        // data.
        CoordsList near = far;
        for (Coords& x : near)
            for (double& v : x) v -= c.offset;
        const PolytopeMeasure m = measureOfRegion(far, c.alpha);
        const PolytopeMeasure reference = measureOfRegion(near, c.alpha);
        ASSERT_TRUE(m.known) << c.name;
        ASSERT_TRUE(reference.known) << c.name;
        EXPECT_NEAR(m.volume, reference.volume, 1e-9 * reference.volume) << c.name;
        // The centroid is moved back like the points. At 0.5 with spread 1e-7 the window is 1e-16,
        // about the gap between neighbouring doubles there, so it leaves room for little but the
        // final rounding.
        for (int i = 0; i < c.d; ++i)
            EXPECT_NEAR(m.barycentre[i] - c.offset, reference.barycentre[i], 1e-9 * c.spread) << c.name;
    }
}

// Two clusters of spread 2^-10 set 8192 apart along the first axis, on a
// grid of 2^-39 so that the shear below is exact.
CoordsList farClusters(int d, int n, std::uint64_t seed) {
    SeededRandom random(seed);
    CoordsList points(std::size_t(n), Coords(std::size_t(d), 0.0));
    for (std::size_t p = 0; p < points.size(); ++p)
        for (double& v : points[p]) v = std::ldexp(std::floor(random.uniform() * 0x1.0p29), -39);
    // Moves the points with even index, so 40 points split into two clusters of 20.
    for (std::size_t p = 0; p < points.size(); p += 2) points[p][0] += 8192;
    return points;
}

// The shear x_i = y_i + y_1 (i > 1) keeps volumes and turns the clusters'
// line onto the diagonal, where the data are thin along no axis.
CoordsList sheared(CoordsList points) {
    for (Coords& x : points)
        for (std::size_t i = 1; i < x.size(); ++i) x[i] += x[0];
    return points;
}

TEST(PolytopeMeasure, DataThinAlongADiagonalMeasureAsTheSameDataShearedBack) {
    for (const int d : {2, 3, 4}) {
        const CoordsList upright = farClusters(d, 40, 100 + std::uint64_t(d));
        const PolytopeMeasure m = measureOfRegion(sheared(upright), 0.3);
        const PolytopeMeasure reference = measureOfRegion(upright, 0.3);
        ASSERT_TRUE(m.known) << "d = " << d;
        ASSERT_TRUE(reference.known) << "d = " << d;
        EXPECT_NEAR(m.volume, reference.volume, 1e-9 * reference.volume) << "d = " << d;
        // A shear is linear with determinant 1: the volume stays equal, and the centroid of the
        // sheared region is the sheared centroid of the upright one.
        const Coords expected = sheared({reference.barycentre}).front();
        for (int i = 0; i < d; ++i) EXPECT_NEAR(m.barycentre[i], expected[i], 1e-9 * 8192) << "d = " << d;
    }
}

CoordsList gaussianCloud(int d, int n, std::uint64_t seed) {
    SeededRandom random(seed);
    CoordsList points(std::size_t(n), Coords(std::size_t(d), 0.0));
    for (Coords& x : points) {
        const double shared = random.normal();
        // shared is drawn once per point and correlates its coordinates. Adding i shifts each axis
        // by a different amount, so mixed-up axes would show in the centroid.
        for (std::size_t i = 0; i < x.size(); ++i) x[i] = random.normal() + 0.4 * shared + double(i);
    }
    return points;
}

// Three tight clusters of points far apart: thin facets beside wide ones.
CoordsList clusteredCloud(int d, int n, std::uint64_t seed) {
    SeededRandom random(seed);
    CoordsList centres(3, Coords(std::size_t(d), 0.0));
    for (Coords& c : centres)
        for (double& x : c) x = 4 * random.normal();
    CoordsList points;
    for (int i = 0; i < n; ++i) {
        // Points are dealt to the centres in turn, so n = 8 gives clusters of 3, 3 and 2. The
        // centre is copied, as the noise is added to x in place.
        Coords x = centres[std::size_t(i) % centres.size()];
        for (double& c : x) c += 0.05 * random.normal();
        points.push_back(x);
    }
    return points;
}

// Computed regions from d = 2 to 6 against qhull's hull of their vertices.
TEST(PolytopeMeasure, ComputedRegionsAgreeWithQhullsHullOfTheirVertices) {
    struct Case {
        const char* name;
        int d, n;
        double alpha;
        std::uint64_t seed;
        bool clustered;
    };
    const Case cases[] = {
        {"plane", 2, 40, 0.3, 71, false},
        {"space", 3, 40, 0.25, 72, false},
        {"space, deep", 3, 30, 0.7, 73, false},
        {"four dimensions", 4, 18, 0.4, 74, false},
        {"five dimensions", 5, 12, 0.35, 75, false},
        {"five, whole n alpha", 5, 10, 0.3, 76, false},
        {"five, clustered, n 8", 5, 8, 0.3, 78, true},
        {"five, clustered, n 12", 5, 12, 0.45, 79, true},
        {"six dimensions", 6, 10, 0.35, 80, false},
    };
    for (const Case& c : cases) {
        Sample s;
        s.alpha = c.alpha;
        s.alphaRaw = float(c.alpha);
        s.d = c.d;
        s.n = c.n;
        s.points = c.clustered ? clusteredCloud(c.d, c.n, c.seed) : gaussianCloud(c.d, c.n, c.seed);
        const RunResult r = test::computeOnEveryCore(s, RunOptions{});
        ASSERT_EQ(r.status, RegionStatus::Ok) << c.name;
        const Polytope p = buildPolytope(r);
        WorkerPool alone(1);
        const PolytopeMeasure m = measurePolytope(p, alone);
        // qhull gets the vertices alone and finds its own facets, so a wrong face list, normal or
        // offset in p shows up as a difference.
        const test::HullMeasure hull = test::qhullMeasure(p.vertices);
        ASSERT_TRUE(m.known) << c.name;
        ASSERT_TRUE(hull.ok) << c.name;
        EXPECT_NEAR(m.volume, hull.volume, 1e-9 * hull.volume) << c.name;
        for (int i = 0; i < c.d; ++i) EXPECT_NEAR(m.barycentre[i], hull.centroid[i], 1e-9) << c.name;
    }
}


// The unit cube with every face cut into a grid of squares: thousands of
// coplanar facets, more than the threads take at once, which must add up to
// the same bits for any thread count and to the cube's own measure.
Polytope gridCube(std::size_t cuts) {
    Polytope p;
    p.d = 3;
    // Maps a grid position to its vertex number, with SIZE_MAX for positions not yet used. Squares
    // that meet at an edge or corner thus share vertices, and inner grid points never become
    // vertices.
    std::vector<std::size_t> number((cuts + 1) * (cuts + 1) * (cuts + 1), SIZE_MAX);
    const auto vertex = [&](std::size_t x, std::size_t y, std::size_t z) {
        std::size_t& v = number[(x * (cuts + 1) + y) * (cuts + 1) + z];
        if (v == SIZE_MAX) {
            // The number is taken before the push, while the size is still the index of the new
            // vertex.
            v = p.vertices.size();
            p.vertices.push_back({double(x) / double(cuts), double(y) / double(cuts), double(z) / double(cuts)});
        }
        return v;
    };
    for (std::size_t axis = 0; axis < 3; ++axis)
        for (std::size_t side = 0; side < 2; ++side)
            for (std::size_t a = 0; a < cuts; ++a)
                for (std::size_t b = 0; b < cuts; ++b) {
                    PolytopeFace f;
                    f.normal.assign(3, 0.0);
                    f.normal[axis] = side ? 1.0 : -1.0;
                    f.offset = side ? 1.0 : 0.0;
                    // The corners are visited in order around the square, not row by row.
                    for (const auto& [da, db] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
                        std::size_t c[3];
                        c[axis] = side ? cuts : 0;
                        // The two directions in the face follow the normal's axis cyclically: for
                        // axis 1, a runs along axis 2 and b along axis 0.
                        c[(axis + 1) % 3] = a + std::size_t(da);
                        c[(axis + 2) % 3] = b + std::size_t(db);
                        f.vertices.push_back(vertex(c[0], c[1], c[2]));
                    }
                    p.faces.push_back(f);
                }
    return p;
}

TEST(PolytopeMeasure, ManyFacetsGiveTheSameBitsOnAnyThreadCount) {
    const Polytope p = gridCube(28);
    // 28 cuts give 6 * 28 * 28 = 4704 facets; 26 cuts would give only 4056.
    ASSERT_GT(p.faces.size(), 4096u);
    WorkerPool alone(1);
    const PolytopeMeasure one = measurePolytope(p, alone);
    ASSERT_TRUE(one.known);
    EXPECT_NEAR(one.volume, 1.0, 1e-12);
    for (double c : one.barycentre) EXPECT_NEAR(c, 0.5, 1e-12);
    for (unsigned threads : {3u, 8u}) {
        WorkerPool workers(threads);
        const PolytopeMeasure many = measurePolytope(p, workers);
        // Compared for equality on purpose. Floating-point addition depends on grouping, so the
        // way partial sums are formed must not depend on the number of threads.
        EXPECT_EQ(many.volume, one.volume) << threads << " threads";
        EXPECT_EQ(many.barycentre, one.barycentre) << threads << " threads";
    }
}

} // namespace
} // namespace zregion
