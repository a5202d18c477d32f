#include "geometry/PointSet.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace zregion {

namespace {

// A strict weak order on projections: float order for numbers, and every
// NaN after all numbers, so the sort stays well defined on broken input.
template <class T>
bool keyLess(T a, T b) {
    if (std::isnan(a)) return false;
    if (std::isnan(b)) return true;
    return a < b;
}

} // namespace

template <class T>
std::vector<std::int32_t> BasicPointSet<T>::orderByDirection(const BasicDirection<T>& u) const {
    std::vector<T> projection;
    projection.reserve(this->size());
    for (const auto& p : *this) projection.push_back(dot(toDirection(p), u));

    std::vector<std::int32_t> order(this->size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::int32_t a, std::int32_t b) { return keyLess(projection[a], projection[b]); });
    return order;
}

template <class T>
std::vector<std::int32_t> BasicPointSet<T>::sortByDirection(BasicDirection<T> u) {
    std::vector<std::int32_t> order = orderByDirection(u);
    std::vector<BasicPoint<T>> sorted;
    sorted.reserve(order.size());
    for (std::int32_t i : order) sorted.push_back(std::move((*this)[i]));
    static_cast<std::vector<BasicPoint<T>>&>(*this) = std::move(sorted);
    return order;
}

template class BasicPointSet<float>;
template class BasicPointSet<double>;

} // namespace zregion
