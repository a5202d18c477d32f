#include "region/PackedKeyTable.h"

#include <algorithm>

namespace zregion {

// The keys are packed point indices, far from uniform in any of their bits,
// so they are mixed before the shard and the slot are taken from them.
std::uint64_t PackedKeyTable::mixed(std::uint64_t key) {
    key ^= key >> 33;
    key *= 0xFF51AFD7ED558CCDull;
    key ^= key >> 33;
    key *= 0xC4CEB9FE1A85EC53ull;
    key ^= key >> 33;
    return key;
}

std::size_t PackedKeyTable::bytes() const {
    std::size_t total = 0;
    for (const Shard& shard : shards) total += shard.slots.capacity() * sizeof(std::uint64_t);
    return total;
}

// A shard doubles at three quarters load: a miss then probes a few slots of
// one or two cache lines, and a stored key costs 11 to 21 bytes.
void PackedKeyTable::grow(Shard& shard) const {
    std::vector<std::uint64_t> old(std::max<std::size_t>(shard.slots.size() * 2, 16), emptyKey);
    old.swap(shard.slots);
    const std::size_t mask = shard.slots.size() - 1;
    for (std::uint64_t key : old) {
        if (key == emptyKey) continue;
        std::size_t slot = std::size_t(mixed(key)) & mask;
        while (shard.slots[slot] != emptyKey) slot = (slot + 1) & mask;
        shard.slots[slot] = key;
    }
}

bool PackedKeyTable::insert(std::uint64_t key) {
    const std::uint64_t hash = mixed(key);
    Shard& shard = shards[shardOf(hash)];
    if (4 * (shard.stored + 1) > 3 * shard.slots.size()) grow(shard);
    const std::size_t mask = shard.slots.size() - 1;
    std::size_t slot = std::size_t(hash) & mask;
    while (shard.slots[slot] != emptyKey) {
        if (shard.slots[slot] == key) return false;
        slot = (slot + 1) & mask;
    }
    shard.slots[slot] = key;
    ++shard.stored;
    ++stored;
    return true;
}

bool PackedKeyTable::contains(std::uint64_t key) const {
    const std::uint64_t hash = mixed(key);
    const Shard& shard = shards[shardOf(hash)];
    if (shard.slots.empty()) return false;
    const std::size_t mask = shard.slots.size() - 1;
    std::size_t slot = std::size_t(hash) & mask;
    while (shard.slots[slot] != emptyKey) {
        if (shard.slots[slot] == key) return true;
        slot = (slot + 1) & mask;
    }
    return false;
}

} // namespace zregion
