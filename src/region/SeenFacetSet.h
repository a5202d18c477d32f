#pragma once

#include "region/Facet.h"

#include <cstdint>
#include <unordered_set>

namespace zregion {

// The defining sets of the facets already queued. A facet's slot is the
// number whose bit j is set for each member j, reduced modulo bitCount; the
// slot serves as the hash, and membership compares the sets themselves, so
// two sets sharing a slot are still told apart.
class SeenFacetSet {
public:
    std::int32_t pointCount;
    std::uint32_t bitCount = 83234597;

    explicit SeenFacetSet(std::int32_t pointCount);

    template <class T>
    std::uint32_t hashOf(const BasicFacet<T>& facet) const { return slotOf(keyOf(facet.defset)); }
    template <class T>
    void insert(const BasicFacet<T>& facet) { keys.insert(keyOf(facet.defset)); }
    template <class T>
    bool contains(const BasicFacet<T>& facet) const { return keys.count(keyOf(facet.defset)) != 0; }

    std::size_t size() const { return keys.size(); }

private:
    struct SlotHash {
        std::uint32_t slots;
        std::size_t operator()(const Bits& key) const { return slotOf(key, slots); }
    };

    Bits keyOf(const IndexList& defset) const;
    std::uint32_t slotOf(const Bits& key) const { return slotOf(key, bitCount); }
    static std::uint32_t slotOf(const Bits& key, std::uint32_t slots);

    std::unordered_set<Bits, SlotHash> keys;
};

} // namespace zregion
