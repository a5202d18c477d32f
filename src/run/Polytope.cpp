#include "run/Polytope.h"

#include "geometry/Tolerances.h"
#include "run/VertexIdIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdint>
#include <numeric>

namespace zregion {
namespace {

using Coordinates = std::vector<double>;

// One vertex as a facet lists it.
struct Occurrence {
    std::size_t face;
    const double* coords;  // d of them, in the facet's vertex rows
};

// Rounding is relative to the data's extent in each coordinate and to the
// size of the coordinates, which after the centre is added back may be far
// larger than the extent.
Coordinates roundingTolerance(const std::vector<Occurrence>& occ, std::size_t d) {
    Coordinates lo(d, std::numeric_limits<double>::infinity()), hi(d, -lo[0]), tol(d, 0.0);
    double widest = 0;
    for (const Occurrence& o : occ)
        for (std::size_t i = 0; i < d; ++i) lo[i] = std::min(lo[i], o.coords[i]), hi[i] = std::max(hi[i], o.coords[i]);
    for (std::size_t i = 0; i < d; ++i) widest = std::max(widest, hi[i] - lo[i]);
    for (std::size_t i = 0; i < d; ++i) {
        const double extent = hi[i] > lo[i] ? hi[i] - lo[i] : widest;
        const double magnitude = std::max(std::fabs(lo[i]), std::fabs(hi[i]));
        tol[i] = vertexMergeTolerance * extent + vertexMergeRoundings * doubleResolution * magnitude;
    }
    return tol;
}

bool withinTolerance(const double* a, const double* b, const Coordinates& tol) {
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
    const auto first = [&](std::size_t o) { return occ[o].coords[0]; };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return first(a) < first(b); });
    std::vector<std::size_t> group(occ.size()), representative;
    std::size_t windowStart = 0;
    for (std::size_t o : order) {
        while (windowStart < representative.size() && first(representative[windowStart]) < first(o) - tol[0])
            ++windowStart;
        std::size_t found = representative.size();
        for (std::size_t r = windowStart; r < representative.size() && found == representative.size(); ++r)
            if (withinTolerance(occ[representative[r]].coords, occ[o].coords, tol)) found = r;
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

} // namespace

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

namespace {

// The facets the polytope is built from; when it owns them, each facet's
// arrays are freed as soon as the polytope has taken what it needs of it, so
// that the facets and the polytope are not held whole at once.
class FacetSource {
public:
    explicit FacetSource(const std::vector<PolytopeFacet>& facets) : facets_(facets) {}
    explicit FacetSource(std::vector<PolytopeFacet>& facets) : facets_(facets), owned_(&facets) {}

    const std::vector<PolytopeFacet>& facets() const { return facets_; }

    std::vector<double> normal(std::size_t i) const {
        const std::span<const double> u = facets_[i].normal();
        return {u.begin(), u.end()};
    }
    void release(std::size_t i) const {
        if (owned_) (*owned_)[i] = PolytopeFacet{};
    }
    void releaseAll() const {
        if (owned_) std::vector<PolytopeFacet>().swap(*owned_);
    }

private:
    const std::vector<PolytopeFacet>& facets_;
    std::vector<PolytopeFacet>* owned_ = nullptr;
};

// Facets take a few hundred nanoseconds each here, so a few thousand of
// them are a fraction of the checkpoint's interval.
void passEvery(const Checkpoint& checkpoint, std::size_t i) {
    if (i % 4096 == 0) pass(checkpoint);
}

// Every facet but the one-point ones becomes a face, its normal and vertex
// list still empty: the numbering gives a face its normal as it takes its
// facet, when the memory of the facets freed before it can serve.
std::vector<PolytopeFace> facesOf(const FacetSource& source) {
    const std::vector<PolytopeFacet>& facets = source.facets();
    std::size_t count = 0;
    for (const PolytopeFacet& facet : facets) count += facet.onePoint ? 0 : 1;
    std::vector<PolytopeFace> faces;
    faces.reserve(count);
    for (std::size_t i = 0; i < facets.size(); ++i)
        if (!facets[i].onePoint) faces.push_back(PolytopeFace{{}, facets[i].offset, {}});
    return faces;
}

bool allHaveIds(const std::vector<PolytopeFacet>& facets) {
    return std::all_of(facets.begin(), facets.end(), [](const PolytopeFacet& f) {
        return f.onePoint || f.vertexIds.size() == f.vertices.size();
    });
}

void addToFace(PolytopeFace& face, std::size_t vertex) {
    if (std::find(face.vertices.begin(), face.vertices.end(), vertex) == face.vertices.end())
        face.vertices.push_back(vertex);
}

// Distinct vertices are numbered in the order they first appear in the facet
// list; the coordinates kept are those of the first appearance.
void numberByIds(const FacetSource& source, Polytope& p, std::vector<PolytopeFace>& faces,
                 const Checkpoint& checkpoint) {
    VertexIdIndex index(faces.size() / 2);
    std::size_t face = 0;
    for (std::size_t i = 0; i < source.facets().size(); ++i) {
        passEvery(checkpoint, i);
        const PolytopeFacet& facet = source.facets()[i];
        if (facet.onePoint) {
            source.release(i);
            continue;
        }
        for (std::size_t v = 0; v < facet.vertices.size(); ++v) {
            const std::size_t number = index.numberOf(facet.vertexIds[v]);
            if (number == p.vertices.size()) {
                const std::span<const double> x = facet.vertices[v];
                p.vertices.emplace_back(x.begin(), x.end());
            }
            addToFace(faces[face], number);
        }
        faces[face].normal = source.normal(i);
        source.release(i);
        ++face;
    }
}

void numberByCoordinates(const std::vector<PolytopeFacet>& facets, Polytope& p, std::vector<PolytopeFace>& faces) {
    std::vector<Occurrence> occ;
    std::size_t face = 0;
    for (const PolytopeFacet& facet : facets) {
        if (facet.onePoint) continue;
        faces[face].normal.assign(facet.normal().begin(), facet.normal().end());
        for (std::span<const double> v : facet.vertices) occ.push_back(Occurrence{face, v.data()});
        ++face;
    }
    const std::vector<std::size_t> group = groupsByCoordinates(occ, std::size_t(p.d));
    std::vector<std::size_t> number(occ.size(), SIZE_MAX);
    for (std::size_t o = 0; o < occ.size(); ++o) {
        std::size_t& id = number[group[o]];
        if (id == SIZE_MAX) {
            id = p.vertices.size();
            p.vertices.emplace_back(occ[o].coords, occ[o].coords + p.d);
        }
        addToFace(faces[occ[o].face], id);
    }
}

// A hash of a face's vertex set whatever the order of its list.
std::uint64_t setHash(const std::vector<std::size_t>& vertices) {
    std::uint64_t h = 0;
    for (std::size_t v : vertices) {
        std::uint64_t x = std::uint64_t(v) + 0x9E3779B97F4A7C15ull;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        h += x ^ (x >> 27);
    }
    return h;
}

// The lists hold each vertex once, so equal sizes and inclusion make equal sets.
bool sameSet(const std::vector<std::size_t>& a, const std::vector<std::size_t>& b) {
    if (a.size() != b.size()) return false;
    return std::all_of(a.begin(), a.end(), [&](std::size_t v) { return std::find(b.begin(), b.end(), v) != b.end(); });
}

// A facet needs d vertices to span its hyperplane; the same vertex set twice
// is one facet. The faces kept so far are found again through a table of
// open addressing on their sets, in place, since a region has millions of faces.
std::vector<PolytopeFace> properFaces(std::vector<PolytopeFace> faces, std::int32_t d, const Checkpoint& checkpoint) {
    std::size_t capacity = 16;
    while (capacity < 2 * faces.size()) capacity *= 2;
    constexpr std::size_t none = SIZE_MAX;
    std::vector<std::size_t> table(capacity, none);
    std::size_t kept = 0;
    for (std::size_t f = 0; f < faces.size(); ++f) {
        passEvery(checkpoint, f);
        if (std::int64_t(faces[f].vertices.size()) < d) continue;
        std::size_t slot = std::size_t(setHash(faces[f].vertices)) & (capacity - 1);
        while (table[slot] != none && !sameSet(faces[table[slot]].vertices, faces[f].vertices))
            slot = (slot + 1) & (capacity - 1);
        if (table[slot] != none) continue;
        table[slot] = kept;
        if (kept != f) faces[kept] = std::move(faces[f]);
        ++kept;
    }
    faces.resize(kept);
    faces.shrink_to_fit();
    return faces;
}

// Renumbers the vertices the kept faces use, in the order they first appear.
void dropUnusedVertices(Polytope& p, const Checkpoint& checkpoint) {
    std::vector<std::size_t> number(p.vertices.size(), SIZE_MAX);
    std::vector<Coordinates> used;
    std::size_t f = 0;
    for (PolytopeFace& face : p.faces) {
        passEvery(checkpoint, ++f);
        for (std::size_t& v : face.vertices) {
            if (number[v] == SIZE_MAX) {
                number[v] = used.size();
                used.push_back(std::move(p.vertices[v]));
            }
            v = number[v];
        }
    }
    freeInSteps(p.vertices, checkpoint);
    p.vertices = std::move(used);
}

Polytope polytopeOf(const FacetSource& source, std::int32_t d, const Checkpoint& checkpoint = {}) {
    Polytope p;
    p.d = d;
    std::vector<PolytopeFace> faces = facesOf(source);
    if (allHaveIds(source.facets()))
        numberByIds(source, p, faces, checkpoint);
    else
        numberByCoordinates(source.facets(), p, faces);
    source.releaseAll();
    p.faces = properFaces(std::move(faces), p.d, checkpoint);
    dropUnusedVertices(p, checkpoint);
    if (p.d == 3)
        for (std::size_t f = 0; f < p.faces.size(); ++f) {
            passEvery(checkpoint, f);
            orderCyclically(p, p.faces[f]);
        }
    return p;
}

} // namespace

Polytope buildPolytope(const RunResult& result) { return polytopeOf(FacetSource(result.facets), result.d); }

Polytope buildPolytope(RunResult&& result, const Checkpoint& checkpoint) {
    return polytopeOf(FacetSource(result.facets), result.d, checkpoint);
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
