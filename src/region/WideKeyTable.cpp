/*
 * A hash set of fixed-width integer keys in one flat array, with collisions resolved by stepping
 * to the next slot. Lookup, insertion and rebuilding start at firstProbe and stop at an empty
 * slot, so they must step alike. The width is 0 until widen sets it, which has to come before the
 * first insert.
 */
#include "region/WideKeyTable.h"

#include <algorithm>

namespace zregion {

namespace {

constexpr std::int32_t emptyWideSlot = -2;

} // namespace

// The -1 padding is hashed too, so a key's slot depends on the width as well as the capacity.
std::size_t WideKeyTable::firstProbe(const std::int32_t* key) const {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (std::size_t i = 0; i < keyWidth; ++i) {
        h ^= std::uint64_t(std::uint32_t(key[i]));
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    // The mask replaces a modulo because capacity is a power of two: 64 at first, then doubled.
    return std::size_t(h & (capacity - 1));
}

bool WideKeyTable::matchesAt(std::size_t slot, const std::int32_t* key) const {
    return std::equal(key, key + keyWidth, table.begin() + std::ptrdiff_t(slot * keyWidth));
}

void WideKeyTable::grow(std::size_t newWidth, std::size_t newCapacity) {
    const std::size_t oldWidth = keyWidth;
    const std::size_t oldCapacity = capacity;
    std::vector<std::int32_t> old = std::move(table);
    keyWidth = newWidth;
    capacity = std::max<std::size_t>(newCapacity, 64);
    table.assign(capacity * keyWidth, emptyWideSlot);
    std::vector<std::int32_t> widened(keyWidth, -1);
    for (std::size_t s = 0; s < oldCapacity; ++s) {
        const std::int32_t* key = old.data() + s * oldWidth;
        if (key[0] == emptyWideSlot) continue;
        std::copy(key, key + oldWidth, widened.begin());
        // Held keys are distinct, so a free slot is sought without comparing keys.
        std::size_t slot = firstProbe(widened.data());
        while (table[slot * keyWidth] != emptyWideSlot) slot = (slot + 1) & (capacity - 1);
        std::copy(widened.begin(), widened.end(), table.begin() + std::ptrdiff_t(slot * keyWidth));
    }
}

// The table doubles at half load, so a probe meets an empty slot soon.
bool WideKeyTable::insert(const std::int32_t* key) {
    // At capacity 64 the 33rd key gives 66 > 64 and doubles the table first.
    if (2 * (stored + 1) > capacity) grow(keyWidth, capacity * 2);
    std::size_t slot = firstProbe(key);
    while (table[slot * keyWidth] != emptyWideSlot) {
        if (matchesAt(slot, key)) return false;
        slot = (slot + 1) & (capacity - 1);
    }
    std::copy(key, key + keyWidth, table.begin() + std::ptrdiff_t(slot * keyWidth));
    ++stored;
    return true;
}

bool WideKeyTable::contains(const std::int32_t* key) const {
    // Before the first grow there is no slot to probe.
    if (capacity == 0) return false;
    std::size_t slot = firstProbe(key);
    while (table[slot * keyWidth] != emptyWideSlot) {
        if (matchesAt(slot, key)) return true;
        slot = (slot + 1) & (capacity - 1);
    }
    return false;
}

} // namespace zregion
