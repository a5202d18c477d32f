#include "run/RegionRun.h"

#include "check/FacetOffsetCheck.h"
#include "check/RegionCheck.h"
#include "data/VerticesPrintedAlike.h"
#include "run/DoubleRegion.h"
#include "geometry/Standardisation.h"
#include "geometry/Tolerances.h"
#include "region/Preconditions.h"
#include "run/AbsoluteFacets.h"
#include "run/CalculatorRun.h"
#include "run/DefiningNormals.h"
#include "run/ConeSums.h"
#include "run/Joggle.h"
#include "run/PowerScaling.h"
#include "run/PrincipalFrame.h"
#include "run/SampleFacts.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <new>
#include <optional>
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

Coordinates dataMean(const PointList& points) {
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

std::vector<Point> floatPoints(const PointList& points, std::int32_t d) {
    std::vector<Point> result;
    result.reserve(points.size());
    for (const Coordinates& x : points) {
        Point p(d);
        for (std::size_t j = 0; j < p.coords.size() && j < x.size(); ++j) p.coords[j] = float(x[j]);
        result.push_back(std::move(p));
    }
    return result;
}

// The library's way out of a single-precision walk that drifted or met ties.
// The double-precision walk does not vouch for a region built across ties
// either, so data whose walk meets them are joggled first, and the region is
// right within the joggle's move.
CalculatorRun<float> recomputedInDouble(const Sample& sample) {
    DoubleRegion region = doublePrecisionRegion(sample.alphaRaw, sample.d, sample.n, rawCalculatorPoints(sample));
    if (region.status == RegionStatus::Ok && region.ratioTies > 0) {
        const JoggledPoints joggled = joggle(rawAsDouble(sample), tieJoggleSeed, joggleLimit);
        region = doublePrecisionRegion(sample.alphaRaw, sample.d, sample.n, floatPoints(joggled.points, sample.d));
    }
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

// A vertex of the single-precision walk lies off the data's support function
// at its facet's defining normal by this fraction of each coordinate's range
// at most when the walk is right: float rounding leaves right regions within
// 1e-7 (measured on the batch series and the generated geometric cases).
constexpr double libraryVertexBound = 1e-6;

// The extent of every coordinate of the data as read.
Coordinates rangesOf(const Sample& sample) {
    Coordinates lo, hi;
    for (const auto& x : sample.rawPoints) {
        if (lo.empty()) lo = hi = Coordinates(x.begin(), x.end());
        for (std::size_t j = 0; j < x.size() && j < lo.size(); ++j) {
            lo[j] = std::min(lo[j], double(x[j]));
            hi[j] = std::max(hi[j], double(x[j]));
        }
    }
    for (std::size_t j = 0; j < lo.size(); ++j) hi[j] -= lo[j];
    return hi;
}

// The depth level of the library's weight total n * alpha rounded to float.
double libraryDepth(const Sample& sample) {
    return double(float(double(sample.n) * double(sample.alphaRaw))) / double(sample.n);
}

// Every vertex of every facet of the finished walk, widened to double,
// against the support function of the data the walk read, at the normal of
// the facet's defining points. A facet that passes takes that normal, which
// the dat text does not show, in place of the one its walk carried.
bool liesOnSupport(const Sample& sample, CalculatorRun<float>& run, WorkerPool& workers) {
    std::vector<PolytopeFacet> facets =
        absoluteFacets(run.facets, run.centre, Standardisation::identity(std::size_t(sample.d)));
    if (!setDefiningNormals(facets, run.facets, run.points)) return false;
    const FacetOffsetReport report = checkFacetVertices(rawAsDouble(sample), libraryDepth(sample), facets,
                                                        libraryVertexBound, workers);
    // A region of one-point facets alone has nothing to test but finite numbers.
    if (report.notFinite > 0 || report.offsetFailures > 0) return false;
    if (!onePointSplitsHold(facets, run.facets, run.points, double(float(double(sample.n) * double(sample.alphaRaw)))))
        return false;
    auto out = facets.begin();
    for (BasicFacet<float>& f : run.facets) {
        const std::span<const double> u = (out++)->normal();
        for (std::size_t j = 0; j < u.size(); ++j) f.normal.coords[j] = float(-u[j]);
    }
    return true;
}

// The walk met a facet with more than d points on its hyperplane, admitted
// one that is none, or left a vertex off the support function: the region is
// computed again in double precision.
bool needsWayOut(const Sample& sample, CalculatorRun<float>& run, WorkerPool& workers) {
    if (run.status == RegionStatus::Drifted || run.status == RegionStatus::TiesMet) return true;
    return run.status == RegionStatus::Ok && !liesOnSupport(sample, run, workers);
}

// Exactly the library's computation: its float data, its float alpha, and
// its result as the library's TrimmedRegion holds it.
void runRaw(const Sample& sample, const RunOptions& options, WorkerPool& workers, RunResult& result) {
    result.alpha = double(sample.alphaRaw);
    CalculatorRun<float> run =
        runCalculator<float>(sample.alphaRaw, sample.d, sample.n, rawCalculatorPoints(sample), options.progress, false,
                             true, &workers, true, {}, options.phases, !options.libraryTextOnly);
    if (needsWayOut(sample, run, workers)) {
        run = recomputedInDouble(sample);
        result.recomputedInDouble = true;
    }
    result.status = run.status;
    result.centre.assign(run.centre.coords.begin(), run.centre.coords.end());
    result.spannedDimension = run.spannedDimension;
    if (!options.libraryTextOnly) noteRawFacts(result, sample, run);
    result.region.facets = std::move(run.facets);
    result.region.centre = run.centre;
    if (!options.libraryTextOnly && result.status == RegionStatus::Ok)
        result.verticesPrintedAlike = verticesPrintedAlike(result.region, rangesOf(sample), libraryVertexBound);
}

// A block's check joins the report of the blocks before it, as one check of them all would read.
void addCheckedBlock(FacetOffsetReport& total, const FacetOffsetReport& part, std::size_t first) {
    const bool firstBlock = total.facetsChecked == 0 && total.notFinite == 0 && total.offsetFailures == 0;
    total.bound = part.bound;
    total.worstDeviation = firstBlock ? part.worstDeviation : std::max(total.worstDeviation, part.worstDeviation);
    total.facetsChecked += part.facetsChecked;
    total.notFinite += part.notFinite;
    total.offsetFailures += part.offsetFailures;
    total.fullSelections += part.fullSelections;
    if (part.firstFailure != FacetOffsetReport{}.firstFailure)
        total.firstFailure = std::min(total.firstFailure, first + part.firstFailure);
    total.passed = total.notFinite == 0 && total.offsetFailures == 0 && total.facetsChecked > 0;
}

// Whether the facets of a walk are to be streamed: not when the walk met
// ties that the run will either joggle away (a second walk) or refuse.
template <class T>
bool streamsWalk(const CalculatorRun<T>& walk, const RunResult& result) {
    if (walk.status != RegionStatus::Ok) return false;
    const bool ties = walk.ratioTies > 0 || walk.crowdedFacets > 0;
    return !(std::is_same_v<T, double> && ties && !result.joggled);
}

// Runs the calculator on the mapped data and returns the facets its walk
// finished. The facets are taken in their absolute form as they are
// assembled, on the calculator's threads, so that the calculator's form of
// them never holds their vertices. Kept, each lands at its place in the
// list, whose arrays are made on the calling thread, where the memory of the
// calculator's facets, freed block by block, is reused; streamed, a block at
// a time goes to the sink, after its check in double precision.
template <class T>
std::size_t runMapped(RunResult& result, const PointList& data, const Standardisation& map, const RunOptions& options,
                      WorkerPool& workers) {
    PointList mapped;
    mapped.reserve(data.size());
    for (const Coordinates& x : data) mapped.push_back(map.apply(x));
    const bool stopAtTies = std::is_same_v<T, double>;
    FacetSink* const sink = options.sink;
    std::vector<PolytopeFacet> absolute;
    std::vector<FacetCone> cones;
    ConeSums<T> sums;
    FacetOffsetReport checked;
    const RegionCalculator<T>* source = nullptr;
    bool withIds = false;
    std::size_t blockFirst = 0, blockStart = 0;
    result.facetCount = result.onePointCount = 0;
    AssembledFacets<T> take;
    if (sink) take.accept = [&](const CalculatorRun<T>& walk) { return streamsWalk(walk, result); };
    take.start = [&](std::size_t count, const RegionCalculator<T>& calculator) {
        if (!sink) absolute.resize(count);
        source = &calculator;
        withIds = options.vertexIds && calculator.givesVertexIds();
        if (sink) sink->start(count);
    };
    take.prepare = [&](std::vector<BasicFacet<T>>& block, std::size_t first) {
        blockFirst = sink ? first : 0;
        blockStart = first;
        if (sink) absolute.resize(block.size());
        if (options.measure) cones.resize(block.size());
        for (std::size_t i = 0; i < block.size(); ++i) {
            std::size_t count = source->vertexCount(block[i]);
            if (!options.onePointRepeats && source->isOnePoint(block[i])) count = std::min<std::size_t>(count, 1);
            shapeAbsoluteFacet(absolute[first - blockFirst + i], result.d, count, withIds);
        }
    };
    take.take = [&](const BasicFacet<T>& facet, std::size_t place, const FacetVertices<T>& vertices) {
        fillAbsoluteFacet(absolute[place - blockFirst], facet, vertices, source->centre, map);
        // A defining point lies at the level where the weights split, where the check starts its selection.
        absolute[place - blockFirst].levelPoint = facet.defset.empty() ? -1 : source->inputPlaceOf(facet.defset.front());
        if (options.measure) ConeSums<T>::coneOf(*source, facet, vertices, cones[place - blockStart]);
    };
    take.finish = [&](std::vector<BasicFacet<T>>& block, std::size_t first) {
        for (std::size_t i = 0; i < block.size(); ++i) {
            if (options.measure) sums.add(cones[i]);
            result.onePointCount += block[i].onePoint ? 1 : 0;
        }
        result.facetCount += block.size();
        if (!sink) return;
        if (stopAtTies) {
            if (!checked.passed && checked.facetsChecked > 0) return;
            addCheckedBlock(checked, checkFacetOffsets(data, result.alpha, absolute, doubleCheckBound, workers,
                                                       options.checkpoint), first);
            if (!checked.passed) return;
        }
        sink->take(absolute);
    };
    const CalculatorRun<T> run = runCalculator<T>(T(result.alpha), result.d, result.n,
                                                  calculatorPoints<T>(mapped, result.d), options.progress, true, false,
                                                  &workers, stopAtTies, take, {}, true, options.checkpoint);
    result.status = run.status;
    if (run.status == RegionStatus::Ok && !sink) result.facets = std::move(absolute);
    if (run.status == RegionStatus::Ok && options.measure && source) result.measure = sums.restored(run.centre, map);
    noteTies(result, run, hasRepeatedValues(data));
    result.facetsBeforeTie = run.facetsBeforeTie;
    result.tieBeforeFirstFacet = run.tieBeforeFirstFacet;
    if (sink && stopAtTies && streamsWalk(run, result)) {
        result.facetCheck = checked;
        if (!checked.passed) result.status = result.tiesFound ? RegionStatus::TiesMet : RegionStatus::FacetCheckFailed;
    }
    return run.finishedFacets;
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

// Why a walk is restarted on joggled data: where it met a tie, or that it found no first facet.
JoggleCause restartCause(const RunResult& result) {
    if (result.status == RegionStatus::NoFirstFacet) return JoggleCause::NoFirstFacet;
    if (result.status == RegionStatus::TiesMet && result.tieBeforeFirstFacet) return JoggleCause::SearchTieMet;
    return JoggleCause::TieMet;
}

// The ties a look at the data shows: a copy of a point, or two points
// sharing a value in one coordinate.
JoggleCause visibleTies(const RunResult& result, const PointList& data) {
    if (!result.duplicates.empty()) return JoggleCause::Duplicates;
    if (hasRepeatedValues(data)) return JoggleCause::RepeatedValues;
    return JoggleCause::None;
}

// Returns the facets the walk finished.
template <class T>
std::size_t walk(RunResult& result, const PointList& data, const RunOptions& options, WorkerPool& workers) {
    const Standardisation map = options.standardise ? Standardisation::of(data, Standardisation::standardRange)
                                                    : Standardisation::identity(std::size_t(result.d));
    return runMapped<T>(result, data, map, options, workers);
}

// Double precision settles ties itself unless told to refuse them: a joggle
// before the walk when the data show them, else a second walk on joggled data
// once the first met one or found no first facet. A joggled walk is never restarted.
void runPrecise(RunResult& result, const PointList& data, const RunOptions& options, WorkerPool& workers) {
    PointList points = data;
    const JoggleCause visible = options.joggleTies ? visibleTies(result, data) : JoggleCause::None;
    if (options.joggleSeed)
        applyJoggle(result, points, *options.joggleSeed, JoggleCause::Asked);
    else if (visible != JoggleCause::None)
        applyJoggle(result, points, tieJoggleSeed, visible);
    const auto start = std::chrono::steady_clock::now();
    const std::size_t finished = walk<double>(result, points, options, workers);
    // A search that finds no first facet has met ties that no coordinate shows, as a turned grid holds.
    const bool retry = result.tiesFound || result.status == RegionStatus::NoFirstFacet;
    if (retry && options.joggleTies && result.joggleCause == JoggleCause::None) {
        const std::size_t before = result.status == RegionStatus::TiesMet ? result.facetsBeforeTie : finished;
        result.abandonedSeconds = secondsSince(start);
        result.facets.clear();
        applyJoggle(result, points, tieJoggleSeed, restartCause(result));
        walk<double>(result, points, options, workers);
        result.facetsBeforeTie = before;
    }
    // Streamed facets were checked block by block on their way to the sink.
    if (!options.sink) verifyFacets(result, points, workers, options.checkpoint);
}

// Everything but the raw run: checks, joggle, standardisation, and the
// vertices mapped back in double precision.
void runPrepared(const Sample& sample, const RunOptions& options, WorkerPool& workers, RunResult& result) {
    result.alpha = options.precise ? sample.alpha : double(sample.alphaRaw);
    result.status = shapeStatus(sample.d, sample.n, result.alpha, sample.points);
    if (result.status != RegionStatus::Ok) return;
    PointList data = sample.points;
    result.centre = dataMean(data);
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

// Facets computed in another frame are restored on their way to the sink, kept ones at the end.
class RestoringSink : public FacetSink {
public:
    using Restore = std::function<void(std::vector<PolytopeFacet>&)>;
    RestoringSink(Restore restore, FacetSink& sink) : restore_(std::move(restore)), sink_(sink) {}
    void start(std::size_t facetCount) override { sink_.start(facetCount); }
    void take(std::vector<PolytopeFacet>& block) override {
        restore_(block);
        sink_.take(block);
    }

private:
    Restore restore_;
    FacetSink& sink_;
};

// Data thin along a direction that no axis follows are computed in the frame of their principal axes.
void runPreparedInFrame(const Sample& sample, const RunOptions& options, WorkerPool& workers, RunResult& result) {
    const PrincipalFrame frame = options.precise ? PrincipalFrame::of(sample.points) : PrincipalFrame{};
    if (!frame.changes()) {
        runPrepared(sample, options, workers, result);
        // The frame's rank test sees the dimensions that a thin direction hides from the scaled ranges.
        if (result.status == RegionStatus::Flat && frame.spannedDimension() > 0)
            result.spannedDimension = frame.spannedDimension();
        return;
    }
    RunOptions framed = options;
    std::optional<RestoringSink> restoring;
    if (options.sink)
        framed.sink = &restoring.emplace([&](std::vector<PolytopeFacet>& block) { frame.restore(block); }, *options.sink);
    runPrepared(frame.applied(sample), framed, workers, result);
    frame.restore(result);
}

// Data of extreme magnitude are computed at a power of two nearer 1, which changes no digit of the region.
void runPreparedAtScale(const Sample& sample, const RunOptions& options, WorkerPool& workers, RunResult& result) {
    const PowerScaling scaling = options.precise ? PowerScaling::of(sample.points) : PowerScaling{};
    if (!scaling.changes()) return runPreparedInFrame(sample, options, workers, result);
    RunOptions scaled = options;
    std::optional<RestoringSink> restoring;
    if (options.sink)
        scaled.sink = &restoring.emplace([&](std::vector<PolytopeFacet>& block) { scaling.restore(block); }, *options.sink);
    runPreparedInFrame(scaling.applied(sample), scaled, workers, result);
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
    if (result.verticesPrintedAlike > 0) w.push_back({WarningKind::VerticesPrintedAlike, result.verticesPrintedAlike});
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

// The run's options with the memory guard in its checkpoint, which the walk
// passes between batches and the later steps between blocks; the walk's
// progress tells the guard how many facets there are.
RunOptions guarded(const RunOptions& given, MemoryGuard& guard, std::atomic<std::size_t>& facets) {
    RunOptions options = given;
    options.progress = [&facets, told = given.progress](std::size_t finished, std::size_t queued) {
        facets.store(finished + queued, std::memory_order_relaxed);
        if (told) told(finished, queued);
    };
    options.checkpoint = [&guard, &facets, told = given.checkpoint] {
        guard.check(facets.load(std::memory_order_relaxed));
        if (told) told();
    };
    return options;
}

RunResult memoryFailure(const Sample& sample, const MemoryShortfall& shortfall) {
    RunResult result;
    result.d = sample.d;
    result.n = sample.n;
    result.status = RegionStatus::OutOfMemory;
    result.memory = shortfall;
    return result;
}

} // namespace

RunResult computeRegion(const Sample& sample, const RunOptions& given, WorkerPool& workers) {
    const auto start = std::chrono::steady_clock::now();
    RunResult result;
    result.d = sample.d;
    result.n = sample.n;
    MemoryGuard guard(given.memoryLimit);
    std::atomic<std::size_t> facets{0};
    const RunOptions options = guarded(given, guard, facets);
    try {
        if (!options.precise && !options.standardise && !options.joggleSeed)
            runRaw(sample, options, workers, result);
        else
            runPreparedAtScale(sample, options, workers, result);
        decide(result, options);
        if (!options.sink) {
            result.facetCount = result.facets.size();
            result.onePointCount = std::size_t(std::count_if(result.facets.begin(), result.facets.end(),
                                                             [](const PolytopeFacet& f) { return f.onePoint; }));
        }
    } catch (const MemoryGuardStop& stop) {
        result = memoryFailure(sample, stop.shortfall);
    } catch (const std::bad_alloc&) {
        result = memoryFailure(sample, {true, facets.load(), 0, guard.residentLimit()});
    }
    result.seconds = secondsSince(start);
    return result;
}

} // namespace zregion
