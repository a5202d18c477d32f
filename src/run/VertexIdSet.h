#pragma once

#include "geometry/ShardedKeySet.h"
#include "geometry/VertexId.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace zregion {

// The distinct vertex ids met. A vertex's fractional part names one of few
// points, so while the low 32 bits of the partial halves met tell them
// apart, an id is kept in 12 bytes, its partial half looked up again from
// those bits; once two partial halves share their low bits, or too many
// distinct ones come (ids made from coordinates), every id is kept whole in
// 16 bytes. Any 128 bits can be an id, so the id of all zeros, which marks
// the empty slots, is held apart.
class VertexIdSet {
public:
    // Whether the id was new; it is held from now on.
    bool insert(const VertexId& id);
    std::size_t size() const { return narrow.size() + wide.size() + (holdsZero ? 1 : 0); }
    std::size_t bytes() const { return narrow.bytes() + wide.bytes(); }

private:
    struct [[gnu::packed]] NarrowId {
        std::uint64_t full = 0;
        std::uint32_t partialLow = 0;
        bool operator==(const NarrowId&) const = default;
    };
    static_assert(sizeof(NarrowId) == 12);
    // Both halves are sums of mixed tags, so one more mixing of their blend spreads every bit.
    static std::uint64_t blend(std::uint64_t full, std::uint64_t partial) {
        std::uint64_t h = full ^ (partial * 0x9E3779B97F4A7C15ull);
        h ^= h >> 31;
        h *= 0xBF58476D1CE4E5B9ull;
        return h ^ (h >> 29);
    }
    struct IdHash {
        std::uint64_t operator()(const VertexId& id) const { return blend(id.full, id.partial); }
    };
    struct NarrowHash {
        std::uint64_t operator()(const NarrowId& id) const { return blend(id.full, id.partialLow); }
    };
    // Distinct partial halves beyond which the ids are kept whole.
    static constexpr std::size_t mostPartials = std::size_t(1) << 16;

    bool fitsNarrow(const VertexId& id);
    void widen();

    ShardedKeySet<NarrowId, NarrowHash> narrow;
    ShardedKeySet<VertexId, IdHash> wide;
    // The partial half of each low 32 bits met, while the ids are narrow.
    std::unordered_map<std::uint32_t, std::uint64_t> partials;
    bool isWide = false;
    bool holdsZero = false;
};

} // namespace zregion
