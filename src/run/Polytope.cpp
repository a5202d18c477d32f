#include "run/Polytope.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <set>

namespace zregion {
namespace {

using Coordinates = std::vector<double>;

// One vertex as a facet lists it.
struct Occurrence {
    std::size_t face;
    const Coordinates* coords;
    VertexId id;
};

std::vector<std::size_t> groupsById(const std::vector<Occurrence>& occ) {
    std::map<VertexId, std::size_t> groupOf;
    std::vector<std::size_t> group(occ.size());
    for (std::size_t o = 0; o < occ.size(); ++o) group[o] = groupOf.emplace(occ[o].id, groupOf.size()).first->second;
    return group;
}

// Rounding is relative to the data's extent in each coordinate and to the
// size of the coordinates, which after the centre is added back may be far
// larger than the extent.
Coordinates roundingTolerance(const std::vector<Occurrence>& occ, std::size_t d) {
    Coordinates lo(d, std::numeric_limits<double>::infinity()), hi(d, -lo[0]), tol(d, 0.0);
    double widest = 0;
    for (const Occurrence& o : occ)
        for (std::size_t i = 0; i < d; ++i) lo[i] = std::min(lo[i], (*o.coords)[i]), hi[i] = std::max(hi[i], (*o.coords)[i]);
    for (std::size_t i = 0; i < d; ++i) widest = std::max(widest, hi[i] - lo[i]);
    for (std::size_t i = 0; i < d; ++i) {
        const double extent = hi[i] > lo[i] ? hi[i] - lo[i] : widest;
        const double magnitude = std::max(std::fabs(lo[i]), std::fabs(hi[i]));
        tol[i] = 1e-9 * extent + 8 * std::numeric_limits<double>::epsilon() * magnitude;
    }
    return tol;
}

bool withinTolerance(const Coordinates& a, const Coordinates& b, const Coordinates& tol) {
    for (std::size_t i = 0; i < tol.size(); ++i)
        if (!(std::fabs(a[i] - b[i]) <= tol[i])) return false;
    return true;
}

// Sorting by the first coordinate keeps every candidate twin of a vertex in a
// window of width tol[0] behind it, so merging is a sweep, not n^2.
std::vector<std::size_t> groupsByCoordinates(const std::vector<Occurrence>& occ, std::size_t d) {
    if (occ.empty()) return {};
    const Coordinates tol = roundingTolerance(occ, d);
    std::vector<std::size_t> order(occ.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto first = [&](std::size_t o) { return (*occ[o].coords)[0]; };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return first(a) < first(b); });
    std::vector<std::size_t> group(occ.size()), representative;
    std::size_t windowStart = 0;
    for (std::size_t o : order) {
        while (windowStart < representative.size() && first(representative[windowStart]) < first(o) - tol[0])
            ++windowStart;
        std::size_t found = representative.size();
        for (std::size_t r = windowStart; r < representative.size() && found == representative.size(); ++r)
            if (withinTolerance(*occ[representative[r]].coords, *occ[o].coords, tol)) found = r;
        if (found == representative.size()) representative.push_back(o);
        group[o] = found;
    }
    return group;
}

Coordinates faceCentroid(const Polytope& p, const PolytopeFace& f) {
    Coordinates c(std::size_t(p.d), 0.0);
    for (std::size_t v : f.vertices)
        for (std::int32_t i = 0; i < p.d; ++i) c[i] += p.vertices[v][i] / double(f.vertices.size());
    return c;
}

Coordinates cross(const Coordinates& a, const Coordinates& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Angles about the centroid in a basis (e1, normal x e1) of the face's plane
// run counter-clockwise seen from the side the outward normal points to.
void orderCyclically(const Polytope& p, PolytopeFace& f) {
    if (f.vertices.size() < 3) return;
    const Coordinates c = faceCentroid(p, f);
    Coordinates e1(3);
    for (int i = 0; i < 3; ++i) e1[i] = p.vertices[f.vertices[0]][i] - c[i];
    const Coordinates e2 = cross(f.normal, e1);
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

std::vector<Occurrence> occurrencesOf(const RunResult& result, std::vector<PolytopeFace>& faces, bool& allIds) {
    std::vector<Occurrence> occ;
    allIds = true;
    for (const PolytopeFacet& facet : result.facets) {
        if (facet.onePoint) continue;
        faces.push_back(PolytopeFace{facet.normal, facet.offset, {}});
        const bool ids = facet.vertexIds.size() == facet.vertices.size();
        allIds = allIds && ids;
        for (std::size_t v = 0; v < facet.vertices.size(); ++v)
            occ.push_back(Occurrence{faces.size() - 1, &facet.vertices[v], ids ? facet.vertexIds[v] : VertexId{}});
    }
    return occ;
}

// A facet needs d vertices to span its hyperplane; the same vertex set twice is one facet.
std::vector<PolytopeFace> properFaces(std::vector<PolytopeFace> faces, std::int32_t d) {
    std::set<std::vector<std::size_t>> seen;
    std::vector<PolytopeFace> kept;
    for (PolytopeFace& f : faces) {
        if (std::int64_t(f.vertices.size()) < d) continue;
        std::vector<std::size_t> key = f.vertices;
        std::sort(key.begin(), key.end());
        if (seen.insert(std::move(key)).second) kept.push_back(std::move(f));
    }
    return kept;
}

// Renumbers the vertices the kept faces use, in the order they first appear.
void dropUnusedVertices(Polytope& p) {
    std::vector<std::size_t> number(p.vertices.size(), SIZE_MAX);
    std::vector<Coordinates> used;
    for (PolytopeFace& f : p.faces)
        for (std::size_t& v : f.vertices) {
            if (number[v] == SIZE_MAX) {
                number[v] = used.size();
                used.push_back(std::move(p.vertices[v]));
            }
            v = number[v];
        }
    p.vertices = std::move(used);
}

} // namespace

Polytope buildPolytope(const RunResult& result) {
    Polytope p;
    p.d = result.d;
    bool allIds = true;
    std::vector<PolytopeFace> faces;
    const std::vector<Occurrence> occ = occurrencesOf(result, faces, allIds);
    const std::vector<std::size_t> group = allIds ? groupsById(occ) : groupsByCoordinates(occ, std::size_t(p.d));
    // Distinct vertices are numbered in the order they first appear in the facet list.
    std::vector<std::size_t> number(occ.size(), SIZE_MAX);
    for (std::size_t o = 0; o < occ.size(); ++o) {
        std::size_t& id = number[group[o]];
        if (id == SIZE_MAX) {
            id = p.vertices.size();
            p.vertices.push_back(*occ[o].coords);
        }
        std::vector<std::size_t>& list = faces[occ[o].face].vertices;
        if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
    }
    p.faces = properFaces(std::move(faces), p.d);
    dropUnusedVertices(p);
    if (p.d == 3)
        for (PolytopeFace& f : p.faces) orderCyclically(p, f);
    return p;
}

std::vector<std::size_t> polygonRing(const Polytope& p) {
    if (p.d != 2 || p.vertices.empty()) return {};
    double cx = 0, cy = 0;
    for (const Coordinates& v : p.vertices) cx += v[0], cy += v[1];
    cx /= double(p.vertices.size());
    cy /= double(p.vertices.size());
    std::vector<std::pair<double, std::size_t>> angles;
    for (std::size_t i = 0; i < p.vertices.size(); ++i)
        angles.emplace_back(std::atan2(p.vertices[i][1] - cy, p.vertices[i][0] - cx), i);
    std::sort(angles.begin(), angles.end());
    std::vector<std::size_t> ring;
    for (const auto& a : angles) ring.push_back(a.second);
    return ring;
}

} // namespace zregion
