#pragma once

#include "region/Facet.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zregion {

// The facets one thread builds in a batch. They leave by copy, so a batch's
// facets are kept for the next batch to fill again: their arrays are reused
// instead of a few heap blocks being made and freed for every facet found.
template <class T>
class BuiltFacets {
public:
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    // The facets stay for reuse; only the count goes back to 0.
    void clear() { count = 0; }
    BasicFacet<T>& operator[](std::size_t i) { return facets[i]; }
    const BasicFacet<T>& operator[](std::size_t i) const { return facets[i]; }

    // A facet of dimension d at the back, with the walk's fields at their
    // defaults; its arrays keep whatever an earlier facet left, for the
    // caller to overwrite. References to earlier facets may move.
    BasicFacet<T>& add(std::int32_t d) {
        if (count == facets.size()) return facets.emplace_back(d), facets[count++];
        BasicFacet<T>& f = facets[count++];
        f.vertices.clear();
        f.droppedIndex = f.addedIndex = f.twinSlot = -1;
        f.belowCount = 0;
        f.mirrored = f.onePoint = false;
        f.below = {};
        return f;
    }

private:
    std::vector<BasicFacet<T>> facets;
    std::size_t count = 0;
};

} // namespace zregion
