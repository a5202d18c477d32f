/*
 * Checks zonoidDepth and contains against each other and against trimmedRegions. A point belongs
 * to the region of level alpha exactly when its depth is at least alpha, so membership from the
 * facets must match a comparison of depths, and region vertices must have the level itself as
 * their depth. The remaining tests cover refused input and how contains treats a failed region,
 * incomplete rows and a coordinate that is not a number.
 */
#include "support/DataGenerator.h"

#include "zregion/region.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zregion {
namespace {

// Random points over [-3, 3]^d, most of them inside the data's hull, and the data points themselves.
std::vector<double> probes(const std::vector<double>& data, std::size_t d) {
    std::vector<double> points = test::normalPoints(400, d, 77);
    // Stretching the points about the origin sends more of them outside the regions, so both
    // answers of contains get exercised.
    for (double& c : points) c *= 1.2;
    points.insert(points.end(), data.begin(), data.end());
    return points;
}

// Through the public interface alone: the regions' facets and the depths tell the same story.
TEST(ZonoidDepthApiTest, ContainsAgreesWithTheDepthAtEveryLevel) {
    constexpr std::size_t d = 3;
    const std::vector<double> data = test::normalPoints(40, d, 5);
    const std::vector<double> alphas = {0.05, 0.2, 0.5, 0.8};
    const std::vector<double> points = probes(data, d);
    const Depths depths = zonoidDepth(points, data, d, {.threads = 3});
    ASSERT_EQ(depths.status, Status::Ok) << depths.message;
    ASSERT_EQ(depths.depths.size(), points.size() / d);
    int inside = 0, outside = 0;
    for (const Region& region : trimmedRegions(data, d, alphas)) {
        ASSERT_EQ(region.status, Status::Ok) << region.message;
        const Membership m = contains(region, points);
        ASSERT_EQ(m.status, Status::Ok) << m.message;
        ASSERT_EQ(m.inside.size(), depths.depths.size());
        for (std::size_t i = 0; i < m.inside.size(); ++i) {
            const double depth = depths.depths[i];
            // Within 1e-7 of the level, rounding may put a point on either side of the boundary,
            // so such points are neither compared nor counted.
            if (std::fabs(depth - region.alpha) < 1e-7) continue;
            EXPECT_EQ(m.inside[i], depth >= region.alpha) << "alpha " << region.alpha << ", point " << i;
            ++(m.inside[i] ? inside : outside);
        }
        // Every vertex lies on the boundary: inside within the tolerance, at the level's depth.
        const Membership corners = contains(region, region.vertices);
        for (bool in : corners.inside) EXPECT_TRUE(in) << "alpha " << region.alpha;
        // The converse check: the vertices go back in as query points, and their depth must return
        // the level they were built for.
        const Depths cornerDepths = zonoidDepth(region.vertices, data, d);
        for (double depth : cornerDepths.depths) EXPECT_NEAR(depth, region.alpha, 1e-9) << "alpha " << region.alpha;
    }
    // With 440 probes at 4 levels there are at most 1760 comparisons. These floors keep the test
    // from passing with nearly all probes on one side or skipped.
    EXPECT_GT(inside, 200);
    EXPECT_GT(outside, 200);
}

TEST(ZonoidDepthApiTest, BadInputIsAStatusWithASentence) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> data = test::normalPoints(20, 2, 3);
    std::vector<double> withNan = data;
    // Index 9 with d = 2 is the second coordinate of the fifth row, hence "data point 5" in the
    // expected message, which counts from 1.
    withNan[9] = nan;
    std::vector<double> line;
    // The rows (i, 2i) all lie on one line, so ten points still span only 1 of the 2 dimensions.
    for (int i = 0; i < 10; ++i) line.insert(line.end(), {double(i), 2.0 * i});
    struct Case {
        const char* name;
        std::vector<double> points;
        std::vector<double> data;
        std::size_t d;
        Status status;
        const char* words;
    };
    // Query points and data are validated separately, and the expected words tell which of the two
    // was at fault. The smallest dimension here is 1, whereas trimmedRegions asks for at least 2.
    const Case cases[] = {
        {"points not whole", {0, 0, 0}, data, 2, Status::ShapeMismatch, "the points' coordinates"},
        {"data not whole", {0, 0}, {0, 0, 1}, 2, Status::ShapeMismatch, "the data's coordinates"},
        {"no dimension", {}, data, 0, Status::DimensionTooSmall, "at least 1"},
        {"point not a number", {0, 0, nan, 1}, data, 2, Status::NotFinite, "point 2 is infinite or not a number"},
        {"data point not a number", {0, 0}, withNan, 2, Status::NotFinite, "data point 5 is infinite"},
        {"too few data points", {0, 0}, {0, 0, 1, 1}, 2, Status::TooFewPoints, "too few data points"},
        {"flat data", {0, 0}, line, 2, Status::Flat, "they span 1 of the d = 2"},
    };
    for (const Case& c : cases) {
        const Depths r = zonoidDepth(c.points, c.data, c.d);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_NE(r.message.find(c.words), std::string::npos) << c.name << ": " << r.message;
        // One bad query point leaves the whole result empty; the valid points beside it get no
        // depths either.
        EXPECT_TRUE(r.depths.empty()) << c.name;
    }
}

TEST(ZonoidDepthApiTest, ContainsReportsAFailedRegionAndPartialRows) {
    const std::vector<double> data = test::normalPoints(20, 2, 3);
    // Level 1 gives a region that failed with SinglePoint, level 0.5 a usable one.
    const std::vector<Region> regions = trimmedRegions(data, 2, std::vector<double>{1.0, 0.5});
    const Membership failed = contains(regions[0], std::vector<double>{0.0, 0.0});
    EXPECT_EQ(failed.status, Status::SinglePoint);
    // contains hands on the region's own status and message, so the caller learns why the region
    // has no facets.
    EXPECT_EQ(failed.message, regions[0].message);
    EXPECT_TRUE(failed.inside.empty());
    const Membership partial = contains(regions[1], std::vector<double>{0.0, 0.0, 1.0});
    EXPECT_EQ(partial.status, Status::ShapeMismatch);
    // Unlike in zonoidDepth, a query point that is not a number does not empty the result: both
    // points get an entry, and the bad one counts as outside.
    const Membership nan = contains(regions[1], std::vector<double>{std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0, 0.0});
    ASSERT_EQ(nan.inside.size(), 2u);
    EXPECT_FALSE(nan.inside[0]);
}

} // namespace
} // namespace zregion
