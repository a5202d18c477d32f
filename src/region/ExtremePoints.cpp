#include "region/RegionCalculator.h"

namespace zregion {

// Weight 1 on the first points of the ordering and the rest of the weight
// total w on one more, divided by w: w and k come from the same product n * alpha,
// w rounded to T and k truncated, so near whole numbers they may disagree.
template <class T>
std::vector<T> RegionCalculator<T>::computeExtreme(const IndexList& order) const {
    const double w = double(weightTotal());
    PointT extreme(d);
    std::size_t i = 0;
    for (; double(i) < w - 1.0 && i < order.size(); ++i) {
        const PointT& x = points[order[i]];
        for (std::int32_t j = 0; j < d; ++j) extreme[j] = stored<T>(double(extreme[j]) + double(x[j]));
    }
    if (i < order.size()) {
        const PointT& x = points[order[i]];
        const double partial = w - double(i);
        for (std::int32_t j = 0; j < d; ++j) extreme[j] = stored<T>(partial * double(x[j]) + double(extreme[j]));
    }
    for (std::int32_t j = 0; j < d; ++j) extreme[j] = stored<T>(double(extreme[j]) / w);
    return extreme.coords;
}

// Rows of differences to the first member; the last row stays empty for the
// normal computation to fill.
template <class T>
Rows<T> RegionCalculator<T>::differenceBundle(const IndexList& indexList) const {
    Rows<T> ind_bundle(static_cast<std::size_t>(std::max(d, 0)));
    if (indexList.empty()) return ind_bundle;
    const PointT& pivot = points[indexList.front()];
    std::size_t row = 0;
    for (std::size_t pos = 1; pos < indexList.size() && row < ind_bundle.size(); ++pos) {
        BasicDirection<T> difference(d);
        difference.setDifference(pivot, points[indexList[pos]]);
        ind_bundle[row++] = difference.coords;
    }
    return ind_bundle;
}

#define ZREGION_EXTREME_INSTANCES(T)                                                   \
    template std::vector<T> RegionCalculator<T>::computeExtreme(const IndexList&) const; \
    template Rows<T> RegionCalculator<T>::differenceBundle(const IndexList&) const;
ZREGION_EXTREME_INSTANCES(float)
ZREGION_EXTREME_INSTANCES(double)

} // namespace zregion
