#include "run/PolytopeMeasure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

extern "C" {
#include <libqhull_r/qhull_ra.h>
}

namespace zregion {
namespace {

// The hull is computed on coordinates centred and scaled to unit spread, so
// that qhull's fixed precision thresholds suit regions of any size.
struct Frame {
    std::vector<double> shift;
    std::vector<double> scale;
};

Frame unitFrame(const std::vector<std::vector<double>>& vertices) {
    const std::size_t d = vertices[0].size();
    Frame f{std::vector<double>(d, 0.0), std::vector<double>(d, 1.0)};
    for (std::size_t i = 0; i < d; ++i) {
        double lo = vertices[0][i], hi = lo;
        for (const auto& v : vertices) {
            lo = std::min(lo, v[i]);
            hi = std::max(hi, v[i]);
        }
        f.shift[i] = (lo + hi) / 2;
        if (hi > lo) f.scale[i] = hi - lo;
    }
    return f;
}

double determinant(std::vector<std::vector<double>> m) {
    const std::size_t d = m.size();
    double det = 1;
    for (std::size_t c = 0; c < d; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < d; ++r)
            if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
        if (m[pivot][c] == 0) return 0;
        if (pivot != c) {
            std::swap(m[pivot], m[c]);
            det = -det;
        }
        det *= m[c][c];
        for (std::size_t r = c + 1; r < d; ++r) {
            const double factor = m[r][c] / m[c][c];
            for (std::size_t k = c; k < d; ++k) m[r][k] -= factor * m[c][k];
        }
    }
    return det;
}

// Sums the cones from qhull's interior point over every simplicial facet.
void sumCones(qhT* qh, std::size_t d, PolytopeMeasure& m) {
    const double* apex = qh->interior_point;
    double factorial = 1;
    for (std::size_t i = 2; i <= d; ++i) factorial *= double(i);
    std::vector<double> moment(d, 0.0);
    facetT* facet;
    vertexT *vertex, **vertexp;
    FORALLfacets {
        std::vector<std::vector<double>> rows;
        std::vector<double> sum(apex, apex + d);
        FOREACHvertex_(facet->vertices) {
            std::vector<double> row(d);
            for (std::size_t i = 0; i < d; ++i) {
                row[i] = vertex->point[i] - apex[i];
                sum[i] += vertex->point[i];
            }
            rows.push_back(std::move(row));
        }
        if (rows.size() != d) continue;
        const double volume = std::fabs(determinant(rows)) / factorial;
        m.volume += volume;
        for (std::size_t i = 0; i < d; ++i) moment[i] += volume * sum[i] / double(d + 1);
    }
    m.barycentre = moment;
}

void closeFile(std::FILE* f) {
    if (f) std::fclose(f);
}

} // namespace

PolytopeMeasure measureHull(const std::vector<std::vector<double>>& vertices) {
    PolytopeMeasure m;
    if (vertices.empty()) return m;
    const std::size_t d = vertices[0].size();
    if (d < 2 || vertices.size() <= d) return m;
    const Frame frame = unitFrame(vertices);
    std::vector<coordT> coords;
    for (const auto& v : vertices)
        for (std::size_t i = 0; i < d; ++i) coords.push_back((v[i] - frame.shift[i]) / frame.scale[i]);

    std::unique_ptr<std::FILE, void (*)(std::FILE*)> quiet(std::fopen("/dev/null", "w"), closeFile);
    qhT qhStorage;
    qhT* qh = &qhStorage;
    QHULL_LIB_CHECK
    qh_zero(qh, quiet.get());
    char flags[] = "qhull Qt";
    const int exitCode = qh_new_qhull(qh, int(d), int(vertices.size()), coords.data(), False, flags, nullptr,
                                      quiet.get());
    if (exitCode == 0) {
        sumCones(qh, d, m);
        m.known = m.volume > 0;
    }
    qh_freeqhull(qh, !qh_ALL);
    int curlong = 0, totlong = 0;
    qh_memfreeshort(qh, &curlong, &totlong);
    if (!m.known) return PolytopeMeasure{};

    double jacobian = 1;
    for (std::size_t i = 0; i < d; ++i) jacobian *= frame.scale[i];
    for (std::size_t i = 0; i < d; ++i) m.barycentre[i] = frame.shift[i] + frame.scale[i] * m.barycentre[i] / m.volume;
    m.volume *= jacobian;
    return m;
}

} // namespace zregion
