#include "region/PointColumns.h"
#include "region/RatioScan.h"
#include "support/DataGenerator.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace zregion {
namespace {

std::size_t bitDifferences(const std::vector<double>& a, const std::vector<double>& b) {
    std::size_t count = 0;
    for (std::size_t j = 0; j < a.size(); ++j)
        count += std::bit_cast<std::uint64_t>(a[j]) == std::bit_cast<std::uint64_t>(b[j]) ? 0 : 1;
    return count;
}

bool sameScan(const RatioScan<double>& a, const RatioScan<double>& b) {
    return a.iPos == b.iPos && a.iNeg == b.iNeg && a.ties == b.ties && a.zeroSeen == b.zeroSeen &&
           std::bit_cast<std::uint64_t>(a.bestPos) == std::bit_cast<std::uint64_t>(b.bestPos) &&
           std::bit_cast<std::uint64_t>(a.bestNeg) == std::bit_cast<std::uint64_t>(b.bestNeg);
}

struct Dimensions {
    const char* name;
    std::int32_t d;
    std::int32_t n;
};

// Each dimension with its own loop and one beyond, with counts that leave a
// tail after the vector width.
const Dimensions dimensionCases[] = {
    {"d = 2", 2, 37}, {"d = 3", 3, 1001}, {"d = 4", 4, 5}, {"d = 5", 5, 64}, {"d = 6", 6, 19}, {"d = 7", 7, 23},
};

// The offsets give every bit of the point-after-point offsets, including a
// point on the base (an offset of 0), and the count within a bound is
// countWithin's.
TEST(PointColumns, OffsetsGiveThePackedFormsBitsAndCount) {
    test::TestRandom random(11);
    for (const Dimensions& c : dimensionCases) {
        std::vector<double> packed(std::size_t(c.d) * std::size_t(c.n));
        for (double& x : packed) x = random.uniform(-3.0, 3.0);
        std::vector<double> u(std::size_t(c.d));
        for (double& x : u) x = random.uniform(-1.0, 1.0);
        const double* xa = packed.data() + std::size_t(c.d) * 2;
        const PointColumns columns(packed.data(), c.d, c.n);

        std::vector<double> expected(std::size_t(c.n)), got(std::size_t(c.n)), counted(std::size_t(c.n));
        offsetsOf(packed.data(), c.d, c.n, xa, u.data(), expected.data());
        columns.offsets(xa, u.data(), got.data());
        EXPECT_EQ(bitDifferences(expected, got), 0u) << c.name << ": offsets";
        EXPECT_EQ(got[2], 0.0) << c.name << ": the base point's own offset";

        const double bound = 0.5;
        const std::int32_t within = columns.offsetsCountingWithin(xa, u.data(), bound, counted.data());
        EXPECT_EQ(bitDifferences(expected, counted), 0u) << c.name << ": offsets made while counting";
        EXPECT_EQ(within, countWithin(expected.data(), c.n, bound)) << c.name << ": count within the bound";
        EXPECT_GT(within, 0) << c.name << ": the fixture has no offset within the bound";
    }
}

// The scan takes the points, ties and zeros that offering every ratio in
// turn takes. Points on a small grid give tied ratios and offsets of 0
// (ratios 0 / 0 and x / 0), and the offsets along u hold zeros of both
// signs, infinities and the marks of points that are never taken.
TEST(PointColumns, ScanTakesWhatOfferingEachRatioTakes) {
    const double specials[] = {0.0, -0.0, std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    test::TestRandom random(5);
    std::size_t differences = 0, withTies = 0, withZeros = 0, rounds = 0;
    for (const Dimensions& c : dimensionCases) {
        for (int round = 0; round < 300; ++round, ++rounds) {
            const std::int32_t n = random.integer(c.d, 70);
            const int spread = random.integer(0, 1) == 0 ? 2 : 400;
            std::vector<double> packed(std::size_t(c.d) * std::size_t(n));
            for (double& x : packed) x = double(random.integer(-spread, spread));
            std::vector<double> rotvec(static_cast<std::size_t>(c.d)), along(static_cast<std::size_t>(n));
            for (double& x : rotvec) x = double(random.integer(-3, 3));
            for (double& x : along)
                x = random.integer(0, 9) == 0 ? specials[random.integer(0, 4)] : double(random.integer(-spread, spread));
            const double* xa = packed.data() + std::size_t(c.d) * std::size_t(random.integer(0, n - 1));

            std::vector<double> ratios(static_cast<std::size_t>(n));
            ratiosOf(packed.data(), c.d, n, xa, rotvec.data(), along.data(), ratios.data());
            const RatioScan<double> each = offerEach(ratios.data(), n);
            const RatioScan<double> scan = PointColumns(packed.data(), c.d, n).scanRatios(xa, rotvec.data(), along.data());
            const bool same = sameScan(scan, each);
            EXPECT_TRUE(same) << c.name << ", round " << round;
            differences += same ? 0 : 1;
            withTies += each.ties > 0 ? 1 : 0;
            withZeros += each.zeroSeen ? 1 : 0;
        }
    }
    EXPECT_EQ(differences, 0u);
    EXPECT_GT(withTies, rounds / 10) << "the fixture no longer has ties to count";
    EXPECT_GT(withZeros, rounds / 10) << "the fixture no longer has ratios of 0";
}

} // namespace
} // namespace zregion
