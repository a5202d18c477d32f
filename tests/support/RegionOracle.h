#pragma once

#include "check/PolytopeFacet.h"
#include "geometry/Point.h"
#include "region/Facet.h"
#include "support/Coordinates.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <vector>

namespace zregion::test {

// A computed facet in absolute coordinates, as the oracle judges it.
struct JudgedFacet {
    Coords normal;  // as computed, of any length; the vertices minimise the projection on it
    CoordsList vertices;
    std::vector<std::int32_t> defset;
    bool mirrored = false;
    bool onePoint = false;
};

struct OracleOptions {
    // Gaps are measured relative to the data's spread, the largest distance of a point from the mean.
    double tolerance = 1e-6;
    // Facets are compared when their unit normals differ by less in every coordinate;
    // they are one when each one's vertices lie on the other's hyperplane.
    double normalWindow = 1e-2;
    // Hull facets closer than this (in the hull's frame of unit size) are merged by qhull.
    double hullMergeRadius = 1e-12;
    int directions = 500;
    // Data in general position: the facet list must match, one to one, the
    // hyperplanes through d data points with the region's split, found by
    // trying every combination when there are at most this many (0: never).
    std::size_t hyperplaneLimit = 200000;
    // A facet lies on such a hyperplane when their unit normals differ by less in every coordinate.
    double hyperplaneWindow = 1e-6;
    // The walk's count of full-weight points when it is not trunc of the weight
    // total: the library takes it from its float alpha's double product, so a
    // whole weight total can come with one point fewer at full weight and the
    // last at weight 1, the same region whose one-point facets lie on the
    // hyperplanes with the d points on the other side.
    std::optional<long> fullWeightCount;
    std::uint64_t seed = 20240611;
    // Facets on supporting hyperplanes; the hull comparison needs this check as well.
    bool checkFacets = true;
    bool checkHull = true;
};

// What the oracle found; message names the case and every failed check.
struct OracleReport {
    bool ok = true;
    std::string message;
    std::size_t facetCount = 0;
    std::size_t onePointCount = 0;
    std::size_t collapsedCount = 0;  // not flagged, yet all vertices within the tolerance of one point
    std::size_t vertexCount = 0;
    std::size_t hyperplaneCount = 0;
    std::size_t hullFacetCount = 0;
    std::size_t expectedFacetCount = 0;  // from all d-point hyperplanes; 0 when not tried
    double worstSupportGap = 0;
    double worstFacetGap = 0;

    explicit operator bool() const { return ok; }
};

// The computation's facets with the centre added back to every vertex.
template <class T>
std::vector<JudgedFacet> absoluteFacets(const std::list<BasicFacet<T>>& facets, const Coords& centre);

// Judges a region against the geometry alone: the support function of the
// data in random directions, every facet on a supporting hyperplane, and the
// facets of the convex hull of the vertices matched one to one with the
// distinct hyperplanes of the facets that are not single points.
OracleReport checkRegion(const std::string& name, const CoordsList& data, double alpha,
                         const std::vector<JudgedFacet>& facets, const OracleOptions& options = {});

template <class T>
OracleReport checkRegion(const std::string& name, const CoordsList& data, double alpha,
                         const std::list<BasicFacet<T>>& facets, const BasicPoint<T>& centre,
                         const OracleOptions& options = {}) {
    return checkRegion(name, data, alpha, absoluteFacets(facets, Coords(centre.coords.begin(), centre.coords.end())),
                       options);
}

// The pipeline's facets (outward unit normals, absolute vertices) as the oracle judges them.
std::vector<JudgedFacet> judgedFacets(const std::vector<PolytopeFacet>& facets);

// The largest distance of a data point from the mean of the data.
double spreadOf(const CoordsList& data);

} // namespace zregion::test
