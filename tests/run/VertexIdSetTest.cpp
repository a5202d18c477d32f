#include "run/VertexIdSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace zregion {
namespace {

// Ids that share one half, the id of all zeros that marks an empty slot,
// and enough of them to double the table several times, each met twice.
TEST(VertexIdSet, HoldsEachIdOnceAsAReferenceSetDoes) {
    std::vector<VertexId> ids = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {~0ull, 0}, {0, ~0ull}};
    for (std::uint64_t i = 0; i < 5000; ++i) {
        ids.push_back({mixedTag(i), 0});
        ids.push_back({mixedTag(i), partialWeightTag(std::int32_t(i % 7))});
    }
    VertexIdSet set;
    std::set<VertexId> reference;
    for (int pass = 0; pass < 2; ++pass)
        for (const VertexId& id : ids)
            ASSERT_EQ(set.insert(id), reference.insert(id).second) << "pass " << pass << ", id " << id.full;
    EXPECT_EQ(set.size(), reference.size());
    EXPECT_EQ(set.size(), ids.size());
}

// Each case switches to whole ids at some point, or not: partial halves
// that share their low 32 bits, a narrow id of all zeros, ids made from
// coordinates with a partial half each. The count stays exact throughout.
TEST(VertexIdSet, CountsExactlyWhenItKeepsIdsWhole) {
    struct Case {
        const char* name;
        std::vector<VertexId> ids;
    };
    std::vector<VertexId> sharedLow, zeroLow, coordinates;
    const std::uint64_t high = std::uint64_t(1) << 32;
    for (std::uint64_t i = 0; i < 3000; ++i) {
        sharedLow.push_back({mixedTag(i / 3), 5 + (i % 3) * high});
        zeroLow.push_back({mixedTag(i), 7});
    }
    zeroLow.insert(zeroLow.end(), {{0, high}, {0, 7}, {5, high}, {0, 2 * high}});
    for (std::uint64_t i = 0; i < 70000; ++i) coordinates.push_back({mixedTag(i), mixedTag(i + 7)});
    const Case cases[] = {{"partial halves sharing their low bits", sharedLow},
                          {"a narrow id of all zeros", zeroLow},
                          {"more partial halves than are looked up", coordinates}};
    for (const Case& c : cases) {
        VertexIdSet set;
        std::set<VertexId> reference;
        for (int pass = 0; pass < 2; ++pass)
            for (const VertexId& id : c.ids)
                ASSERT_EQ(set.insert(id), reference.insert(id).second) << c.name << ", pass " << pass;
        EXPECT_EQ(set.size(), reference.size()) << c.name;
    }
}

} // namespace
} // namespace zregion
