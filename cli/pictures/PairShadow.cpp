/*
 * Reduces a sample to two of its columns, turns computed regions into convex polygons and tests
 * points against them. For every pair of columns the caller's computation runs once per level on
 * the reduced sample, and the hull of the resulting facets' vertices becomes that level's polygon.
 */
#include "pictures/PairShadow.h"

#include <algorithm>
#include <cmath>

namespace zregion::cli {

Sample columnPair(const Sample& sample, std::size_t i, std::size_t j) {
    Sample pair = sample;
    pair.d = 2;
    for (auto& x : pair.points) x = {x[i], x[j]};
    for (auto& x : pair.rawPoints)
        if (x.size() > std::max(i, j)) x = {x[i], x[j]};
    if (sample.columns.size() > std::max(i, j)) pair.columns = {sample.columns[i], sample.columns[j]};
    return pair;
}

std::vector<Point2> regionPolygon(const std::vector<PolytopeFacet>& facets) {
    std::vector<Point2> corners;
    for (const PolytopeFacet& f : facets)
        for (std::size_t v = 0; v < f.vertices.size(); ++v) corners.push_back(Point2{f.vertices[v][0], f.vertices[v][1]});
    // No order of the facets is assumed: the hull arranges their corners counter-clockwise.
    return convexHull(std::move(corners));
}

std::vector<Point2> projectedPolygon(const Polytope& p, std::size_t i, std::size_t j) {
    std::vector<Point2> projected;
    for (const auto& v : p.vertices) projected.push_back(Point2{v[i], v[j]});
    return convexHull(std::move(projected));
}

std::vector<PairShadow> everyPairShadow(const Sample& sample, std::size_t levels, const ShadowComputation& compute) {
    std::vector<PairShadow> shadows;
    const std::size_t d = std::size_t(sample.d);
    for (std::size_t i = 0; i < d; ++i) {
        for (std::size_t j = i + 1; j < d; ++j) {
            const Sample pair = columnPair(sample, i, j);
            PairShadow shadow{i, j, {}};
            for (std::size_t k = 0; k < levels; ++k) shadow.polygons.push_back(regionPolygon(compute(pair, k).facets));
            shadows.push_back(std::move(shadow));
        }
    }
    return shadows;
}

bool polygonContains(const std::vector<Point2>& polygon, Point2 p, double tolerance) {
    // A point or a segment has no inside, so it holds nothing, not even its own ends.
    if (polygon.size() < 3) return false;
    for (std::size_t k = 0; k < polygon.size(); ++k) {
        const Point2& a = polygon[k];
        const Point2& b = polygon[(k + 1) % polygon.size()];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        // The cross product over the edge's length is the distance to the left of it.
        const double left = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // The tolerance is multiplied by the length instead of dividing by it, so a zero-length
        // edge rejects nothing. The polygon must be counter-clockwise, with its inside to the left
        // of each edge.
        if (left < -tolerance * length) return false;
    }
    return true;
}

} // namespace zregion::cli
