/*
 * Checks, in float and double, the order a facet derives from its defining set, scheme and count
 * below, first as a whole list and then as the front part written into a reused array.
 */
#include "region/Facet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zregion {
namespace {

template <class T>
class FacetTest : public ::testing::Test {};
using NumberTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(FacetTest, NumberTypes);

struct OrderingCase {
    const char* name;
    std::int32_t d;
    std::int32_t n;
    IndexList defset;
    std::vector<int> above;
    // Set by hand on the facet, so it must equal n - d - above.size(): 7 - 2 - 2 = 3 in the first
    // case.
    std::int32_t belowCount;
    IndexList ordering;
};

TYPED_TEST(FacetTest, OrderingPutsBelowThenDefiningSetThenAbove) {
    const OrderingCase cases[] = {
        {"three blocks, defset out of order", 2, 7, {4, 1}, {0, 6}, 3, {2, 3, 5, 1, 4, 0, 6}},
        {"nothing below: starts with the defset", 3, 6, {5, 0, 2}, {1, 3, 4}, 0, {0, 2, 5, 1, 3, 4}},
        {"nothing above: ends with the defset", 2, 5, {3, 1}, {}, 3, {0, 2, 4, 1, 3}},
        {"a twin: the points above are those below its facet", 2, 7, {4, 1}, {2, 3, 5}, 2, {0, 6, 1, 4, 2, 3, 5}},
    };
    for (const OrderingCase& c : cases) {
        BasicFacet<TypeParam> f(c.d);
        f.defset = c.defset;
        f.belowCount = c.belowCount;
        f.scheme = Bits(static_cast<std::size_t>(c.n));
        // Defining points keep a clear bit just like points below, so only defset tells the two
        // apart.
        for (int i : c.above) f.scheme.set(i);
        EXPECT_EQ(f.ordering(c.n), c.ordering) << c.name;
        // The assembly's form fills the points below and the members alike,
        // in an array that held another facet's order.
        IndexList front(static_cast<std::size_t>(c.n) + 3, 99);
        f.belowAndMembersInto(c.n, front);
        ASSERT_EQ(front.size(), static_cast<std::size_t>(c.n)) << c.name;
        // Entries past this count are not compared: in the first case 3 + 2 = 5, so 2, 3, 5, 1, 4
        // must match while the places of 0 and 6 may hold anything.
        const auto filled = static_cast<std::ptrdiff_t>(c.belowCount + c.d);
        EXPECT_TRUE(std::equal(front.begin(), front.begin() + filled, c.ordering.begin())) << c.name;
    }
}

} // namespace
} // namespace zregion
