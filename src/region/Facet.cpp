#include "region/Facet.h"

#include <algorithm>

namespace zregion {

template <class T>
IndexList BasicFacet<T>::ordering(std::int32_t n) const {
    IndexList order;
    orderingInto(n, order);
    return order;
}

// The members not above, in index order and once each, from position
// belowCount of an array of n; returns how many there are.
template <class T>
std::int32_t BasicFacet<T>::placeMembers(std::int32_t n, IndexList& order) const {
    const std::int32_t on = std::clamp(belowCount, 0, std::max(n, 0));
    std::int32_t members = 0;
    for (std::int32_t i : defset)
        if (i >= 0 && i < n && on + members < n && !scheme.test(std::size_t(i))) order[std::size_t(on + members++)] = i;
    const auto first = order.begin() + on;
    std::sort(first, first + members);
    return std::int32_t(std::unique(first, first + members) - first);
}

// The members in index order are the middle block itself, so they are placed
// first and met in turn while the points are swept. The scheme test comes
// first, so with the facet's invariants every cursor ends exactly where the
// next block begins.
template <class T>
void BasicFacet<T>::orderingInto(std::int32_t n, IndexList& order) const {
    order.assign(static_cast<std::size_t>(std::max(n, 0)), 0);
    const std::int32_t on = std::clamp(belowCount, 0, std::max(n, 0));
    const std::int32_t members = placeMembers(n, order);
    std::int32_t met = 0;
    std::int32_t below = 0;
    std::int32_t above = belowCount + dim;
    for (std::int32_t p = 0; p < n; ++p) {
        if (scheme.test(p)) {
            if (above >= 0 && above < n) order[std::size_t(above)] = p;
            ++above;
        } else if (met < members && order[std::size_t(on + met)] == p) {
            ++met;
        } else {
            if (below >= 0 && below < on) order[std::size_t(below)] = p;
            ++below;
        }
    }
}

// The members are placed first, so the sweep ends with the last point below:
// at once on a facet of the hull, which has none.
template <class T>
void BasicFacet<T>::belowAndMembersInto(std::int32_t n, IndexList& order) const {
    order.resize(static_cast<std::size_t>(std::max(n, 0)));
    const std::int32_t on = std::clamp(belowCount, 0, std::max(n, 0));
    const std::int32_t members = placeMembers(n, order);
    std::int32_t met = 0;
    std::int32_t below = 0;
    for (std::int32_t p = 0; p < n && below < on; ++p) {
        if (scheme.test(p)) continue;
        if (met < members && order[std::size_t(on + met)] == p)
            ++met;
        else
            order[std::size_t(below++)] = p;
    }
    std::fill(order.begin() + below, order.begin() + on, 0);
}

template class BasicFacet<float>;
template class BasicFacet<double>;

} // namespace zregion
