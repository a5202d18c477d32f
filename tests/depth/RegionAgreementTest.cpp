#include "support/SampleAt.h"
#include "check/RegionCheck.h"
#include "depth/FacetMembership.h"
#include "depth/ZonoidDepth.h"
#include "geometry/WeightTotal.h"
#include "run/RegionRun.h"

#include "support/DataGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace zregion {
namespace {

using test::Coords;
using test::CoordsList;

// A region's facets as the flat arrays that membership reads.
struct FacetArrays {
    std::vector<double> normals, offsets, vertices;
};

FacetArrays arraysOf(const std::vector<PolytopeFacet>& facets) {
    FacetArrays a;
    for (const PolytopeFacet& f : facets) {
        for (std::span<const double> v : f.vertices) a.vertices.insert(a.vertices.end(), v.begin(), v.end());
        if (f.onePoint) continue;
        a.normals.insert(a.normals.end(), f.normal().begin(), f.normal().end());
        a.offsets.push_back(f.offset);
    }
    return a;
}

CoordsList rowsOf(const std::vector<double>& flat, std::size_t d) {
    CoordsList rows;
    for (std::size_t i = 0; i + d <= flat.size(); i += d) rows.emplace_back(flat.begin() + i, flat.begin() + i + d);
    return rows;
}

// Random points over the data's bounding box and a tenth beyond it, the
// data points and the mean.
CoordsList probesOf(const CoordsList& data, std::uint64_t seed) {
    const std::size_t d = data.front().size();
    Coords lo = data.front(), hi = data.front(), mean(d, 0.0);
    for (const Coords& x : data)
        for (std::size_t k = 0; k < d; ++k) {
            lo[k] = std::min(lo[k], x[k]);
            hi[k] = std::max(hi[k], x[k]);
            mean[k] += x[k] / double(data.size());
        }
    test::TestRandom rng(seed);
    CoordsList probes = data;
    probes.push_back(mean);
    for (int i = 0; i < 300; ++i) {
        Coords z(d);
        // Halfway towards the mean half of the time, where the deep regions lie.
        const double pull = i % 2 ? 0.5 : 0.0;
        for (std::size_t k = 0; k < d; ++k) {
            const double margin = 0.1 * (hi[k] - lo[k]);
            z[k] = rng.uniform(lo[k] - margin, hi[k] + margin);
            z[k] += pull * (mean[k] - z[k]);
        }
        probes.push_back(z);
    }
    return probes;
}

CoordsList withEveryFourthRepeated(CoordsList data) {
    const std::size_t n = data.size();
    for (std::size_t i = 0; i < n; i += 4) data.push_back(data[i]);
    return data;
}

struct Tally {
    int inside = 0, outside = 0, vertices = 0, regions = 0;
};

std::vector<double> flatOf(const CoordsList& rows) {
    std::vector<double> flat;
    for (const Coords& z : rows) flat.insert(flat.end(), z.begin(), z.end());
    return flat;
}

// A point lies in the region at alpha exactly when its depth reaches alpha,
// except within `margin` of the level; every vertex of the region has the
// depth of its level, or 1/n (a data point's own weight) at levels whose
// region is the whole hull.
void expectAgreement(const std::string& name, const CoordsList& data, double alpha, const std::vector<PolytopeFacet>& facets,
                     double margin, Tally& tally) {
    const std::size_t d = data.front().size(), n = data.size();
    const FacetArrays a = arraysOf(facets);
    const CoordsList vertices = rowsOf(a.vertices, d);
    const DepthResult vertexDepths = zonoidDepths(vertices, data, d, {.threads = 2});
    ASSERT_EQ(vertexDepths.status, DepthStatus::Ok) << name;
    const double levelDepth = std::max(weightTotalOf(std::int64_t(n), alpha), 1.0) / double(n);
    for (std::size_t i = 0; i < vertices.size(); ++i, ++tally.vertices)
        EXPECT_NEAR(vertexDepths.depths[i], levelDepth, margin) << name << ", vertex " << i;

    const CoordsList probes = probesOf(data, 17 + n);
    const std::vector<bool> inside = insideFacets(a.normals, a.offsets, a.vertices, flatOf(probes), d, doubleCheckBound);
    const DepthResult depths = zonoidDepths(probes, data, d, {.threads = 2});
    ASSERT_EQ(depths.status, DepthStatus::Ok) << name;
    ASSERT_EQ(inside.size(), probes.size()) << name;
    for (std::size_t i = 0; i < probes.size(); ++i) {
        const double depth = depths.depths[i];
        if (std::fabs(depth - alpha) < margin) continue;
        EXPECT_EQ(inside[i], depth >= alpha) << name << ", point " << i << " of depth " << depth;
        ++(inside[i] ? tally.inside : tally.outside);
    }
    ++tally.regions;
}

// For a region of joggled data: a point inside it by more than `reach` (in
// the frame of the region's vertices) has at least the level's depth, and a
// point outside it by more than that has less. Nearer the boundary the two
// may differ, even in depth by much, since a joggle can move a face of the
// hull, where the depth falls from 1/n or more to 0.
void expectAgreementBeyond(const std::string& name, const CoordsList& data, double alpha,
                           const std::vector<PolytopeFacet>& facets, double reach, Tally& tally) {
    const std::size_t d = data.front().size();
    const FacetArrays a = arraysOf(facets);
    const CoordsList probes = probesOf(data, 17 + data.size());
    const std::vector<double> flat = flatOf(probes);
    const std::vector<bool> deepInside = insideFacets(a.normals, a.offsets, a.vertices, flat, d, -reach);
    const std::vector<bool> nearInside = insideFacets(a.normals, a.offsets, a.vertices, flat, d, reach);
    const DepthResult depths = zonoidDepths(probes, data, d, {.threads = 2});
    ASSERT_EQ(depths.status, DepthStatus::Ok) << name;
    for (std::size_t i = 0; i < probes.size(); ++i) {
        const double depth = depths.depths[i];
        if (deepInside[i]) {
            EXPECT_GE(depth, alpha) << name << ", point " << i;
            ++tally.inside;
        } else if (!nearInside[i]) {
            EXPECT_LT(depth, alpha) << name << ", point " << i;
            ++tally.outside;
        }
    }
    ++tally.regions;
}

TEST(RegionAgreementTest, APointIsInTheRegionExactlyWhenItsDepthReachesTheLevel) {
    struct Case {
        const char* name;
        CoordsList data;
    };
    const std::vector<Case> cases = {
        {"d2 n15", test::mixedGaussian(2, 15, 31)},
        {"d3 n18", test::mixedGaussian(3, 18, 32)},
        {"d4 n16", test::mixedGaussian(4, 16, 33)},
        {"d5 n14", test::mixedGaussian(5, 14, 34)},
        {"d6 n13", test::mixedGaussian(6, 13, 35)},
    };
    Tally tally;
    WorkerPool workers(2);
    for (const Case& c : cases) {
        const double n = double(c.data.size());
        // Below 1/n the region is the hull; 5/n and 0.5 * 14 give whole weight totals.
        for (double alpha : {0.5 / n, 1.0 / n, 0.1, 0.25, 5.0 / n, 0.5, 0.72, 1.0 - 1.5 / n}) {
            const std::string name = std::string(c.name) + ", alpha " + std::to_string(alpha);
            const RunResult r = computeRegion(test::sampleAt(c.data, alpha), RunOptions{}, workers);
            ASSERT_EQ(r.status, RegionStatus::Ok) << name;
            expectAgreement(name, c.data, alpha, r.facets, 1e-9, tally);
        }
    }
    EXPECT_EQ(tally.regions, 40);
    EXPECT_GT(tally.inside, 1000);
    EXPECT_GT(tally.outside, 1000);
    EXPECT_GT(tally.vertices, 1000);
}

// Repeated points and grids tie, so the tool joggles them by up to 1e-5 of
// each coordinate's range: its region then agrees with the depths of the
// data as given beyond the joggle's reach of its boundary.
TEST(RegionAgreementTest, TiedDataAgreeBeyondTheJoggle) {
    struct Case {
        const char* name;
        CoordsList data;
    };
    const std::vector<Case> cases = {
        {"repeats d2", withEveryFourthRepeated(test::mixedGaussian(2, 14, 42))},
        {"repeats d3", withEveryFourthRepeated(test::mixedGaussian(3, 14, 43))},
        {"repeats d5", withEveryFourthRepeated(test::mixedGaussian(5, 12, 45))},
        {"grid 5x5", test::gridPoints(2, 5)},
        {"grid 3x3x3", test::gridPoints(3, 3)},
    };
    Tally tally;
    WorkerPool workers(2);
    for (const Case& c : cases)
        for (double alpha : {0.1, 0.3, 0.6}) {
            const std::string name = std::string(c.name) + ", alpha " + std::to_string(alpha);
            const RunResult r = computeRegion(test::sampleAt(c.data, alpha), RunOptions{}, workers);
            ASSERT_EQ(r.status, RegionStatus::Ok) << name;
            ASSERT_GT(r.largestJoggle, 0) << name;
            expectAgreementBeyond(name, c.data, alpha, r.facets, 1e-4, tally);
        }
    EXPECT_EQ(tally.regions, 15);
    EXPECT_GT(tally.inside, 500);
    EXPECT_GT(tally.outside, 500);
}

} // namespace
} // namespace zregion
