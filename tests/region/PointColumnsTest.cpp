#include "region/PointColumns.h"
#include "region/RatioScan.h"
#include "support/DataGenerator.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace zregion {
namespace {

std::size_t bitDifferences(const std::vector<double>& a, const std::vector<double>& b) {
    std::size_t count = 0;
    for (std::size_t j = 0; j < a.size(); ++j)
        count += std::bit_cast<std::uint64_t>(a[j]) == std::bit_cast<std::uint64_t>(b[j]) ? 0 : 1;
    return count;
}

// The column scans give every bit of the point-after-point scans, for each
// dimension with its own loop and one beyond, with counts that leave a tail
// after the vector width, including a point on the base (an offset of 0 and
// a ratio of 0 / 0).
TEST(PointColumns, ScansGiveThePackedFormsBits) {
    struct Case {
        const char* name;
        std::int32_t d;
        std::int32_t n;
    };
    const Case cases[] = {
        {"d = 2", 2, 37}, {"d = 3", 3, 1001}, {"d = 4", 4, 5}, {"d = 5", 5, 64}, {"d = 6", 6, 19}, {"d = 7", 7, 23},
    };
    test::TestRandom random(11);
    for (const Case& c : cases) {
        std::vector<double> packed(std::size_t(c.d) * std::size_t(c.n));
        for (double& x : packed) x = random.uniform(-3.0, 3.0);
        std::vector<double> u(std::size_t(c.d)), rotvec(std::size_t(c.d));
        for (double& x : u) x = random.uniform(-1.0, 1.0);
        for (double& x : rotvec) x = random.uniform(-1e-3, 1e3);
        const double* xa = packed.data() + std::size_t(c.d) * 2;
        const PointColumns columns(packed.data(), c.d, c.n);

        std::vector<double> expected(std::size_t(c.n)), got(std::size_t(c.n));
        offsetsOf(packed.data(), c.d, c.n, xa, u.data(), expected.data());
        columns.offsets(xa, u.data(), got.data());
        EXPECT_EQ(bitDifferences(expected, got), 0u) << c.name << ": offsets";
        EXPECT_EQ(got[2], 0.0) << c.name << ": the base point's own offset";

        const std::vector<double> along = expected;
        ratiosOf(packed.data(), c.d, c.n, xa, rotvec.data(), along.data(), expected.data());
        columns.ratios(xa, rotvec.data(), along.data(), got.data());
        EXPECT_EQ(bitDifferences(expected, got), 0u) << c.name << ": ratios";
    }
}

} // namespace
} // namespace zregion
