#include "support/SampleAt.h"
#include "run/PrincipalFrame.h"

#include "check/SupportFunction.h"
#include "support/Coordinates.h"
#include "support/DataGenerator.h"
#include "support/EveryCoreRun.h"
#include "support/HullMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace zregion::test {
namespace {

// Two clusters of spread 1e-3 whose centres lie 1e4 apart along the
// diagonal: every direction across the diagonal is thin, and none is an axis.
// With flat, the last coordinate is the first minus the second, so the data
// lie on a plane through the diagonal's first two coordinates.
CoordsList farClusters(int d, int n, std::uint64_t seed, bool flat = false) {
    TestRandom random(seed);
    CoordsList points(std::size_t(n), Coords(std::size_t(d), 0.0));
    const double along = 1e4 / std::sqrt(flat ? 2.0 : double(d));
    for (std::size_t i = 0; i < points.size(); ++i)
        for (double& c : points[i]) c = (i % 2 == 0 ? 0.0 : along) + random.uniform(-1e-3, 1e-3);
    if (flat)
        for (Coords& x : points) x.back() = x[0] - x[1];
    return points;
}

// Unit data and one point a million away along the diagonal.
CoordsList farOutlier(int d, int n, std::uint64_t seed) {
    TestRandom random(seed);
    CoordsList points(std::size_t(n), Coords(std::size_t(d), 0.0));
    for (Coords& x : points)
        for (double& c : x) c = random.uniform(0, 1);
    std::fill(points.back().begin(), points.back().end(), 1e6);
    return points;
}

// A plane whose third coordinate was written with seven digits: thin by the
// rounding of that text, far above double rounding.
CoordsList writtenPlane() {
    CoordsList points = mixedGaussian(3, 40, 84);
    for (Coords& x : points) {
        for (double& c : x) c *= 50;
        x[2] = double(float(0.3 * x[0] - 0.7 * x[1] + 2.0));
    }
    return points;
}

double dotOf(const Coords& u, std::span<const double> x) {
    double s = 0;
    for (std::size_t j = 0; j < u.size(); ++j) s += u[j] * x[j];
    return s;
}

double widthAlong(const CoordsList& data, const Coords& u) {
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (const Coords& x : data) lo = std::min(lo, dotOf(u, x)), hi = std::max(hi, dotOf(u, x));
    return hi - lo;
}

// Random unit directions, half of them across the diagonal, where the data are thin.
CoordsList directionsFor(std::size_t d, int count) {
    TestRandom random(29);
    CoordsList directions;
    for (int i = 0; i < count; ++i) {
        Coords u(d);
        for (double& c : u) c = random.normal();
        if (i % 2 == 1) {
            double mean = 0;
            for (double c : u) mean += c / double(d);
            for (double& c : u) c -= mean;
        }
        double length = 0;
        for (double c : u) length += c * c;
        for (double& c : u) c /= std::sqrt(length);
        directions.push_back(u);
    }
    return directions;
}

// Judged from the support function h of the data alone, in units of the
// data's width along each direction, so that thin directions count in full:
// every facet on the hyperplane of its outward normal at h, and the vertices
// reaching h in every direction.
void expectRightAcrossItsThinDirections(const std::string& name, const CoordsList& data, double alpha,
                                        const RunResult& result) {
    constexpr double tolerance = 1e-6;
    ASSERT_FALSE(result.facets.empty()) << name;
    double worst = 0;
    for (const PolytopeFacet& f : result.facets) {
        const Coords u(f.normal().begin(), f.normal().end());
        const double h = supportValue(data, alpha, u), width = widthAlong(data, u);
        worst = std::max(worst, std::fabs(f.offset - h) / width);
        for (std::span<const double> v : f.vertices) worst = std::max(worst, std::fabs(dotOf(u, v) - h) / width);
    }
    EXPECT_LT(worst, tolerance) << name << ": a facet lies off its supporting hyperplane";
    double worstSupport = 0;
    for (const Coords& u : directionsFor(data.front().size(), 200)) {
        double reach = -HUGE_VAL;
        for (const PolytopeFacet& f : result.facets)
            for (std::span<const double> v : f.vertices) reach = std::max(reach, dotOf(u, v));
        worstSupport = std::max(worstSupport, std::fabs(reach - supportValue(data, alpha, u)) / widthAlong(data, u));
    }
    EXPECT_LT(worstSupport, tolerance) << name << ": the vertices miss the support function";
}

// The volume and barycentre summed in the frame as the facets are assembled,
// mapped back, against qhull's hull of the region's vertices in the data's frame.
void expectMeasureOfTheVertices(const std::string& name, const Sample& sample) {
    RunOptions options;
    options.measure = true;
    const RunResult result = computeOnEveryCore(sample, options);
    ASSERT_TRUE(result.measure.known) << name;
    CoordsList vertices;
    for (const PolytopeFacet& f : result.facets)
        for (std::span<const double> v : f.vertices) vertices.emplace_back(v.begin(), v.end());
    const HullMeasure hull = qhullMeasure(vertices);
    ASSERT_TRUE(hull.ok) << name;
    EXPECT_NEAR(result.measure.volume / hull.volume, 1.0, 1e-9) << name;
    for (std::size_t j = 0; j < hull.centroid.size(); ++j) {
        Coords axis(hull.centroid.size(), 0.0);
        axis[j] = 1;
        EXPECT_NEAR(result.measure.barycentre[j], hull.centroid[j], 1e-9 * widthAlong(sample.points, axis)) << name;
    }
}

// Full-dimensional data thin along directions that no axis follows are
// computed, in the frame of their principal axes, and right across their
// thin directions; data flat within double rounding are refused, with the
// dimension they span. The single-precision run keeps its own rank test.
TEST(PrincipalFrame, ThinDataAreComputedAndFlatDataRefused) {
    struct Case {
        const char* name;
        CoordsList points;
        RegionStatus status;
        std::int32_t spanned;
        RegionStatus raw;
        // qhull resolves the hull of the vertices; a slab 1e-7 of its width thin is beyond it.
        bool measured;
    };
    const Case cases[] = {
        {"far clusters, d 2", farClusters(2, 20, 2), RegionStatus::Ok, 2, RegionStatus::Flat, true},
        {"far clusters, d 3", farClusters(3, 20, 3), RegionStatus::Ok, 3, RegionStatus::Flat, true},
        {"far clusters, d 4", farClusters(4, 20, 4), RegionStatus::Ok, 4, RegionStatus::Flat, true},
        {"far outlier, d 4", farOutlier(4, 20, 9), RegionStatus::Ok, 4, RegionStatus::Flat, true},
        {"plane written with seven digits", writtenPlane(), RegionStatus::Ok, 3, RegionStatus::Flat, false},
        {"far clusters on a plane, d 3", farClusters(3, 20, 5, true), RegionStatus::Flat, 2, RegionStatus::Flat, false},
    };
    for (const Case& c : cases) {
        const Sample sample = test::sampleAt(c.points, 0.3);
        const RunResult result = computeOnEveryCore(sample, RunOptions{});
        ASSERT_EQ(result.status, c.status) << c.name << ": " << statusName(result.status);
        EXPECT_EQ(result.spannedDimension, c.spanned) << c.name;
        if (c.status == RegionStatus::Ok) {
            expectRightAcrossItsThinDirections(c.name, c.points, 0.3, result);
            if (c.measured) expectMeasureOfTheVertices(c.name, sample);
        }
        RunOptions raw;
        raw.precise = false;
        raw.standardise = false;
        EXPECT_EQ(computeOnEveryCore(sample, raw).status, c.raw) << c.name << ", raw";
    }
}

// Data that the scaled ranges condition well keep that frame, so their
// computation, and every digit of their region, stays as it was.
TEST(PrincipalFrame, OrdinaryDataKeepTheScaledRanges) {
    CoordsList correlated = mixedGaussian(3, 30, 12);
    for (Coords& x : correlated) x[2] = x[0] + 1e-3 * x[2];
    const CoordsList ordinary[] = {mixedGaussian(2, 30, 11), mixedGaussian(4, 30, 13), correlated};
    for (const CoordsList& points : ordinary) EXPECT_FALSE(PrincipalFrame::of(points).changes());
    EXPECT_TRUE(PrincipalFrame::of(farClusters(3, 20, 3)).changes());
}

} // namespace
} // namespace zregion::test
