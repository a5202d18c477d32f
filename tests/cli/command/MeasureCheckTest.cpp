/*
 * Checks that checkMeasure accepts the volume and barycentre measured from a region and rejects
 * slightly wrong ones. farRegion computes a polytope from twelve random points near (1e6, -1e6,
 * 0), and the test measures it once and alters copies of the result.
 */
#include "command/MeasureCheck.h"

#include "geometry/WorkerPool.h"
#include "run/RegionRun.h"
#include "support/DataGenerator.h"

#include <gtest/gtest.h>

namespace zregion::cli {
namespace {

// A computed region far from the origin, whose vertices carry rounding of their size.
Polytope farRegion() {
    test::TestRandom random(31);
    Sample s;
    s.alpha = 0.3;
    s.alphaRaw = 0.3f;
    s.d = 3;
    s.n = 12;
    for (int i = 0; i < s.n; ++i) s.points.push_back({1e6 + random.normal(), -1e6 + random.normal(), random.normal()});
    WorkerPool alone(1);
    const RunResult r = computeRegion(s, RunOptions{}, alone);
    // An ASSERT cannot be used in a function that returns a value, so a failure here is recorded
    // and the function goes on.
    EXPECT_EQ(r.status, RegionStatus::Ok);
    return buildPolytope(r);
}

TEST(MeasureCheck, PassesTheRightMeasureAndFailsOneThatIsOff) {
    const Polytope p = farRegion();
    WorkerPool alone(1);
    const PolytopeMeasure right = measurePolytope(p, alone);
    ASSERT_TRUE(right.known);
    const MeasureCheckReport passed = checkMeasure(p, right);
    EXPECT_TRUE(passed.compared && passed.passed) << passed.volumeDeviation << " " << passed.barycentreDeviation;
    EXPECT_EQ(passed.vertices, p.vertices.size());

    struct Case {
        const char* name;
        PolytopeMeasure measure;
    };
    PolytopeMeasure larger = right, moved = right, missing;
    larger.volume *= 1 + 1e-7;
    // Near 1e6 neighbouring doubles are about 1.2e-10 apart, so a shift of 1e-6 stands well clear
    // of rounding in a single coordinate.
    moved.barycentre[1] += 1e-6;
    const Case wrong[] = {{"volume 1e-7 too large", larger}, {"barycentre moved by 1e-6", moved},
                          {"no volume where one exists", missing}};
    for (const Case& c : wrong) {
        const MeasureCheckReport report = checkMeasure(p, c.measure);
        // A rejected measure must still count as compared, including the one left at its defaults.
        EXPECT_TRUE(report.compared) << c.name;
        EXPECT_FALSE(report.passed) << c.name;
    }
}

} // namespace
} // namespace zregion::cli
