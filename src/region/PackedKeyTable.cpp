#include "region/PackedKeyTable.h"

#include <algorithm>

namespace zregion {

// The keys are packed point indices, far from uniform in their low bits, so
// they are mixed before the mask takes those bits.
std::size_t PackedKeyTable::firstProbe(std::uint64_t key) const {
    key ^= key >> 33;
    key *= 0xFF51AFD7ED558CCDull;
    key ^= key >> 33;
    key *= 0xC4CEB9FE1A85EC53ull;
    key ^= key >> 33;
    return std::size_t(key) & (slots.size() - 1);
}

// The table doubles at three quarters load: a miss then probes a few slots
// of one or two cache lines, and a stored key costs 11 to 21 bytes.
void PackedKeyTable::grow() {
    std::vector<std::uint64_t> old(std::max<std::size_t>(slots.size() * 2, 64), emptyKey);
    old.swap(slots);
    const std::size_t mask = slots.size() - 1;
    for (std::uint64_t key : old) {
        if (key == emptyKey) continue;
        std::size_t slot = firstProbe(key);
        while (slots[slot] != emptyKey) slot = (slot + 1) & mask;
        slots[slot] = key;
    }
}

bool PackedKeyTable::insert(std::uint64_t key) {
    if (4 * (stored + 1) > 3 * slots.size()) grow();
    const std::size_t mask = slots.size() - 1;
    std::size_t slot = firstProbe(key);
    while (slots[slot] != emptyKey) {
        if (slots[slot] == key) return false;
        slot = (slot + 1) & mask;
    }
    slots[slot] = key;
    ++stored;
    return true;
}

bool PackedKeyTable::contains(std::uint64_t key) const {
    if (slots.empty()) return false;
    const std::size_t mask = slots.size() - 1;
    std::size_t slot = firstProbe(key);
    while (slots[slot] != emptyKey) {
        if (slots[slot] == key) return true;
        slot = (slot + 1) & mask;
    }
    return false;
}

} // namespace zregion
