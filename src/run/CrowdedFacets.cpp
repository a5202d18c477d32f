#include "run/CrowdedFacets.h"

#include "region/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace zregion {

namespace {

// A point lies on a facet's hyperplane when it is this close, relative to the
// size of the centred data: far below any genuine gap, above rounding.
template <class T>
constexpr double onPlaneTolerance() {
    return sizeof(T) == sizeof(float) ? 1e-6 : 1e-10;
}

template <class T>
double largestCoordinate(const BasicPointSet<T>& points) {
    double largest = 0;
    for (const auto& p : points)
        for (T c : p.coords) largest = std::max(largest, std::fabs(double(c)));
    return largest;
}

template <class T>
bool isCrowded(const BasicFacet<T>& facet, const BasicPointSet<T>& points, double tolerance) {
    if (facet.defset.empty() || facet.onePoint) return false;
    const auto& base = points[facet.defset.front()].coords;
    double length = 0;
    for (T c : facet.normal.coords) length += double(c) * double(c);
    const double bound = tolerance * std::sqrt(length);
    std::int32_t onPlane = 0;
    for (const auto& p : points) {
        double s = 0;
        for (std::size_t j = 0; j < p.coords.size(); ++j)
            s += double(facet.normal.coords[j]) * (double(p.coords[j]) - double(base[j]));
        if (std::fabs(s) <= bound) ++onPlane;
    }
    return onPlane > facet.dim;
}

} // namespace

template <class T>
std::size_t countCrowdedFacets(const BasicPointSet<T>& points, const std::list<BasicFacet<T>>& facets,
                               unsigned threads) {
    const double tolerance = onPlaneTolerance<T>() * largestCoordinate(points);
    std::vector<const BasicFacet<T>*> all;
    all.reserve(facets.size());
    for (const auto& f : facets) all.push_back(&f);
    WorkerPool workers(threads == 0 ? availableThreads() : threads);
    std::vector<std::size_t> crowded(workers.size(), 0);
    workers.forEach(all.size(), 256, [&](std::size_t begin, std::size_t end, unsigned worker) {
        for (std::size_t i = begin; i < end; ++i)
            if (isCrowded(*all[i], points, tolerance)) ++crowded[worker];
    });
    std::size_t total = 0;
    for (std::size_t c : crowded) total += c;
    return total;
}

template std::size_t countCrowdedFacets<float>(const BasicPointSet<float>&, const std::list<BasicFacet<float>>&,
                                               unsigned);
template std::size_t countCrowdedFacets<double>(const BasicPointSet<double>&, const std::list<BasicFacet<double>>&,
                                                unsigned);

} // namespace zregion
