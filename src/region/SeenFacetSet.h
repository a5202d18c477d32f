#pragma once

#include "region/Facet.h"

#include <cstdint>
#include <vector>

namespace zregion {

// The defining sets of the facets already queued. A facet's slot is the
// number whose bit j is set for each member j, reduced modulo bitCount.
// Membership compares the sets themselves, so two sets sharing a slot are
// still told apart: the table holds every set's members in increasing order,
// probed from a hash of those members, which costs O(d) per query instead
// of the O(n / 32) of the slot.
class SeenFacetSet {
public:
    std::int32_t pointCount;
    std::uint32_t bitCount = 83234597;

    explicit SeenFacetSet(std::int32_t pointCount);

    template <class T>
    std::uint32_t hashOf(const BasicFacet<T>& facet) const { return slotOf(facet.defset); }
    // Whether the facet's defining set was new; it is held from now on.
    template <class T>
    bool insert(const BasicFacet<T>& facet) { return insertMembers(facet.defset.data(), facet.defset.size()); }
    template <class T>
    bool contains(const BasicFacet<T>& facet) const { return containsMembers(facet.defset.data(), facet.defset.size()); }

    // The same for a defining set given by its members, in any order.
    bool insertMembers(const std::int32_t* members, std::size_t count);
    bool containsMembers(const std::int32_t* members, std::size_t count) const;

    std::size_t size() const { return stored; }

private:
    std::uint32_t slotOf(const IndexList& defset) const;
    // The members sorted, repeats dropped, and padded with -1 to the key width;
    // returns the number of distinct members.
    std::size_t keyOf(const std::int32_t* members, std::size_t count, std::int32_t* key) const;
    std::size_t firstProbe(const std::int32_t* key) const;
    bool matchesAt(std::size_t slot, const std::int32_t* key) const;
    void grow(std::size_t width);

    std::size_t width = 0;
    std::size_t capacity = 0;
    std::size_t stored = 0;
    // capacity keys of width entries each; an empty slot starts with -2.
    std::vector<std::int32_t> table;
};

} // namespace zregion
