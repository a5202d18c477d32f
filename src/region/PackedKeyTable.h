#pragma once

#include "geometry/ShardedKeySet.h"

#include <cstdint>

namespace zregion {

// The keys are packed point indices, far from uniform in any of their bits,
// so they are mixed before the shard and the slot are taken from them.
struct PackedKeyHash {
    std::uint64_t operator()(std::uint64_t key) const {
        key ^= key >> 33;
        key *= 0xFF51AFD7ED558CCDull;
        key ^= key >> 33;
        key *= 0xC4CEB9FE1A85EC53ull;
        return key ^ (key >> 33);
    }
};

// A set of 64-bit keys, eight bytes a slot.
using PackedKeyTable = ShardedKeySet<std::uint64_t, PackedKeyHash>;

} // namespace zregion
