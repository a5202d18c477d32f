/*
 * Checks, in float and in double, how a vertex is weighed from an ordering of the points and how
 * difference rows are formed from an index list. The vertex test recomputes each weighted mean in
 * double from the calculator's own stored points, so rounding of the input to T does not count as
 * an error. The row test expects exact equality.
 */
#include "region/FacetAssembly.h"
#include "region/RegionCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace zregion::test {
namespace {

template <class T>
class ExtremePointTest : public ::testing::Test {};
using NumberTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(ExtremePointTest, NumberTypes);

struct WeightCase {
    const char* name;
    int n;
    float alpha;  // as the data file gives it to the library
    int k;
    float wFloat;  // n * alpha rounded to float; in double it is the product itself
    int full;      // points of the ordering with weight 1; the next one gets the rest
};

// For w = 3.5 the vertex is (p0 + p1 + p2 + 0.5 * p3) / 3.5. For w = 5 four points are full and
// the next gets 5 - 4 = 1, so five count equally. With alpha = 1 full stays at 9, which keeps
// order[full] inside a list of 10.
const WeightCase weightCases[] = {
    {"w = 3.5", 10, 0.35f, 3, 3.5f, 3},
    {"w = 3.75", 15, 0.25f, 3, 3.75f, 3},
    {"w = 5 is whole: position k has no weight", 10, 0.5f, 5, 5.0f, 4},
    {"product just below 7: k = 6, w = 7 in float", 20, 0.35f, 6, 7.0f, 6},
    {"w < 1: the first point alone", 7, 0.1f, 0, 0.7f, 0},
    {"alpha = 1: the mean of all points", 10, 1.0f, 10, 10.0f, 9},
};

// The float alpha is widened before multiplying, so in double 20 * 0.35f stays just below 7, where
// float rounds it to 7.
template <class T>
double weightOf(const WeightCase& c) {
    if constexpr (sizeof(T) == sizeof(float)) return double(c.wFloat);
    return double(c.n) * double(c.alpha);
}

TYPED_TEST(ExtremePointTest, VerticesWeighTheFirstPointsOfTheOrdering) {
    using T = TypeParam;
    const double bound = sizeof(T) == sizeof(float) ? 1e-5 : 1e-12;
    for (const WeightCase& c : weightCases) {
        const CoordsList data = makeCloud(3, c.n, std::uint64_t(c.n) * 31 + 7, Shape::CorrelatedGauss);
        const RegionCalculator<T> calc(T(c.alpha), 3, c.n, pointsOf<T>(data, 3));
        const double w = weightOf<T>(c);
        EXPECT_EQ(calc.k, c.k) << c.name;
        EXPECT_EQ(double(calc.weightTotal()), w) << c.name;

        IndexList forward(static_cast<std::size_t>(c.n));
        std::iota(forward.begin(), forward.end(), 0);
        IndexList backward(forward.rbegin(), forward.rend());
        // Reversing the order puts the weight on other points, so a vertex that ignored the
        // ordering would fail.
        for (const IndexList& order : {forward, backward}) {
            const std::vector<T> vertex = FacetAssembly<T>(calc).computeExtreme(order);
            ASSERT_EQ(vertex.size(), 3u) << c.name;
            for (int j = 0; j < 3; ++j) {
                double expected = 0;
                // With full = 0 this loop adds nothing, and the next point times w, divided by w,
                // is that point itself.
                for (int i = 0; i < c.full; ++i) expected += double(calc.points[order[i]][j]);
                expected += (w - c.full) * double(calc.points[order[c.full]][j]);
                expected /= w;
                EXPECT_NEAR(double(vertex[j]), expected, bound * spreadOf(data))
                    << c.name << (order == forward ? ", forward" : ", backward") << ", coordinate " << j;
            }
        }
    }
}

TYPED_TEST(ExtremePointTest, DifferenceRowsAreTakenFromTheFirstMember) {
    using T = TypeParam;
    const CoordsList data = makeCloud(3, 9, 5, Shape::Box);
    const RegionCalculator<T> calc(T(0.5), 3, 9, pointsOf<T>(data, 3));
    struct Case {
        const char* name;
        IndexList list;
        // Row r belongs to member r + 1, so (4, 1, 7) gives point 1 minus point 4, then point 7
        // minus point 4, and an empty last row. A repeated first member still gives a row of three
        // entries, all zero.
        std::vector<int> rowPoints;  // the member each difference row belongs to; -1 for the empty row
    } cases[] = {
        {"(4, 1, 7)", {4, 1, 7}, {1, 7, -1}},
        {"the first member repeated", {2, 5, 2}, {5, 2, -1}},
    };
    for (const Case& c : cases) {
        const Rows<T> rows = calc.differenceBundle(c.list);
        ASSERT_EQ(rows.size(), 3u) << c.name;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // Leaves before -1 could be used as a point index.
            if (c.rowPoints[r] < 0) {
                EXPECT_TRUE(rows[r].empty()) << c.name << ", row " << r;
                continue;
            }
            ASSERT_EQ(rows[r].size(), 3u) << c.name << ", row " << r;
            // The difference is taken in double and rounded once to T, and the rows must match
            // that bit for bit.
            for (int j = 0; j < 3; ++j)
                EXPECT_EQ(rows[r][j], T(double(calc.points[c.rowPoints[r]][j]) - double(calc.points[c.list[0]][j])))
                    << c.name << ", row " << r;
        }
    }
}

} // namespace
} // namespace zregion::test
