#pragma once

#include "check/PolytopeFacet.h"
#include "geometry/VertexId.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zregion {

// The distinct vertices of streamed facets, numbered in the order first
// met: an open-addressing table from a vertex's id (which points it
// averages) to its number, 24 bytes a slot, so the facets need not be kept.
class VertexTable {
public:
    // The number of the vertex; added tells whether it is new.
    std::uint32_t numberOf(const VertexId& id, bool& added);
    std::size_t size() const { return count_; }
    // The id of a facet's vertex: its own when the facet has ids, else one
    // made from the bits of its coordinates, which identify it as exactly.
    static VertexId idOf(const PolytopeFacet& facet, std::size_t vertex);

private:
    struct Slot {
        VertexId id;
        std::uint32_t number = 0;
        bool used = false;
    };
    void grow();
    std::size_t placeOf(const VertexId& id) const;

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

} // namespace zregion
