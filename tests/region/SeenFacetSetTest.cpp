/*
 * Checks SeenFacetSet against answers known independently: slot numbers worked out by hand, and a
 * std::set of sorted, duplicate-free members that takes the same insertions. What an insertion
 * returns, new or already seen, is compared as each set goes in, and near misses are probed
 * afterwards. Sets enter as facets, as raw member arrays or as prepared keys, and the last way
 * works only once a first set has been inserted. Random data come from fixed seeds.
 */
#include "region/SeenFacetSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zregion {
namespace {

// Must equal the modulus behind hashOf, because setsSharingASlot searches with it. It lies between
// 2^26 and 2^27, so sets drawn from points 0 to 25 have keys of at most 67108863 and never wrap.
constexpr std::uint64_t slotCount = 83234597;

// The dimension is the member count with repeats included, so {2, 2, 0, 5} gives 4; an empty set
// gives 1 to avoid a facet of dimension zero. Nothing but defset is filled in.
BasicFacet<float> facetWith(const IndexList& defset) {
    BasicFacet<float> f(std::int32_t(defset.size() ? defset.size() : 1));
    f.defset = defset;
    return f;
}

struct SlotCase {
    const char* name;
    std::int32_t pointCount;
    IndexList defset;
    // Sum of 2^m over the distinct members m, modulo slotCount: {26, 27} gives 67108864 +
    // 134217728 = 201326592, less 2 * 83234597, which is 34857398.
    std::uint32_t slot;
};

TEST(SeenFacetSet, SlotsAreTheDefiningSetsKeysModuloTheSlotCount) {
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
    // Neither sharing two of three members nor being a subset may count as seen.
    EXPECT_FALSE(seen.contains(facetWith({4, 9, 2})));
    EXPECT_FALSE(seen.contains(facetWith({4, 9})));
}

// Insertion says whether the set was new, through the table's doublings
// and when a wider set widens every key.
TEST(SeenFacetSet, InsertionTellsNewSetsFromSeenOnes) {
    SeenFacetSet seen(200);
    std::vector<IndexList> sets;
    // Since a < b < a + b + 2, the first two members identify each triple, so all 273 sets are
    // distinct. The largest member is 38 + 39 + 2 = 79, within the 200 points.
    for (std::int32_t a = 0; a < 40; ++a)
        for (std::int32_t b = a + 1; b < 40; b += 3) sets.push_back({a, b, a + b + 2});
    for (const IndexList& set : sets) EXPECT_TRUE(seen.insert(facetWith(set))) << set[0] << " " << set[1];
    // The members are rotated this time, so recognising a set depends on its key ignoring order.
    for (const IndexList& set : sets)
        EXPECT_FALSE(seen.insert(facetWith({set[2], set[0], set[1]}))) << set[0] << " " << set[1];
    // The first four-member set arrives after all the triples; the loop below then confirms that
    // none of them was lost.
    EXPECT_TRUE(seen.insert(facetWith({7, 1, 150, 3})));
    EXPECT_FALSE(seen.insert(facetWith({1, 3, 7, 150})));
    for (const IndexList& set : sets) EXPECT_TRUE(seen.contains(facetWith(set))) << set[0] << " " << set[1];
    // A subset of the four-member set that was never inserted itself: for a = 1 the loop above
    // takes b = 2, 5, 8 and so on, not 3.
    EXPECT_FALSE(seen.contains(facetWith({1, 3, 7})));
    EXPECT_EQ(seen.size(), sets.size() + 1);
}

// Two three-point sets below pointCount whose keys are congruent modulo the
// slot count, found by trying every set in lexicographic order.
std::pair<IndexList, IndexList> setsSharingASlot(int pointCount) {
    std::vector<std::uint64_t> powerSlot(static_cast<std::size_t>(pointCount), 1);
    // Reducing at each doubling keeps the product below 2^28, whereas a plain shift would leave
    // the 64-bit word at i = 64.
    for (int i = 1; i < pointCount; ++i) powerSlot[i] = powerSlot[i - 1] * 2 % slotCount;
    std::unordered_map<std::uint64_t, IndexList> bySlot;
    for (int a = 0; a < pointCount; ++a)
        for (int b = a + 1; b < pointCount; ++b)
            for (int c = b + 1; c < pointCount; ++c) {
                const std::uint64_t slot = (powerSlot[a] + powerSlot[b] + powerSlot[c]) % slotCount;
                // On a clash emplace keeps the old entry, so it->second is the earlier triple. The
                // two differ because a < b < c visits each triple once.
                auto [it, fresh] = bySlot.emplace(slot, IndexList{a, b, c});
                if (!fresh) return {it->second, IndexList{a, b, c}};
            }
    // A pair of empty lists reports that no clash was found, which the caller asserts against.
    return {};
}

// From 27 points on distinct defining sets can share a slot; membership
// must still answer for the set itself.
TEST(SeenFacetSet, SetsSharingASlotAreToldApart) {
    const int pointCount = 100;
    const auto [first, second] = setsSharingASlot(pointCount);
    ASSERT_FALSE(first.empty()) << "no two sets below " << pointCount << " share a slot";
    ASSERT_NE(first, second);
    SeenFacetSet seen(pointCount);
    // Confirms the clash with the class's own hashOf; without it the checks below could pass
    // without two sets ever sharing a slot.
    ASSERT_EQ(seen.hashOf(facetWith(first)), seen.hashOf(facetWith(second)));

    seen.insert(facetWith(first));
    EXPECT_TRUE(seen.contains(facetWith(first)));
    // Asked while first already occupies the shared slot, so an answer based on the slot alone
    // would be wrong here.
    EXPECT_FALSE(seen.contains(facetWith(second)));
    seen.insert(facetWith(second));
    EXPECT_TRUE(seen.contains(facetWith(second)));
    EXPECT_EQ(seen.size(), 2u);
}

// The sets as a reference holds them: sorted, repeats dropped.
IndexList canonical(IndexList set) {
    std::sort(set.begin(), set.end());
    // unique drops only adjacent equals, hence the sort before it: {2, 2, 0, 5} becomes {0, 2, 5}.
    set.erase(std::unique(set.begin(), set.end()), set.end());
    return set;
}

// Sets near the given ones: one member moved up or down, one dropped, one added.
std::vector<IndexList> neighboursOf(const std::vector<IndexList>& sets) {
    // A set of k members gives 3k + 2 probes, itself included: {1, 2} gives {1, 2}, {0, 2}, {2,
    // 2}, {2}, {1, 1}, {1, 3}, {1} and {1, 2, 3}. Steps can produce repeats, -1 or a member equal
    // to the point count, so callers put each probe through canonical before consulting the
    // reference.
    std::vector<IndexList> near;
    for (const IndexList& set : sets) {
        near.push_back(set);
        for (std::size_t i = 0; i < set.size(); ++i) {
            for (const std::int32_t step : {-1, 1}) {
                IndexList moved = set;
                moved[i] += step;
                near.push_back(moved);
            }
            IndexList dropped = set;
            dropped.erase(dropped.begin() + std::ptrdiff_t(i));
            near.push_back(dropped);
        }
        IndexList added = set;
        added.push_back(set.empty() ? 0 : set.back() + 1);
        near.push_back(added);
    }
    return near;
}

struct ModelCase {
    const char* name;
    std::int32_t pointCount;
    std::vector<IndexList> sets;
    // What packed() must return once all sets are in. Six 10-bit fields take 60 bits, but a
    // seventh would need 70, so that case ends unpacked; a negative member or the empty set has
    // the same effect.
    bool packedAfter;
};

// Every answer agrees with a reference set of sets, whichever form the keys take.
TEST(SeenFacetSet, AnswersAsAReferenceSetDoes) {
    const ModelCase cases[] = {
        {"four 16-bit fields fill the word", 65536, {{65535, 0, 1, 65534}, {0, 1, 65534, 65535}, {0, 1, 2, 3}, {65535, 65534, 65533, 65532}}, true},
        {"the smallest and largest members alone", 65536, {{0}, {65535}, {0, 65535}, {0, 0, 0, 65535}, {1, 2, 3, 4}}, true},
        {"a narrower set repeats no other", 8, {{1, 2, 3}, {1, 2}, {1, 2, 2}, {2, 3}, {1}, {0, 1}}, true},
        {"six 10-bit fields, then a seventh member", 1024, {{1, 5, 9, 1000, 1023, 0}, {1, 5, 9, 1000, 1023, 2}, {1, 5, 9, 1000, 1023, 0, 7}}, false},
        {"a member beyond the point count", 100, {{1, 2, 3}, {1, 2, 300}, {1, 2, 3}}, false},
        {"a negative member", 100, {{1, 2, 3}, {-5, 2, 3}, {2, 3, 1}}, false},
        {"the empty set", 10, {{4, 5}, {}, {}, {5, 4}}, false},
        {"a single point", 1, {{0}, {0}}, true},
    };
    for (const ModelCase& c : cases) {
        SeenFacetSet seen(c.pointCount);
        std::set<IndexList> reference;
        for (const IndexList& set : c.sets)
            EXPECT_EQ(seen.insertMembers(set.data(), set.size()), reference.insert(canonical(set)).second) << c.name;
        EXPECT_EQ(seen.size(), reference.size()) << c.name;
        EXPECT_EQ(seen.packed(), c.packedAfter) << c.name;
        // A neighbour may itself have been inserted, as {1, 2} is beside {1, 2, 3}, so the
        // expected answer comes from the reference rather than being assumed false.
        for (const IndexList& probe : neighboursOf(c.sets))
            EXPECT_EQ(seen.containsMembers(probe.data(), probe.size()), reference.count(canonical(probe)) == 1)
                << c.name;
    }
}

// Many sets, most of them met again, through the tables' doublings, for
// point counts that give the word its fields and that do not fit it.
TEST(SeenFacetSet, ManySetsAgreeWithAReferenceThroughGrowth) {
    struct GrowthCase {
        const char* name;
        std::int32_t pointCount;
        std::size_t members;
        bool packed;
    };
    // Member 999 needs 10 bits, so three take 30; 65535 needs 16, so four take exactly 64; 1024
    // needs 11, so six take 66 and overflow the word.
    const GrowthCase cases[] = {
        {"d3 n1000", 1000, 3, true},
        {"d4 n65536", 65536, 4, true},
        {"d6 n1025", 1025, 6, false},
    };
    for (const GrowthCase& c : cases) {
        std::mt19937 random(7);
        std::uniform_int_distribution<std::int32_t> point(0, c.pointCount - 1);
        std::vector<IndexList> pool(3000);
        for (IndexList& set : pool) {
            // Draws that repeat a member are discarded, so every set has exactly c.members
            // distinct points and its width is the one the case intends.
            while (set.size() < c.members) {
                const std::int32_t p = point(random);
                if (std::find(set.begin(), set.end(), p) == set.end()) set.push_back(p);
            }
        }
        std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
        SeenFacetSet seen(c.pointCount);
        std::set<IndexList> reference;
        // 6000 draws from 3000 sets should reach about 3000 * (1 - e^-2), roughly 2590 different
        // ones. That leaves room above the 2000 required below, and the remaining draws are
        // repeats.
        for (int i = 0; i < 6000; ++i) {
            IndexList set = pool[pick(random)];
            std::shuffle(set.begin(), set.end(), random);
            ASSERT_EQ(seen.insertMembers(set.data(), set.size()), reference.insert(canonical(set)).second) << c.name;
        }
        EXPECT_EQ(seen.packed(), c.packed) << c.name;
        EXPECT_GT(reference.size(), 2000u) << c.name;
        EXPECT_EQ(seen.size(), reference.size()) << c.name;
        for (const IndexList& probe : neighboursOf(pool))
            ASSERT_EQ(seen.containsMembers(probe.data(), probe.size()), reference.count(canonical(probe)) == 1)
                << c.name;
    }
}

// A prepared key inserts as its members do, and by shard in any order of
// the shards, as long as each shard keeps the order of its keys; sets that
// would change how the set holds its keys are not prepared.
TEST(SeenFacetSet, PreparedKeysInsertAsTheirMembersDo) {
    std::mt19937 random(5);
    std::uniform_int_distribution<std::int32_t> point(0, 999);
    std::vector<IndexList> sets(4000);
    for (IndexList& set : sets) {
        while (set.size() < 3) {
            const std::int32_t p = point(random);
            if (std::find(set.begin(), set.end(), p) == set.end()) set.push_back(p);
        }
    }
    // Every set again, shuffled, after the first use of each.
    for (std::size_t i = 0; i < 4000; i += 3) {
        // Indices 0, 3, up to 3999 add 1334 repeats, 5334 sets in all. The loop bound is a
        // constant because sets grows inside the loop.
        IndexList again = sets[i];
        std::shuffle(again.begin(), again.end(), random);
        sets.push_back(again);
    }
    SeenFacetSet seen(1000);
    SeenFacetSet::PreparedKey key;
    EXPECT_FALSE(seen.prepareMembers(sets[0].data(), 3, key)) << "no width before the first set";
    // This insertion fixes the width that preparing needs. Set 0 is then in both seen and
    // reference, so the loop below starts at 1.
    seen.insertMembers(sets[0].data(), 3);
    std::set<IndexList> reference{canonical(sets[0])};
    std::vector<std::vector<std::pair<SeenFacetSet::PreparedKey, bool>>> byShard(SeenFacetSet::shardCount);
    for (std::size_t i = 1; i < sets.size(); ++i) {
        ASSERT_TRUE(seen.prepareMembers(sets[i].data(), 3, key)) << "set " << i;
        // The expected answer is fixed here in index order, though insertion happens later by
        // shard. It still holds because equal sets have equal keys and so share a shard, whose
        // vector keeps the first occurrence ahead of its repeats.
        byShard[SeenFacetSet::shardOf(key)].emplace_back(key, reference.insert(canonical(sets[i])).second);
    }
    std::size_t shardsUsed = 0;
    // Shards are taken from last to first, unlike the order of preparation. Testing before
    // decrementing lets the unsigned counter stop after shard 0.
    for (std::size_t s = SeenFacetSet::shardCount; s-- > 0;) {
        shardsUsed += byShard[s].empty() ? 0 : 1;
        for (const auto& [prepared, fresh] : byShard[s]) ASSERT_EQ(seen.insertPrepared(prepared), fresh) << "shard " << s;
    }
    // Guards the test itself: with keys crowded into a few shards, the order of shards would
    // hardly be exercised.
    EXPECT_GT(shardsUsed, SeenFacetSet::shardCount / 2);
    EXPECT_EQ(seen.size(), reference.size());
    for (const IndexList& probe : neighboursOf(sets))
        ASSERT_EQ(seen.containsMembers(probe.data(), probe.size()), reference.count(canonical(probe)) == 1);
    // Four 10-bit members would fit the word, but the keys held so far have three. The other set
    // has the current width, yet 1 << 12 = 4096 needs 13 bits.
    const IndexList wider{1, 2, 3, 4}, beyond{1, 2, 1 << 12};
    EXPECT_FALSE(seen.prepareMembers(wider.data(), wider.size(), key)) << "a wider set";
    EXPECT_FALSE(seen.prepareMembers(beyond.data(), beyond.size(), key)) << "a member beyond the fields";
    const IndexList narrower{7, 9};
    ASSERT_TRUE(seen.prepareMembers(narrower.data(), narrower.size(), key)) << "a narrower set";
    // Every earlier set has three members, so {7, 9} must be new; inserting it by members
    // afterwards must find the same entry.
    EXPECT_TRUE(seen.insertPrepared(key));
    EXPECT_FALSE(seen.insertMembers(narrower.data(), narrower.size())) << "the narrower set, inserted before";
}

} // namespace
} // namespace zregion
