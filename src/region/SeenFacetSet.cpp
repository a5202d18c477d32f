/*
 * Remembers sets of point indices in an open-addressing hash table with linear probing, kept in
 * one flat array of equally wide keys. Insertion and lookup both turn a member list into a sorted,
 * padded key, hash it and step forward until they meet that key or an empty slot. Width and
 * capacity never shrink, and widening rehashes every key because the hash covers the padding.
 */
#include "region/SeenFacetSet.h"

#include <algorithm>

namespace zregion {

namespace {

constexpr std::int32_t emptySlot = -2;
// Keys of up to this many members are built on the stack.
constexpr std::size_t inlineWidth = 16;

} // namespace

SeenFacetSet::SeenFacetSet(std::int32_t pointCount) : pointCount(pointCount) {}

// Horner's rule over the 32-bit blocks of the key, highest first; every
// intermediate value stays below 2^59.
std::uint32_t SeenFacetSet::slotOf(const IndexList& defset) const {
    const std::size_t blocks = (std::size_t(std::max(pointCount, 0)) + 31) / 32;
    std::vector<std::uint32_t> hmap(blocks, 0);
    for (std::int32_t i : defset)
        if (i >= 0 && std::size_t(i) / 32 < blocks) hmap[std::size_t(i) / 32] |= std::uint32_t(1) << (i % 32);
    std::uint64_t r = 0;
    // For the set {33}, bit 1 of block 1 is set: r is 2 after that block, then 2 * 2^32 mod
    // 83234597 = 16771101 after the zero block 0.
    for (auto it = hmap.rbegin(); it != hmap.rend(); ++it) r = ((r << 32) + *it) % bitCount;
    return static_cast<std::uint32_t>(r);
}

std::size_t SeenFacetSet::keyOf(const std::int32_t* members, std::size_t count, std::int32_t* key) const {
    std::copy(members, members + count, key);
    std::sort(key, key + count);
    const std::size_t distinct = std::size_t(std::unique(key, key + count) - key);
    // With more distinct members than width the key does not fit a slot, so callers check the
    // returned count before they hash or probe.
    if (distinct < width) std::fill(key + distinct, key + width, -1);
    return distinct;
}

std::size_t SeenFacetSet::firstProbe(const std::int32_t* key) const {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (std::size_t i = 0; i < width; ++i) {
        h ^= std::uint64_t(std::uint32_t(key[i]));
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    // The mask acts as a modulo because capacity starts at 64 and only doubles, staying a power of
    // two.
    return std::size_t(h & (capacity - 1));
}

bool SeenFacetSet::matchesAt(std::size_t slot, const std::int32_t* key) const {
    return std::equal(key, key + width, table.begin() + std::ptrdiff_t(slot * width));
}

// The table doubles at half load, so a probe meets an empty slot soon.
void SeenFacetSet::grow(std::size_t newWidth) {
    const std::size_t oldWidth = width;
    const std::size_t oldCapacity = capacity;
    std::vector<std::int32_t> old = std::move(table);
    width = newWidth;
    capacity = std::max<std::size_t>(oldCapacity * 2, 64);
    table.assign(capacity * width, emptySlot);
    std::int32_t stackKey[inlineWidth];
    std::vector<std::int32_t> heapKey;
    std::int32_t* widened = width <= inlineWidth ? stackKey : (heapKey.resize(width), heapKey.data());
    for (std::size_t s = 0; s < oldCapacity; ++s) {
        const std::int32_t* key = old.data() + s * oldWidth;
        // The first entry alone marks a free slot, which needs a width of at least 1; the empty
        // set is stored as all -1.
        if (key[0] == emptySlot) continue;
        std::copy(key, key + oldWidth, widened);
        std::fill(widened + oldWidth, widened + width, -1);
        std::size_t slot = firstProbe(widened);
        while (table[slot * width] != emptySlot) slot = (slot + 1) & (capacity - 1);
        std::copy(widened, widened + width, table.begin() + std::ptrdiff_t(slot * width));
    }
}

bool SeenFacetSet::insertMembers(const std::int32_t* members, std::size_t count) {
    // The key keeps its room when the table widens: the width grows to at most count.
    const std::size_t room = std::max<std::size_t>({count, width, 1});
    std::int32_t stackKey[inlineWidth];
    std::vector<std::int32_t> heapKey;
    std::int32_t* key = room <= inlineWidth ? stackKey : (heapKey.resize(room), heapKey.data());
    const std::size_t distinct = keyOf(members, count, key);
    // At constant width the 33rd key takes the table from 64 to 128 slots, as 2 * 33 > 64. The
    // test precedes the search, so even a set already held can trigger growth.
    if (distinct > width || 2 * (stored + 1) > capacity) {
        grow(std::max<std::size_t>({width, distinct, 1}));
        keyOf(members, count, key);
    }
    std::size_t slot = firstProbe(key);
    while (table[slot * width] != emptySlot) {
        if (matchesAt(slot, key)) return false;
        slot = (slot + 1) & (capacity - 1);
    }
    std::copy(key, key + width, table.begin() + std::ptrdiff_t(slot * width));
    ++stored;
    return true;
}

bool SeenFacetSet::containsMembers(const std::int32_t* members, std::size_t count) const {
    // Before the first insertion there is no slot to read, and capacity - 1 would wrap around.
    if (capacity == 0) return false;
    std::int32_t stackKey[inlineWidth];
    std::vector<std::int32_t> heapKey;
    std::int32_t* key = stackKey;
    if (std::max(count, width) > inlineWidth) key = (heapKey.resize(std::max(count, width)), heapKey.data());
    // A set with more distinct members than any stored key has room for cannot be held.
    if (keyOf(members, count, key) > width) return false;
    std::size_t slot = firstProbe(key);
    while (table[slot * width] != emptySlot) {
        if (matchesAt(slot, key)) return true;
        slot = (slot + 1) & (capacity - 1);
    }
    return false;
}

} // namespace zregion
