#include "region/RegionCalculator.h"

#include "geometry/WeightTotal.h"
#include "region/Preconditions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace zregion {

namespace {

// trunc(n * alpha), a product next to a whole number taken as that number,
// without the undefined conversion of a NaN or an overflow.
std::int32_t truncatedProduct(std::int32_t n, double alpha) {
    const double product = std::trunc(weightTotalOf(n, alpha));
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
    return stored<T>(weightTotalOf(n, double(alpha)));
}

// Flat data have no d-point hyperplane with the right split; without the
// rank test the search would try every one of C(n, d) combinations.
template <class T>
RegionStatus RegionCalculator<T>::preconditionStatus() {
    const Preconditions found = preconditionsOf<T>(d, n, double(alpha), points);
    spannedDimension = found.spannedDimension;
    return found.status;
}

template <class T>
void RegionCalculator<T>::reportProgress(std::size_t queued) const {
    if (settings.progress) settings.progress(facets.size(), queued);
}

template <class T>
void RegionCalculator<T>::packPoints() {
    packed.assign(std::size_t(n) * std::size_t(d), T(0));
    for (std::size_t i = 0; i < points.size() && i < std::size_t(n); ++i)
        std::copy_n(points[i].coords.begin(), std::min<std::size_t>(std::size_t(d), points[i].coords.size()),
                    packed.begin() + std::ptrdiff_t(i * std::size_t(d)));
    if constexpr (std::is_same_v<T, double>) columns = PointColumns(packed.data(), d, n);
}

// The threads and their working arrays are made once per computation, when
// first needed.
template <class T>
WorkerPool& RegionCalculator<T>::pool() {
    if (!workers) {
        if (settings.workers) {
            workers = settings.workers;
        } else {
            ownWorkers = std::make_unique<WorkerPool>(settings.threads == 0 ? availableThreads() : settings.threads);
            workers = ownWorkers.get();
        }
        scratch.resize(workers->size());
        for (RotationScratch<T>& s : scratch) s.reserve(std::size_t(n), std::size_t(d));
    }
    return *workers;
}

template class RegionCalculator<float>;
template class RegionCalculator<double>;

} // namespace zregion
