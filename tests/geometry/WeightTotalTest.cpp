#include "geometry/WeightTotal.h"

#include <gtest/gtest.h>

namespace zregion {
namespace {

// Products a rounding away from a whole number are that number; products
// really off it, however little, and fractional ones keep their value.
TEST(WeightTotal, ProductsNextToAWholeNumberAreWhole) {
    struct Case {
        const char* name;
        std::int64_t n;
        double alpha;
        double expected;
    };
    const Case cases[] = {
        {"0.28 * 25, just above 7", 25, 0.28, 7.0},
        {"0.58 * 50, just below 29", 50, 0.58, 29.0},
        {"0.56 * 50, just above 28", 50, 0.56, 28.0},
        {"a whole product", 40, 0.25, 10.0},
        {"a fractional product", 25, 0.5, 12.5},
        {"1e-12 above a whole number", 1, 7.0 + 1e-12, 7.0 + 1e-12},
        {"the float 0.3 times 30", 30, double(0.3f), 30 * double(0.3f)},
        {"n * 1 for a large n", 1 << 30, 1.0, double(1 << 30)},
    };
    for (const Case& c : cases) EXPECT_EQ(weightTotalOf(c.n, c.alpha), c.expected) << c.name;
    EXPECT_NE(25 * 0.28, 7.0) << "the fixture no longer shows the rounding";
}

} // namespace
} // namespace zregion
