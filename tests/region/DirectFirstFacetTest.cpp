#include "region/DirectFirstFacet.h"
#include "region/NormalThrough.h"
#include "region/RegionCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace zregion::test {
namespace {

struct DirectCase {
    int d;
    int n;
    double alpha;
    Shape shape;
};

RegionState<double> preparedState(const CoordsList& data, double alpha) {
    const int d = int(data.front().size());
    RegionState<double> state(alpha, d, int(data.size()), pointsOf<double>(data, d), {});
    state.packPoints();
    return state;
}

// The d points found must be d distinct points whose hyperplane has exactly
// them on it and k points or fewer below, k - d + 1 or more: then they hold
// position k of the order along its normal, which is what a first facet is.
TEST(DirectFirstFacet, FindsDPointsHoldingPositionK) {
    const DirectCase cases[] = {
        {2, 30, 0.5, Shape::CorrelatedGauss}, {3, 200, 0.0005, Shape::Box},     {3, 200, 0.0005, Shape::Sphere},
        {3, 60, 0.25, Shape::HeavyTails},     {4, 300, 0.001, Shape::Box},      {4, 50, 0.6, Shape::Sphere},
        {5, 40, 0.3, Shape::CorrelatedGauss}, {5, 400, 0.001, Shape::Box},      {3, 40, 0.97, Shape::CorrelatedGauss},
        {6, 30, 0.5, Shape::HeavyTails},
    };
    for (const DirectCase& c : cases) {
        const RegionState<double> state = preparedState(makeCloud(c.d, c.n, 7 * c.n + c.d, c.shape), c.alpha);
        SCOPED_TRACE(testing::Message() << "d " << c.d << " n " << c.n << " alpha " << c.alpha);
        const std::optional<IndexList> held = DirectFirstFacet<double>(state).find();
        ASSERT_TRUE(held.has_value());
        ASSERT_EQ(std::set<std::int32_t>(held->begin(), held->end()).size(), std::size_t(c.d));
        const std::vector<double> normal = normalThrough(state, *held);
        auto offset = [&](std::int32_t i) {
            double s = 0;
            for (int j = 0; j < c.d; ++j)
                s += normal[j] * (state.coordinatesOf(i)[j] - state.coordinatesOf(held->front())[j]);
            return s;
        };
        double scale = 0;
        for (std::int32_t i = 0; i < c.n; ++i) scale = std::max(scale, std::fabs(offset(i)));
        int below = 0, on = 0;
        for (std::int32_t i = 0; i < c.n; ++i) {
            const double t = offset(i);
            if (std::fabs(t) <= 1e-9 * scale) ++on;
            else if (t < 0) ++below;
        }
        const int above = c.n - below - on;
        EXPECT_EQ(on, c.d);
        // Either sense of the normal may be the one that puts k in the block.
        const bool holds = (below <= state.k && state.k <= below + c.d - 1) ||
                           (above <= state.k && state.k <= above + c.d - 1);
        EXPECT_TRUE(holds) << "below " << below << " above " << above << " k " << state.k;
    }
}

TEST(DirectFirstFacet, FindsNothingWithoutMorePointsThanDimensions) {
    const RegionState<double> state = preparedState(makeCloud(3, 3, 5, Shape::CorrelatedGauss), 0.5);
    EXPECT_FALSE(DirectFirstFacet<double>(state).find().has_value());
}

} // namespace
} // namespace zregion::test
