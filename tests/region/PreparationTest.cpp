/*
 * Checks what constructing a RegionCalculator leaves ready for the facet search: the centre, the
 * centred and sorted points, and k. Values are compared exactly, so the expected ones are either
 * small integers that both number types hold or are rounded to T first. Just the test without
 * points goes on to enumerate and assemble.
 */
#include "region/RegionCases.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zregion::test {
namespace {

template <class T>
class PreparationTest : public ::testing::Test {};
using NumberTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(PreparationTest, NumberTypes);

struct CentreCase {
    const char* name;
    CoordsList points;
    Coords centre;
    CoordsList ordered;  // centred, by ascending coordinate sum
};

TYPED_TEST(PreparationTest, PointsAreCentredAndOrderedByTheirCoordinateSum) {
    using T = TypeParam;
    // In the second case the mean is (2, 0), the centred points are (2, 4), (-2, 0) and (0, -4),
    // and their sums 6, -2 and -4 reverse the order.
    const CentreCase cases[] = {
        {"already in order", {{0, 0}, {2, 0}, {1, 3}}, {1, 1}, {{-1, -1}, {1, -1}, {0, 2}}},
        {"reversed", {{4, 4}, {0, 0}, {2, -4}}, {2, 0}, {{0, -4}, {-2, 0}, {2, 4}}},
    };
    for (const CentreCase& c : cases) {
        const RegionCalculator<T> calc(T(0.5f), 2, 3, pointsOf<T>(c.points, 2));
        EXPECT_EQ(calc.k, 1) << c.name;
        for (int i = 0; i < 2; ++i) EXPECT_EQ(calc.centre[i], T(c.centre[i])) << c.name;
        ASSERT_EQ(calc.points.size(), c.ordered.size()) << c.name;
        for (std::size_t p = 0; p < c.ordered.size(); ++p)
            for (int i = 0; i < 2; ++i) EXPECT_EQ(calc.points[p][i], T(c.ordered[p][i])) << c.name << ", point " << p;
    }
}

// The mean is formed in the number type: 7 / 3 rounded, and every centred coordinate rounded again.
TYPED_TEST(PreparationTest, CentreIsTheRoundedMean) {
    using T = TypeParam;
    const RegionCalculator<T> calc(T(0.5f), 1, 3, pointsOf<T>({{1}, {2}, {4}}, 1));
    const T centre = T(7.0 / 3.0);
    EXPECT_EQ(calc.centre[0], centre);
    ASSERT_EQ(calc.points.size(), 3u);
    EXPECT_EQ(calc.points[0][0], T(1.0 - double(centre)));
    EXPECT_EQ(calc.points[1][0], T(2.0 - double(centre)));
    EXPECT_EQ(calc.points[2][0], T(4.0 - double(centre)));
}

// k comes from the float value of alpha: the float nearest 0.7 lies below 0.7.
TYPED_TEST(PreparationTest, KTruncatesTheProductOfNAndTheStoredAlpha) {
    using T = TypeParam;
    // Ten times the float 0.7 is just under 7 and truncates to 6; a product rounded to float would
    // already be 7.
    const struct {
        float alpha;
        int k;
    } cases[] = {{0.7f, 6}, {0.9f, 8}, {0.5f, 5}, {1.0f, 10}, {0.05f, 0}};
    const CoordsList data = makeCloud(2, 10, 3, Shape::Box);
    for (const auto& c : cases) {
        // Converting the float to T keeps its value, so both number types expect the same k.
        const RegionCalculator<T> calc(T(c.alpha), 2, 10, pointsOf<T>(data, 2));
        EXPECT_EQ(calc.k, c.k) << "alpha " << c.alpha;
    }
}

TYPED_TEST(PreparationTest, NoPointsLeaveAnUndefinedCentre) {
    using T = TypeParam;
    RegionCalculator<T> calc(T(0.5f), 2, 0, {});
    EXPECT_TRUE(calc.points.empty());
    EXPECT_EQ(calc.k, 0);
    EXPECT_TRUE(std::isnan(calc.centre[0]));
    // Both steps must still be callable with n = 0: enumeration ends with TooFewPoints, since 0 is
    // not above d, and assembly then yields an empty list.
    calc.enumerateFacets();
    EXPECT_EQ(calc.status, RegionStatus::TooFewPoints);
    EXPECT_TRUE(calc.assembleFacets().empty());
}

} // namespace
} // namespace zregion::test
