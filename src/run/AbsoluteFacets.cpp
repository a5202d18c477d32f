#include "run/AbsoluteFacets.h"

#include "geometry/EuclideanLength.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace zregion {

template <class T>
PolytopeFacet absoluteFacet(const BasicFacet<T>& facet, const FacetVertices<T>& vertices, const BasicPoint<T>& centre,
                            const Standardisation& map) {
    PolytopeFacet result;
    shapeAbsoluteFacet(result, facet.dim, vertices.count(facet.dim), vertices.ids.size() == vertices.count(facet.dim));
    fillAbsoluteFacet(result, facet, vertices, centre, map);
    return result;
}

void shapeAbsoluteFacet(PolytopeFacet& out, std::int32_t d, std::size_t vertexCount, bool withIds) {
    out.vertices.resize(std::size_t(d), vertexCount, true);
    out.vertexIds.resize(withIds ? vertexCount : 0);
}

// The calculator's vertices minimise the projection on its normal, so the
// outward normal is the opposite one; the vertices are moved back by the
// centre and through the standardisation. Filled into the arrays the facet
// has; a facet of another shape is given the right ones, except that a
// one-point facet may keep its point once. Its offset is the mean over all
// its vertices either way.
template <class T>
void fillAbsoluteFacet(PolytopeFacet& out, const BasicFacet<T>& facet, const FacetVertices<T>& vertices,
                       const BasicPoint<T>& centre, const Standardisation& map) {
    const std::size_t d = std::size_t(facet.dim);
    const std::size_t count = vertices.count(facet.dim);
    const bool once = facet.onePoint && count > 0 && out.vertices.size() == 1;
    if (out.normal().size() != d || (out.vertices.size() != count && !once))
        shapeAbsoluteFacet(out, facet.dim, count, !out.vertexIds.empty());
    out.onePoint = facet.onePoint;
    const std::span<double> normal = out.normal();
    for (std::size_t j = 0; j < d; ++j) normal[j] = -map.restoreNormalCoordinate(j, double(facet.normal.coords[j]));
    const double length = euclideanLength(normal);
    for (double& c : normal) c /= length;
    out.offset = 0;
    const std::size_t kept = out.vertices.size();
    for (std::size_t v = 0; v < count; ++v) {
        const T* x = vertices.coords.data() + v * d;
        double height = 0;
        for (std::size_t j = 0; j < d; ++j) {
            const double c = map.restoreCoordinate(j, double(x[j]) + double(centre.coords[j]));
            if (v < kept) out.vertices[v][j] = c;
            height += normal[j] * c;
        }
        out.offset += height;
    }
    if (count > 0) out.offset /= double(count);
    const std::size_t ids = kept;
    if (vertices.ids.size() == count && out.vertexIds.size() == ids) std::copy_n(vertices.ids.begin(), ids, out.vertexIds.begin());
    else out.vertexIds.clear();
}

// A facet that holds its vertices goes through the same arithmetic as one
// the assembly hands over.
template <class T>
std::vector<PolytopeFacet> absoluteFacets(const std::list<BasicFacet<T>>& facets, const BasicPoint<T>& centre,
                                          const Standardisation& map) {
    std::vector<PolytopeFacet> result;
    result.reserve(facets.size());
    FacetVertices<T> vertices;
    for (const auto& f : facets) {
        vertices.coords.clear();
        for (const auto& v : f.vertices) vertices.coords.insert(vertices.coords.end(), v.coords.begin(), v.coords.end());
        result.push_back(absoluteFacet(f, vertices, centre, map));
    }
    return result;
}

TrimmedRegion regionOfAbsoluteFacets(const std::vector<PolytopeFacet>& facets, std::int32_t d) {
    TrimmedRegion region;
    region.centre = Point(d);
    for (float& c : region.centre.coords) c = -0.0f;
    for (const PolytopeFacet& f : facets) {
        Facet facet(d);
        facet.onePoint = f.onePoint;
        // The library's sense: the vertices minimise the projection on the normal.
        for (std::int32_t j = 0; j < d; ++j) facet.normal[j] = float(-f.normal()[j]);
        for (std::span<const double> v : f.vertices) {
            ExtremePoint e(d);
            for (std::int32_t j = 0; j < d; ++j) e[j] = float(v[j]);
            facet.vertices.push_back(std::move(e));
        }
        region.facets.push_back(std::move(facet));
    }
    return region;
}

template PolytopeFacet absoluteFacet<float>(const BasicFacet<float>&, const FacetVertices<float>&,
                                           const BasicPoint<float>&, const Standardisation&);
template PolytopeFacet absoluteFacet<double>(const BasicFacet<double>&, const FacetVertices<double>&,
                                            const BasicPoint<double>&, const Standardisation&);
template void fillAbsoluteFacet<float>(PolytopeFacet&, const BasicFacet<float>&, const FacetVertices<float>&,
                                       const BasicPoint<float>&, const Standardisation&);
template void fillAbsoluteFacet<double>(PolytopeFacet&, const BasicFacet<double>&, const FacetVertices<double>&,
                                        const BasicPoint<double>&, const Standardisation&);
template std::vector<PolytopeFacet> absoluteFacets<float>(const std::list<BasicFacet<float>>&,
                                                          const BasicPoint<float>&, const Standardisation&);
template std::vector<PolytopeFacet> absoluteFacets<double>(const std::list<BasicFacet<double>>&,
                                                           const BasicPoint<double>&, const Standardisation&);

} // namespace zregion
