#include "pictures/PlotScale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zregion::test {
namespace {

struct ScaleCase {
    const char* name;
    double lo, hi;
    std::vector<std::string> labels;
};

// Every axis in one style: plain numbers while they stay short, a common
// power of ten when they would not.
const ScaleCase scaleCases[] = {
    {"thousands stay plain", 0, 150000, {"0", "50000", "100000", "150000"}},
    {"millions share a power", 0, 3e6, {"0", "1×10⁶", "2×10⁶", "3×10⁶"}},
    {"halves keep one decimal", -1, 1, {"−1.0", "−0.5", "0", "0.5", "1.0"}},
    {"tiny values share a negative power", 0, 2e-5, {"0", "0.5×10⁻⁵", "1.0×10⁻⁵", "1.5×10⁻⁵", "2.0×10⁻⁵"}},
    {"offset range", 998.5, 1001.5, {"999", "1000", "1001"}},
};

TEST(PlotScale, TickLabelsOfOneAxisShareTheirStyle) {
    std::size_t ran = 0;
    for (const ScaleCase& c : scaleCases) {
        EXPECT_EQ(cli::tickLabels(cli::niceTicks(c.lo, c.hi, 5)), c.labels) << c.name;
        ++ran;
    }
    EXPECT_EQ(ran, std::size(scaleCases));
}

} // namespace
} // namespace zregion::test
