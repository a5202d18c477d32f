#include "run/DefiningNormals.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace zregion {

namespace {

using Rows = std::vector<std::vector<double>>;

// The null vector of the d - 1 difference rows by Gaussian elimination with
// full pivoting; empty when the rows are of lower rank.
std::vector<double> nullVector(Rows rows, std::size_t d) {
    std::vector<std::size_t> pivotColumn;
    std::vector<char> used(d, 0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::size_t br = i, bc = 0;
        double best = 0;
        for (std::size_t r = i; r < rows.size(); ++r)
            for (std::size_t c = 0; c < d; ++c)
                if (!used[c] && std::fabs(rows[r][c]) > best) best = std::fabs(rows[r][c]), br = r, bc = c;
        if (!(best > 0) || !std::isfinite(best)) return {};
        std::swap(rows[i], rows[br]);
        used[bc] = 1;
        pivotColumn.push_back(bc);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (r == i) continue;
            const double f = rows[r][bc] / rows[i][bc];
            for (std::size_t c = 0; c < d; ++c) rows[r][c] -= f * rows[i][c];
        }
    }
    const std::size_t free = std::size_t(std::find(used.begin(), used.end(), 0) - used.begin());
    std::vector<double> normal(d, 0.0);
    normal[free] = 1.0;
    for (std::size_t i = 0; i < rows.size(); ++i) normal[pivotColumn[i]] = -rows[i][free] / rows[i][pivotColumn[i]];
    return normal;
}

// The unit normal through the defining points, turned to the sense of the
// outward normal the facet has.
bool setDefiningNormal(PolytopeFacet& out, const BasicFacet<float>& facet, const BasicPointSet<float>& points) {
    const std::size_t d = out.normal().size();
    if (facet.defset.size() != d) return false;
    for (std::int32_t i : facet.defset)
        if (i < 0 || std::size_t(i) >= points.size()) return false;
    const std::vector<float>& base = points[std::size_t(facet.defset[0])].coords;
    Rows rows;
    for (std::size_t r = 1; r < d; ++r) {
        const std::vector<float>& x = points[std::size_t(facet.defset[r])].coords;
        std::vector<double>& row = rows.emplace_back(d);
        for (std::size_t c = 0; c < d; ++c) row[c] = double(x[c]) - double(base[c]);
    }
    std::vector<double> normal = nullVector(std::move(rows), d);
    if (normal.empty()) return false;
    double sense = 0, length = 0;
    for (std::size_t c = 0; c < d; ++c) {
        sense += normal[c] * out.normal()[c];
        length += normal[c] * normal[c];
    }
    if (!(sense != 0) || !std::isfinite(sense)) return false;
    length = std::copysign(std::sqrt(length), sense);
    for (double& c : normal) c /= length;
    out.setNormal(normal);
    return true;
}

// Points within this share of the size of the centred points of the
// hyperplane count as on it, as in the walk's own tie test in float.
constexpr double onPlaneShare = 1e-6;

bool splitHolds(const PolytopeFacet& out, const BasicFacet<float>& facet, const BasicPointSet<float>& points,
                double w, double tolerance) {
    const std::vector<float>& base = points[std::size_t(facet.defset[0])].coords;
    std::int64_t beyond = 0, on = 0;
    for (const auto& p : points) {
        double s = 0;
        for (std::size_t j = 0; j < p.coords.size(); ++j) s += out.normal()[j] * (double(p.coords[j]) - double(base[j]));
        if (s > tolerance) ++beyond;
        else if (!(s < -tolerance)) ++on;
    }
    const auto d = std::int64_t(facet.defset.size());
    return on == d && (double(beyond) == w || double(beyond) == w - double(d));
}

} // namespace

bool onePointSplitsHold(const std::vector<PolytopeFacet>& absolute, const std::list<BasicFacet<float>>& facets,
                        const BasicPointSet<float>& points, double w) {
    double size = 0;
    for (const auto& p : points)
        for (float c : p.coords) size = std::max(size, std::fabs(double(c)));
    auto f = facets.begin();
    for (const PolytopeFacet& out : absolute) {
        if (out.onePoint && !f->defset.empty() && !splitHolds(out, *f, points, w, onPlaneShare * size)) return false;
        ++f;
    }
    return true;
}

bool setDefiningNormals(std::vector<PolytopeFacet>& absolute, const std::list<BasicFacet<float>>& facets,
                        const BasicPointSet<float>& points) {
    auto f = facets.begin();
    for (PolytopeFacet& out : absolute) {
        // A one-point facet is judged by its point alone; it keeps its normal when its defining set gives none.
        if (!setDefiningNormal(out, *f, points) && !out.onePoint) return false;
        ++f;
    }
    return true;
}

} // namespace zregion
