#include "zregion/region.hpp"

#include "CallControl.h"
#include "run/Polytope.h"
#include "run/PolytopeMeasure.h"
#include "run/RegionRun.h"
#include "wording/RunMessages.h"
#include "geometry/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <string_view>

namespace zregion {
namespace {

// The remedy for ties as the sentences of every programming interface name it.
constexpr std::string_view joggleOption = "a joggle seed";

Status statusOf(RegionStatus status) {
    switch (status) {
    case RegionStatus::Ok: return Status::Ok;
    case RegionStatus::TooFewPoints: return Status::TooFewPoints;
    case RegionStatus::DimensionTooSmall: return Status::DimensionTooSmall;
    case RegionStatus::DepthOutOfRange: return Status::DepthOutOfRange;
    case RegionStatus::SinglePoint: return Status::SinglePoint;
    case RegionStatus::ShortCloud: return Status::ShapeMismatch;
    case RegionStatus::NotFinite: return Status::NotFinite;
    case RegionStatus::Flat: return Status::Flat;
    case RegionStatus::NoFirstFacet: return Status::NoFirstFacet;
    case RegionStatus::TiesMet: return Status::Ties;
    case RegionStatus::FacetCheckFailed:
    case RegionStatus::Drifted: return Status::InternalFailure;
    case RegionStatus::OutOfMemory: return Status::OutOfMemory;
    }
    return Status::OutOfMemory;
}

// Rows of d coordinates; false when the numbers make no whole points or more
// points than a computation counts.
bool sampleOf(std::span<const double> points, std::size_t d, Sample& sample) {
    constexpr std::size_t most = std::size_t(std::numeric_limits<std::int32_t>::max());
    if (points.size() % d != 0 || d > most || points.size() / d > most) return false;
    sample.d = std::int32_t(d);
    sample.n = std::int32_t(points.size() / d);
    sample.points.reserve(std::size_t(sample.n));
    for (std::size_t i = 0; i < points.size(); i += d) sample.points.emplace_back(points.begin() + i, points.begin() + i + d);
    return true;
}

void fillGeometry(Region& region, const Polytope& polytope, WorkerPool& workers, const Checkpoint& checkpoint) {
    for (const auto& v : polytope.vertices) region.vertices.insert(region.vertices.end(), v.begin(), v.end());
    for (const PolytopeFace& face : polytope.faces) {
        region.facets.push_back(face.vertices);
        region.normals.insert(region.normals.end(), face.normal.begin(), face.normal.end());
        region.offsets.push_back(face.offset);
    }
    const PolytopeMeasure measure = measurePolytope(polytope, workers, checkpoint);
    region.volumeKnown = measure.known;
    region.volume = measure.volume;
    region.barycentre = measure.barycentre;
}

// The warnings in the tool's words; points are counted from 1 as rows of
// the array, since an array has no lines.
std::vector<std::string> warningsOf(const RunResult& r, double alpha) {
    std::vector<std::string> warnings;
    for (const RunWarning& w : r.warnings) warnings.push_back(warningText(w, r, alpha, {}, joggleOption));
    return warnings;
}

DataFacts factsOf(const RunResult& r) {
    DataFacts facts;
    for (const auto& [first, copy] : r.duplicates) facts.duplicates.emplace_back(std::size_t(first), std::size_t(copy));
    facts.crowdedFacets = r.crowdedFacets;
    facts.tiedTurns = r.ratioTies;
    facts.largestJoggle = r.largestJoggle;
    facts.joggleFraction = r.joggleFraction;
    return facts;
}

Region failedRegion(double alpha, Status status, std::string message) {
    Region region;
    region.alpha = alpha;
    region.status = status;
    region.message = levelLabel(alpha) + std::move(message);
    return region;
}

Region regionAt(Sample sample, double alpha, const RegionOptions& options, WorkerPool& workers,
               LevelControl& control) {
    sample.alpha = alpha;
    sample.alphaRaw = float(alpha);
    RunOptions run;
    run.joggleSeed = options.joggleSeed;
    run.progress = [&control](std::size_t finished, std::size_t queued) { control.walked(finished, queued); };
    run.checkpoint = [&control] { control.checkpoint(); };
    RunResult r = computeRegion(sample, run, workers);
    Region region;
    if (r.status != RegionStatus::Ok)
        region = failedRegion(alpha, statusOf(r.status), failureText(r, joggleOption));
    region.facts = factsOf(r);
    if (region.status != Status::Ok) return region;
    region.alpha = alpha;
    region.d = std::size_t(sample.d);
    region.warnings = warningsOf(r, alpha);
    fillGeometry(region, buildPolytope(std::move(r), run.checkpoint), workers, run.checkpoint);
    return region;
}

Region cancelledRegion(double alpha) { return failedRegion(alpha, Status::Cancelled, "the computation was cancelled"); }

Region guardedRegionAt(const Sample& sample, double alpha, const RegionOptions& options, WorkerPool& workers,
                       std::size_t level) {
    LevelControl control(options, level);
    try {
        if (control.cancelledNow()) return cancelledRegion(alpha);
        return regionAt(sample, alpha, options, workers, control);
    } catch (const std::bad_alloc&) {
        return failedRegion(alpha, Status::OutOfMemory, statusText(RegionStatus::OutOfMemory));
    } catch (const CancelledCall&) {
        return cancelledRegion(alpha);
    }
}

// An option outside the rules of region.hpp, or empty.
std::string optionProblem(const RegionOptions& options) {
    if (options.joggleSeed && *options.joggleSeed > largestJoggleSeed) return joggleRule();
    if (options.threads > largestThreadCount) return threadsRule();
    return {};
}

// The threads asked for are shared out: one worker per level up to their
// number, and each worker's levels computed on its share of the rest.
struct ThreadShare {
    unsigned workers = 1;
    unsigned perLevel = 1;
};

ThreadShare shareOf(unsigned asked, std::size_t levels) {
    const unsigned total = asked == 0 ? availableThreads() : asked;
    ThreadShare share;
    share.workers = unsigned(std::max<std::size_t>(1, std::min<std::size_t>(total, levels)));
    share.perLevel = std::max(1u, total / share.workers);
    return share;
}

// Each level is computed on its own, so the order in which the workers take
// them changes nothing in the results. A thread the system refuses leaves
// the levels to the threads there are.
void computeLevels(const Sample& sample, std::span<const double> alphas, const RegionOptions& options,
                   std::vector<Region>& regions) {
    const ThreadShare share = shareOf(options.threads, alphas.size());
    std::vector<std::unique_ptr<WorkerPool>> levelWorkers;
    for (unsigned w = 0; w < share.workers; ++w) levelWorkers.push_back(std::make_unique<WorkerPool>(share.perLevel));
    WorkerPool levels(share.workers);
    levels.forEach(alphas.size(), 1, [&](std::size_t begin, std::size_t end, unsigned worker) {
        for (std::size_t i = begin; i < end; ++i)
            regions[i] = guardedRegionAt(sample, alphas[i], options, *levelWorkers[worker], i);
    });
}

} // namespace

std::vector<Region> trimmedRegions(std::span<const double> points, std::size_t d, std::span<const double> alphas,
                                   const RegionOptions& options) {
    std::vector<Region> regions(alphas.size());
    try {
        Sample sample;
        const RegionStatus shape = d == 0 ? RegionStatus::DimensionTooSmall
                                   : sampleOf(points, d, sample) ? RegionStatus::Ok
                                                                 : RegionStatus::ShortCloud;
        if (shape != RegionStatus::Ok) {
            for (std::size_t i = 0; i < alphas.size(); ++i)
                regions[i] = failedRegion(alphas[i], statusOf(shape), statusText(shape));
            return regions;
        }
        if (const std::string problem = optionProblem(options); !problem.empty()) {
            for (std::size_t i = 0; i < alphas.size(); ++i)
                regions[i] = failedRegion(alphas[i], Status::InvalidArgument, problem);
            return regions;
        }
        computeLevels(sample, alphas, options, regions);
    } catch (const std::bad_alloc&) {
        for (std::size_t i = 0; i < alphas.size(); ++i)
            regions[i] = failedRegion(alphas[i], Status::OutOfMemory, statusText(RegionStatus::OutOfMemory));
    }
    return regions;
}

const char* version() { return ZREGION_VERSION; }

} // namespace zregion
