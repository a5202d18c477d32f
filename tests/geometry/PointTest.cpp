/*
 * Checks how points and directions are built and copied, in float and in double. A new point holds
 * zeros and a new direction ones, and both report the dimension they were given. Converting or
 * copying gives each object coordinates of its own, which the tests show by writing to one side
 * and reading the other.
 */
#include "geometry/Direction.h"
#include "geometry/Point.h"

#include <gtest/gtest.h>

#include <vector>

namespace zregion {
namespace {

template <class T>
class ConstructorTest : public ::testing::Test {};
using NumberTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(ConstructorTest, NumberTypes);

TYPED_TEST(ConstructorTest, FillPointsWithZerosAndDirectionsWithOnes) {
    using T = TypeParam;
    struct Case {
        const char* name;
        std::int32_t dim;
        std::vector<T> pointCoords;
        std::vector<T> directionCoords;
    };
    // A negative dimension is reported unchanged while no coordinates are stored, so dimension()
    // and the size of coords differ in that case.
    const Case cases[] = {
        {"four", 4, {0, 0, 0, 0}, {1, 1, 1, 1}},
        {"two", 2, {0, 0}, {1, 1}},
        {"zero", 0, {}, {}},
        {"negative", -2, {}, {}},
    };
    for (const Case& c : cases) {
        const BasicPoint<T> p(c.dim);
        const BasicDirection<T> u(c.dim);
        EXPECT_EQ(p.dimension(), c.dim) << c.name;
        EXPECT_EQ(u.dimension(), c.dim) << c.name;
        EXPECT_EQ(p.coords, c.pointCoords) << c.name;
        EXPECT_EQ(u.coords, c.directionCoords) << c.name;
    }
}

TYPED_TEST(ConstructorTest, DefaultsAreThreeDimensional) {
    using T = TypeParam;
    const BasicPoint<T> p;
    const BasicDirection<T> u;
    EXPECT_EQ(p.dimension(), 3);
    EXPECT_EQ(p.coords, (std::vector<T>{0, 0, 0}));
    EXPECT_EQ(u.dimension(), 3);
    EXPECT_EQ(u.coords, (std::vector<T>{1, 1, 1}));
}

TYPED_TEST(ConstructorTest, ToDirectionCopiesDeeply) {
    using T = TypeParam;
    BasicPoint<T> p(2);
    p.coords = {3, -1};
    BasicDirection<T> u = toDirection(p);
    EXPECT_EQ(u.dimension(), 2);
    EXPECT_EQ(u.coords, (std::vector<T>{3, -1}));
    // Each side is written after the conversion: the 7 must not reach the point, nor the 9 the
    // direction.
    u.coords[0] = 7;
    p.coords[1] = 9;
    EXPECT_EQ(p.coords, (std::vector<T>{3, 9}));
    EXPECT_EQ(u.coords, (std::vector<T>{7, -1}));
}

TYPED_TEST(ConstructorTest, CopiesOfPointsAreIndependent) {
    using T = TypeParam;
    BasicPoint<T> p(2);
    // Copy construction is tested first. The assignment further down is tested separately, by
    // changing q again once p has taken its values.
    BasicPoint<T> q = p;
    q.coords[0] = 5;
    EXPECT_EQ(p.coords, (std::vector<T>{0, 0}));
    p = q;
    q.coords[1] = 6;
    EXPECT_EQ(p.coords, (std::vector<T>{5, 0}));
}

} // namespace
} // namespace zregion
