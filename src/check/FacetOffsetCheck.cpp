#include "check/FacetOffsetCheck.h"

#include "check/CoordinateColumns.h"
#include "check/ProjectionSelection.h"
#include "check/UnitFrame.h"
#include "geometry/EuclideanLength.h"
#include "geometry/WorkerPool.h"
#include "geometry/WeightTotal.h"

#include <algorithm>
#include <cmath>

namespace zregion {

namespace {

using Coordinates = std::vector<double>;

// A worker's selection restarts at each block, so this size must not be made to depend on the
// number of threads.
constexpr std::size_t facetBlock = 256;

// The points in the unit frame, in columns that every worker's selection reads.
struct ColumnFrame {
    std::size_t d = 0;
    UnitFrame unit;
    CoordinateColumns columns;
};

ColumnFrame columnFrameOf(const std::vector<Coordinates>& points, std::size_t d) {
    ColumnFrame frame{d, UnitFrame::of(points, d), {}};
    Coordinates packed;
    packed.reserve(points.size() * d);
    for (const Coordinates& x : points)
        for (std::size_t j = 0; j < d; ++j) packed.push_back((x[j] - frame.unit.centre[j]) / frame.unit.range[j]);
    frame.columns = CoordinateColumns(packed, d);
    return frame;
}

bool isFinite(const PolytopeFacet& facet, std::size_t d) {
    // A facet without vertices or with a normal of the wrong length is counted as not finite too,
    // which keeps offsetDeviation from reading past the normal's end.
    if (facet.vertices.empty() || facet.normal().size() != d || !std::isfinite(facet.offset)) return false;
    auto finite = [](double c) { return std::isfinite(c); };
    if (!std::all_of(facet.normal().begin(), facet.normal().end(), finite)) return false;
    return std::all_of(facet.vertices.begin(), facet.vertices.end(),
                       [&](std::span<const double> v) { return std::all_of(v.begin(), v.end(), finite); });
}

// What one worker reuses from facet to facet.
struct WorkerScratch {
    ProjectionSelection selection;
    Coordinates normal;
};

// u . x = b becomes (u * range) . x' = b - u . centre; the deviation is
// measured after that normal is made unit. Held to every vertex, the offset
// b is each vertex's height in turn, and the facet's own offset is not used.
double offsetDeviation(const ColumnFrame& frame, const PolytopeFacet& facet, bool everyVertex, WorkerScratch& scratch) {
    Coordinates& normal = scratch.normal;
    normal.resize(frame.d);
    double shift = 0;
    for (std::size_t j = 0; j < frame.d; ++j) {
        normal[j] = facet.normal()[j] * frame.unit.range[j];
        shift += facet.normal()[j] * frame.unit.centre[j];
    }
    const double length = euclideanLength(normal);
    const double support = scratch.selection.support(normal, facet.levelPoint);
    double deviation = everyVertex ? 0.0 : std::fabs(facet.offset - shift - support) / length;
    if (everyVertex)
        for (std::span<const double> v : facet.vertices) {
            double height = 0;
            for (std::size_t j = 0; j < frame.d; ++j) height += facet.normal()[j] * v[j];
            deviation = std::max(deviation, std::fabs(height - shift - support) / length);
        }
    return std::isnan(deviation) ? std::numeric_limits<double>::infinity() : deviation;
}

void checkFacet(const ColumnFrame& frame, const PolytopeFacet& f, std::size_t i, bool everyVertex,
                WorkerScratch& scratch, FacetOffsetReport& report) {
    bool failed = false;
    if (!isFinite(f, frame.d)) {
        ++report.notFinite;
        failed = true;
    } else if (!f.onePoint || everyVertex) {
        const double deviation = offsetDeviation(frame, f, everyVertex, scratch);
        report.worstDeviation = std::max(report.worstDeviation, deviation);
        failed = !(deviation <= report.bound);
        if (failed) ++report.offsetFailures;
        ++report.facetsChecked;
    }
    if (failed) report.firstFailure = std::min(report.firstFailure, i);
}

// Counts add up, the worst deviation and the first failure are the extremes:
// the same whichever thread checked which facet.
void addPart(FacetOffsetReport& report, const FacetOffsetReport& part) {
    report.worstDeviation = std::max(report.worstDeviation, part.worstDeviation);
    report.facetsChecked += part.facetsChecked;
    report.notFinite += part.notFinite;
    report.offsetFailures += part.offsetFailures;
    report.fullSelections += part.fullSelections;
    report.firstFailure = std::min(report.firstFailure, part.firstFailure);
}

FacetOffsetReport checkFacets(const std::vector<std::vector<double>>& points, double alpha,
                              const std::vector<PolytopeFacet>& facets, double bound, bool everyVertex,
                              WorkerPool& workers, const Checkpoint& checkpoint) {
    FacetOffsetReport report;
    report.bound = bound;
    const std::size_t d = points.empty() ? 0 : points.front().size();
    if (facets.empty() || d == 0) {
        report.worstDeviation = std::numeric_limits<double>::infinity();
        return report;
    }
    const ColumnFrame frame = columnFrameOf(points, d);
    const double w = weightTotalOf(std::int64_t(points.size()), alpha);
    std::vector<FacetOffsetReport> parts(workers.size(), report);
    std::vector<WorkerScratch> scratch;
    for (unsigned k = 0; k < workers.size(); ++k) scratch.push_back({ProjectionSelection(frame.columns, w), {}});
    // The blocks are the same for any thread count, and every block starts
    // its selection afresh, so the deviations do not depend on the count.
    // The checkpoint's chunks hold whole blocks, so the blocks stay the same;
    // a facet takes a pass over the points, so a large cloud's chunks hold
    // fewer blocks, but one for each thread at least.
    const std::size_t blocks = (std::size_t(1) << 21) * workers.size() / (facetBlock * points.size());
    const std::size_t chunk = facetBlock * std::clamp<std::size_t>(blocks, workers.size(), 64);
    for (std::size_t first = 0; first < facets.size(); first += chunk) {
        pass(checkpoint);
        workers.forEach(std::min(chunk, facets.size() - first), facetBlock, [&](std::size_t begin, std::size_t end, unsigned worker) {
            scratch[worker].selection.forget();
            for (std::size_t i = first + begin; i < first + end; ++i)
                checkFacet(frame, facets[i], i, everyVertex, scratch[worker], parts[worker]);
        });
    }
    for (unsigned k = 0; k < workers.size(); ++k) {
        parts[k].fullSelections = scratch[k].selection.fullSelections();
        addPart(report, parts[k]);
    }
    if (report.notFinite > 0) report.worstDeviation = std::numeric_limits<double>::infinity();
    report.passed = report.notFinite == 0 && report.offsetFailures == 0 && report.facetsChecked > 0;
    return report;
}

} // namespace

FacetOffsetReport checkFacetOffsets(const std::vector<std::vector<double>>& points, double alpha,
                                    const std::vector<PolytopeFacet>& facets, double bound, WorkerPool& workers,
                                    const Checkpoint& checkpoint) {
    return checkFacets(points, alpha, facets, bound, false, workers, checkpoint);
}

FacetOffsetReport checkFacetVertices(const std::vector<std::vector<double>>& points, double alpha,
                                     const std::vector<PolytopeFacet>& facets, double bound, WorkerPool& workers) {
    return checkFacets(points, alpha, facets, bound, true, workers, {});
}

} // namespace zregion
