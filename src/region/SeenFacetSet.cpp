#include "region/SeenFacetSet.h"

#include <algorithm>
#include <vector>

namespace zregion {

SeenFacetSet::SeenFacetSet(std::int32_t pointCount)
    : pointCount(pointCount), keys(0, SlotHash{bitCount}) {}

Bits SeenFacetSet::keyOf(const IndexList& defset) const {
    Bits hmap(static_cast<std::size_t>(std::max(pointCount, 0)));
    for (std::int32_t i : defset) hmap.set(static_cast<std::size_t>(i));
    return hmap;
}

// Horner's rule over the 32-bit blocks, highest first; every intermediate
// value stays below 2^59.
std::uint32_t SeenFacetSet::slotOf(const Bits& key, std::uint32_t slots) {
    std::vector<std::uint32_t> blocks(key.num_blocks());
    boost::to_block_range(key, blocks.begin());
    std::uint64_t r = 0;
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        r = ((r << 32) + *it) % slots;
    return static_cast<std::uint32_t>(r);
}

} // namespace zregion
