#include "data/DoubleRegion.h"

#include "geometry/Standardisation.h"
#include "region/RegionCalculator.h"

#include <algorithm>
#include <utility>

namespace zregion {

namespace {

using Coordinates = std::vector<double>;

std::vector<BasicPoint<double>> standardised(const std::vector<Point>& points, const Standardisation& map) {
    std::vector<BasicPoint<double>> result;
    result.reserve(points.size());
    for (const Point& p : points) {
        BasicPoint<double> q(p.dim);
        q.coords = map.apply(Coordinates(p.coords.begin(), p.coords.end()));
        result.push_back(std::move(q));
    }
    return result;
}

// The facet's vertices mapped back to the data's frame; the normal keeps its
// sense (the vertices minimise the projection on it). Each coordinate goes
// through the arithmetic of restorePoint and restoreNormal, one number at a
// time, so nothing but the result is allocated.
Facet restoredFacet(BasicFacet<double>& f, const BasicPoint<double>& centre, const Standardisation& map) {
    Facet facet(f.dim);
    facet.scheme = std::move(f.scheme);
    facet.defset = std::move(f.defset);
    facet.droppedIndex = f.droppedIndex;
    facet.addedIndex = f.addedIndex;
    facet.belowCount = f.belowCount;
    facet.mirrored = f.mirrored;
    facet.onePoint = f.onePoint;
    const std::size_t d = map.scale.size();
    for (std::size_t j = 0; j < d; ++j) facet.normal[j] = float(f.normal.coords[j] / map.scale[j]);
    for (const auto& v : f.vertices) {
        ExtremePoint& e = facet.vertices.emplace_back(f.dim);
        for (std::size_t j = 0; j < d; ++j) {
            const double y = v.coords[j] + centre.coords[j];
            e[j] = float(y * map.scale[j] + map.centre[j]);
        }
    }
    return facet;
}

// The library's vertices carry the weight total n * alpha rounded to float
// (9 for 0.3f and 30 points, not 9.0000004), so the region computed in its
// place takes the depth level of that total.
double libraryDepth(float alpha, std::int32_t n) {
    return double(float(double(n) * double(alpha))) / double(n);
}

} // namespace

DoubleRegion doublePrecisionRegion(float alpha, std::int32_t d, std::int32_t n, const std::vector<Point>& points) {
    std::vector<Coordinates> data;
    data.reserve(points.size());
    for (const Point& p : points) data.emplace_back(p.coords.begin(), p.coords.end());
    const Standardisation map = data.empty() ? Standardisation::identity(std::size_t(std::max(d, 0)))
                                             : Standardisation::of(data, Standardisation::standardRange);
    RegionSettings<double> settings;
    settings.searchFromDepth = true;
    RegionCalculator<double> calculator(libraryDepth(alpha, n), d, n, standardised(points, map), settings);
    calculator.enumerateFacets();
    DoubleRegion region;
    region.status = calculator.status;
    region.ratioTies = calculator.ratioTies;
    region.centre = Point(std::max(d, 0));
    for (float& c : region.centre.coords) c = -0.0f;
    // Each facet is dropped as soon as its float form exists, so the two forms
    // of the whole region are never held at once.
    std::list<BasicFacet<double>> facets = calculator.takeAssembledFacets();
    while (!facets.empty()) {
        region.facets.push_back(restoredFacet(facets.front(), calculator.centre, map));
        facets.pop_front();
    }
    return region;
}

} // namespace zregion
