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

// dot(toDirection(p), u) of every point, without a copy of each point; a
// point of invalid input with fewer coordinates than its dimension is
// projected on those it has.
template <class T>
std::vector<T> projectionsOnto(const BasicPointSet<T>& points, const BasicDirection<T>& u) {
    std::vector<T> projection;
    projection.reserve(points.size());
    for (const BasicPoint<T>& p : points) {
        T s = 0;
        const std::size_t len = std::min({std::size_t(std::max(std::min(p.dim, u.dim), 0)), p.coords.size(),
                                          u.coords.size()});
        for (std::size_t i = 0; i < len; ++i) s = stored<T>(double(p.coords[i]) * double(u.coords[i]) + double(s));
        projection.push_back(s);
    }
    return projection;
}

} // namespace

template <class T>
std::vector<std::int32_t> BasicPointSet<T>::orderBetween(const BasicDirection<T>& u, std::size_t from,
                                                         std::size_t to) const {
    const std::vector<T> projection = projectionsOnto(*this, u);
    std::vector<std::int32_t> order(this->size());
    std::iota(order.begin(), order.end(), 0);
    // The stable sort's order is the order of projection, then of position.
    auto before = [&](std::int32_t a, std::int32_t b) {
        if (keyLess(projection[a], projection[b])) return true;
        return !keyLess(projection[b], projection[a]) && a < b;
    };
    const auto first = order.begin() + std::ptrdiff_t(from);
    if (from > 0 && from < order.size()) std::nth_element(order.begin(), first, order.end(), before);
    std::partial_sort(first, order.begin() + std::ptrdiff_t(to), order.end(), before);
    return order;
}

template <class T>
std::vector<std::int32_t> BasicPointSet<T>::orderByDirection(const BasicDirection<T>& u) const {
    const std::vector<T> projection = projectionsOnto(*this, u);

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
