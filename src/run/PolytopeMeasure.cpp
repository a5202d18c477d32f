#include "run/Polytope.h"
#include "run/PolytopeMeasure.h"

#include "geometry/Tolerances.h"
#include "geometry/WorkerPool.h"
#include "run/MeasureFrame.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace zregion {
namespace {

using Coordinates = std::vector<double>;
using VertexSet = std::vector<std::size_t>;  // sorted indices into Polytope::vertices

// Faces between two checkpoints in the loops that take a face in well under a microsecond.
constexpr std::size_t faceSteps = 4096;

double dot(const Coordinates& a, const Coordinates& b) {
    double s = 0;
    for (std::size_t i = 0; i < a.size(); ++i) s += a[i] * b[i];
    return s;
}

// An orthonormal basis of the affine hull of some vertices, from the first.
struct Span {
    Coordinates origin;
    std::vector<Coordinates> basis;

    double distanceTo(const Coordinates& x) const {
        Coordinates r(x.size());
        for (std::size_t i = 0; i < x.size(); ++i) r[i] = x[i] - origin[i];
        for (const Coordinates& e : basis) {
            const double c = dot(r, e);
            for (std::size_t i = 0; i < r.size(); ++i) r[i] -= c * e[i];
        }
        return std::sqrt(dot(r, r));
    }
};

// The measure of one face within its own affine hull.
struct Piece {
    double volume = 0;
    Coordinates centroid;
    Span span;
};

// Sums cones from one apex over the facets of a j-dimensional face.
class Cones {
public:
    Cones(Coordinates apex, std::int32_t j) : apex_(std::move(apex)), j_(j), moment_(apex_.size(), 0.0) {}

    // The centroid of a cone lies j / (j + 1) of the way from its apex to its base's centroid.
    void add(double height, const Piece& base) {
        if (!(base.volume > 0)) return;
        const double volume = height * base.volume / double(j_);
        const double share = double(j_) / double(j_ + 1);
        for (std::size_t i = 0; i < apex_.size(); ++i)
            moment_[i] += volume * (apex_[i] + share * (base.centroid[i] - apex_[i]));
        volume_ += volume;
    }

    void finish(Piece& piece) const {
        piece.volume = volume_;
        piece.centroid = moment_;
        for (double& c : piece.centroid) c = volume_ > 0 ? c / volume_ : 0;
    }

private:
    Coordinates apex_;
    std::int32_t j_;
    Coordinates moment_;
    double volume_ = 0;
};

// The facets of the polytope are passed by address, the faces below them by value.
const VertexSet& setOf(const VertexSet& s) { return s; }
const VertexSet& setOf(const VertexSet* s) { return *s; }

class FaceMeasure {
public:
    // The vertices in the measure's frame, where every coordinate spans about 2 to 4.
    FaceMeasure(std::vector<Coordinates> vertices, std::int32_t d) : vertices_(std::move(vertices)), d_(d) {
        double widest = 0;
        for (std::int32_t i = 0; i < d; ++i) {
            double lo = vertices_[0][i], hi = lo;
            for (const Coordinates& v : vertices_) lo = std::min(lo, v[i]), hi = std::max(hi, v[i]);
            widest = std::max(widest, hi - lo);
        }
        // Vertices closer to each other's hull than this add nothing measurable.
        tolerance_ = measureTolerance * widest;
    }

    const std::vector<Coordinates>& vertices() const { return vertices_; }
    void release(const Checkpoint& checkpoint) { freeInSteps(vertices_, checkpoint); }

    // The measure of a j-face within its affine hull; siblings are the other
    // facets of the (j + 1)-face it is a facet of. Each facet of this face is
    // a ridge of that parent, and a ridge of a polytope lies in exactly two of
    // its facets, so it is this face's intersection with one sibling. The
    // cones start at the face's first vertex, so the facets through that
    // vertex need no measure.
    template <class Siblings>
    Piece measure(const VertexSet& face, std::int32_t j, const Siblings& siblings) const {
        Piece piece;
        piece.span = spanOf(face, j);
        if (std::int32_t(piece.span.basis.size()) != j) return piece;
        if (j == 1) return edgeMeasure(face, std::move(piece));
        const std::vector<VertexSet> subs = subFaces(face, j, siblings);
        const Coordinates& apex = vertices_[face[0]];
        Cones cones(apex, j);
        // A face's intersection with itself is no facet of it, so the list serves as its own siblings.
        for (const VertexSet& sub : subs) {
            if (sub[0] == face[0]) continue;
            const Piece base = measure(sub, j - 1, subs);
            cones.add(base.span.distanceTo(apex), base);
        }
        cones.finish(piece);
        return piece;
    }

    template <class Vertices>
    Coordinates meanOf(const Vertices& face) const {
        Coordinates c(std::size_t(d_), 0.0);
        for (std::size_t v : face)
            for (std::int32_t i = 0; i < d_; ++i) c[i] += vertices_[v][i];
        for (double& x : c) x /= double(face.size());
        return c;
    }

private:
    // Gram-Schmidt on the differences to the first vertex, taking the largest
    // remainder first so that near-dependent vertices are the ones left out.
    // A j-face takes j directions at most: what its vertices stray beyond them
    // is their rounding, which far from the origin can exceed the tolerance.
    Span spanOf(const VertexSet& face, std::int32_t j) const {
        const std::size_t d = std::size_t(d_);
        Span span;
        span.origin = vertices_[face[0]];
        std::vector<double> rest(face.size() * d), norms(face.size(), 0.0);
        for (std::size_t r = 0; r < face.size(); ++r)
            for (std::size_t i = 0; i < d; ++i) {
                rest[r * d + i] = vertices_[face[r]][i] - span.origin[i];
                norms[r] += rest[r * d + i] * rest[r * d + i];
            }
        while (span.basis.size() < std::size_t(j)) {
            const std::size_t best = std::size_t(std::max_element(norms.begin(), norms.end()) - norms.begin());
            const double length = std::sqrt(norms[best]);
            if (!(length > tolerance_)) break;
            Coordinates e(rest.begin() + std::ptrdiff_t(best * d), rest.begin() + std::ptrdiff_t(best * d + d));
            for (double& c : e) c /= length;
            for (std::size_t r = 0; r < face.size(); ++r) {
                double* x = &rest[r * d];
                double c = 0;
                for (std::size_t i = 0; i < d; ++i) c += x[i] * e[i];
                norms[r] = 0;
                for (std::size_t i = 0; i < d; ++i) x[i] -= c * e[i], norms[r] += x[i] * x[i];
            }
            span.basis.push_back(std::move(e));
        }
        return span;
    }

    Piece edgeMeasure(const VertexSet& face, Piece piece) const {
        const Coordinates& e = piece.span.basis[0];
        double lo = 0, hi = 0;
        for (std::size_t v : face) {
            double t = 0;
            for (std::int32_t i = 0; i < d_; ++i) t += (vertices_[v][i] - piece.span.origin[i]) * e[i];
            lo = std::min(lo, t), hi = std::max(hi, t);
        }
        piece.volume = hi - lo;
        piece.centroid = piece.span.origin;
        for (std::int32_t i = 0; i < d_; ++i) piece.centroid[i] += e[i] * (lo + hi) / 2;
        return piece;
    }

    // Intersections with too few vertices to span j - 1 dimensions are no facets.
    template <class Siblings>
    std::vector<VertexSet> subFaces(const VertexSet& face, std::int32_t j, const Siblings& siblings) const {
        std::vector<VertexSet> subs;
        for (const auto& s : siblings) {
            const VertexSet& sibling = setOf(s);
            VertexSet common;
            std::set_intersection(face.begin(), face.end(), sibling.begin(), sibling.end(), std::back_inserter(common));
            if (std::int32_t(common.size()) >= j && common.size() < face.size()) subs.push_back(std::move(common));
        }
        std::sort(subs.begin(), subs.end());
        subs.erase(std::unique(subs.begin(), subs.end()), subs.end());
        return subs;
    }

    std::vector<Coordinates> vertices_;
    std::int32_t d_;
    double tolerance_ = 0;
};

// The neighbours of the faces first .. first + count, on the threads.
void neighboursInto(std::vector<std::vector<std::size_t>>& neighbours, const std::vector<VertexSet>& faces,
                    const std::vector<std::vector<std::size_t>>& incident, std::int32_t d,
                    std::vector<std::vector<std::uint32_t>>& shared, WorkerPool& workers, std::size_t first,
                    std::size_t size) {
    workers.forEach(size, 1024, [&](std::size_t begin, std::size_t end, unsigned worker) {
        std::vector<std::uint32_t>& count = shared[worker];
        if (count.empty()) count.assign(faces.size(), 0);
        std::vector<std::size_t> touched;
        for (std::size_t f = first + begin; f < first + end; ++f) {
            touched.clear();
            for (std::size_t v : faces[f])
                for (std::size_t g : incident[v])
                    if (g != f && count[g]++ == 0) touched.push_back(g);
            for (std::size_t g : touched) {
                if (std::int64_t(count[g]) >= d - 1) neighbours[f].push_back(g);
                count[g] = 0;
            }
        }
    });
}

// The facets that share at least d - 1 vertices with each facet: those its ridges lie on.
// Each facet's list depends only on the incidences, so the threads share the facets.
std::vector<std::vector<std::size_t>> neighboursOf(const std::vector<VertexSet>& faces, std::size_t vertexCount,
                                                   std::int32_t d, WorkerPool& workers, const Checkpoint& checkpoint) {
    std::vector<std::vector<std::size_t>> incident(vertexCount);
    CheckpointCounter check(checkpoint, faceSteps);
    for (std::size_t f = 0; f < faces.size(); ++f) {
        check.advance();
        for (std::size_t v : faces[f]) incident[v].push_back(f);
    }
    std::vector<std::vector<std::size_t>> neighbours(faces.size());
    std::vector<std::vector<std::uint32_t>> shared(workers.size());
    constexpr std::size_t chunk = 16 * 1024;
    for (std::size_t first = 0; first < faces.size(); first += chunk) {
        pass(checkpoint);
        neighboursInto(neighbours, faces, incident, d, shared, workers, first, std::min(chunk, faces.size() - first));
    }
    freeInSteps(incident, checkpoint);
    return neighbours;
}

// The facets' heights over the apex, from their normals in the frame and the
// mean of their vertices, which stay exact where an offset far from the
// origin would cancel; none at all when the apex is not inside every facet.
std::vector<double> heightsOver(const Coordinates& apex, const Polytope& p, const MeasureFrame& frame,
                                const FaceMeasure& measure, const Checkpoint& checkpoint) {
    std::vector<double> heights(p.faces.size());
    CheckpointCounter check(checkpoint, faceSteps);
    for (std::size_t f = 0; f < p.faces.size(); ++f) {
        check.advance();
        const Coordinates base = measure.meanOf(p.faces[f].vertices);
        const Coordinates normal = frame.mapNormal(p.faces[f].normal);
        double height = 0;
        for (std::size_t i = 0; i < apex.size(); ++i) height += normal[i] * (base[i] - apex[i]);
        if (!(height > 0)) return {};
        heights[f] = height;
    }
    return heights;
}

} // namespace

PolytopeMeasure measurePolytope(const Polytope& p, WorkerPool& workers, const Checkpoint& checkpoint) {
    PolytopeMeasure m;
    MeasureFrame frame;
    if (p.d < 2 || p.vertices.size() <= std::size_t(p.d) || p.faces.size() <= std::size_t(p.d)) return m;
    if (!MeasureFrame::of(p.vertices, std::size_t(p.d), frame)) return m;
    CheckpointCounter check(checkpoint, faceSteps);
    std::vector<Coordinates> framed;
    framed.reserve(p.vertices.size());
    for (const Coordinates& v : p.vertices) {
        check.advance();
        framed.push_back(frame.map(v));
    }
    std::vector<VertexSet> faces;
    faces.reserve(p.faces.size());
    for (const PolytopeFace& f : p.faces) {
        check.advance();
        faces.push_back(f.vertices);
        std::sort(faces.back().begin(), faces.back().end());
    }
    pass(checkpoint);
    std::vector<std::vector<std::size_t>> neighbours =
        neighboursOf(faces, p.vertices.size(), p.d, workers, checkpoint);
    FaceMeasure measure(std::move(framed), p.d);
    VertexSet all(p.vertices.size());
    for (std::size_t v = 0; v < all.size(); ++v) all[v] = v;
    const Coordinates apex = measure.meanOf(all);
    const std::vector<double> heights = heightsOver(apex, p, frame, measure, checkpoint);
    if (heights.empty()) return m;
    // The facets are measured on the threads a block at a time and their cones
    // added in facet order, so the sums are the same for any thread count.
    constexpr std::size_t blockFaces = 4096;
    std::vector<Piece> bases;
    Cones cones(apex, p.d);
    for (std::size_t first = 0; first < faces.size(); first += blockFaces) {
        pass(checkpoint);
        bases.assign(std::min(blockFaces, faces.size() - first), Piece{});
        workers.forEach(bases.size(), 64, [&](std::size_t begin, std::size_t end, unsigned) {
            std::vector<const VertexSet*> siblings;
            for (std::size_t i = begin; i < end; ++i) {
                siblings.clear();
                for (std::size_t g : neighbours[first + i]) siblings.push_back(&faces[g]);
                bases[i] = measure.measure(faces[first + i], p.d - 1, siblings);
            }
        });
        for (std::size_t i = 0; i < bases.size(); ++i) cones.add(heights[first + i], bases[i]);
    }
    freeInSteps(neighbours, checkpoint);
    freeInSteps(faces, checkpoint);
    measure.release(checkpoint);
    Piece solid;
    cones.finish(solid);
    const double volume = frame.restoreVolume(solid.volume);
    if (!(solid.volume > 0) || !(volume > 0) || !std::isfinite(volume)) return m;
    m.known = true;
    m.volume = volume;
    m.barycentre = frame.restorePoint(solid.centroid);
    return m;
}

} // namespace zregion
