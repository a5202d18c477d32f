#pragma once

#include "geometry/ShardedKeySet.h"
#include "geometry/VertexId.h"

#include <cstddef>
#include <cstdint>

namespace zregion {

// The distinct vertex ids met, 16 bytes a slot. Any 128 bits can be an id,
// so the id of all zeros, which marks the empty slots, is held apart.
class VertexIdSet {
public:
    // Whether the id was new; it is held from now on.
    bool insert(const VertexId& id);
    std::size_t size() const { return ids.size() + (holdsZero ? 1 : 0); }
    std::size_t bytes() const { return ids.bytes(); }

private:
    // Both halves are sums of mixed tags, so one more mixing of their blend spreads every bit.
    struct IdHash {
        std::uint64_t operator()(const VertexId& id) const {
            std::uint64_t h = id.full ^ (id.partial * 0x9E3779B97F4A7C15ull);
            h ^= h >> 31;
            h *= 0xBF58476D1CE4E5B9ull;
            return h ^ (h >> 29);
        }
    };

    ShardedKeySet<VertexId, IdHash> ids;
    bool holdsZero = false;
};

} // namespace zregion
