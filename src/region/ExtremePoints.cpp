#include "region/RegionCalculator.h"

#include <algorithm>
#include <cmath>

namespace zregion {

// Weight 1 on the first points of the ordering and the rest of the weight
// total w on one more, divided by w: w and k come from the same product n * alpha,
// w rounded to T and k truncated, so near whole numbers they may disagree.
template <class T>
std::vector<T> RegionCalculator<T>::computeExtreme(const IndexList& order) const {
    return extremeFrom(order, PointT(d).coords, 0);
}

// Continues the sum of the full weights from position `from`, where `sum`
// holds the sum of the positions before it, accumulated in the same order,
// so the assembly can share the sum of a facet's points below.
template <class T>
std::vector<T> RegionCalculator<T>::extremeFrom(const IndexList& order, std::vector<T> sum, std::size_t from) const {
    std::vector<T> extreme(std::size_t(std::max(d, 0)));
    extremeInto(order, sum.data(), from, fullWeightCount(), extreme.data());
    return extreme;
}

// The same with the count of full weights t given, into d numbers at out.
template <class T>
void RegionCalculator<T>::extremeInto(const IndexList& order, const T* sum, std::size_t from, std::size_t t,
                                      T* out) const {
    const double w = double(weightTotal());
    t = std::min(t, order.size());
    std::copy_n(sum, d, out);
    for (std::size_t i = from; i < t; ++i) {
        const PointT& x = points[order[i]];
        for (std::int32_t j = 0; j < d; ++j) out[j] = stored<T>(double(out[j]) + double(x[j]));
    }
    if (t < order.size()) {
        const PointT& x = points[order[t]];
        const double partial = w - double(t);
        for (std::int32_t j = 0; j < d; ++j) out[j] = stored<T>(partial * double(x[j]) + double(out[j]));
    }
    for (std::int32_t j = 0; j < d; ++j) out[j] = stored<T>(double(out[j]) / w);
}

#define ZREGION_EXTREME_INSTANCES(T)                                                   \
    template std::vector<T> RegionCalculator<T>::computeExtreme(const IndexList&) const; \
    template std::vector<T> RegionCalculator<T>::extremeFrom(const IndexList&, std::vector<T>, std::size_t) const; \
    template void RegionCalculator<T>::extremeInto(const IndexList&, const T*, std::size_t, std::size_t, T*) const;
ZREGION_EXTREME_INSTANCES(float)
ZREGION_EXTREME_INSTANCES(double)

} // namespace zregion
