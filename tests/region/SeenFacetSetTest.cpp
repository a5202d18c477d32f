/*
 * Pins down how SeenFacetSet recognises a facet by its set of defining points, whatever their
 * order. One test compares hashOf with known slots; the others check insert, contains and size
 * while many sets go in and for two sets that fall into the same slot. The facets come from
 * facetWith, which fills in nothing but the defining set.
 */
#include "region/SeenFacetSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zregion {
namespace {

// Has to equal the modulus behind hashOf, or the search for a shared slot finds the wrong pairs.
// The key 2^26 = 67108864 is still its own slot, while 2^27 = 134217728 wraps to 50983131.
constexpr std::uint64_t slotCount = 83234597;

BasicFacet<float> facetWith(const IndexList& defset) {
    BasicFacet<float> f(std::int32_t(defset.size() ? defset.size() : 1));
    f.defset = defset;
    return f;
}

struct SlotCase {
    const char* name;
    std::int32_t pointCount;
    IndexList defset;
    std::uint32_t slot;
};

TEST(SeenFacetSet, SlotsAreTheDefiningSetsKeysModuloTheSlotCount) {
    // A slot is the sum of 2^i over the distinct points i, reduced: {26, 27} gives 201326592 - 2 *
    // 83234597 = 34857398.
    const SlotCase cases[] = {
        {"{0, 2, 5}: 1 + 4 + 32", 8, {0, 2, 5}, 37},
        {"{5, 0, 2}: order does not matter", 8, {5, 0, 2}, 37},
        {"{2, 2, 0, 5}: repeats do not matter", 8, {2, 2, 0, 5}, 37},
        {"{26, 27}: beyond the slot count", 28, {26, 27}, 34857398},
        {"{0, 32}: two blocks", 33, {0, 32}, 50002850},
        {"{3, 70, 100}: four blocks", 101, {3, 70, 100}, 2172242},
        {"{70}", 72, {70}, 56406020},
        {"{71}", 72, {71}, 29577443},
        {"empty defining set", 10, {}, 0},
    };
    for (const SlotCase& c : cases) {
        const SeenFacetSet seen(c.pointCount);
        EXPECT_EQ(seen.hashOf(facetWith(c.defset)), c.slot) << c.name;
    }
}

TEST(SeenFacetSet, InsertedSetsAreSeenOthersAreNot) {
    SeenFacetSet seen(12);
    EXPECT_FALSE(seen.contains(facetWith({0, 1, 2})));
    seen.insert(facetWith({4, 9, 1}));
    EXPECT_TRUE(seen.contains(facetWith({4, 9, 1})));
    EXPECT_TRUE(seen.contains(facetWith({1, 4, 9}))) << "the same points in another order";
    EXPECT_FALSE(seen.contains(facetWith({4, 9, 2})));
    EXPECT_FALSE(seen.contains(facetWith({4, 9})));
}

// Insertion says whether the set was new, through the table's doublings
// and when a wider set widens every key.
TEST(SeenFacetSet, InsertionTellsNewSetsFromSeenOnes) {
    SeenFacetSet seen(200);
    std::vector<IndexList> sets;
    // The third point exceeds the second, so distinct pairs (a, b) make distinct sets; there are
    // 273, with no index above 79.
    for (std::int32_t a = 0; a < 40; ++a)
        for (std::int32_t b = a + 1; b < 40; b += 3) sets.push_back({a, b, a + b + 2});
    for (const IndexList& set : sets) EXPECT_TRUE(seen.insert(facetWith(set))) << set[0] << " " << set[1];
    for (const IndexList& set : sets)
        EXPECT_FALSE(seen.insert(facetWith({set[2], set[0], set[1]}))) << set[0] << " " << set[1];
    EXPECT_TRUE(seen.insert(facetWith({7, 1, 150, 3})));
    EXPECT_FALSE(seen.insert(facetWith({1, 3, 7, 150})));
    for (const IndexList& set : sets) EXPECT_TRUE(seen.contains(facetWith(set))) << set[0] << " " << set[1];
    EXPECT_FALSE(seen.contains(facetWith({1, 3, 7})));
    EXPECT_EQ(seen.size(), sets.size() + 1);
}

// Two three-point sets below pointCount whose keys are congruent modulo the
// slot count, found by trying every set in lexicographic order.
std::pair<IndexList, IndexList> setsSharingASlot(int pointCount) {
    std::vector<std::uint64_t> powerSlot(static_cast<std::size_t>(pointCount), 1);
    // Reducing at each doubling keeps the values below the slot count, since 2^99 itself does not
    // fit in 64 bits.
    for (int i = 1; i < pointCount; ++i) powerSlot[i] = powerSlot[i - 1] * 2 % slotCount;
    std::unordered_map<std::uint64_t, IndexList> bySlot;
    for (int a = 0; a < pointCount; ++a)
        for (int b = a + 1; b < pointCount; ++b)
            for (int c = b + 1; c < pointCount; ++c) {
                const std::uint64_t slot = (powerSlot[a] + powerSlot[b] + powerSlot[c]) % slotCount;
                auto [it, fresh] = bySlot.emplace(slot, IndexList{a, b, c});
                // A failed emplace leaves the earlier entry in place, so it->second is the first
                // set with this slot.
                if (!fresh) return {it->second, IndexList{a, b, c}};
            }
    return {};
}

// From 27 points on distinct defining sets can share a slot; membership
// must still answer for the set itself.
TEST(SeenFacetSet, SetsSharingASlotAreToldApart) {
    // With 100 points there are 161700 triples, hence about 157 sharing pairs to expect if the
    // keys spread evenly.
    const int pointCount = 100;
    const auto [first, second] = setsSharingASlot(pointCount);
    ASSERT_FALSE(first.empty()) << "no two sets below " << pointCount << " share a slot";
    ASSERT_NE(first, second);
    SeenFacetSet seen(pointCount);
    ASSERT_EQ(seen.hashOf(facetWith(first)), seen.hashOf(facetWith(second)));

    seen.insert(facetWith(first));
    EXPECT_TRUE(seen.contains(facetWith(first)));
    // The slot is already taken here, so an answer by slot alone would be true.
    EXPECT_FALSE(seen.contains(facetWith(second)));
    seen.insert(facetWith(second));
    EXPECT_TRUE(seen.contains(facetWith(second)));
    EXPECT_EQ(seen.size(), 2u);
}

} // namespace
} // namespace zregion
