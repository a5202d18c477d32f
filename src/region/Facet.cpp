#include "region/Facet.h"

namespace zregion {

template <class T>
Bits BasicFacet<T>::defsetBits(std::int32_t n) const {
    Bits hmap(static_cast<std::size_t>(n));
    for (std::int32_t i : defset) hmap.set(static_cast<std::size_t>(i));
    return hmap;
}

// The scheme test comes first, so with the facet's invariants every cursor
// ends exactly where the next block begins.
template <class T>
IndexList BasicFacet<T>::ordering(std::int32_t n) const {
    IndexList arbind(static_cast<std::size_t>(n), 0);
    const Bits hmap = defsetBits(n);
    std::int32_t below = 0;
    std::int32_t on = belowCount;
    std::int32_t above = belowCount + dim;
    for (std::int32_t p = 0; p < n; ++p) {
        std::int32_t& cursor = scheme.test(p) ? above : (hmap.test(p) ? on : below);
        if (cursor >= 0 && cursor < n) arbind[cursor] = p;
        ++cursor;
    }
    return arbind;
}

template class BasicFacet<float>;
template class BasicFacet<double>;

} // namespace zregion
