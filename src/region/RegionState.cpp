/*
 * Centres the input points, sorts them along the all-ones direction and derives k, then serves the
 * sums, weights and difference rows that other phases ask for. The constructor does not fill the
 * flat coordinate array, so packPoints or reorder has to run before anything reads coordinatesOf,
 * columns or allPoints. Both leave the array, the columns and the total sum matching the current
 * point order.
 */
#include "region/RegionState.h"

#include "geometry/WeightTotal.h"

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
    // Tested before the clamp, since a NaN compares false with both bounds and would pass through
    // to the cast.
    if (std::isnan(product)) return 0;
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(product, lowest, highest));
}

} // namespace

template <class T>
RegionState<T>::RegionState(T alpha, std::int32_t d, std::int32_t n, std::vector<PointT> input,
                            RegionSettings<T> settings)
    : centre(d), alpha(alpha), d(d), n(n), settings(std::move(settings)) {
    // Running sums are rounded to T after every addition, as the data are.
    for (const PointT& p : input)
        for (std::int32_t i = 0; i < d && i < std::int32_t(p.coords.size()); ++i)
            centre[i] = stored<T>(double(centre[i]) + double(p[i]));
    // Divides by the declared n, not by input.size(), so this is the mean only when the two agree.
    for (std::int32_t i = 0; i < d; ++i) centre[i] = stored<T>(double(centre[i]) / double(n));
    for (PointT& p : input)
        for (std::int32_t i = 0; i < d && i < std::int32_t(p.coords.size()); ++i)
            p[i] = stored<T>(double(p[i]) - double(centre[i]));
    points.assign(input.begin(), input.end());
    inputPlaces = points.sortByDirection(BasicDirection<T>(d));
    k = truncatedProduct(n, double(alpha));
}

template <class T>
void RegionState<T>::packPoints() {
    // Sized by n and zero-filled, so missing points or coordinates read as zero and points past n
    // are dropped.
    packed.assign(std::size_t(n) * std::size_t(d), T(0));
    for (std::size_t i = 0; i < points.size() && i < std::size_t(n); ++i)
        std::copy_n(points[i].coords.begin(), std::min<std::size_t>(std::size_t(d), points[i].coords.size()),
                    packed.begin() + std::ptrdiff_t(i * std::size_t(d)));
    if constexpr (std::is_same_v<T, double>) columns = PointColumns(packed.data(), d, n);
    // Comes last because sumOfFirst reads the coordinates from packed.
    if (carriesBelowSums()) allPoints = sumOfFirst(n);
}

template <class T>
bool RegionState<T>::carriesBelowSums() const {
    return std::is_same_v<T, double> && settings.carryBelowSums && d > 0;
}

template <class T>
BelowSum RegionState<T>::sumOfFirst(std::int32_t count) const {
    BelowSum sum;
    if constexpr (std::is_same_v<T, double>) {
        sum.startEmpty(std::size_t(d));
        for (std::int32_t i = 0; i < count && i < n; ++i) sum.add(coordinatesOf(i), i);
    }
    return sum;
}

template <class T>
BelowSum RegionState<T>::sumOfOthers(const BelowSum& below, const IndexList& members) const {
    // Works by subtraction: with n = 10, four points below and three members, the sum of the other
    // three remains.
    BelowSum sum = allPoints;
    if constexpr (std::is_same_v<T, double>) {
        sum.subtractSum(below);
        for (std::int32_t e : members) sum.subtract(coordinatesOf(e), e);
    }
    return sum;
}

template <class T>
void RegionState<T>::reorder(const IndexList& order) {
    BasicPointSet<T> reordered;
    reordered.reserve(order.size());
    std::vector<std::int32_t> places;
    places.reserve(order.size());
    for (std::int32_t i : order) {
        reordered.push_back(points[i]);
        places.push_back(inputPlaceOf(i));
    }
    // Replaced only now, as the loop reads the old points and places; order must be a permutation
    // of all positions, because n stays unchanged.
    points = std::move(reordered);
    inputPlaces = std::move(places);
    packPoints();
}

template <class T>
T RegionState<T>::weightTotal() const {
    return stored<T>(weightTotalOf(n, double(alpha)));
}

// t, the position of the partial weight: the least whole t >= w - 1 and at
// most n. w and k come from the same product n * alpha, w rounded to T and
// k truncated, so near whole numbers they may disagree.
template <class T>
std::size_t RegionState<T>::fullWeightCount() const {
    // For n = 10 and alpha = 0.25, w is 2.5 and ceil(1.5) gives 2 full positions, leaving 0.5; a
    // whole w = 3 also gives 2, leaving 1.
    const double beyondOne = double(weightTotal()) - 1.0;
    // The negated comparison also sends a NaN weight to 0.
    if (!(beyondOne > 0)) return 0;
    return std::size_t(std::min(std::ceil(beyondOne), double(std::max(n, 0))));
}

template <class T>
Rows<T> RegionState<T>::differenceBundle(const IndexList& indexList) const {
    // With d = 3 and three listed points, rows 0 and 1 are filled and row 2 stays empty; points
    // beyond d + 1 are ignored.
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

template struct RegionState<float>;
template struct RegionState<double>;

} // namespace zregion
