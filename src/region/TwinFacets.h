#pragma once

#include "region/Facet.h"

#include <algorithm>
#include <cstdint>

namespace zregion {

// Whether the facet has a twin, the same hyperplane seen from the other side:
// the twin's defining block covers position k as well.
template <class T>
bool hasTwin(const BasicFacet<T>& f, std::int32_t k, std::int32_t n, std::int32_t d) {
    const std::int32_t lo = std::min(k, n - 1 - k);
    const std::int32_t hi = std::max(k, n - 1 - k);
    return f.belowCount - 1 < lo && f.belowCount + d > hi;
}

// The twin of a facet of n points with d in its defining set, into t,
// whose arrays are reused.
template <class T>
void twinInto(const BasicFacet<T>& f, std::int32_t n, std::int32_t d, BasicFacet<T>& t) {
    t = f;
    t.normal.negate();
    t.belowCount = n - t.belowCount - d;
    t.scheme.flip();
    for (std::int32_t e : t.defset) t.scheme.reset(std::size_t(e));
    t.mirrored = true;
}

// The same as a new facet.
template <class T>
BasicFacet<T> twinOf(const BasicFacet<T>& f, std::int32_t n, std::int32_t d) {
    BasicFacet<T> t(d);
    twinInto(f, n, d, t);
    return t;
}

} // namespace zregion
