#include "region/SeenFacetSet.h"

#include <algorithm>
#include <bit>

namespace zregion {

namespace {

// Keys of up to this many members are built on the stack.
constexpr std::size_t inlineWidth = 16;

// A word's fields never decrease from the lowest up, so a word whose lowest
// field is 1 and the next 0 stands for no set; a one-field word is below
// 2^31, so all ones stands for none.
std::uint64_t emptyWordFor(std::size_t members) { return members >= 2 ? 1 : ~std::uint64_t(0); }

// Room for the members of a query and for a key of the widest sets held.
class KeyBuffer {
public:
    explicit KeyBuffer(std::size_t room) {
        if (room > inlineWidth) heap.resize(room);
    }
    std::int32_t* data() { return heap.empty() ? inline_ : heap.data(); }

private:
    std::int32_t inline_[inlineWidth];
    std::vector<std::int32_t> heap;
};

} // namespace

SeenFacetSet::SeenFacetSet(std::int32_t pointCount)
    : pointCount(pointCount),
      fieldBits(std::max(1, int(std::bit_width(std::uint32_t(std::max(pointCount, 1) - 1))))) {}

// Horner's rule over the 32-bit blocks of the key, highest first; every
// intermediate value stays below 2^59.
std::uint32_t SeenFacetSet::slotOf(const IndexList& defset) const {
    const std::size_t blocks = (std::size_t(std::max(pointCount, 0)) + 31) / 32;
    std::vector<std::uint32_t> hmap(blocks, 0);
    for (std::int32_t i : defset)
        if (i >= 0 && std::size_t(i) / 32 < blocks) hmap[std::size_t(i) / 32] |= std::uint32_t(1) << (i % 32);
    std::uint64_t r = 0;
    // For the set {33}, bit 1 of block 1 is set: r is 2 after that block, then 2 * 2^32 mod
    // 83234597 = 16771101 after the zero block 0.
    for (auto it = hmap.rbegin(); it != hmap.rend(); ++it) r = ((r << 32) + *it) % bitCount;
    return static_cast<std::uint32_t>(r);
}

// A defining set has d members, a handful, which an insertion sort orders
// faster than a call to the general sort.
std::size_t SeenFacetSet::sortedMembers(const std::int32_t* members, std::size_t count, std::int32_t* sorted) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t m = members[i];
        std::size_t j = i;
        for (; j > 0 && sorted[j - 1] > m; --j) sorted[j] = sorted[j - 1];
        sorted[j] = m;
    }
    return std::size_t(std::unique(sorted, sorted + count) - sorted);
}

// Whether a set can be one word among keys of this many members.
bool SeenFacetSet::fitsWord(const std::int32_t* sorted, std::size_t distinct, std::size_t members) const {
    return distinct >= 1 && distinct <= members && members * std::size_t(fieldBits) <= 64 && sorted[0] >= 0 &&
           std::uint64_t(sorted[distinct - 1]) >> fieldBits == 0;
}

// Field i holds the i-th smallest member; a set smaller than the width
// repeats its largest member, which no set of distinct members does, so
// every set has a word of its own.
std::uint64_t SeenFacetSet::wordOf(const std::int32_t* sorted, std::size_t distinct, std::size_t members) const {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < members; ++i)
        word |= std::uint64_t(sorted[std::min(i, distinct - 1)]) << (i * std::size_t(fieldBits));
    return word;
}

std::size_t SeenFacetSet::unpackInto(std::uint64_t word, std::size_t members, std::int32_t* sorted) const {
    const std::uint64_t mask = (std::uint64_t(1) << fieldBits) - 1;
    for (std::size_t i = 0; i < members; ++i) sorted[i] = std::int32_t((word >> (i * std::size_t(fieldBits))) & mask);
    return std::size_t(std::unique(sorted, sorted + members) - sorted);
}

// Every word is made again with more fields.
void SeenFacetSet::packAt(std::size_t members) {
    PackedKeyTable wider(emptyWordFor(members), members * std::size_t(fieldBits) <= 32);
    KeyBuffer key(members);
    packedKeys.forEachKey([&](std::uint64_t word) {
        wider.insert(wordOf(key.data(), unpackInto(word, width, key.data()), members));
    });
    packedKeys = std::move(wider);
    width = members;
}

void SeenFacetSet::turnWide(std::size_t members) {
    wideKeys.widen(members);
    KeyBuffer key(std::max(members, width));
    packedKeys.forEachKey([&](std::uint64_t word) {
        const std::size_t distinct = unpackInto(word, width, key.data());
        std::fill(key.data() + distinct, key.data() + members, -1);
        wideKeys.insert(key.data());
    });
    packedKeys = PackedKeyTable();
    width = members;
    wide = true;
}

bool SeenFacetSet::insertMembers(const std::int32_t* members, std::size_t count) {
    const std::size_t room = std::max<std::size_t>({count, width, 1});
    KeyBuffer key(room);
    const std::size_t distinct = sortedMembers(members, count, key.data());
    const std::size_t needed = std::max<std::size_t>({width, distinct, 1});
    if (!wide && fitsWord(key.data(), distinct, needed)) {
        if (needed != width) packAt(needed);
        return packedKeys.insert(wordOf(key.data(), distinct, width));
    }
    if (!wide) turnWide(needed);
    if (needed > width) {
        wideKeys.widen(needed);
        width = needed;
    }
    std::fill(key.data() + distinct, key.data() + width, -1);
    return wideKeys.insert(key.data());
}

bool SeenFacetSet::prepareMembers(const std::int32_t* members, std::size_t count, PreparedKey& key) const {
    if (wide || width == 0 || count > inlineWidth) return false;
    std::int32_t sorted[inlineWidth];
    const std::size_t distinct = sortedMembers(members, count, sorted);
    if (distinct > width || !fitsWord(sorted, distinct, width)) return false;
    key.word = wordOf(sorted, distinct, width);
    key.hash = PackedKeyHash{}(key.word);
    return true;
}

// Every insertion leaves a width of at least one, so a width of 0 holds no set.
bool SeenFacetSet::containsMembers(const std::int32_t* members, std::size_t count) const {
    if (width == 0) return false;
    KeyBuffer key(std::max(count, width));
    const std::size_t distinct = sortedMembers(members, count, key.data());
    if (distinct > width) return false;
    if (!wide) return fitsWord(key.data(), distinct, width) && packedKeys.contains(wordOf(key.data(), distinct, width));
    std::fill(key.data() + distinct, key.data() + width, -1);
    return wideKeys.contains(key.data());
}

} // namespace zregion
