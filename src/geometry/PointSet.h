#pragma once

#include "geometry/Direction.h"
#include "geometry/Point.h"

#include <cstdint>
#include <vector>

namespace zregion {

// Points ordered by their projection onto a direction. The sorts order by
// their argument and keep no direction of their own, so that they may run
// on many threads.
template <class T>
class BasicPointSet : public std::vector<BasicPoint<T>> {
public:
    using std::vector<BasicPoint<T>>::vector;

    // Ascending projection onto u. Ties keep their previous order, so the
    // output does not depend on the standard library that built it. Returns
    // the permutation applied, as orderByDirection gives it.
    std::vector<std::int32_t> sortByDirection(BasicDirection<T> u);

    // The permutation that sortByDirection would apply: entry i is the
    // previous position of the point that ends up at position i.
    std::vector<std::int32_t> orderByDirection(const BasicDirection<T>& u) const;
};

using PointSet = BasicPointSet<float>;

extern template class BasicPointSet<float>;
extern template class BasicPointSet<double>;

} // namespace zregion
