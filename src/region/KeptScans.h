#pragma once

#include "region/RatioScan.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zregion {

// A scan of a facet that has a twin, kept from the first walk for the
// twin's turns about the same ridge in the completion walk: what the turn
// needs of it, in a few bytes, since every twin keeps d of them.
template <class T>
struct KeptScan {
    T bestPos = 0;
    T bestNeg = 0;
    std::int32_t iPos = -1;
    std::int32_t iNeg = -1;
    bool tied = false;
    // Set when the scan was kept and its mirror is exact.
    bool kept = false;

    static KeptScan of(const RatioScan<T>& scan) {
        return KeptScan{scan.bestPos, scan.bestNeg, scan.iPos, scan.iNeg, scan.ties > 0, !scan.zeroSeen};
    }

    // The scan of the same pencil about the opposite normal, whose offsets
    // along it are those along this one negated exactly, so every ratio is
    // negated: the sides swap, and without a ratio of 0, which stays on the
    // side at or below 0, the same points are taken and tie.
    RatioScan<T> mirrored() const {
        RatioScan<T> m;
        m.bestPos = -bestNeg;
        m.iPos = iNeg;
        m.bestNeg = -bestPos;
        m.iNeg = iPos;
        m.ties = tied ? 1 : 0;
        return m;
    }
};

// The kept scans, one per ridge a facet with a twin turns in the first walk
// (d - 1 per twin slot), in chunks of slots: they grow without moving, and
// the completion walk, which meets the twins in slot order, drops them
// chunk by chunk behind it.
template <class T>
class KeptScans {
public:
    // Slots [0, slots) get room, for ridgesPerSlot scans each.
    void reserve(std::size_t slots, std::size_t ridgesPerSlot) {
        perSlot = ridgesPerSlot;
        while (chunks.size() * chunkSlots < slots)
            chunks.push_back(std::make_unique<KeptScan<T>[]>(chunkSlots * perSlot));
    }
    // Null for a slot without room or already dropped.
    KeptScan<T>* at(std::size_t slot, std::size_t ridge) const {
        const std::size_t chunk = slot / chunkSlots;
        if (chunk >= chunks.size() || !chunks[chunk] || ridge >= perSlot) return nullptr;
        return &chunks[chunk][(slot % chunkSlots) * perSlot + ridge];
    }
    // Every slot up to and including this one is no longer needed.
    void dropThrough(std::size_t slot) {
        for (std::size_t c = 0; c < chunks.size() && (c + 1) * chunkSlots <= slot + 1; ++c) chunks[c].reset();
    }
    void clear() { chunks.clear(); }

private:
    static constexpr std::size_t chunkSlots = 4096;
    std::size_t perSlot = 0;
    std::vector<std::unique_ptr<KeptScan<T>[]>> chunks;
};

} // namespace zregion
