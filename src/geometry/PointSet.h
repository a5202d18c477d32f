#pragma once

#include "geometry/Direction.h"
#include "geometry/Point.h"

#include <concepts>
#include <vector>

namespace zregion {

// The direction that projectionLess reads, kept for the library's
// single-precision walk alone: sortByDirection sets it before every sort and
// it keeps the latest one afterwards. Double-precision sorts order by their
// argument and touch no shared state, so that they may run on many threads.
template <class T>
    requires std::same_as<T, float>
inline BasicDirection<T> sortDirection{};

template <class T>
    requires std::same_as<T, float>
bool projectionLess(BasicPoint<T> a, BasicPoint<T> b) {
    const T pa = dot(toDirection(a), sortDirection<T>);
    const T pb = dot(toDirection(b), sortDirection<T>);
    return pa < pb;
}

// Records u as the latest sort direction where the number type keeps one.
template <class T>
void noteSortDirection(const BasicDirection<T>& u) {
    if constexpr (std::same_as<T, float>) sortDirection<T> = u;
}

// Points ordered by their projection onto a direction.
template <class T>
class BasicPointSet : public std::vector<BasicPoint<T>> {
public:
    using std::vector<BasicPoint<T>>::vector;

    // Ascending projection onto u. Ties keep their previous order, so the
    // output does not depend on the standard library that built it.
    void sortByDirection(BasicDirection<T> u);

    // The permutation that sortByDirection would apply: entry i is the
    // previous position of the point that ends up at position i.
    std::vector<std::int32_t> orderByDirection(const BasicDirection<T>& u) const;
};

using PointSet = BasicPointSet<float>;

extern template class BasicPointSet<float>;
extern template class BasicPointSet<double>;

} // namespace zregion
