#include "command/MeasureCheck.h"

#include "check/UnitFrame.h"
#include "run/PrincipalFrame.h"

#include <cfloat>
#include <cmath>
#include <functional>
#include <cstdio>
#include <string>

extern "C" {
#include <libqhull_r/qhull_ra.h>
}

namespace zregion::cli {
namespace {

using Coordinates = std::vector<double>;

struct HullMeasure {
    bool ok = false;
    double volume = 0;
    Coordinates centroid;
};

double determinant(std::vector<Coordinates> m) {
    const std::size_t d = m.size();
    double det = 1;
    for (std::size_t c = 0; c < d; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < d; ++r)
            if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
        if (m[pivot][c] == 0) return 0;
        if (pivot != c) std::swap(m[pivot], m[c]), det = -det;
        det *= m[c][c];
        for (std::size_t r = c + 1; r < d; ++r) {
            const double factor = m[r][c] / m[c][c];
            for (std::size_t k = c; k < d; ++k) m[r][k] -= factor * m[c][k];
        }
    }
    return det;
}

// Simplices from qhull's interior point over its triangulated facets.
HullMeasure simplexSums(qhT* qh, std::size_t d) {
    HullMeasure m;
    const double* apex = qh->interior_point;
    double factorial = 1;
    for (std::size_t i = 2; i <= d; ++i) factorial *= double(i);
    Coordinates moment(d, 0.0);
    facetT* facet;
    vertexT *vertex, **vertexp;
    FORALLfacets {
        std::vector<Coordinates> rows;
        Coordinates sum(apex, apex + d);
        FOREACHvertex_(facet->vertices) {
            Coordinates row(d);
            for (std::size_t i = 0; i < d; ++i) row[i] = vertex->point[i] - apex[i], sum[i] += vertex->point[i];
            rows.push_back(std::move(row));
        }
        if (rows.size() != d) return m;
        const double volume = std::fabs(determinant(rows)) / factorial;
        m.volume += volume;
        for (std::size_t i = 0; i < d; ++i) moment[i] += volume * sum[i] / double(d + 1);
    }
    for (double& c : moment) c /= m.volume;
    m.centroid = std::move(moment);
    m.ok = m.volume > 0 && std::isfinite(m.volume);
    return m;
}

HullMeasure hullMeasure(const std::vector<Coordinates>& points, std::size_t d, const char* options) {
    std::vector<coordT> coords;
    coords.reserve(points.size() * d);
    for (const Coordinates& p : points) coords.insert(coords.end(), p.begin(), p.end());
    std::FILE* quiet = std::fopen("/dev/null", "w");
    qhT storage;
    qhT* qh = &storage;
    qh_zero(qh, quiet);
    std::string flags = options;
    HullMeasure m;
    if (quiet && qh_new_qhull(qh, int(d), int(points.size()), coords.data(), False, flags.data(), nullptr, quiet) == 0)
        m = simplexSums(qh, d);
    qh_freeqhull(qh, !qh_ALL);
    int curlong = 0, totlong = 0;
    qh_memfreeshort(qh, &curlong, &totlong);
    if (quiet) std::fclose(quiet);
    return m;
}

// The frame the hull is taken in: the vertices' unit ranges, or their
// principal axes when they are thin along a direction no axis follows, where
// qhull's rounding in the unit ranges would swamp the thin extent.
struct HullFrame {
    std::function<Coordinates(const Coordinates&)> map;
    double logVolumeFactor = 0;

    static HullFrame of(const std::vector<Coordinates>& vertices, std::size_t d) {
        const PrincipalFrame principal = PrincipalFrame::of(vertices);
        if (principal.changes())
            return {[principal](const Coordinates& x) { return principal.toFrame(x); }, std::log(principal.volumeFactor())};
        const UnitFrame unit = UnitFrame::of(vertices, d);
        double logFactor = 0;
        for (double r : unit.range) logFactor += std::log(r);
        return {[unit](const Coordinates& x) { return unit.map(x); }, logFactor};
    }
};

// Both measures are compared in the hull's frame, the volumes through their
// logarithms, so that no product of ranges overflows.
MeasureCheckReport compared(const HullMeasure& hull, const HullFrame& frame, const PolytopeMeasure& measure,
                            double bound) {
    MeasureCheckReport report;
    report.compared = true;
    report.bound = bound;
    const double logHull = std::log(hull.volume) + frame.logVolumeFactor;
    if (!measure.known) {
        report.beyondRange = !(logHull > std::log(DBL_MIN) && logHull < std::log(DBL_MAX));
        report.volumeDeviation = report.barycentreDeviation = report.beyondRange ? 0 : HUGE_VAL;
        report.passed = report.beyondRange;
        return report;
    }
    report.volumeDeviation = std::fabs(std::log(measure.volume) - logHull);
    const Coordinates centroid = frame.map(measure.barycentre);
    for (std::size_t i = 0; i < centroid.size(); ++i)
        report.barycentreDeviation = std::max(report.barycentreDeviation, std::fabs(centroid[i] - hull.centroid[i]));
    report.passed = report.volumeDeviation <= report.bound && report.barycentreDeviation <= report.bound;
    return report;
}

} // namespace

// Without merging, qhull takes a fraction of the time on the many coplanar
// vertices of a region in five dimensions and more, but rounding can then
// bend its hull; only the hull it merges where rounding demands decides a failure.
MeasureCheckReport checkMeasure(const Polytope& p, const PolytopeMeasure& measure, double bound) {
    MeasureCheckReport report;
    const std::size_t d = std::size_t(p.d);
    if (d >= 2 && p.vertices.size() > d) {
        const HullFrame frame = HullFrame::of(p.vertices, d);
        std::vector<Coordinates> framed;
        framed.reserve(p.vertices.size());
        for (const Coordinates& v : p.vertices) framed.push_back(frame.map(v));
        const HullMeasure quick = hullMeasure(framed, d, "qhull Qt Q0");
        if (quick.ok) report = compared(quick, frame, measure, bound);
        if (!report.passed) {
            const HullMeasure merged = hullMeasure(framed, d, "qhull Qt");
            report = merged.ok ? compared(merged, frame, measure, bound) : MeasureCheckReport{};
        }
    }
    report.vertices = p.vertices.size();
    return report;
}

} // namespace zregion::cli
