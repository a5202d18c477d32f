/*
 * Checks that sortByDirection orders points by their projection onto a direction, keeps tied
 * points in their previous order and returns the matching permutation. The helpers turn plain rows
 * into point sets and back, so expectations can be written and compared as vectors. The typed
 * tests run for float and double; the float tests cover rounding and NaN.
 */
#include "geometry/PointSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace zregion {
namespace {

template <class T>
BasicPointSet<T> pointSet(const std::vector<std::vector<T>>& rows) {
    BasicPointSet<T> set;
    for (const auto& r : rows) {
        BasicPoint<T> p(std::int32_t(r.size()));
        p.coords = r;
        set.push_back(p);
    }
    return set;
}

template <class T>
std::vector<std::vector<T>> rowsOf(const BasicPointSet<T>& set) {
    std::vector<std::vector<T>> rows;
    for (const auto& p : set) rows.push_back(p.coords);
    return rows;
}

template <class T>
BasicDirection<T> direction(std::vector<T> coords) {
    // The dimension is read before the coordinates are moved away.
    BasicDirection<T> u(std::int32_t(coords.size()));
    u.coords = std::move(coords);
    return u;
}

// Empty, because it only carries the number type to the typed tests.
template <class T>
class SortTest : public ::testing::Test {};
using NumberTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(SortTest, NumberTypes);

// Under (-1, -1) the rows (1, 0), (0, 0), (0, 2) project to -1, 0 and -2, which gives the order
// (0, 2), (1, 0), (0, 0). In the case with ties among others the projections are 6, 2, 2, -1, 2,
// and the three twos stay as they stood.
TYPED_TEST(SortTest, OrdersByProjectionAndKeepsTies) {
    using T = TypeParam;
    using Rows = std::vector<std::vector<T>>;
    struct Case {
        const char* name;
        Rows input;
        std::vector<T> u;
        Rows expected;
    };
    const Case cases[] = {
        {"ascending", {{1, 0}, {0, 0}, {0, 2}}, {1, 1}, {{0, 0}, {1, 0}, {0, 2}}},
        {"reversed direction", {{1, 0}, {0, 0}, {0, 2}}, {-1, -1}, {{0, 2}, {1, 0}, {0, 0}}},
        {"tie keeps order", {{1, 0}, {0, 1}}, {1, 1}, {{1, 0}, {0, 1}}},
        {"tie keeps the other order", {{0, 1}, {1, 0}}, {1, 1}, {{0, 1}, {1, 0}}},
        {"ties among others", {{3, 3}, {2, 0}, {0, 2}, {-1, 0}, {1, 1}}, {1, 1},
         {{-1, 0}, {2, 0}, {0, 2}, {1, 1}, {3, 3}}},
        {"one point", {{5, 5}}, {1, 1}, {{5, 5}}},
        {"empty", {}, {2, 3}, {}},
    };
    for (const Case& c : cases) {
        BasicPointSet<T> set = pointSet<T>(c.input);
        const std::vector<std::int32_t> order = set.sortByDirection(direction<T>(c.u));
        EXPECT_EQ(rowsOf(set), c.expected) << c.name;
        // The permutation it returns names where each point came from.
        Rows from;
        // Entry k is the input index of the point now at position k: 2, 0, 1 for the reversed
        // direction.
        for (std::int32_t i : order) from.push_back(c.input[std::size_t(i)]);
        EXPECT_EQ(from, c.expected) << c.name;
    }
}

// Past the few elements that a standard sort orders by insertion, ties are
// where an unstable sort shows; the second coordinate names each point.
TYPED_TEST(SortTest, ManyTiesKeepTheirPreviousOrder) {
    using T = TypeParam;
    std::vector<std::vector<T>> rows;
    // The first coordinate cycles through 0, 1, 2, so each value is shared by 20 points, while the
    // second rises with the input position.
    for (int i = 0; i < 60; ++i) rows.push_back({T((i * 7) % 3), T(i)});
    BasicPointSet<T> set = pointSet<T>(rows);
    // This direction ignores the second coordinate, so the sort cannot use it to settle ties.
    set.sortByDirection(direction<T>({1, 0}));
    ASSERT_EQ(set.size(), rows.size());
    for (std::size_t i = 1; i < set.size(); ++i) {
        const bool ordered = set[i - 1][0] < set[i][0] || (set[i - 1][0] == set[i][0] && set[i - 1][1] < set[i][1]);
        EXPECT_TRUE(ordered) << "position " << i;
    }
}

// Float projections of (2^24, 1) and (2^24, 0) onto (1, 1) are both 2^24.
TEST(FloatSortTest, ProjectionsEqualInFloatAreTies) {
    const float two24 = std::ldexp(1.0f, 24);
    // Both input orders are needed: a sort comparing in double would see 2^24 + 1 above 2^24 and
    // put the second coordinate 0 first, which only the first input exposes.
    for (const auto& input : {std::vector<std::vector<float>>{{two24, 1}, {two24, 0}},
                              std::vector<std::vector<float>>{{two24, 0}, {two24, 1}}}) {
        PointSet set = pointSet<float>(input);
        set.sortByDirection(direction<float>({1, 1}));
        EXPECT_EQ(rowsOf(set), input);
    }
}

// NaN compares false with every number, which breaks the ordering a standard sort requires. Where
// the NaN ends up is left open; no point may be lost and the numbers must ascend.
TEST(FloatSortTest, NotANumberStaysInBoundsAndKeepsTheNumbersInOrder) {
    const float nan = std::nanf("");
    PointSet set = pointSet<float>({{2, 0}, {nan, 0}, {-1, 0}, {1, 0}});
    set.sortByDirection(direction<float>({1, 0}));
    ASSERT_EQ(set.size(), 4u);
    std::vector<float> numbers;
    for (const Point& p : set)
        if (!std::isnan(p.coords[0])) numbers.push_back(p.coords[0]);
    EXPECT_EQ(numbers, (std::vector<float>{-1, 1, 2}));
}

} // namespace
} // namespace zregion
