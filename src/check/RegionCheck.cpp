#include "check/RegionCheck.h"

#include "check/CoordinateColumns.h"
#include "check/ProjectionSelection.h"
#include "check/SupportFunction.h"
#include "check/UnitFrame.h"
#include "geometry/EuclideanLength.h"
#include "geometry/ProjectionTree.h"
#include "geometry/SeededRandom.h"
#include "geometry/WeightTotal.h"
#include "geometry/WorkerPool.h"

#include <algorithm>
#include <optional>
#include <cmath>
#include <limits>

namespace zregion {

namespace {

using Coordinates = std::vector<double>;

// A hyperplane u . x = b with a unit normal, in the frame.
struct FrameHyperplane {
    Coordinates normal;
    double offset = 0;
};

double frameDot(const Coordinates& a, const Coordinates& b) {
    double s = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) s += a[i] * b[i];
    return s;
}

// A value that is not a number counts as the worst deviation there is.
void worsen(double& worst, double deviation) {
    worst = std::max(worst, std::isnan(deviation) ? std::numeric_limits<double>::infinity() : deviation);
}

// u . x = b becomes (u * range) . x' = b - u . centre, then is made unit again.
FrameHyperplane hyperplaneInFrame(const UnitFrame& frame, const PolytopeFacet& facet) {
    FrameHyperplane h{Coordinates(frame.centre.size(), 0.0), facet.offset};
    for (std::size_t j = 0; j < h.normal.size() && j < facet.normal().size(); ++j) {
        h.normal[j] = facet.normal()[j] * frame.range[j];
        h.offset -= facet.normal()[j] * frame.centre[j];
    }
    const double length = euclideanLength(h.normal);
    for (double& c : h.normal) c /= length;
    h.offset /= length;
    return h;
}

std::vector<Coordinates> distinctVerticesInFrame(const UnitFrame& frame, const std::vector<PolytopeFacet>& facets) {
    std::vector<Coordinates> vertices;
    for (const PolytopeFacet& f : facets)
        for (std::span<const double> v : f.vertices) vertices.push_back(frame.map(v));
    std::sort(vertices.begin(), vertices.end());
    vertices.erase(std::unique(vertices.begin(), vertices.end()), vertices.end());
    return vertices;
}

// The facet's vertices on its hyperplane, and the hyperplane at the data's
// support value in its normal: then it touches the region from outside.
void checkFacet(CheckReport& report, const FrameHyperplane& h, const PolytopeFacet& facet, const UnitFrame& frame,
                ProjectionSelection& support) {
    if (facet.vertices.empty()) worsen(report.planeDeviation, std::numeric_limits<double>::infinity());
    for (std::span<const double> v : facet.vertices)
        worsen(report.planeDeviation, std::fabs(frameDot(h.normal, frame.map(v)) - h.offset));
    worsen(report.offsetDeviation, std::fabs(h.offset - support.support(h.normal, facet.levelPoint)));
}

bool allFinite(const std::vector<Coordinates>& vertices) {
    for (const Coordinates& v : vertices)
        for (double c : v)
            if (!std::isfinite(c)) return false;
    return true;
}

// Only the vertices that come within the bound found so far of a hyperplane
// are visited, so the cost grows with facets times a logarithm of the vertices.
void checkContainment(CheckReport& report, const FrameHyperplane& h, const ProjectionTree& vertices) {
    const double floor = h.offset + report.containmentDeviation;
    worsen(report.containmentDeviation, vertices.largestProjection(h.normal, floor) - h.offset);
}

// The deviations are maxima, and a containment query below the worst so far
// changes nothing, so each thread's part and their largest are the same
// whichever facets a thread took.
void addPart(CheckReport& report, const CheckReport& part) {
    worsen(report.offsetDeviation, part.offsetDeviation);
    worsen(report.planeDeviation, part.planeDeviation);
    worsen(report.containmentDeviation, part.containmentDeviation);
}

constexpr std::size_t boundingFacetBlock = 256;

Coordinates randomUnitDirection(SeededRandom& random, std::size_t d) {
    Coordinates u(d);
    double length = 0;
    while (!(length > 1e-12)) {
        for (double& c : u) c = random.normal();
        length = std::sqrt(frameDot(u, u));
    }
    for (double& c : u) c /= length;
    return u;
}

void checkDirections(CheckReport& report, const std::vector<Coordinates>& framePoints, double alpha,
                     const ProjectionTree& vertices, const CheckSettings& settings, std::size_t d) {
    SeededRandom random(settings.seed);
    for (int i = 0; i < settings.directions; ++i) {
        const Coordinates u = randomUnitDirection(random, d);
        const double highest = vertices.largestProjection(u);
        worsen(report.directionDeviation, std::fabs(supportValue(framePoints, alpha, u) - highest));
        ++report.directionsChecked;
    }
}

} // namespace

CheckReport checkRegion(const std::vector<std::vector<double>>& points, double alpha,
                        const std::vector<PolytopeFacet>& facets, const CheckSettings& settings) {
    CheckReport report;
    const std::size_t d = points.empty() ? 0 : points.front().size();
    report.bound = settings.bound + std::sqrt(double(d)) * settings.pointMove;
    if (facets.empty() || d == 0) {
        report.worstDeviation = std::numeric_limits<double>::infinity();
        return report;
    }
    const UnitFrame frame = UnitFrame::of(points, d);
    std::vector<Coordinates> framePoints;
    framePoints.reserve(points.size());
    for (const Coordinates& x : points) framePoints.push_back(frame.map(x));

    std::vector<FrameHyperplane> hyperplanes;
    std::vector<const PolytopeFacet*> bounding;
    for (const PolytopeFacet& f : facets) {
        if (f.onePoint) continue;
        hyperplanes.push_back(hyperplaneInFrame(frame, f));
        bounding.push_back(&f);
    }
    report.facetsChecked = bounding.size();
    const std::vector<Coordinates> vertices = distinctVerticesInFrame(frame, facets);
    report.distinctVertices = vertices.size();
    if (!allFinite(vertices)) worsen(report.containmentDeviation, std::numeric_limits<double>::infinity());
    const ProjectionTree tree(vertices);

    std::vector<double> packed;
    packed.reserve(framePoints.size() * d);
    for (const Coordinates& x : framePoints) packed.insert(packed.end(), x.begin(), x.end());
    const double w = weightTotalOf(std::int64_t(points.size()), alpha);
    std::optional<WorkerPool> own;
    WorkerPool& workers = settings.workers ? *settings.workers : own.emplace(1);
    std::vector<CheckReport> parts(workers.size());
    const CoordinateColumns columns(packed, d);
    std::vector<ProjectionSelection> selections(workers.size(), ProjectionSelection(columns, w));
    // Every block starts its selection afresh: the values do not depend on the thread count.
    workers.forEach(bounding.size(), boundingFacetBlock, [&](std::size_t begin, std::size_t end, unsigned worker) {
        selections[worker].forget();
        for (std::size_t i = begin; i < end; ++i) {
            checkFacet(parts[worker], hyperplanes[i], *bounding[i], frame, selections[worker]);
            checkContainment(parts[worker], hyperplanes[i], tree);
        }
    });
    for (const CheckReport& part : parts) addPart(report, part);
    checkDirections(report, framePoints, alpha, tree, settings, d);

    report.worstDeviation = 0;
    for (double deviation : {report.offsetDeviation, report.planeDeviation, report.containmentDeviation,
                             report.directionDeviation})
        worsen(report.worstDeviation, deviation);
    // Facets that are one point alone do not bound a polytope.
    if (report.facetsChecked == 0) report.worstDeviation = std::numeric_limits<double>::infinity();
    report.passed = report.worstDeviation <= report.bound;
    return report;
}

} // namespace zregion
