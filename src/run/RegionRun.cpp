#include "run/RegionRun.h"

#include "check/FacetOffsetCheck.h"
#include "check/RegionCheck.h"
#include "run/DoubleRegion.h"
#include "geometry/Standardisation.h"
#include "geometry/Tolerances.h"
#include "region/Preconditions.h"
#include "run/AbsoluteFacets.h"
#include "run/CalculatorRun.h"
#include "run/Joggle.h"
#include "run/PowerScaling.h"
#include "run/SampleFacts.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <string>
#include <type_traits>

namespace zregion {

namespace {

using Coordinates = std::vector<double>;
using PointList = std::vector<Coordinates>;

// The seed of a joggle the run decides on itself.
constexpr std::uint64_t tieJoggleSeed = 1;

PointList rawAsDouble(const Sample& sample) {
    PointList points;
    points.reserve(sample.rawPoints.size());
    for (const auto& x : sample.rawPoints) points.emplace_back(x.begin(), x.end());
    return points;
}

Coordinates meanOf(const PointList& points) {
    Coordinates mean(points.empty() ? 0 : points.front().size(), 0.0);
    for (const Coordinates& x : points)
        for (std::size_t j = 0; j < mean.size(); ++j) mean[j] += x[j];
    for (double& m : mean) m /= double(points.size());
    return mean;
}

template <class T>
void noteTies(RunResult& result, const CalculatorRun<T>& run, bool repeatedValues) {
    result.crowdedFacets = run.crowdedFacets;
    result.ratioTies = run.ratioTies;
    result.noFirstFacetFromTies = run.status == RegionStatus::NoFirstFacet && repeatedValues;
    result.tiesFound = run.crowdedFacets > 0 || run.ratioTies > 0 || result.noFirstFacetFromTies ||
                       run.status == RegionStatus::TiesMet;
}

// The ids of a facet's vertices travel with it when there is one per vertex.
void attachVertexIds(std::vector<PolytopeFacet>& facets, const std::vector<std::vector<VertexId>>& ids) {
    for (std::size_t i = 0; i < facets.size() && i < ids.size(); ++i)
        if (ids[i].size() == facets[i].vertices.size()) facets[i].vertexIds = ids[i];
}

std::vector<Point> rawCalculatorPoints(const Sample& sample) {
    std::vector<Point> points;
    points.reserve(sample.rawPoints.size());
    for (const auto& x : sample.rawPoints) {
        Point p(sample.d);
        p.coords = x;
        points.push_back(std::move(p));
    }
    return points;
}

// The library's way out of a drifted single-precision walk.
CalculatorRun<float> recomputedInDouble(const Sample& sample) {
    DoubleRegion region = doublePrecisionRegion(sample.alphaRaw, sample.d, sample.n, rawCalculatorPoints(sample));
    CalculatorRun<float> run;
    run.status = region.status;
    run.facets = std::move(region.facets);
    run.centre = region.centre;
    run.ratioTies = region.ratioTies;
    run.spannedDimension = sample.d;
    return run;
}

// What the tool shows of a raw run beside the library's text: the facets in
// double precision, and the data's duplicates and ties.
void noteRawFacts(RunResult& result, const Sample& sample, const CalculatorRun<float>& run) {
    if (run.status == RegionStatus::Ok) {
        result.facets = absoluteFacets(run.facets, run.centre, Standardisation::identity(std::size_t(std::max(sample.d, 0))));
        attachVertexIds(result.facets, run.vertexIds);
    }
    const PointList data = rawAsDouble(sample);
    if (shapeStatus(sample.d, sample.n, result.alpha, data) != RegionStatus::Ok) return;
    result.duplicates = duplicatesOf(data);
    noteTies(result, run, hasRepeatedValues(data));
}

// Exactly the library's computation: its float data, its float alpha, and
// its result as the library's TrimmedRegion holds it.
void runRaw(const Sample& sample, const RunOptions& options, WorkerPool& workers, RunResult& result) {
    result.alpha = double(sample.alphaRaw);
    CalculatorRun<float> run =
        runCalculator<float>(sample.alphaRaw, sample.d, sample.n, rawCalculatorPoints(sample), options.progress, false,
                             true, &workers, false, {}, options.phases, !options.libraryTextOnly);
    if (run.status == RegionStatus::Drifted) {
        run = recomputedInDouble(sample);
        result.recomputedInDouble = true;
    }
    result.status = run.status;
    result.centre.assign(run.centre.coords.begin(), run.centre.coords.end());
    result.spannedDimension = run.spannedDimension;
    if (!options.libraryTextOnly) noteRawFacts(result, sample, run);
    result.region.facets = std::move(run.facets);
    result.region.centre = run.centre;
}

template <class T>
void runMapped(RunResult& result, const PointList& data, const Standardisation& map, const RunOptions& options,
               WorkerPool& workers) {
    PointList mapped;
    mapped.reserve(data.size());
    for (const Coordinates& x : data) mapped.push_back(map.apply(x));
    const bool stopAtTies = std::is_same_v<T, double>;
    // The facets are taken in their absolute form as they are assembled, on
    // the calculator's threads, so that the calculator's form of them never
    // holds their vertices; each lands at its place in the list. Their arrays
    // are made on the calling thread, where the memory of the calculator's
    // facets, freed block by block, is reused.
    std::vector<PolytopeFacet> absolute;
    const RegionCalculator<T>* source = nullptr;
    bool withIds = false;
    AssembledFacets<T> take;
    take.start = [&](std::size_t count, const RegionCalculator<T>& calculator) {
        absolute.resize(count);
        source = &calculator;
        withIds = options.vertexIds && calculator.givesVertexIds();
    };
    take.prepare = [&](std::vector<BasicFacet<T>>& block, std::size_t first) {
        for (std::size_t i = 0; i < block.size(); ++i) {
            std::size_t count = source->vertexCount(block[i]);
            if (!options.onePointRepeats && source->isOnePoint(block[i])) count = std::min<std::size_t>(count, 1);
            shapeAbsoluteFacet(absolute[first + i], result.d, count, withIds);
        }
    };
    take.take = [&](const BasicFacet<T>& facet, std::size_t place, const FacetVertices<T>& vertices) {
        fillAbsoluteFacet(absolute[place], facet, vertices, source->centre, map);
    };
    const CalculatorRun<T> run = runCalculator<T>(T(result.alpha), result.d, result.n,
                                                  calculatorPoints<T>(mapped, result.d), options.progress, true, false,
                                                  &workers, stopAtTies, take, {}, true, options.checkpoint);
    result.status = run.status;
    if (run.status == RegionStatus::Ok) result.facets = std::move(absolute);
    noteTies(result, run, hasRepeatedValues(data));
    result.facetsBeforeTie = run.facetsBeforeTie;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A region that fails is withheld: its facets are gone, the report says why.
void verifyFacets(RunResult& result, const PointList& data, WorkerPool& workers, const Checkpoint& checkpoint) {
    if (result.status != RegionStatus::Ok) return;
    const auto start = std::chrono::steady_clock::now();
    result.facetCheck = checkFacetOffsets(data, result.alpha, result.facets, doubleCheckBound, workers, checkpoint);
    result.checkSeconds = secondsSince(start);
    if (result.facetCheck.passed) return;
    // Ties explain the failure, and a joggle is their remedy.
    result.status = result.tiesFound ? RegionStatus::TiesMet : RegionStatus::FacetCheckFailed;
    result.facets.clear();
}

void applyJoggle(RunResult& result, PointList& data, std::uint64_t seed, JoggleCause cause) {
    JoggledPoints joggled = joggle(data, seed, joggleLimit);
    data = std::move(joggled.points);
    result.joggled = joggled.largestMove > 0;
    result.largestJoggle = joggled.largestMove;
    result.joggleFraction = joggled.largestFraction;
    result.joggleCause = cause;
}

// The ties a look at the data shows: a copy of a point, or two points
// sharing a value in one coordinate.
JoggleCause visibleTies(const RunResult& result, const PointList& data) {
    if (!result.duplicates.empty()) return JoggleCause::Duplicates;
    if (hasRepeatedValues(data)) return JoggleCause::RepeatedValues;
    return JoggleCause::None;
}

template <class T>
void walk(RunResult& result, const PointList& data, const RunOptions& options, WorkerPool& workers) {
    const Standardisation map = options.standardise ? Standardisation::of(data, Standardisation::standardRange)
                                                    : Standardisation::identity(std::size_t(result.d));
    runMapped<T>(result, data, map, options, workers);
}

// Double precision settles ties itself unless told to refuse them: a joggle
// before the walk when the data show them, else a second walk on joggled data
// once the first met one. A joggled walk is never restarted.
void runPrecise(RunResult& result, const PointList& data, const RunOptions& options, WorkerPool& workers) {
    PointList points = data;
    const JoggleCause visible = options.joggleTies ? visibleTies(result, data) : JoggleCause::None;
    if (options.joggleSeed)
        applyJoggle(result, points, *options.joggleSeed, JoggleCause::Asked);
    else if (visible != JoggleCause::None)
        applyJoggle(result, points, tieJoggleSeed, visible);
    const auto start = std::chrono::steady_clock::now();
    walk<double>(result, points, options, workers);
    if (result.tiesFound && options.joggleTies && result.joggleCause == JoggleCause::None) {
        const std::size_t before = result.status == RegionStatus::TiesMet ? result.facetsBeforeTie : result.facets.size();
        result.abandonedSeconds = secondsSince(start);
        result.facets.clear();
        applyJoggle(result, points, tieJoggleSeed, JoggleCause::TieMet);
        walk<double>(result, points, options, workers);
        result.facetsBeforeTie = before;
    }
    verifyFacets(result, points, workers, options.checkpoint);
}

// Everything but the raw run: checks, joggle, standardisation, and the
// vertices mapped back in double precision.
void runPrepared(const Sample& sample, const RunOptions& options, WorkerPool& workers, RunResult& result) {
    result.alpha = options.precise ? sample.alpha : double(sample.alphaRaw);
    result.status = shapeStatus(sample.d, sample.n, result.alpha, sample.points);
    if (result.status != RegionStatus::Ok) return;
    PointList data = sample.points;
    result.centre = meanOf(data);
    result.duplicates = duplicatesOf(data);
    // Flatness is judged before the joggle, which would give flat data a thickness.
    const Preconditions found = options.precise ? preconditionsOf<double>(sample.d, sample.n, result.alpha, data)
                                                : preconditionsOf<float>(sample.d, sample.n, result.alpha, data);
    result.status = found.status;
    result.spannedDimension = found.spannedDimension;
    if (result.status != RegionStatus::Ok) return;
    if (options.precise) {
        runPrecise(result, data, options, workers);
    } else {
        if (options.joggleSeed) applyJoggle(result, data, *options.joggleSeed, JoggleCause::Asked);
        walk<float>(result, data, options, workers);
    }
    // Only the single-precision text is the library's writer's; the precise one is written from the facets.
    if (!options.precise) result.region = regionOfAbsoluteFacets(result.facets, sample.d);
}

// Data of extreme magnitude are computed at a power of two nearer 1, which changes no digit of the region.
void runPreparedAtScale(const Sample& sample, const RunOptions& options, WorkerPool& workers, RunResult& result) {
    const PowerScaling scaling = options.precise ? PowerScaling::of(sample.points) : PowerScaling{};
    if (!scaling.changes()) return runPrepared(sample, options, workers, result);
    runPrepared(scaling.applied(sample), options, workers, result);
    scaling.restore(result);
}

void collectWarnings(RunResult& result) {
    if (result.status == RegionStatus::Flat) return;
    std::vector<RunWarning>& w = result.warnings;
    if (!result.duplicates.empty()) w.push_back({WarningKind::Duplicates, result.duplicates.size()});
    // Crowded facets imply the tied rotations, which are then not told apart.
    if (result.crowdedFacets > 0) w.push_back({WarningKind::CrowdedFacets, result.crowdedFacets});
    else if (result.ratioTies > 0) w.push_back({WarningKind::TiedRotations, result.ratioTies});
    if (result.noFirstFacetFromTies) w.push_back({WarningKind::NoFirstFacetFromTies, 0});
    if (result.joggled) w.push_back({WarningKind::Joggled, 0});
}

// The double-precision computation cannot vouch for a region built across
// ties it did not joggle; the library's own computation goes on regardless,
// as it always did.
void judgeTies(RunResult& result, const RunOptions& options) {
    if (result.status != RegionStatus::Ok || !result.tiesFound || result.joggled) return;
    if (options.precise) {
        result.status = RegionStatus::TiesMet;
        result.facets.clear();
        return;
    }
    result.warnings.push_back({WarningKind::TiesNotVouched, 0});
}

void decide(RunResult& result, const RunOptions& options) {
    collectWarnings(result);
    judgeTies(result, options);
    if (result.status == RegionStatus::Ok && result.recomputedInDouble)
        result.warnings.push_back({WarningKind::ComputedInDouble, 0});
}

} // namespace

RunResult computeRegion(const Sample& sample, const RunOptions& options, WorkerPool& workers) {
    const auto start = std::chrono::steady_clock::now();
    RunResult result;
    result.d = sample.d;
    result.n = sample.n;
    try {
        if (!options.precise && !options.standardise && !options.joggleSeed)
            runRaw(sample, options, workers, result);
        else
            runPreparedAtScale(sample, options, workers, result);
        decide(result, options);
    } catch (const std::bad_alloc&) {
        result = RunResult{};
        result.d = sample.d;
        result.n = sample.n;
        result.status = RegionStatus::OutOfMemory;
    }
    result.seconds = secondsSince(start);
    return result;
}

} // namespace zregion
