#include "run/VertexIdSet.h"

#include <algorithm>
#include <utility>

namespace zregion {

namespace {

bool isZeroId(const VertexId& id) { return id.full == 0 && id.partial == 0; }

} // namespace

std::size_t VertexIdSet::firstProbe(const VertexId& id) const {
    std::uint64_t h = id.full ^ (id.partial * 0x9E3779B97F4A7C15ull);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return std::size_t(h) & (slots.size() - 1);
}

// The table doubles at three quarters load, so a vertex costs 21 to 43
// bytes while a probe still ends within a few slots.
void VertexIdSet::grow() {
    std::vector<VertexId> old(std::max<std::size_t>(slots.size() * 2, 1024));
    old.swap(slots);
    const std::size_t mask = slots.size() - 1;
    for (const VertexId& id : old) {
        if (isZeroId(id)) continue;
        std::size_t slot = firstProbe(id);
        while (!isZeroId(slots[slot])) slot = (slot + 1) & mask;
        slots[slot] = id;
    }
}

bool VertexIdSet::insert(const VertexId& id) {
    if (isZeroId(id)) return !std::exchange(holdsZero, true);
    if (4 * (stored + 1) > 3 * slots.size()) grow();
    const std::size_t mask = slots.size() - 1;
    std::size_t slot = firstProbe(id);
    while (!isZeroId(slots[slot])) {
        if (slots[slot] == id) return false;
        slot = (slot + 1) & mask;
    }
    slots[slot] = id;
    ++stored;
    return true;
}

} // namespace zregion
