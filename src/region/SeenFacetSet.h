#pragma once

#include "region/Facet.h"
#include "region/PackedKeyTable.h"
#include "region/WideKeyTable.h"

#include <cstdint>
#include <vector>

namespace zregion {

// The defining sets of the facets already queued. A facet's slot is the
// number whose bit j is set for each member j, reduced modulo bitCount.
// Membership compares the sets themselves, so two sets sharing a slot are
// still told apart: a set is kept as its members in increasing order, probed
// from a hash of those members, which costs O(d) per query instead of the
// O(n / 32) of the slot. While the members fit, all in one 64-bit word of
// fields as wide as the largest index, each set is that word (an exact
// encoding); a set that does not fit moves every set to keys of whole indices.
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

    // A set's word and its hash, found on any thread ahead of its insertion.
    struct PreparedKey {
        std::uint64_t word = 0;
        std::uint64_t hash = 0;
    };
    // Whether the set is one word at the width held now, into key; false
    // when inserting the set would change how the sets are held.
    bool prepareMembers(const std::int32_t* members, std::size_t count, PreparedKey& key) const;
    static constexpr std::size_t shardCount = PackedKeyTable::shardCount;
    static std::size_t shardOf(const PreparedKey& key) { return PackedKeyTable::shardOf(key.hash); }
    // The same as insertMembers for a prepared key: insertions into
    // different shards may run on different threads at once.
    bool insertPrepared(const PreparedKey& key) { return packedKeys.insertHashed(key.word, key.hash); }
    void prefetch(const PreparedKey& key) const { packedKeys.prefetch(key.hash); }

    std::size_t size() const { return wide ? wideKeys.size() : packedKeys.size(); }
    // Whether the sets are held as one word each.
    bool packed() const { return !wide; }
    // The memory the sets take.
    std::size_t bytes() const { return packedKeys.bytes() + wideKeys.bytes(); }

private:
    std::uint32_t slotOf(const IndexList& defset) const;
    // The members sorted with repeats dropped; returns how many remain.
    static std::size_t sortedMembers(const std::int32_t* members, std::size_t count, std::int32_t* sorted);
    bool fitsWord(const std::int32_t* sorted, std::size_t distinct, std::size_t members) const;
    std::uint64_t wordOf(const std::int32_t* sorted, std::size_t distinct, std::size_t members) const;
    // The sorted members of a word of this many fields; returns how many there are.
    std::size_t unpackInto(std::uint64_t word, std::size_t members, std::int32_t* sorted) const;
    void packAt(std::size_t members);
    void turnWide(std::size_t members);

    // Bits of a member in a word: enough for every index below pointCount.
    std::int32_t fieldBits;
    // Members per key: the most any set held has.
    std::size_t width = 0;
    bool wide = false;
    PackedKeyTable packedKeys;
    WideKeyTable wideKeys;
};

} // namespace zregion
