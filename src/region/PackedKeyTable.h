#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zregion {

// A set of 64-bit keys in open-addressing arrays, eight bytes a slot. The
// caller names a key that never occurs, which then marks the empty slots.
// The keys are spread over shards that grow one at a time, so a doubling
// holds a shard twice over for a moment, not the whole table.
class PackedKeyTable {
public:
    explicit PackedKeyTable(std::uint64_t emptyKey = 0) : emptyKey(emptyKey) {}

    // Whether the key was new; it is held from now on.
    bool insert(std::uint64_t key);
    bool contains(std::uint64_t key) const;
    std::size_t size() const { return stored; }
    std::size_t bytes() const;

    template <class F>
    void forEachKey(F&& f) const {
        for (const Shard& shard : shards)
            for (std::uint64_t key : shard.slots)
                if (key != emptyKey) f(key);
    }

private:
    struct Shard {
        std::vector<std::uint64_t> slots;
        std::size_t stored = 0;
    };
    static constexpr int shardBits = 6;

    static std::uint64_t mixed(std::uint64_t key);
    static std::size_t shardOf(std::uint64_t hash) { return std::size_t(hash >> (64 - shardBits)); }
    void grow(Shard& shard) const;

    std::uint64_t emptyKey;
    std::size_t stored = 0;
    std::array<Shard, std::size_t(1) << shardBits> shards;
};

} // namespace zregion
