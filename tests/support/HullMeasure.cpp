/*
 * Measures a convex hull's volume and centroid with qhull. The entry function flattens the points
 * and builds a triangulated hull; a helper then cuts it into simplices that share qhull's interior
 * point. The volume summed over these simplices is compared with qhull's own total, and the result
 * is marked ok when the two agree.
 */
#include "support/HullMeasure.h"

#include <cmath>
#include <cstdio>

extern "C" {
#include <libqhull_r/qhull_ra.h>
}

namespace zregion::test {
namespace {

// Gaussian elimination with partial pivoting on a private copy, so the caller's rows stay
// unchanged.
double determinant(std::vector<std::vector<double>> m) {
    const std::size_t d = m.size();
    double det = 1;
    for (std::size_t c = 0; c < d; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < d; ++r)
            if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
        if (m[pivot][c] == 0) return 0;
        // A row swap flips the determinant's sign, so the running product flips with it.
        if (pivot != c) std::swap(m[pivot], m[c]), det = -det;
        det *= m[c][c];
        for (std::size_t r = c + 1; r < d; ++r) {
            const double factor = m[r][c] / m[c][c];
            for (std::size_t k = c; k < d; ++k) m[r][k] -= factor * m[c][k];
        }
    }
    return det;
}

// The simplices from qhull's interior point over its triangulated facets
// give the centroid; qhull's own total gives the volume.
void measureFacets(qhT* qh, std::size_t d, HullMeasure& m) {
    // A simplex has the apex and a facet's d vertices as corners, so its volume is |det| / d! and
    // its centroid is the corner sum over d + 1. In the plane the divisors are 2 and 3.
    const double* apex = qh->interior_point;
    double factorial = 1, summed = 0;
    for (std::size_t i = 2; i <= d; ++i) factorial *= double(i);
    std::vector<double> moment(d, 0.0);
    facetT* facet;
    vertexT *vertex, **vertexp;
    FORALLfacets {
        std::vector<std::vector<double>> rows;
        std::vector<double> sum(apex, apex + d);
        FOREACHvertex_(facet->vertices) {
            std::vector<double> row(d);
            for (std::size_t i = 0; i < d; ++i) row[i] = vertex->point[i] - apex[i], sum[i] += vertex->point[i];
            rows.push_back(std::move(row));
        }
        if (rows.size() != d) return;
        const double volume = std::fabs(determinant(rows)) / factorial;
        summed += volume;
        for (std::size_t i = 0; i < d; ++i) moment[i] += volume * sum[i] / double(d + 1);
    }
    qh_getarea(qh, qh->facet_list);
    m.volume = qh->totvol;
    for (double& c : moment) c /= summed;
    m.centroid = moment;
    // The result stays not ok if a facet without exactly d vertices ended the loop early.
    m.ok = summed > 0 && std::fabs(summed - m.volume) <= 1e-9 * m.volume;
}

} // namespace

HullMeasure qhullMeasure(const std::vector<std::vector<double>>& points) {
    HullMeasure m;
    if (points.empty()) return m;
    const std::size_t d = points[0].size();
    std::vector<coordT> coords;
    for (const auto& p : points) coords.insert(coords.end(), p.begin(), p.end());
    std::FILE* quiet = std::fopen("/dev/null", "w");
    qhT storage;
    qhT* qh = &storage;
    qh_zero(qh, quiet);
    // Qt triangulates the facets, which the simplex sum relies on; FA asks for area and volume.
    char flags[] = "qhull Qt FA";
    if (qh_new_qhull(qh, int(d), int(points.size()), coords.data(), False, flags, nullptr, quiet) == 0)
        measureFacets(qh, d, m);
    qh_freeqhull(qh, !qh_ALL);
    int curlong = 0, totlong = 0;
    qh_memfreeshort(qh, &curlong, &totlong);
    if (quiet) std::fclose(quiet);
    return m;
}

} // namespace zregion::test
