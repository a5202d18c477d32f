#pragma once

#include "geometry/ShardedKeySet.h"

#include <cstddef>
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

// A set of 64-bit keys, eight bytes a slot, or four while every key fits in
// 32 bits: a walk's set outgrows the processor's cache, and half the bytes
// a slot take half the misses of its lookups.
class PackedKeyTable {
public:
    using Wide = ShardedKeySet<std::uint64_t, PackedKeyHash>;
    using Narrow = ShardedKeySet<std::uint32_t, PackedKeyHash>;
    static constexpr std::size_t shardCount = Wide::shardCount;
    static_assert(Narrow::shardCount == shardCount);

    // narrow: every key is below 2^32, the empty one included.
    explicit PackedKeyTable(std::uint64_t emptyKey = 0, bool narrow = false)
        : narrow(narrow), wide(emptyKey), slim(std::uint32_t(emptyKey)) {}

    bool insert(std::uint64_t key) { return insertHashed(key, PackedKeyHash{}(key)); }
    bool insertHashed(std::uint64_t key, std::uint64_t hash) {
        return narrow ? slim.insertHashed(std::uint32_t(key), hash) : wide.insertHashed(key, hash);
    }
    bool contains(std::uint64_t key) const { return narrow ? slim.contains(std::uint32_t(key)) : wide.contains(key); }
    void prefetch(std::uint64_t hash) const { narrow ? slim.prefetch(hash) : wide.prefetch(hash); }
    static std::size_t shardOf(std::uint64_t hash) { return Wide::shardOf(hash); }
    std::size_t size() const { return narrow ? slim.size() : wide.size(); }
    std::size_t bytes() const { return slim.bytes() + wide.bytes(); }

    template <class F>
    void forEachKey(F&& f) const {
        if (narrow)
            slim.forEachKey([&](std::uint32_t key) { f(std::uint64_t(key)); });
        else
            wide.forEachKey(f);
    }

private:
    bool narrow;
    Wide wide;
    Narrow slim;
};

} // namespace zregion
