#include "zregion/region.hpp"

#include "CallControl.h"
#include "run/Polytope.h"
#include "run/PolytopeMeasure.h"
#include "run/MemoryGuard.h"
#include "run/RegionRun.h"
#include "run/VertexCounter.h"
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

// Callers see a coarser set of outcomes than the run has: a failed facet check and a drifted walk
// both come out as InternalFailure. There is no default case, so a compiler can warn when a new
// enumerator is left out.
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
    // Sample counts points and dimensions in 32-bit integers, so larger sizes are refused before
    // the casts below. The caller must have ruled out d == 0, because the remainder and the
    // quotient divide by it. Seven numbers with d = 3 leave a remainder of 1 and are refused; an
    // empty array passes with n = 0.
    constexpr std::size_t most = std::size_t(std::numeric_limits<std::int32_t>::max());
    if (points.size() % d != 0 || d > most || points.size() / d > most) return false;
    sample.d = std::int32_t(d);
    sample.n = std::int32_t(points.size() / d);
    sample.points.reserve(std::size_t(sample.n));
    for (std::size_t i = 0; i < points.size(); i += d) sample.points.emplace_back(points.begin() + i, points.begin() + i + d);
    return true;
}

// The polytope's vertex lists move into the region once measured, and the
// rest of each face is freed as it goes, since a region has millions of faces.
void fillGeometry(Region& region, Polytope polytope, WorkerPool& workers, const Checkpoint& checkpoint) {
    const PolytopeMeasure measure = measurePolytope(polytope, workers, checkpoint);
    region.volumeKnown = measure.known;
    region.volume = measure.volume;
    region.barycentre = measure.barycentre;
    CheckpointCounter check(checkpoint, 4096);
    region.vertices.reserve(polytope.vertices.size() * region.d);
    for (auto& v : polytope.vertices) {
        check.advance();
        region.vertices.insert(region.vertices.end(), v.begin(), v.end());
        std::vector<double>().swap(v);
    }
    region.facets.reserve(polytope.faces.size());
    region.normals.reserve(polytope.faces.size() * region.d);
    region.offsets.reserve(polytope.faces.size());
    for (PolytopeFace& face : polytope.faces) {
        check.advance();
        region.facets.push_back(std::move(face.vertices));
        region.normals.insert(region.normals.end(), face.normal.begin(), face.normal.end());
        region.offsets.push_back(face.offset);
        std::vector<double>().swap(face.normal);
    }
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

template <class Result>
Result failedLevel(double alpha, Status status, std::string message) {
    Result result;
    result.alpha = alpha;
    result.status = status;
    result.message = levelLabel(alpha) + std::move(message);
    return result;
}

RunOptions runOptionsOf(const RegionOptions& options, LevelControl& control) {
    RunOptions run;
    run.joggleSeed = options.joggleSeed;
    run.memoryLimit = options.memoryLimit;
    run.progress = [&control](std::size_t finished, std::size_t queued) { control.walked(finished, queued); };
    run.checkpoint = [&control] { control.checkpoint(); };
    return run;
}

// The status, message, facts and warnings of a level, which tell whether there is more to fill.
template <class Result>
Result levelOf(const RunResult& r, double alpha, std::size_t d) {
    Result result;
    if (r.status != RegionStatus::Ok) result = failedLevel<Result>(alpha, statusOf(r.status), failureText(r, joggleOption));
    result.facts = factsOf(r);
    if (result.status != Status::Ok) return result;
    result.alpha = alpha;
    result.d = d;
    result.warnings = warningsOf(r, alpha);
    return result;
}

Region regionAt(Sample sample, double alpha, const RegionOptions& options, WorkerPool& workers,
               LevelControl& control) {
    sample.alpha = alpha;
    sample.alphaRaw = float(alpha);
    const RunOptions run = runOptionsOf(options, control);
    RunResult r = computeRegion(sample, run, workers);
    Region region = levelOf<Region>(r, alpha, std::size_t(sample.d));
    if (region.status != Status::Ok) return region;
    // The polytope and its measure are guarded as the walk was, with what is free now.
    MemoryGuard guard(options.memoryLimit);
    const std::size_t facets = r.facetCount;
    const Checkpoint guarded = [&] {
        guard.check(facets);
        pass(run.checkpoint);
    };
    try {
        fillGeometry(region, buildPolytope(std::move(r), guarded), workers, guarded);
    } catch (const MemoryGuardStop& stop) {
        RunResult failed;
        failed.status = RegionStatus::OutOfMemory;
        failed.memory = stop.shortfall;
        return failedLevel<Region>(alpha, Status::OutOfMemory, failureText(failed, joggleOption));
    }
    return region;
}

// The facets go to a counter of distinct vertices as they are assembled, and
// the volume and barycentre are summed on the way, so none is kept.
RegionSummary summaryAt(Sample sample, double alpha, const RegionOptions& options, WorkerPool& workers,
                        LevelControl& control) {
    sample.alpha = alpha;
    sample.alphaRaw = float(alpha);
    RunOptions run = runOptionsOf(options, control);
    VertexCounter counter;
    run.sink = &counter;
    run.measure = true;
    run.onePointRepeats = false;
    const RunResult r = computeRegion(sample, run, workers);
    RegionSummary summary = levelOf<RegionSummary>(r, alpha, std::size_t(sample.d));
    if (summary.status != Status::Ok) return summary;
    summary.facets = r.facetCount - r.onePointCount;
    summary.vertices = counter.vertices();
    summary.volumeKnown = r.measure.known;
    summary.volume = r.measure.volume;
    summary.barycentre = r.measure.barycentre;
    return summary;
}

template <class Result>
using LevelFunction = Result (*)(Sample, double, const RegionOptions&, WorkerPool&, LevelControl&);

template <class Result>
Result guardedLevelAt(LevelFunction<Result> compute, const Sample& sample, double alpha, const RegionOptions& options,
                      WorkerPool& workers, std::size_t level) {
    LevelControl control(options, level);
    try {
        if (control.cancelledNow()) return failedLevel<Result>(alpha, Status::Cancelled, "the computation was cancelled");
        return compute(sample, alpha, options, workers, control);
    } catch (const std::bad_alloc&) {
        return failedLevel<Result>(alpha, Status::OutOfMemory, statusText(RegionStatus::OutOfMemory));
    } catch (const CancelledCall&) {
        return failedLevel<Result>(alpha, Status::Cancelled, "the computation was cancelled");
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
template <class Result>
void computeLevels(LevelFunction<Result> compute, const Sample& sample, std::span<const double> alphas,
                   const RegionOptions& options, std::vector<Result>& results) {
    const ThreadShare share = shareOf(options.threads, alphas.size());
    std::vector<std::unique_ptr<WorkerPool>> levelWorkers;
    for (unsigned w = 0; w < share.workers; ++w) levelWorkers.push_back(std::make_unique<WorkerPool>(share.perLevel));
    WorkerPool levels(share.workers);
    levels.forEach(alphas.size(), 1, [&](std::size_t begin, std::size_t end, unsigned worker) {
        for (std::size_t i = begin; i < end; ++i)
            results[i] = guardedLevelAt(compute, sample, alphas[i], options, *levelWorkers[worker], i);
    });
}

template <class Result>
std::vector<Result> computeAll(LevelFunction<Result> compute, std::span<const double> points, std::size_t d,
                               std::span<const double> alphas, const RegionOptions& options) {
    std::vector<Result> results(alphas.size());
    try {
        Sample sample;
        const RegionStatus shape = d == 0 ? RegionStatus::DimensionTooSmall
                                   : sampleOf(points, d, sample) ? RegionStatus::Ok
                                                                 : RegionStatus::ShortCloud;
        if (shape != RegionStatus::Ok) {
            for (std::size_t i = 0; i < alphas.size(); ++i)
                results[i] = failedLevel<Result>(alphas[i], statusOf(shape), statusText(shape));
            return results;
        }
        if (const std::string problem = optionProblem(options); !problem.empty()) {
            for (std::size_t i = 0; i < alphas.size(); ++i)
                results[i] = failedLevel<Result>(alphas[i], Status::InvalidArgument, problem);
            return results;
        }
        computeLevels(compute, sample, alphas, options, results);
    } catch (const std::bad_alloc&) {
        for (std::size_t i = 0; i < alphas.size(); ++i)
            results[i] = failedLevel<Result>(alphas[i], Status::OutOfMemory, statusText(RegionStatus::OutOfMemory));
    }
    return results;
}

} // namespace

std::vector<Region> trimmedRegions(std::span<const double> points, std::size_t d, std::span<const double> alphas,
                                   const RegionOptions& options) {
    return computeAll<Region>(&regionAt, points, d, alphas, options);
}

std::vector<RegionSummary> regionSummaries(std::span<const double> points, std::size_t d,
                                           std::span<const double> alphas, const RegionOptions& options) {
    return computeAll<RegionSummary>(&summaryAt, points, d, alphas, options);
}

const char* version() { return ZREGION_VERSION; }

} // namespace zregion
