#include "entry/RunDriver.h"
#include "data/Cloud.h"
#include "data/TrimmedRegion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace zregion {
namespace {

using Vertex = std::array<double, 3>;

// The eight corners of [-1, 1]^3: at alpha 0.25 (weight total 2) the region
// is the cuboctahedron of the edge midpoints, |x|, |y|, |z| <= 1 and
// |x| + |y| + |z| <= 2, of volume 20/3. Every facet's hyperplane holds four
// or more corners.
Cloud cube() {
    Cloud cloud;
    cloud.alpha = 0.25f;
    cloud.d = 3;
    cloud.n = 8;
    for (int i = 0; i < 8; ++i) {
        Point p(3);
        for (int j = 0; j < 3; ++j) p[j] = (i >> j) & 1 ? 1.0f : -1.0f;
        cloud.points.push_back(p);
    }
    return cloud;
}

// How far the vertex lies outside the cuboctahedron (negative inside).
double excess(const Vertex& v) {
    const double box = std::max({std::fabs(v[0]), std::fabs(v[1]), std::fabs(v[2])}) - 1;
    return std::max(box, std::fabs(v[0]) + std::fabs(v[1]) + std::fabs(v[2]) - 2);
}

// The largest gap of the facet's vertices from one of the solid's 14 face planes, the nearest.
double gapFromAFace(const std::vector<Vertex>& vertices) {
    double best = INFINITY;
    for (int axis = 0; axis < 3; ++axis)
        for (double side : {-1.0, 1.0}) {
            double worst = 0;
            for (const Vertex& v : vertices) worst = std::max(worst, std::fabs(side * v[axis] - 1));
            best = std::min(best, worst);
        }
    for (int signs = 0; signs < 8; ++signs) {
        double worst = 0;
        for (const Vertex& v : vertices) {
            double s = 0;
            for (int j = 0; j < 3; ++j) s += ((signs >> j) & 1 ? -1 : 1) * v[j];
            worst = std::max(worst, std::fabs(s - 2));
        }
        best = std::min(best, worst);
    }
    return best;
}

// The walk across the cube's ties once wrote a region of volume 5 with
// points inside the solid as vertices; the library now takes its way out.
TEST(LibraryTies, CubeCornersGiveTheCuboctahedron) {
    RegionStatus status = RegionStatus::TooFewPoints;
    const TrimmedRegion region = libraryRegion(cube(), status);
    ASSERT_EQ(status, RegionStatus::Ok);
    ASSERT_FALSE(region.facets.empty());
    const double tolerance = 1e-4;
    std::vector<Vertex> all;
    for (const Facet& f : region.facets) {
        std::vector<Vertex> vertices;
        for (const ExtremePoint& e : f.vertices)
            vertices.push_back({double(e[0] + region.centre[0]), double(e[1] + region.centre[1]),
                                double(e[2] + region.centre[2])});
        ASSERT_FALSE(vertices.empty());
        EXPECT_LT(gapFromAFace(vertices), tolerance);
        for (const Vertex& v : vertices) EXPECT_LT(excess(v), tolerance);
        all.insert(all.end(), vertices.begin(), vertices.end());
    }
    // Each of the 12 edge midpoints is a vertex of the result.
    for (int zero = 0; zero < 3; ++zero)
        for (double a : {-1.0, 1.0})
            for (double b : {-1.0, 1.0}) {
                Vertex m{};
                m[(zero + 1) % 3] = a;
                m[(zero + 2) % 3] = b;
                const bool found = std::any_of(all.begin(), all.end(), [&](const Vertex& v) {
                    return std::fabs(v[0] - m[0]) + std::fabs(v[1] - m[1]) + std::fabs(v[2] - m[2]) < tolerance;
                });
                EXPECT_TRUE(found) << "midpoint (" << m[0] << ", " << m[1] << ", " << m[2] << ")";
            }
}

} // namespace
} // namespace zregion
