#pragma once

#include "geometry/VertexId.h"

#include <cstddef>
#include <vector>

namespace zregion {

// The distinct vertex ids met, in one open-addressing array of the ids
// themselves, 16 bytes a slot. Any 128 bits can be an id, so the id of all
// zeros, which marks the empty slots, is held apart.
class VertexIdSet {
public:
    // Whether the id was new; it is held from now on.
    bool insert(const VertexId& id);
    std::size_t size() const { return stored + (holdsZero ? 1 : 0); }
    std::size_t bytes() const { return slots.capacity() * sizeof(VertexId); }

private:
    std::size_t firstProbe(const VertexId& id) const;
    void grow();

    std::vector<VertexId> slots;
    std::size_t stored = 0;
    bool holdsZero = false;
};

} // namespace zregion
