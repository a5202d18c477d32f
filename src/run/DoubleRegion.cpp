#include "run/DoubleRegion.h"

#include "geometry/Standardisation.h"
#include "region/FacetVertices.h"
#include "region/RegionCalculator.h"

#include <algorithm>
#include <list>
#include <utility>
#include <vector>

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
// sense (the vertices minimise the projection on it). The map goes one
// coordinate at a time, so nothing but the result is allocated. The facet's index sets are
// moved over later, from the block that holds it.
void restoreFacet(const BasicFacet<double>& f, const FacetVertices<double>& vertices, const BasicPoint<double>& centre,
                  const Standardisation& map, Facet& facet) {
    facet.droppedIndex = f.droppedIndex;
    facet.addedIndex = f.addedIndex;
    facet.belowCount = f.belowCount;
    facet.mirrored = f.mirrored;
    facet.onePoint = f.onePoint;
    const std::size_t d = map.scale.size();
    for (std::size_t j = 0; j < d; ++j) facet.normal[j] = float(map.restoreNormalCoordinate(j, f.normal.coords[j]));
    const double* v = vertices.coords.data();
    for (std::size_t i = 0; i < vertices.count(f.dim); ++i, v += d) {
        ExtremePoint& e = facet.vertices.emplace_back(f.dim);
        for (std::size_t j = 0; j < d; ++j) e[j] = float(map.restoreCoordinate(j, v[j] + centre.coords[j]));
    }
}

// The float facets of the whole region, each made as its double facet is
// assembled: the double vertices exist one facet at a time.
std::list<Facet> restoredFacets(RegionCalculator<double>& calculator, const Standardisation& map) {
    std::list<Facet> facets;
    std::vector<Facet*> places;
    places.reserve(calculator.facets.size());
    for (std::size_t i = 0; i < calculator.facets.size(); ++i) places.push_back(&facets.emplace_back(calculator.d));
    std::size_t taken = 0;
    const auto take = [&](std::vector<BasicFacet<double>>& block, std::size_t) {
        for (BasicFacet<double>& f : block) {
            places[taken]->scheme = std::move(f.scheme);
            places[taken]->defset = std::move(f.defset);
            ++taken;
        }
    };
    const auto restore = [&](const BasicFacet<double>& f, std::size_t place, const FacetVertices<double>& vertices) {
        restoreFacet(f, vertices, calculator.centre, map, *places[place]);
    };
    calculator.assembleInBlocks({}, restore, take);
    return facets;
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
    region.facets = restoredFacets(calculator, map);
    return region;
}

} // namespace zregion
