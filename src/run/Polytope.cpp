#include "run/Polytope.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace zregion {
namespace {

struct Occurrence {
    std::size_t face;
    const std::vector<double>* coords;
};

double maxDistance(const std::vector<double>& a, const std::vector<double>& b) {
    double m = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) m = std::max(m, std::fabs(a[i] - b[i]));
    return m;
}

// Sorting by the first coordinate keeps every candidate twin of a vertex in a
// window of width mergeTolerance behind it, so merging is a sweep, not n^2.
std::vector<std::size_t> mergeOccurrences(const std::vector<Occurrence>& occ, double tol,
                                          std::vector<std::size_t>& representative) {
    std::vector<std::size_t> order(occ.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return (*occ[a].coords)[0] < (*occ[b].coords)[0]; });
    std::vector<std::size_t> group(occ.size());
    std::size_t windowStart = 0;
    for (std::size_t pos = 0; pos < order.size(); ++pos) {
        const std::size_t o = order[pos];
        const double x0 = (*occ[o].coords)[0];
        while (windowStart < representative.size() && (*occ[representative[windowStart]].coords)[0] < x0 - tol)
            ++windowStart;
        std::size_t found = representative.size();
        for (std::size_t r = windowStart; r < representative.size() && found == representative.size(); ++r)
            if (maxDistance(*occ[representative[r]].coords, *occ[o].coords) <= tol) found = r;
        if (found == representative.size()) representative.push_back(o);
        group[o] = found;
    }
    return group;
}

std::vector<double> faceCentroid(const Polytope& p, const PolytopeFace& f) {
    std::vector<double> c(p.d, 0.0);
    for (std::size_t v : f.vertices)
        for (std::int32_t i = 0; i < p.d; ++i) c[i] += p.vertices[v][i] / double(f.vertices.size());
    return c;
}

std::vector<double> cross(const std::vector<double>& a, const std::vector<double>& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Angles about the centroid in a basis (e1, normal x e1) of the face's plane
// run counter-clockwise seen from the side the outward normal points to.
void orderCyclically(const Polytope& p, PolytopeFace& f) {
    if (f.vertices.size() < 3) return;
    const std::vector<double> c = faceCentroid(p, f);
    std::vector<double> e1(3);
    for (int i = 0; i < 3; ++i) e1[i] = p.vertices[f.vertices[0]][i] - c[i];
    const std::vector<double> e2 = cross(f.normal, e1);
    std::vector<std::pair<double, std::size_t>> angles;
    for (std::size_t v : f.vertices) {
        double a = 0, b = 0;
        for (int i = 0; i < 3; ++i) {
            a += (p.vertices[v][i] - c[i]) * e1[i];
            b += (p.vertices[v][i] - c[i]) * e2[i];
        }
        angles.emplace_back(std::atan2(b, a), v);
    }
    std::sort(angles.begin(), angles.end());
    for (std::size_t i = 0; i < angles.size(); ++i) f.vertices[i] = angles[i].second;
}

} // namespace

Polytope buildPolytope(const RunResult& result, double mergeTolerance) {
    Polytope p;
    p.d = result.d;
    std::vector<Occurrence> occ;
    for (const PolytopeFacet& facet : result.facets) {
        if (facet.onePoint) continue;
        p.faces.push_back(PolytopeFace{facet.normal, facet.offset, {}});
        for (const auto& v : facet.vertices) occ.push_back(Occurrence{p.faces.size() - 1, &v});
    }
    std::vector<std::size_t> representative;
    const std::vector<std::size_t> group = mergeOccurrences(occ, mergeTolerance, representative);
    // Number the distinct vertices in the order they first appear in the facet list.
    std::vector<std::size_t> number(representative.size(), SIZE_MAX);
    for (std::size_t o = 0; o < occ.size(); ++o) {
        std::size_t& id = number[group[o]];
        if (id == SIZE_MAX) {
            id = p.vertices.size();
            p.vertices.push_back(*occ[representative[group[o]]].coords);
        }
        auto& list = p.faces[occ[o].face].vertices;
        if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
    }
    if (p.d == 3)
        for (PolytopeFace& f : p.faces) orderCyclically(p, f);
    return p;
}

double dataSpread(const std::vector<std::vector<double>>& points) {
    double spread = 0;
    if (points.empty()) return 1;
    for (std::size_t i = 0; i < points[0].size(); ++i) {
        double lo = points[0][i], hi = points[0][i];
        for (const auto& x : points) {
            lo = std::min(lo, x[i]);
            hi = std::max(hi, x[i]);
        }
        spread = std::max(spread, hi - lo);
    }
    return spread > 0 ? spread : 1;
}

} // namespace zregion
