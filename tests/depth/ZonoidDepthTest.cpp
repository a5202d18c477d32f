#include "depth/ZonoidDepth.h"

#include "support/DataGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace zregion {
namespace {

using test::Coords;
using test::CoordsList;

// Solves the d x d system A u = b by elimination; false when singular.
bool solveSmall(std::vector<std::vector<double>> a, Coords b, Coords& u) {
    const std::size_t d = b.size();
    for (std::size_t c = 0; c < d; ++c) {
        std::size_t p = c;
        for (std::size_t i = c + 1; i < d; ++i)
            if (std::fabs(a[i][c]) > std::fabs(a[p][c])) p = i;
        if (std::fabs(a[p][c]) < 1e-10) return false;
        std::swap(a[c], a[p]);
        std::swap(b[c], b[p]);
        for (std::size_t i = c + 1; i < d; ++i) {
            const double f = a[i][c] / a[c][c];
            for (std::size_t k = c; k < d; ++k) a[i][k] -= f * a[c][k];
            b[i] -= f * b[c];
        }
    }
    u.assign(d, 0.0);
    for (std::size_t i = d; i-- > 0;) {
        double s = b[i];
        for (std::size_t k = i + 1; k < d; ++k) s -= a[i][k] * u[k];
        u[i] = s / a[i][i];
    }
    return true;
}

// The depth from the dual of the program alone: n * depth(z) is the least
// over u of sum_j max(0, 1 - u . (x_j - z)), a convex piecewise-linear
// function whose least value lies where d of its pieces meet, so every
// d-point combination is tried. Data are in units near 1, unstandardised.
double oracleDepth(const CoordsList& data, const Coords& z) {
    const std::size_t d = z.size(), n = data.size();
    double best = std::numeric_limits<double>::infinity();
    std::vector<std::size_t> pick(d);
    for (std::size_t i = 0; i < d; ++i) pick[i] = i;
    for (;;) {
        std::vector<std::vector<double>> a(d, Coords(d));
        for (std::size_t r = 0; r < d; ++r)
            for (std::size_t k = 0; k < d; ++k) a[r][k] = data[pick[r]][k] - z[k];
        Coords u;
        if (solveSmall(a, Coords(d, 1.0), u)) {
            double f = 0;
            for (const Coords& x : data) {
                double p = 0;
                for (std::size_t k = 0; k < d; ++k) p += u[k] * (x[k] - z[k]);
                f += std::max(0.0, 1.0 - p);
            }
            best = std::min(best, f);
        }
        std::size_t i = d;
        while (i > 0 && pick[i - 1] == n - d + i - 1) --i;
        if (i == 0) break;
        ++pick[i - 1];
        for (std::size_t k = i; k < d; ++k) pick[k] = pick[k - 1] + 1;
    }
    return best < 0.5 ? 0.0 : best / double(n);
}

Coords meanOf(const CoordsList& data) {
    Coords mean(data.front().size(), 0.0);
    for (const Coords& x : data)
        for (std::size_t k = 0; k < mean.size(); ++k) mean[k] += x[k] / double(data.size());
    return mean;
}

// Random points over the data's bounding box widened by a fifth, so that
// some fall outside the hull, then every data point and the mean.
CoordsList probePoints(const CoordsList& data, int count, std::uint64_t seed) {
    const std::size_t d = data.front().size();
    Coords lo = data.front(), hi = data.front();
    for (const Coords& x : data)
        for (std::size_t k = 0; k < d; ++k) {
            lo[k] = std::min(lo[k], x[k]);
            hi[k] = std::max(hi[k], x[k]);
        }
    test::TestRandom rng(seed);
    CoordsList points;
    for (int i = 0; i < count; ++i) {
        Coords z(d);
        for (std::size_t k = 0; k < d; ++k) {
            const double margin = 0.2 * (hi[k] - lo[k]);
            z[k] = rng.uniform(lo[k] - margin, hi[k] + margin);
        }
        points.push_back(z);
    }
    points.insert(points.end(), data.begin(), data.end());
    points.push_back(meanOf(data));
    return points;
}

CoordsList withEveryThirdRepeated(CoordsList data) {
    const std::size_t n = data.size();
    for (std::size_t i = 0; i < n; i += 3) data.push_back(data[i]);
    return data;
}

struct OracleCase {
    const char* name;
    CoordsList data;
};

TEST(ZonoidDepthTest, AgreesWithTheDualOracleOnSmallData) {
    const std::vector<OracleCase> cases = {
        {"gauss d2 n12", test::mixedGaussian(2, 12, 1)},
        {"gauss d3 n14", test::mixedGaussian(3, 14, 2)},
        {"gauss d4 n13", test::mixedGaussian(4, 13, 3)},
        {"gauss d5 n14", test::mixedGaussian(5, 14, 4)},
        {"repeated rows d3", withEveryThirdRepeated(test::mixedGaussian(3, 10, 5))},
        {"repeated rows d5", withEveryThirdRepeated(test::mixedGaussian(5, 9, 6))},
        {"gauss d6 n12", test::mixedGaussian(6, 12, 8)},
        {"repeated rows d6", withEveryThirdRepeated(test::mixedGaussian(6, 9, 9))},
        {"grid 4x4", test::gridPoints(2, 4)},
        {"grid 3x3x3", test::gridPoints(3, 3)},
    };
    int checked = 0;
    for (const OracleCase& c : cases) {
        const CoordsList points = probePoints(c.data, 40, 7);
        const DepthResult r = zonoidDepths(points, c.data, c.data.front().size(), {.threads = 2});
        ASSERT_EQ(r.status, DepthStatus::Ok) << c.name;
        ASSERT_EQ(r.depths.size(), points.size()) << c.name;
        for (std::size_t i = 0; i < points.size(); ++i, ++checked)
            EXPECT_NEAR(r.depths[i], oracleDepth(c.data, points[i]), 1e-10) << c.name << ", point " << i;
        // Every data point lies in the hull, with at least its own weight; the mean is the deepest point.
        for (std::size_t i = 0; i < c.data.size(); ++i) EXPECT_GE(r.depths[40 + i], 1.0 / double(c.data.size()) - 1e-12) << c.name;
        EXPECT_NEAR(r.depths.back(), 1.0, 1e-12) << c.name;
    }
    EXPECT_GT(checked, 400);
}

TEST(ZonoidDepthTest, PointsOutsideTheHullHaveDepthZeroAndItsBoundaryKeepsWeight) {
    // The square's corners and its centre: a side's midpoint averages two
    // corners, so its depth is 2/5, and just outside it is 0. (1/4, 1/4)
    // needs weight 1/2 + e on (0, 0) when (1, 1) has e, so it has 2/5 too.
    const CoordsList square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5, 0.5}};
    const CoordsList points = {{0.5, 0}, {0.5, -1e-9}, {2, 2}, {0, 0}, {0.5, 0.5}, {0.25, 0.25}};
    const DepthResult r = zonoidDepths(points, square, 2, {.threads = 1});
    ASSERT_EQ(r.status, DepthStatus::Ok);
    const std::vector<double> expected = {0.4, 0.0, 0.0, 0.2, 1.0, 0.4};
    ASSERT_EQ(r.depths.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(r.depths[i], expected[i], 1e-12) << "point " << i;
}

// Far beyond the data the standardised coordinates would overflow; a point
// beyond the data's range in one coordinate is outside however central the
// others are.
TEST(ZonoidDepthTest, PointsFarBeyondTheDataHaveDepthZero) {
    const CoordsList data = test::mixedGaussian(3, 40, 15);
    const double top = std::numeric_limits<double>::max();
    Coords above = meanOf(data), below = meanOf(data);
    for (const Coords& x : data) {
        above[2] = std::max(above[2], x[2] + 1e-3);
        below[0] = std::min(below[0], x[0] - 1e-7);
    }
    const CoordsList points = {{top, 0, 0}, {0, -top, 0}, {1e300, 1e300, -1e300}, above, below, meanOf(data)};
    const DepthResult r = zonoidDepths(points, data, 3, {.threads = 2});
    ASSERT_EQ(r.status, DepthStatus::Ok);
    ASSERT_EQ(r.depths.size(), points.size());
    for (std::size_t i = 0; i + 1 < points.size(); ++i) EXPECT_EQ(r.depths[i], 0.0) << "point " << i;
    EXPECT_NEAR(r.depths.back(), 1.0, 1e-12);
}

// A region's vertex on the hull is a data point up to the rounding of its
// mapping back, and data with repeated rows put copies of a basic point
// among the others: such near-zero and equal columns once left the program
// with a singular basis or flipping one copy against the other forever.
TEST(ZonoidDepthTest, PointsARoundingErrorFromDataPointsHaveTheirDepth) {
    int checked = 0;
    test::TestRandom rng(60);
    for (int d = 2; d <= 6; ++d) {
        const CoordsList data = withEveryThirdRepeated(test::mixedGaussian(d, 3 * d, 50 + std::uint64_t(d)));
        const DepthResult exact = zonoidDepths(data, data, std::size_t(d), {.threads = 1});
        ASSERT_EQ(exact.status, DepthStatus::Ok) << "d " << d;
        for (double offset : {0.0, 1e-14, 1e-12, 1e-10}) {
            CoordsList near;
            for (std::size_t i = 0; i < data.size(); ++i) {
                Coords z = data[i];
                for (std::size_t k = 0; k < z.size(); ++k)
                    z[k] = offset > 0 ? z[k] + offset * rng.uniform(-1.0, 1.0)
                                      : std::nextafter(z[k], (i + k) % 2 ? 1e9 : -1e9);
                near.push_back(z);
            }
            const DepthResult r = zonoidDepths(near, data, std::size_t(d), {.threads = 1});
            ASSERT_EQ(r.status, DepthStatus::Ok) << "d " << d << ", offset " << offset << ", point " << r.row;
            for (std::size_t i = 0; i < data.size(); ++i, ++checked)
                EXPECT_NEAR(r.depths[i], exact.depths[i], 1e-9) << "d " << d << ", offset " << offset << ", point " << i;
        }
    }
    EXPECT_EQ(checked, 320);
}

// A little farther out, the depth is that of the data point or, just beyond
// the hull, 0; either way each program is solved.
TEST(ZonoidDepthTest, PointsNearRepeatedRowsAreSolved) {
    int checked = 0;
    test::TestRandom rng(61);
    for (int d = 2; d <= 6; ++d) {
        const CoordsList data = withEveryThirdRepeated(test::mixedGaussian(d, 4 * d, 70 + std::uint64_t(d)));
        const DepthResult exact = zonoidDepths(data, data, std::size_t(d), {.threads = 1});
        ASSERT_EQ(exact.status, DepthStatus::Ok) << "d " << d;
        for (double offset : {1e-9, 1e-8, 1e-7, 1e-6}) {
            CoordsList near;
            for (const Coords& x : data) {
                Coords z = x;
                for (double& c : z) c += offset * rng.uniform(-1.0, 1.0);
                near.push_back(z);
            }
            const DepthResult r = zonoidDepths(near, data, std::size_t(d), {.threads = 1});
            ASSERT_EQ(r.status, DepthStatus::Ok) << "d " << d << ", offset " << offset << ", point " << r.row;
            for (std::size_t i = 0; i < data.size(); ++i, ++checked) {
                if (r.depths[i] == 0) continue;
                EXPECT_NEAR(r.depths[i], exact.depths[i], 1e-4) << "d " << d << ", offset " << offset << ", point " << i;
            }
        }
    }
    EXPECT_EQ(checked, 4 * (11 + 16 + 22 + 27 + 32));
}

TEST(ZonoidDepthTest, UnitsAndOffsetOfTheCoordinatesChangeNothing) {
    const CoordsList data = test::mixedGaussian(3, 60, 11);
    const CoordsList points = probePoints(data, 50, 12);
    const auto stretch = [](CoordsList rows) {
        for (Coords& x : rows) {
            x[0] = x[0] * 1e6 + 3e7;
            x[1] = x[1] * 1e-5 - 2.0;
        }
        return rows;
    };
    const DepthResult plain = zonoidDepths(points, data, 3, {.threads = 1});
    const DepthResult stretched = zonoidDepths(stretch(points), stretch(data), 3, {.threads = 1});
    ASSERT_EQ(plain.status, DepthStatus::Ok);
    ASSERT_EQ(stretched.status, DepthStatus::Ok);
    for (std::size_t i = 0; i < points.size(); ++i) EXPECT_NEAR(plain.depths[i], stretched.depths[i], 1e-9) << i;
}

TEST(ZonoidDepthTest, TheDepthsDoNotDependOnTheThreadCount) {
    const CoordsList data = test::mixedGaussian(4, 300, 13);
    const CoordsList points = probePoints(data, 200, 14);
    const DepthResult one = zonoidDepths(points, data, 4, {.threads = 1});
    ASSERT_EQ(one.status, DepthStatus::Ok);
    for (unsigned threads : {3u, 7u}) {
        const DepthResult many = zonoidDepths(points, data, 4, {.threads = threads});
        ASSERT_EQ(many.status, DepthStatus::Ok);
        EXPECT_EQ(many.depths, one.depths) << threads << " threads";
    }
}

TEST(ZonoidDepthTest, BadInputGivesAStatusAndTheRowAtFault) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const CoordsList triangle = {{0, 0}, {1, 0}, {0, 1}};
    struct Case {
        const char* name;
        CoordsList points;
        CoordsList data;
        std::size_t d;
        DepthStatus status;
        std::size_t row;
        bool inData;
    };
    const std::vector<Case> cases = {
        {"no dimension", {}, triangle, 0, DepthStatus::NoDimension, 0, false},
        {"point of three coordinates", {{0, 0}, {1, 2, 3}}, triangle, 2, DepthStatus::DimensionMismatch, 1, false},
        {"data point of one coordinate", {{0, 0}}, {{0, 0}, {1}, {0, 1}}, 2, DepthStatus::DimensionMismatch, 1, true},
        {"point not a number", {{0.1, 0.1}, {nan, 0}}, triangle, 2, DepthStatus::NotFinite, 1, false},
        {"data point infinite", {{0.1, 0.1}}, {{0, 0}, {1, 0}, {0, inf}}, 2, DepthStatus::NotFinite, 2, true},
        {"two data points in the plane", {{0, 0}}, {{0, 0}, {1, 1}}, 2, DepthStatus::TooFewPoints, 0, false},
        {"collinear data", {{0, 0}}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 2, DepthStatus::Flat, 0, false},
    };
    for (const Case& c : cases) {
        const DepthResult r = zonoidDepths(c.points, c.data, c.d, {.threads = 1});
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_TRUE(r.depths.empty()) << c.name;
        if (c.status == DepthStatus::DimensionMismatch || c.status == DepthStatus::NotFinite) {
            EXPECT_EQ(r.row, c.row) << c.name;
            EXPECT_EQ(r.inData, c.inData) << c.name;
        }
    }
    const DepthResult none = zonoidDepths({}, triangle, 2, {.threads = 1});
    EXPECT_EQ(none.status, DepthStatus::Ok);
    EXPECT_TRUE(none.depths.empty());
}

} // namespace
} // namespace zregion
