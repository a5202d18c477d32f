/*
 * Measures a region as a sum of cones from the origin, one over each facet. coneOf turns a facet
 * into a volume and a moment without touching shared state, add accumulates these in volume_ and
 * moment_, and restored divides the moment by the volume and maps the result back to the data's
 * coordinates. All cones must be added before restored is called, or the measure covers only part
 * of the region.
 */
#include "run/ConeSums.h"

#include <cmath>

namespace zregion {
namespace {

// The determinant of a symmetric positive semi-definite matrix by Gaussian
// elimination with the largest pivot first; 0 when it is singular.
double gramDeterminant(std::vector<double>& g, std::size_t m) {
    // Works in place, so the caller's matrix is destroyed. For m = 0 the result is 1, which gives
    // the single defining point of a one-dimensional facet the area 1.
    double det = 1;
    for (std::size_t c = 0; c < m; ++c) {
        std::size_t best = c;
        for (std::size_t r = c + 1; r < m; ++r)
            if (std::fabs(g[r * m + c]) > std::fabs(g[best * m + c])) best = r;
        // Written as a negation so that a NaN pivot also returns 0.
        if (!(std::fabs(g[best * m + c]) > 0)) return 0;
        if (best != c) {
            for (std::size_t j = 0; j < m; ++j) std::swap(g[c * m + j], g[best * m + j]);
            det = -det;
        }
        const double pivot = g[c * m + c];
        det *= pivot;
        for (std::size_t r = c + 1; r < m; ++r) {
            const double f = g[r * m + c] / pivot;
            for (std::size_t j = c; j < m; ++j) g[r * m + j] -= f * g[c * m + j];
        }
    }
    return det;
}

// The (d - 1)-volume of the simplex of the defining points, from the Gram
// matrix of their differences to the first.
template <class T>
double simplexArea(const RegionState<T>& state, const BasicFacet<T>& facet) {
    // The area is sqrt(det G) / m!. For the points (1,0,0), (0,1,0) and (0,0,1) the differences
    // give G = [[2,1],[1,2]], det 3, and the area sqrt(3) / 2.
    const std::size_t d = std::size_t(state.d), m = d - 1;
    std::vector<double> e(m * d), g(m * m);
    const BasicPoint<T>& origin = state.points[std::size_t(facet.defset[0])];
    for (std::size_t r = 0; r < m; ++r) {
        const BasicPoint<T>& p = state.points[std::size_t(facet.defset[r + 1])];
        for (std::size_t i = 0; i < d; ++i) e[r * d + i] = double(p[i]) - double(origin[i]);
    }
    for (std::size_t a = 0; a < m; ++a)
        for (std::size_t b = 0; b < m; ++b) {
            double s = 0;
            for (std::size_t i = 0; i < d; ++i) s += e[a * d + i] * e[b * d + i];
            g[a * m + b] = s;
        }
    const double det = gramDeterminant(g, m);
    double factorial = 1;
    for (std::size_t i = 2; i <= m; ++i) factorial *= double(i);
    // Rounding can push the determinant of a nearly flat simplex below 0, where the root would be
    // NaN.
    return det > 0 ? std::sqrt(det) / factorial : 0;
}

} // namespace

double hypersimplexShare(std::int32_t d, double r) {
    // At r = 0 and r = d the slice is a single corner of the cube, without area for d > 1.
    if (!(r > 0) || !(r < double(d))) return 0;
    // Inclusion and exclusion over the coordinates that exceed 1.
    double share = 0, binomial = 1;
    // For d = 3 and r = 1.5 the terms are 1.5^2 = 2.25 and -3 * 0.5^2 = -0.75, so the share is
    // 1.5; j = 2 is already beyond r.
    for (std::int32_t j = 0; j <= d && double(j) < r; ++j) {
        share += (j % 2 ? -1 : 1) * binomial * std::pow(r - double(j), d - 1);
        binomial = binomial * double(d - j) / double(j + 1);
    }
    return share > 0 ? share : 0;
}

template <class T>
void ConeSums<T>::coneOf(const RegionState<T>& state, const BasicFacet<T>& facet, const FacetVertices<T>& vertices,
                         FacetCone& out) {
    const std::int32_t d = state.d;
    // Cleared first, so that out can be reused and every early return leaves a zero cone that add
    // accepts.
    out.volume = 0;
    out.moment.assign(std::size_t(d), 0.0);
    const std::size_t count = vertices.count(d);
    if (count == 0 || facet.defset.size() != std::size_t(d)) return;
    const double w = double(state.weightTotal());
    const double share = hypersimplexShare(d, w - double(facet.belowCount));
    if (!(share > 0)) return;
    std::vector<double> centroid(std::size_t(d), 0.0);
    for (std::size_t v = 0; v < count; ++v)
        for (std::int32_t i = 0; i < d; ++i) centroid[std::size_t(i)] += double(vertices.coords[v * std::size_t(d) + std::size_t(i)]);
    double length = 0, height = 0;
    for (std::int32_t i = 0; i < d; ++i) {
        centroid[std::size_t(i)] /= double(count);
        length += double(facet.normal[i]) * double(facet.normal[i]);
        height += double(facet.normal[i]) * centroid[std::size_t(i)];
    }
    if (!(length > 0)) return;
    // The division by w shrinks the slice in each of its d - 1 directions.
    const double area = share * simplexArea(state, facet) / std::pow(w, d - 1);
    // The normal need not have unit length, hence the division by its root. With d = 2, distance 3
    // and area 2 the cone has volume 3 * 2 / 2 = 3.
    out.volume = std::fabs(height) / std::sqrt(length) * area / double(d);
    // The apex is the origin, so the cone's centroid lies d / (d + 1) of the way to the facet's,
    // 2/3 for a triangle.
    const double toCentroid = double(d) / double(d + 1);
    for (std::int32_t i = 0; i < d; ++i) out.moment[std::size_t(i)] = out.volume * toCentroid * centroid[std::size_t(i)];
}

template <class T>
void ConeSums<T>::add(const FacetCone& cone) {
    // The first cone sets the dimension, as the sums start out empty.
    if (moment_.size() < cone.moment.size()) moment_.resize(cone.moment.size(), 0.0);
    volume_ += cone.volume;
    for (std::size_t i = 0; i < cone.moment.size(); ++i) moment_[i] += cone.moment[i];
}

template <class T>
PolytopeMeasure ConeSums<T>::restored(const BasicPoint<T>& centre, const Standardisation& map) const {
    PolytopeMeasure m;
    if (!(volume_ > 0) || moment_.empty()) return m;
    std::vector<double> y(moment_.size());
    double volume = volume_;
    for (std::size_t i = 0; i < y.size(); ++i) {
        // Divides by the unscaled volume_, because the moment is in the same standardised frame;
        // only the local volume takes the scales.
        y[i] = moment_[i] / volume_ + double(centre[std::int32_t(i)]);
        volume *= map.scale[i];
    }
    // The product of the scales can underflow to 0 or overflow to infinity, and the measure then
    // stays unknown.
    if (!(volume > 0) || !std::isfinite(volume)) return m;
    m.known = true;
    m.volume = volume;
    m.barycentre = map.restorePoint(y);
    return m;
}

template class ConeSums<float>;
template class ConeSums<double>;

} // namespace zregion
