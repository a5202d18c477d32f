#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zregion {

// A set of small keys in open-addressing arrays, one key a slot. The caller
// names a key that never occurs, which then marks the empty slots, and a
// hash whose bits are all well mixed. The keys are spread over shards by
// the hash's top bits, and each shard grows by half when three quarters
// full: a growth then holds one shard over again for a moment, not the
// whole set, and a set is between half and three quarters full.
template <class Key, class Hash>
class ShardedKeySet {
public:
    explicit ShardedKeySet(Key emptyKey = Key{}) : emptyKey(emptyKey) {}

    static constexpr int shardBits = 6;
    static constexpr std::size_t shardCount = std::size_t(1) << shardBits;

    // Whether the key was new; it is held from now on.
    bool insert(const Key& key) { return insertHashed(key, Hash{}(key)); }
    // The same with the key's hash found before; insertions into different
    // shards may run on different threads at once.
    bool insertHashed(const Key& key, std::uint64_t hash) {
        Shard& shard = shards[shardOf(hash)];
        if (4 * (shard.stored + 1) > 3 * shard.slots.size()) grow(shard);
        std::size_t slot = slotOf(hash, shard.slots.size());
        while (!(shard.slots[slot] == emptyKey)) {
            if (shard.slots[slot] == key) return false;
            slot = nextSlot(slot, shard.slots.size());
        }
        shard.slots[slot] = key;
        ++shard.stored;
        return true;
    }
    // Asks for the line a key of this hash is probed at first, ahead of its insertion.
    void prefetch(std::uint64_t hash) const {
#if defined(__GNUC__) || defined(__clang__)
        const Shard& shard = shards[shardOf(hash)];
        if (!shard.slots.empty()) __builtin_prefetch(shard.slots.data() + slotOf(hash, shard.slots.size()));
#else
        (void)hash;
#endif
    }
    static std::size_t shardOf(std::uint64_t hash) { return std::size_t(hash >> (64 - shardBits)); }

    bool contains(const Key& key) const {
        const std::uint64_t hash = Hash{}(key);
        const Shard& shard = shards[shardOf(hash)];
        if (shard.slots.empty()) return false;
        std::size_t slot = slotOf(hash, shard.slots.size());
        while (!(shard.slots[slot] == emptyKey)) {
            if (shard.slots[slot] == key) return true;
            slot = nextSlot(slot, shard.slots.size());
        }
        return false;
    }

    std::size_t size() const {
        std::size_t total = 0;
        for (const Shard& shard : shards) total += shard.stored;
        return total;
    }
    std::size_t bytes() const {
        std::size_t total = 0;
        for (const Shard& shard : shards) total += shard.slots.capacity() * sizeof(Key);
        return total;
    }

    template <class F>
    void forEachKey(F&& f) const {
        for (const Shard& shard : shards)
            for (const Key& key : shard.slots)
                if (!(key == emptyKey)) f(key);
    }

private:
    // Threads that fill different shards at once write no common line.
    struct alignas(64) Shard {
        std::vector<Key> slots;
        std::size_t stored = 0;
    };
    // The low 32 bits scaled to the shard's size, which need not be a power of two.
    static std::size_t slotOf(std::uint64_t hash, std::size_t size) {
        return std::size_t((std::uint64_t(std::uint32_t(hash)) * size) >> 32);
    }
    static std::size_t nextSlot(std::size_t slot, std::size_t size) { return slot + 1 == size ? 0 : slot + 1; }

    void grow(Shard& shard) const {
        std::vector<Key> old(std::max<std::size_t>(shard.slots.size() + shard.slots.size() / 2, 16), emptyKey);
        old.swap(shard.slots);
        const std::size_t size = shard.slots.size();
        for (const Key& key : old) {
            if (key == emptyKey) continue;
            std::size_t slot = slotOf(Hash{}(key), size);
            while (!(shard.slots[slot] == emptyKey)) slot = nextSlot(slot, size);
            shard.slots[slot] = key;
        }
    }

    Key emptyKey;
    // Each shard counts its own keys, so that no two threads write one count.
    std::array<Shard, shardCount> shards;
};

} // namespace zregion
