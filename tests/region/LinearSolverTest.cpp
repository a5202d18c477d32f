#include "region/Facet.h"
#include "region/LinearSolver.h"
#include "support/DataGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace zregion {
namespace {

template <class T>
class LinearSolverTest : public ::testing::Test {};
using NumberTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(LinearSolverTest, NumberTypes);

struct NormalCase {
    const char* name;
    std::vector<std::vector<double>> points;
    std::vector<double> normal;  // normal to the points' hyperplane, coordinates summing to 1
};

const NormalCase normalCases[] = {
    {"vertical line", {{0, 0}, {0, 1}}, {1, 0}},
    {"horizontal line", {{0, 0}, {1, 0}}, {0, 1}},
    {"falling diagonal", {{0, 0}, {1, -1}}, {0.5, 0.5}},
    {"plane z = 0", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 0, 1}},
    {"plane x = 2 through shifted points", {{2, 1, 1}, {2, 3, 1}, {2, 1, 5}}, {1, 0, 0}},
};

// The rows the enumeration hands over: differences to the first point, the last row left empty.
template <class T>
Rows<T> differenceRows(const std::vector<std::vector<double>>& points) {
    const std::size_t d = points.front().size();
    Rows<T> rows(d);
    for (std::size_t m = 1; m < points.size(); ++m)
        for (std::size_t i = 0; i < d; ++i) rows[m - 1].push_back(T(points[m][i] - points[0][i]));
    return rows;
}

TYPED_TEST(LinearSolverTest, NormalsOfHyperplanesThroughDPoints) {
    using T = TypeParam;
    for (const NormalCase& c : normalCases) {
        const std::int32_t d = std::int32_t(c.normal.size());
        BasicFacet<T> facet(d);
        const std::vector<T> b(static_cast<std::size_t>(d), T(0));
        facet.setNormal(differenceRows<T>(c.points), b);
        const std::vector<T> solved = facet.solveNormal(differenceRows<T>(c.points), b);
        ASSERT_EQ(facet.normal.coords.size(), c.normal.size()) << c.name;
        for (std::int32_t i = 0; i < d; ++i) {
            EXPECT_EQ(facet.normal.coords[i], T(c.normal[i])) << c.name << ", coordinate " << i;
            EXPECT_EQ(solved[i], T(c.normal[i])) << c.name << ", coordinate " << i;
        }
    }
}

// Hyperplanes whose normals sum to 0, and points that span no hyperplane,
// leave a singular system: the normal is not finite, so no tie is ever found along it.
TYPED_TEST(LinearSolverTest, SingularSystemsGiveNormalsThatAreNotFinite) {
    using T = TypeParam;
    const NormalCase singular[] = {
        {"line with normal (1, -1)", {{0, 0}, {1, 1}}, {}},
        {"plane with normal (1, -1, 0)", {{0, 0, 0}, {1, 1, 0}, {0, 0, 1}}, {}},
        {"collinear points in space", {{0, 0, 0}, {1, 2, 3}, {2, 4, 6}}, {}},
    };
    for (const NormalCase& c : singular) {
        const std::int32_t d = std::int32_t(c.points.front().size());
        BasicFacet<T> facet(d);
        facet.setNormal(differenceRows<T>(c.points), std::vector<T>(static_cast<std::size_t>(d), T(0)));
        const bool finite = std::all_of(facet.normal.coords.begin(), facet.normal.coords.end(),
                                        [](T x) { return std::isfinite(x); });
        EXPECT_FALSE(finite) << c.name;
    }
}

struct PivotCase {
    const char* name;
    double pivot;      // the first row's entry in column 0
    double below;      // the second row's entry in column 0
    bool exchanged;
};

// A pivot below 0.001 is exchanged for the first row below whose entry is
// not exactly zero, even a smaller one; 0.002 is kept. The elimination
// rounds every entry, so the exchange shows in the last bits of the result:
// it equals the solution of the pre-exchanged system solved without any exchange.
TYPED_TEST(LinearSolverTest, SmallPivotsAreExchangedForTheNextNonZeroRow) {
    using T = TypeParam;
    const PivotCase cases[] = {
        {"pivot 0.0005", 0.0005, 0.7, true},
        {"pivot 0.002", 0.002, 0.7, false},
        {"pivot 0.0005 over a smaller entry", 0.0005, 1e-6, true},
    };
    const BasicFacet<T> facet(2);
    for (const PivotCase& c : cases) {
        const Rows<T> A = {{T(c.pivot), T(0.3)}, {T(c.below), T(0.9)}};
        const std::vector<T> y = {T(0.1), T(0.7)};
        const Rows<T> swappedA = {A[1], A[0]};
        const std::vector<T> swappedY = {y[1], y[0]};
        const std::vector<T> kept = facet.solveLinear(A, y, T(0));
        const std::vector<T> exchanged = facet.solveLinear(swappedA, swappedY, T(0));
        ASSERT_NE(kept, exchanged) << c.name << ": the two orders must round differently to tell them apart";
        EXPECT_EQ(facet.solveLinear(A, y), c.exchanged ? exchanged : kept) << c.name;
    }
}

// The search for a replacement row skips exact zeros.
TYPED_TEST(LinearSolverTest, PivotSearchSkipsRowsWithAZeroEntry) {
    using T = TypeParam;
    const BasicFacet<T> facet(3);
    const Rows<T> A = {{T(0.0005), T(0.3), T(0.2)}, {T(0), T(0.9), T(0.4)}, {T(0.7), T(0.1), T(0.8)}};
    const std::vector<T> y = {T(0.1), T(0.7), T(0.3)};
    const std::vector<T> withThird = facet.solveLinear({A[2], A[1], A[0]}, {y[2], y[1], y[0]}, T(0));
    const std::vector<T> withSecond = facet.solveLinear({A[1], A[0], A[2]}, {y[1], y[0], y[2]}, T(0));
    EXPECT_EQ(facet.solveLinear(A, y), withThird);
    EXPECT_NE(withSecond, withThird);
}

// The largest-pivot solve has a loop of its own for each common dimension
// and one for the rest: each solves systems whose leading entries are 0 or
// tiny, so that every row is exchanged, to a residual near the rounding.
TEST(LargestPivotSolve, SolvesSystemsNeedingExchangesInEveryDimension) {
    test::TestRandom random(17);
    for (std::int32_t d = 1; d <= 8; ++d) {
        const std::size_t dim = std::size_t(d);
        for (int round = 0; round < 20; ++round) {
            std::vector<double> a(dim * dim), y(dim), v(dim);
            for (double& x : a) x = random.uniform(-2.0, 2.0);
            for (double& x : y) x = random.uniform(-1.0, 1.0);
            // Row r's largest entry sits in column d - 1 - r, so elimination
            // starts from the last rows; the diagonal is 0 or tiny.
            for (std::size_t r = 0; r < dim; ++r) {
                a[r * dim + (dim - 1 - r)] = 8.0 + double(r);
                if (dim > 1 && r != dim - 1 - r) a[r * dim + r] = round % 2 == 0 ? 0.0 : 1e-9;
            }
            std::vector<double> work = a, rhs = y;
            solveWithLargestPivots(work.data(), rhs.data(), d, v.data());
            double worst = 0;
            for (std::size_t r = 0; r < dim; ++r) {
                double sum = 0;
                for (std::size_t c = 0; c < dim; ++c) sum += a[r * dim + c] * v[c];
                worst = std::max(worst, std::fabs(sum - y[r]));
            }
            EXPECT_LT(worst, 1e-12) << "d = " << d << ", round " << round;
        }
    }
}

} // namespace
} // namespace zregion
