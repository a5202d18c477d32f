/*
 * Sends ids to the narrow set until one does not fit, then moves everything to the wide set and
 * stays there.
 */
#include "run/VertexIdSet.h"

#include <utility>

namespace zregion {

bool VertexIdSet::insert(const VertexId& id) {
    if (id == VertexId{}) return !std::exchange(holdsZero, true);
    if (!isWide && !fitsNarrow(id)) widen();
    if (isWide) return wide.insert(id);
    return narrow.insert(NarrowId{id.full, std::uint32_t(id.partial)});
}

// A narrow id of all zeros would read as an empty slot.
bool VertexIdSet::fitsNarrow(const VertexId& id) {
    const auto low = std::uint32_t(id.partial);
    if (id.full == 0 && low == 0) return false;
    // An entry already there is kept, so a clash of low bits shows as a different partial half.
    const auto [place, added] = partials.try_emplace(low, id.partial);
    if (!added) return place->second == id.partial;
    return partials.size() <= mostPartials;
}

void VertexIdSet::widen() {
    // The whole ids are rebuilt from partials, so this must run before partials is cleared.
    narrow.forEachKey([&](const NarrowId& id) { wide.insert(VertexId{id.full, partials.at(id.partialLow)}); });
    narrow = ShardedKeySet<NarrowId, NarrowHash>();
    partials.clear();
    isWide = true;
}

} // namespace zregion
