/*
 * Checks the float dot product of two directions and the operations that change a direction in
 * place. Results are compared exactly, since the rounding itself is under test. Several cases set
 * dim below the number of stored coordinates, because dim and not the array decides how far an
 * operation reaches.
 */
#include "geometry/Direction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zregion {
namespace {

Direction direction(std::vector<float> coords) {
    // The constructor takes dim from the number of coordinates, so the two agree until a test
    // changes dim by hand.
    Direction u(std::int32_t(coords.size()));
    u.coords = std::move(coords);
    return u;
}

Point point(std::vector<float> coords) {
    Point p(std::int32_t(coords.size()));
    p.coords = std::move(coords);
    return p;
}

TEST(DotTest, RoundsOnlyTheRunningSum) {
    const float two24 = std::ldexp(1.0f, 24);
    // The square of this value, 1 + 2^-11 + 2^-24, needs 25 significant bits, one more than a
    // float has.
    const float bit12 = 1.0f + std::ldexp(1.0f, -12);
    struct Case {
        const char* name;
        std::vector<float> a;
        std::vector<float> b;
        float expected;
    };
    // The order matters: the check after the loop reads the last case as cases[5].
    const Case cases[] = {
        {"plain", {1, 2, 3}, {4, 5, 6}, 32.0f},
        {"shorter second operand", {1, 2, 3}, {4, 5}, 14.0f},
        {"shorter first operand", {1, 2}, {4, 5, 6}, 14.0f},
        {"zero-dimensional", {}, {4, 5, 6}, 0.0f},
        // 2^24 + 1 is exact in double and rounds to 2^24 (ties to even).
        {"sum rounds to even", {two24, 1}, {1, 1}, two24},
        // The second product is exact in double: 1 + 2^-11 + 2^-24; rounding it
        // to float first would lose the 2^-24 and give 1 + 2^-11 + 2^-23.
        {"product kept exact", {std::ldexp(1.0f, -23), bit12}, {1, bit12},
         1.0f + std::ldexp(1.0f, -11) + std::ldexp(1.0f, -22)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dot(direction(c.a), direction(c.b)), c.expected) << c.name;
    }

    // In float the square is a tie that falls to 1 + 2^-11, and adding 2^-23 gives 1 + 2^-11 +
    // 2^-23. The exact sum, 1 + 2^-11 + 3 * 2^-24, is a tie as well, but its even neighbour is 1 +
    // 2^-11 + 2^-22.
    const float floatOnly = float(std::ldexp(1.0f, -23) + float(bit12 * bit12));
    EXPECT_NE(floatOnly, cases[5].expected) << "the case must tell the two roundings apart";
}

TEST(DotTest, BoundIsTheDimensionNotTheArraySize) {
    Direction a = direction({1, 2, 3});
    // The third coordinate stays stored but must not count: 1 + 2 = 3, not 6.
    a.dim = 2;
    EXPECT_EQ(dot(a, direction({1, 1, 1})), 3.0f);
}

TEST(DirectionArithmeticTest, InPlaceOperations) {
    Direction diff(3);
    // The first argument is subtracted from the second: 4 - 1, 4 - 2, 4 - 3.
    diff.setDifference(point({1, 2, 3}), point({4, 4, 4}));
    EXPECT_EQ(diff.coords, (std::vector<float>{3, 2, 1}));

    Direction scaled = direction({1, 2});
    scaled.scale(0.5f);
    EXPECT_EQ(scaled.coords, (std::vector<float>{0.5f, 1}));

    Direction sum = direction({1, 1});
    sum.add(direction({0.25f, -1}));
    EXPECT_EQ(sum.coords, (std::vector<float>{1.25f, 0}));
}

TEST(DirectionArithmeticTest, NegateTurnsZeroIntoNegativeZero) {
    Direction u = direction({0, 1});
    u.negate();
    EXPECT_EQ(u.coords[0], 0.0f);
    // Negative zero equals 0.0f, so only the sign bit tells negation from a subtraction 0 - x,
    // which would give positive zero.
    EXPECT_TRUE(std::signbit(u.coords[0]));
    EXPECT_EQ(u.coords[1], -1.0f);
}

TEST(DirectionArithmeticTest, OperationsStopAtTheReceiversDimension) {
    // The first two coordinates go from (1, 2) to (-1, -2), then (0, -1), then (0, -2), while the
    // third keeps its 3 throughout.
    Direction u = direction({1, 2, 3});
    u.dim = 2;
    u.negate();
    u.add(direction({1, 1, 1}));
    u.scale(2);
    EXPECT_EQ(u.coords, (std::vector<float>{0, -2, 3}));
}

} // namespace
} // namespace zregion
