/*
 * Recomputes a facet's hyperplane from the points themselves and tests the facet's recorded split
 * against it. The constructor flattens the points into doubles and takes the tolerance scale from
 * them. A check then runs from cheap to costly: the defining set and counts first, then the
 * elimination, then a sweep over all points. The elimination leaves its result in `normal`, which
 * the sweep orients and reads, so the order is fixed. These working arrays belong to the object,
 * so one object serves one check at a time.
 */
#include "region/FacetAudit.h"

#include "geometry/Tolerances.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zregion {

template <class T>
FacetAudit<T>::FacetAudit(const BasicPointSet<T>& points, std::int32_t k)
    : d(points.empty() ? 0 : points.front().dim), n(std::int32_t(points.size())), k(k) {
    coords.reserve(std::size_t(n) * std::size_t(d));
    for (const auto& p : points)
        for (std::int32_t j = 0; j < d; ++j) {
            const double c = j < std::int32_t(p.coords.size()) ? double(p.coords[j]) : 0.0;
            coords.push_back(c);
            size = std::max(size, std::fabs(c));
        }
}

template <class T>
bool FacetAudit<T>::accepts(const BasicFacet<T>& facet) const {
    if (!isProperDefiningSet(facet)) return false;
    // Position k must fall in the block of d positions after the points below: with d = 3 and
    // belowCount = 4, k may be 4, 5 or 6.
    if (facet.belowCount > k || facet.belowCount + d - 1 < k) return false;
    return solveNormal(facet.defset) && splitsAsCarried(facet);
}

// d distinct points, none of them marked above, and a scheme over all n.
template <class T>
bool FacetAudit<T>::isProperDefiningSet(const BasicFacet<T>& facet) const {
    if (std::int32_t(facet.defset.size()) != d || std::int64_t(facet.scheme.size()) != n) return false;
    for (std::size_t a = 0; a < facet.defset.size(); ++a) {
        const std::int32_t i = facet.defset[a];
        // The range test comes first because the scheme may only be asked about indices below n.
        if (i < 0 || i >= n || facet.scheme.test(std::size_t(i))) return false;
        for (std::size_t b = 0; b < a; ++b)
            if (facet.defset[b] == i) return false;
    }
    return true;
}

// The null vector of the d - 1 difference rows into `normal`, by
// Gauss-Jordan elimination with the largest remaining entry as pivot; false
// when the points do not span a hyperplane.
template <class T>
bool FacetAudit<T>::solveNormal(const IndexList& defset) const {
    const std::size_t m = std::size_t(d) - 1, w = std::size_t(d);
    const double* base = point(defset[0]);
    rows.resize(m * w);
    for (std::size_t r = 0; r < m; ++r)
        for (std::size_t c = 0; c < w; ++c) rows[r * w + c] = point(defset[r + 1])[c] - base[c];
    auto at = [&](std::size_t r, std::size_t c) -> double& { return rows[r * w + c]; };
    pivotColumn.assign(m, 0);
    used.assign(w, 0);
    for (std::size_t i = 0; i < m; ++i) {
        std::size_t br = i, bc = 0;
        double best = -1;
        for (std::size_t r = i; r < m; ++r)
            for (std::size_t c = 0; c < w; ++c)
                if (!used[c] && std::fabs(at(r, c)) > best) best = std::fabs(at(r, c)), br = r, bc = c;
        // Negated so that a NaN bound is refused too; coinciding points leave best at 0 and end
        // here.
        if (!(best > auditTolerance * size)) return false;
        for (std::size_t c = 0; c < w; ++c) std::swap(at(i, c), at(br, c));
        used[bc] = 1;
        pivotColumn[i] = bc;
        for (std::size_t r = 0; r < m; ++r) {
            if (r == i) continue;
            const double f = at(r, bc) / at(i, bc);
            for (std::size_t c = 0; c < w; ++c) at(r, c) -= f * at(i, c);
        }
    }
    const std::size_t free = std::size_t(std::find(used.begin(), used.end(), 0) - used.begin());
    normal.assign(w, 0.0);
    normal[free] = 1.0;
    // Row i now holds only its pivot and the free column, so its equation gives one component. For
    // d = 2 and points (0,0) and (2,1), the row (2,1) gives the normal (-0.5, 1).
    for (std::size_t i = 0; i < m; ++i) normal[pivotColumn[i]] = -at(i, free) / at(i, pivotColumn[i]);
    return true;
}

// Every point off the defining set lies clearly on the side the facet says,
// in the sense of the facet's own normal: above exactly where its scheme is
// set, and belowCount of them below.
template <class T>
bool FacetAudit<T>::splitsAsCarried(const BasicFacet<T>& facet) const {
    double sense = 0, length = 0;
    for (std::int32_t c = 0; c < d; ++c) {
        sense += normal[c] * double(facet.normal.coords[c]);
        length += normal[c] * normal[c];
    }
    if (!std::isfinite(sense) || sense == 0) return false;
    if (sense < 0)
        for (double& c : normal) c = -c;
    // The normal isn't of unit length, so the bound is scaled by its length instead of dividing
    // every s.
    const double bound = auditTolerance * size * std::sqrt(length);
    const double* base = point(facet.defset[0]);
    // Sorted in a copy, since the order of defset is significant; the sweep meets members in
    // ascending index order.
    members.assign(facet.defset.begin(), facet.defset.end());
    std::sort(members.begin(), members.end());
    std::size_t next = 0;
    std::int32_t below = 0;
    for (std::int32_t j = 0; j < n; ++j) {
        if (next < members.size() && members[next] == j) {
            ++next;
            continue;
        }
        const double* x = point(j);
        double s = 0;
        for (std::int32_t c = 0; c < d; ++c) s += normal[c] * (x[c] - base[c]);
        if (!(std::fabs(s) > bound)) return false;
        if ((s > 0) != facet.scheme.test(std::size_t(j))) return false;
        // s can't be zero here, so each point counts on exactly one side.
        below += s < 0;
    }
    return below == facet.belowCount;
}

template class FacetAudit<float>;
template class FacetAudit<double>;

} // namespace zregion
