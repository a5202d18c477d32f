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

} // namespace
} // namespace zregion
