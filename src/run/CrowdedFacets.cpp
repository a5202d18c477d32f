/*
 * Counts the facets whose hyperplane passes through more points than the facet's dimension. The
 * tolerance is derived once from the largest coordinate, then each facet is tested against the
 * points on the worker threads, and the counts per worker are added up at the end. Both public
 * overloads reduce their container to a list of addresses and share one counting routine.
 */
#include "run/CrowdedFacets.h"

#include "geometry/Tolerances.h"
#include "geometry/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace zregion {

template <class T>
double crowdingTolerance(const BasicPointSet<T>& points) {
    // Without points, or with all of them at the origin, the tolerance is 0 and only an exact hit
    // counts as on the plane.
    double largest = 0;
    for (const auto& p : points)
        for (T c : p.coords) largest = std::max(largest, std::fabs(double(c)));
    return relativeCrowdingTolerance<T>() * largest;
}

// Stops at the first point beyond the facet's own d: a walk asks this of
// every facet it admits.
template <class T>
bool isCrowded(const BasicFacet<T>& facet, const BasicPointSet<T>& points, double tolerance) {
    // One-point facets and facets without a defining set are never reported as crowded.
    if (facet.defset.empty() || facet.onePoint) return false;
    const auto& base = points[facet.defset.front()].coords;
    double length = 0;
    for (T c : facet.normal.coords) length += double(c) * double(c);
    // The sums below are distances times the normal's length, so the bound is scaled once instead
    // of dividing each sum. A normal (3, 4) and a tolerance of 0.001 give the bound 0.005.
    const double bound = tolerance * std::sqrt(length);
    std::int32_t onPlane = 0;
    for (const auto& p : points) {
        double s = 0;
        for (std::size_t j = 0; j < p.coords.size(); ++j)
            s += double(facet.normal.coords[j]) * (double(p.coords[j]) - double(base[j]));
        // The defining points are counted too, the base at distance exactly 0, so for dim = 3 it
        // is the fourth point on the plane that decides.
        if (std::fabs(s) <= bound && ++onPlane > facet.dim) return true;
    }
    return false;
}

template <class T>
std::size_t countCrowded(const BasicPointSet<T>& points, const std::vector<const BasicFacet<T>*>& all,
                         WorkerPool& workers) {
    const double tolerance = crowdingTolerance(points);
    // One counter per worker, indexed by the worker's number, so the threads need no lock; adding
    // up integers gives the same total however the facets were shared out.
    std::vector<std::size_t> crowded(workers.size(), 0);
    workers.forEach(all.size(), 256, [&](std::size_t begin, std::size_t end, unsigned worker) {
        for (std::size_t i = begin; i < end; ++i)
            if (isCrowded(*all[i], points, tolerance)) ++crowded[worker];
    });
    std::size_t total = 0;
    for (std::size_t c : crowded) total += c;
    return total;
}

// The facets by address, whichever container holds them, so the threads can
// share them out by index.
template <class Facets>
std::vector<const typename Facets::value_type*> addressesOf(const Facets& facets) {
    std::vector<const typename Facets::value_type*> all;
    all.reserve(facets.size());
    // Bound by reference, since the address of a loop copy would dangle. The pointers hold only
    // while the container is left unchanged.
    for (const auto& f : facets) all.push_back(&f);
    return all;
}

template <class T>
std::size_t countCrowdedFacets(const BasicPointSet<T>& points, const std::list<BasicFacet<T>>& facets,
                               WorkerPool& workers) {
    return countCrowded(points, addressesOf(facets), workers);
}

template <class T>
std::size_t countCrowdedFacets(const BasicPointSet<T>& points, const std::vector<BasicFacet<T>>& facets,
                               WorkerPool& workers) {
    return countCrowded(points, addressesOf(facets), workers);
}

// The templates are defined in this source and declared extern in the header, so a further number
// type needs an entry in both.
template double crowdingTolerance<float>(const BasicPointSet<float>&);
template double crowdingTolerance<double>(const BasicPointSet<double>&);
template bool isCrowded<float>(const BasicFacet<float>&, const BasicPointSet<float>&, double);
template bool isCrowded<double>(const BasicFacet<double>&, const BasicPointSet<double>&, double);
template std::size_t countCrowdedFacets<float>(const BasicPointSet<float>&, const std::list<BasicFacet<float>>&,
                                               WorkerPool&);
template std::size_t countCrowdedFacets<float>(const BasicPointSet<float>&, const std::vector<BasicFacet<float>>&,
                                               WorkerPool&);
template std::size_t countCrowdedFacets<double>(const BasicPointSet<double>&, const std::vector<BasicFacet<double>>&,
                                                WorkerPool&);
template std::size_t countCrowdedFacets<double>(const BasicPointSet<double>&, const std::list<BasicFacet<double>>&,
                                                WorkerPool&);

} // namespace zregion
