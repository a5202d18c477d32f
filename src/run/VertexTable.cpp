/*
 * Gives a distinct vertex id its number by linear probing in a table whose size is a power of two,
 * and makes ids from coordinates for facets without their own.
 */
#include "run/VertexTable.h"

#include <bit>
#include <cstring>

namespace zregion {

std::size_t VertexTable::placeOf(const VertexId& id) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t place = std::size_t(mixedBits(id.full ^ mixedBits(id.partial))) & mask;
    while (slots_[place].used && slots_[place].id != id) place = (place + 1) & mask;
    return place;
}

// Doubles the table when it is half full, so that probes stay short.
void VertexTable::grow() {
    std::vector<Slot> old(slots_.empty() ? 1024 : 2 * slots_.size());
    old.swap(slots_);
    for (const Slot& s : old)
        if (s.used) slots_[placeOf(s.id)] = s;
}

std::uint32_t VertexTable::numberOf(const VertexId& id, bool& added) {
    // Grows before probing: placeOf needs a table with a free slot to stop at, and growing later
    // would leave the slot reference dangling.
    if (2 * (count_ + 1) > slots_.size()) grow();
    Slot& slot = slots_[placeOf(id)];
    added = !slot.used;
    if (added) slot = Slot{id, std::uint32_t(count_++), true};
    return slot.number;
}

VertexId VertexTable::idOf(const PolytopeFacet& facet, std::size_t vertex) {
    if (facet.vertexIds.size() == facet.vertices.size()) return facet.vertexIds[vertex];
    VertexId id{0x9e3779b97f4a7c15ULL, 0x632be59bd9b4e019ULL};
    for (const double c : facet.vertices[vertex]) {
        // Turns -0.0 into 0.0, since the two compare equal but differ in their bits.
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(c == 0 ? 0.0 : c);
        id.full = mixedBits(id.full ^ bits);
        id.partial = mixedBits(id.partial + bits * 0xff51afd7ed558ccdULL);
    }
    return id;
}

} // namespace zregion
