#include "depth/FacetMembership.h"

#include <algorithm>
#include <cmath>

namespace zregion {

namespace {

std::vector<double> vertexRanges(std::span<const double> vertices, std::size_t d) {
    std::vector<double> lo(d, 0.0), hi(d, 0.0);
    for (std::size_t i = 0; i + d <= vertices.size(); i += d)
        for (std::size_t k = 0; k < d; ++k) {
            lo[k] = i == 0 ? vertices[k] : std::min(lo[k], vertices[i + k]);
            hi[k] = i == 0 ? vertices[k] : std::max(hi[k], vertices[i + k]);
        }
    std::vector<double> range(d);
    // A coordinate without extent keeps its unit, so the frame stays defined.
    for (std::size_t k = 0; k < d; ++k) range[k] = hi[k] > lo[k] ? hi[k] - lo[k] : 1.0;
    return range;
}

// In the frame x' = (x - c) / range, the inequality u . x <= b reads
// (u * range) . x' <= b - u . c, and its excess over the unit normal is
// (u . x - b) / |u * range| for any centre c.
std::vector<double> frameLengths(std::span<const double> normals, const std::vector<double>& range, std::size_t d) {
    std::vector<double> lengths(normals.size() / d);
    for (std::size_t f = 0; f < lengths.size(); ++f) {
        double s = 0;
        for (std::size_t k = 0; k < d; ++k) s += normals[f * d + k] * range[k] * normals[f * d + k] * range[k];
        lengths[f] = std::sqrt(s);
    }
    return lengths;
}

} // namespace

std::vector<bool> insideFacets(std::span<const double> normals, std::span<const double> offsets,
                               std::span<const double> vertices, std::span<const double> points, std::size_t d,
                               double tolerance) {
    if (d == 0) return {};
    const std::size_t facets = std::min(normals.size() / d, offsets.size());
    std::vector<bool> inside(points.size() / d, facets > 0);
    if (facets == 0) return inside;
    const std::vector<double> lengths = frameLengths(normals.first(facets * d), vertexRanges(vertices, d), d);
    for (std::size_t i = 0; i < inside.size(); ++i) {
        const double* x = points.data() + i * d;
        for (std::size_t f = 0; f < facets && inside[i]; ++f) {
            double s = -offsets[f];
            for (std::size_t k = 0; k < d; ++k) s += normals[f * d + k] * x[k];
            // Not a number exceeds nothing, so it is tested the other way round.
            if (!(s <= tolerance * lengths[f])) inside[i] = false;
        }
    }
    return inside;
}

} // namespace zregion
