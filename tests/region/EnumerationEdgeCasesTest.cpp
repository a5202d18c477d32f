#include "data/TrimmedRegion.h"
#include "region/RegionCases.h"
#include "region/SeenFacetSet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <sstream>

namespace zregion::test {
namespace {

template <class T>
class EnumerationEdgeCasesTest : public ::testing::Test {};
using NumberTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(EnumerationEdgeCasesTest, NumberTypes);

struct RefusedCase {
    const char* name;
    CoordsList points;
    double alpha;
    int d;
    int n;  // as announced; may differ from points.size()
    RegionStatus status;
};

// Points on a tilted plane in space; without the rank test the search
// would try all C(n, 3) combinations. Exactly flat in binary: coordinates
// in eighths on z = x / 2 - y / 4 + 2.
CoordsList flatCloud(int n) {
    CoordsList points = makeCloud(3, n, 17, Shape::CorrelatedGauss);
    for (Coords& x : points) {
        x[0] = std::round(x[0] * 8) / 8;
        x[1] = std::round(x[1] * 8) / 8;
        x[2] = x[0] / 2 - x[1] / 4 + 2;
    }
    return points;
}

// Flat as a data file with seven significant digits holds such points:
// each coordinate a rounding away from the plane.
CoordsList roundedFlatCloud(int n) {
    CoordsList points = makeCloud(3, n, 17, Shape::CorrelatedGauss);
    for (Coords& x : points) x[2] = double(float(0.3 * x[0] - 0.7 * x[1] + 2.0));
    return points;
}

CoordsList withCoordinate(CoordsList points, double value) {
    points[3][1] = value;
    return points;
}

std::vector<RefusedCase> refusedCases() {
    const CoordsList cloud = makeCloud(3, 12, 19, Shape::CorrelatedGauss);
    const CoordsList fewer(cloud.begin(), cloud.begin() + 7);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    return {
        {"flat data", flatCloud(200), 0.3, 3, 200, RegionStatus::Flat},
        {"flat data as a file gives them", roundedFlatCloud(60), 0.3, 3, 60, RegionStatus::Flat},
        {"alpha = 1", cloud, 1.0, 3, 12, RegionStatus::SinglePoint},
        {"n = d", {cloud.begin(), cloud.begin() + 3}, 0.5, 3, 3, RegionStatus::TooFewPoints},
        {"n < d", {cloud.begin(), cloud.begin() + 2}, 0.5, 3, 2, RegionStatus::TooFewPoints},
        {"a short cloud", fewer, 0.5, 3, 12, RegionStatus::ShortCloud},
        {"more points than announced", cloud, 0.5, 3, 10, RegionStatus::ShortCloud},
        {"a coordinate not a number", withCoordinate(cloud, nan), 0.5, 3, 12, RegionStatus::NotFinite},
        {"an infinite coordinate", withCoordinate(cloud, -inf), 0.5, 3, 12, RegionStatus::NotFinite},
        {"alpha not a number", cloud, nan, 3, 12, RegionStatus::DepthOutOfRange},
        {"alpha = 0", cloud, 0.0, 3, 12, RegionStatus::DepthOutOfRange},
        {"alpha negative", cloud, -0.25, 3, 12, RegionStatus::DepthOutOfRange},
        {"alpha above 1", cloud, 1.5, 3, 12, RegionStatus::DepthOutOfRange},
        {"dimension 1", {{1}, {2}, {4}, {5}}, 0.5, 1, 4, RegionStatus::DimensionTooSmall},
    };
}

// Every input outside the computation's preconditions ends quickly, with no
// facets and the status that names the reason.
TYPED_TEST(EnumerationEdgeCasesTest, InputsOutsideThePreconditionsGiveNoFacets) {
    using T = TypeParam;
    const std::vector<RefusedCase> cases = refusedCases();
    ASSERT_FALSE(cases.empty());
    for (const RefusedCase& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const CalculatorRun<T> computed =
            zregion::runCalculator<T>(T(c.alpha), c.d, c.n, pointsOf<T>(c.points, c.d), {}, false);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_STREQ(statusName(computed.status), statusName(c.status)) << c.name;
        EXPECT_TRUE(computed.facets.empty()) << c.name;
        EXPECT_LT(seconds, 2.0) << c.name;
    }
}

// The rank test works in units of each coordinate's range: a coordinate a
// million times longer than another, or one a million times thinner than
// the others, leaves the data spanning every dimension.
TYPED_TEST(EnumerationEdgeCasesTest, MixedUnitsAreNotFlat) {
    using T = TypeParam;
    struct Case {
        const char* name;
        double scale[3];
    };
    const Case cases[] = {
        {"x in [0, 1], y in [0, 1e6]", {1, 1e6, 0}},
        {"z a millionth of x and y", {1, 1, 1e-6}},
    };
    for (const Case& c : cases) {
        const int d = c.scale[2] == 0 ? 2 : 3;
        CoordsList data = makeCloud(d, 30, 23, Shape::Box);
        for (Coords& x : data)
            for (int j = 0; j < d; ++j) x[j] = double(float(x[j] * c.scale[j]));
        const CalculatorRun<T> computed = runCalculator<T>(data, 0.4);
        EXPECT_NE(computed.status, RegionStatus::Flat) << c.name;
        if (c.scale[1] > 1) {
            ASSERT_EQ(computed.status, RegionStatus::Ok) << c.name << ": " << statusName(computed.status);
            // The hull of float vertices a million times longer than wide is
            // below qhull's merging radius; the support function and the facet
            // list from all d-point hyperplanes still judge the region.
            OracleOptions options = oracleOptionsFor<T>();
            options.checkHull = sizeof(T) == sizeof(double);
            const OracleReport report =
                checkRegion(c.name, data, double(T(0.4)), computed.facets, computed.centre, options);
            EXPECT_TRUE(report.ok) << report.message;
        }
    }
}

// The first combination's hyperplane z = -5 puts two other points at
// positions k and k + 1 within the tie bound of each other, though no
// hyperplane holds them with a third; building a first facet from that tie
// would start the whole walk from a facet that does not exist.
CoordsList tieOutsideTheCombination() {
    return {
        {-4.0, -3.0, -5.0},    {-3.0, -4.5, -5.0003}, {-5.0, -4.0, -4.9998},  // smallest coordinate sums
        {1.1, -0.7, 0.5},      {0.4, 2.1, 1.3},        {-1.7, 0.6, 1.30005},   // positions 3, 4 and 5 along z
        {2.3, -1.2, 2.0},      {-0.9, 1.8, 3.0},       {1.6, 0.3, 4.0},
        {-0.2, -1.1, 5.0},
    };
}

TYPED_TEST(EnumerationEdgeCasesTest, TieBetweenPointsOutsideTheCombinationIsNoFirstFacet) {
    using T = TypeParam;
    const CoordsList data = tieOutsideTheCombination();
    const double alpha = 0.45;  // k = 4
    ASSERT_EQ(RegionCalculator<T>(T(alpha), 3, 10, pointsOf<T>(data, 3)).k, 4);
    const CalculatorRun<T> computed = runCalculator<T>(data, alpha);
    ASSERT_EQ(computed.status, RegionStatus::Ok) << statusName(computed.status);
    const OracleReport report =
        checkRegion("tie at k outside the combination", data, double(T(alpha)), computed.facets, computed.centre,
                    oracleOptionsFor<T>());
    EXPECT_TRUE(report.ok) << report.message;
}

// Two facets of this data set have defining sets whose keys share a slot;
// the one found second must not be taken for the first.
TEST(EnumerationEdgeCases, DefiningSetsSharingASlotBothGiveFacets) {
    const CoordsList data = makeCloud(3, 90, 11, Shape::CorrelatedGauss);
    const CalculatorRun<double> computed = runCalculator<double>(data, 0.45);
    ASSERT_EQ(computed.status, RegionStatus::Ok);
    const SeenFacetSet seen(90);
    std::map<std::uint32_t, std::set<IndexList>> setsBySlot;
    for (const BasicFacet<double>& f : computed.facets) {
        IndexList members = f.defset;
        std::sort(members.begin(), members.end());
        setsBySlot[seen.hashOf(f)].insert(members);
    }
    std::size_t shared = 0;
    for (const auto& [slot, sets] : setsBySlot) shared += sets.size() > 1 ? 1 : 0;
    EXPECT_GE(shared, 1u) << "the data set no longer has two defining sets in one slot";
    const OracleReport report =
        checkRegion("90 points, two defining sets in one slot", data, 0.45, computed.facets, computed.centre,
                    oracleOptionsFor<double>());
    EXPECT_TRUE(report.ok) << report.message;
}

bool sameFacets(const std::list<Facet>& a, const std::list<Facet>& b, std::string& difference) {
    if (a.size() != b.size()) {
        difference = "facet counts " + std::to_string(a.size()) + " and " + std::to_string(b.size());
        return false;
    }
    std::size_t i = 0;
    for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y, ++i) {
        const bool equal = x->defset == y->defset && x->normal.coords == y->normal.coords &&
                           x->belowCount == y->belowCount && x->mirrored == y->mirrored &&
                           x->vertices.size() == y->vertices.size() &&
                           std::equal(x->vertices.begin(), x->vertices.end(), y->vertices.begin(),
                                      [](const ExtremePoint& p, const ExtremePoint& q) { return p.coords == q.coords; });
        if (!equal) {
            difference = "facet " + std::to_string(i);
            return false;
        }
    }
    return true;
}

std::string datText(const CalculatorRun<float>& computed) {
    TrimmedRegion region;
    region.facets = computed.facets;
    region.centre = computed.centre;
    std::ostringstream os;
    region.writeTo(os);
    return os.str();
}

// Nothing in the computation depends on addresses, hash order or leftovers
// of the previous computation.
TEST(EnumerationEdgeCases, TheSameInputTwiceGivesTheSameFacets) {
    const struct {
        const char* name;
        CoordsList data;
        double alpha;
    } cases[] = {
        {"d 3, n 30", makeCloud(3, 30, 23, Shape::HeavyTails), 0.35},
        {"d 4, n 16, twins", makeCloud(4, 15, 29, Shape::Sphere), 0.5},
        {"d 2, n 28 beyond 26 points", makeCloud(2, 28, 31, Shape::Box), 0.48},
    };
    for (const auto& c : cases) {
        const CalculatorRun<float> first = runCalculator<float>(c.data, c.alpha);
        runCalculator<float>(makeCloud(3, 20, 37, Shape::Box), 0.2);  // something else in between
        const CalculatorRun<float> second = runCalculator<float>(c.data, c.alpha);
        ASSERT_FALSE(first.facets.empty()) << c.name;
        std::string difference;
        EXPECT_TRUE(sameFacets(first.facets, second.facets, difference)) << c.name << ": " << difference;
        EXPECT_EQ(datText(first), datText(second)) << c.name;
    }
}

} // namespace
} // namespace zregion::test
