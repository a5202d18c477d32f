#include "region/RegionCalculator.h"

#include "geometry/AffineRank.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zregion {

namespace {

// trunc(n * alpha) without the undefined conversion of a NaN or an overflow.
std::int32_t truncatedProduct(std::int32_t n, double alpha) {
    const double product = std::trunc(double(n) * alpha);
    if (std::isnan(product)) return 0;
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(product, lowest, highest));
}

} // namespace

template <class T>
RegionCalculator<T>::RegionCalculator(T alpha, std::int32_t d, std::int32_t n, std::vector<PointT> input,
                                      RegionSettings<T> settings)
    : centre(d), alpha(alpha), d(d), n(n), direction(d), k(0), seenFacets(n), settings(std::move(settings)) {
    // Running sums are rounded to T after every addition, as the data are.
    for (const PointT& p : input)
        for (std::int32_t i = 0; i < d && i < std::int32_t(p.coords.size()); ++i)
            centre[i] = stored<T>(double(centre[i]) + double(p[i]));
    for (std::int32_t i = 0; i < d; ++i) centre[i] = stored<T>(double(centre[i]) / double(n));
    for (PointT& p : input)
        for (std::int32_t i = 0; i < d && i < std::int32_t(p.coords.size()); ++i)
            p[i] = stored<T>(double(p[i]) - double(centre[i]));
    points.assign(input.begin(), input.end());
    points.sortByDirection(direction);
    k = truncatedProduct(n, double(alpha));
}

template <class T>
T RegionCalculator<T>::weightTotal() const {
    return stored<T>(double(n) * double(alpha));
}

// The conditions under which the enumeration can run at all, in the order
// in which a user would want to hear of them.
template <class T>
RegionStatus RegionCalculator<T>::preconditionStatus() const {
    if (d < 2) return RegionStatus::DimensionTooSmall;
    if (!(alpha > T(0) && alpha <= T(1))) return RegionStatus::DepthOutOfRange;
    if (n <= d) return RegionStatus::TooFewPoints;
    if (std::int64_t(points.size()) != n) return RegionStatus::ShortCloud;
    for (const PointT& p : points) {
        if (p.dim != d || std::int64_t(p.coords.size()) != d) return RegionStatus::ShortCloud;
        for (T c : p.coords)
            if (!std::isfinite(c)) return RegionStatus::NotFinite;
    }
    if (k < 0) return RegionStatus::DepthOutOfRange;
    if (k >= n) return RegionStatus::SinglePoint;
    if (!spansFullDimension()) return RegionStatus::Flat;
    return RegionStatus::Ok;
}

// Flat data have no d-point hyperplane with the right split; without this
// test the search would try every one of C(n, d) combinations.
template <class T>
bool RegionCalculator<T>::spansFullDimension() const {
    std::vector<std::vector<double>> rows;
    rows.reserve(points.size());
    for (const PointT& p : points) rows.emplace_back(p.coords.begin(), p.coords.end());
    // Flat data written with six digits, or rounded to float, keep a relative thickness near 1e-6.
    const double relTol = sizeof(T) == sizeof(float) ? 1e-5 : 1e-6;
    return affineRank(rows, relTol) == d;
}

template <class T>
void RegionCalculator<T>::reportProgress() const {
    if (settings.progress) settings.progress(facets.size(), pendingFacets.size());
}

template class RegionCalculator<float>;
template class RegionCalculator<double>;

} // namespace zregion
