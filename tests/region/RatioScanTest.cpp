#include "region/RatioScan.h"
#include "support/DataGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace zregion {
namespace {

// The double scan offers only the ratios that could change it; it must take the
// same points, and count the same ties, as offering every ratio in turn,
// on ratios full of ties, zeros of both signs, infinities and ratios that
// are not numbers, and on counts that leave a tail after the blocks.
TEST(RatioScan, DoubleTakeIsTheSameAsOfferingEachRatio) {
    const double specials[] = {0.0, -0.0, std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    test::TestRandom random(5);
    std::size_t differences = 0, withTies = 0;
    for (int round = 0; round < 2000; ++round) {
        const std::int32_t n = random.integer(0, 70);
        // Narrow spreads give ties; wide ones give blocks the scan passes over.
        const int spread = random.integer(0, 1) == 0 ? 4 : 400;
        std::vector<double> ratios(static_cast<std::size_t>(n));
        for (double& t : ratios)
            t = random.integer(0, 9) == 0 ? specials[random.integer(0, 4)] : double(random.integer(-spread, spread)) / 2;
        const RatioScan<double> fast = takeRatios(ratios.data(), n);
        const RatioScan<double> each = offerEach(ratios.data(), n);
        differences += fast.iPos == each.iPos && fast.iNeg == each.iNeg && fast.ties == each.ties &&
                               fast.zeroSeen == each.zeroSeen &&
                               fast.bestPos == each.bestPos &&
                               std::signbit(fast.bestNeg) == std::signbit(each.bestNeg) && fast.bestNeg == each.bestNeg
                           ? 0
                           : 1;
        withTies += each.ties > 0 ? 1 : 0;
    }
    EXPECT_EQ(differences, 0u);
    EXPECT_GT(withTies, 100u) << "the fixture no longer has ties to count";
}

} // namespace
} // namespace zregion
