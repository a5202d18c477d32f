#include "run/RegionRun.h"

#include "geometry/Standardisation.h"
#include "run/AbsoluteFacets.h"
#include "run/CalculatorRun.h"
#include "run/Joggle.h"
#include "run/SampleFacts.h"
#include "run/SampleStatus.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <string>

namespace zregion {

namespace {

using Coordinates = std::vector<double>;
using PointList = std::vector<Coordinates>;

// Standardised data span this range in every coordinate. The fixed tie bound
// is then 1e-6 of it: above the rounding of a projection in single precision
// (which loses ties from a range of 1e5 on) and far below the gaps between
// projections (everything ties at a range of 1e-3).
constexpr double standardRange = 1000.0;
// The joggle's largest move as a fraction of a coordinate's range: far above
// single-precision resolution, ten times the tie bound at the standard range,
// and small beside the coarsest resolution of rounded data.
constexpr double joggleLimit = 1e-5;
// At most this many duplicated pairs are named one by one in the warnings.
constexpr std::size_t namedDuplicates = 8;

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

std::string duplicateText(const PointPair& pair) {
    return "point " + std::to_string(pair.second + 1) + " repeats point " + std::to_string(pair.first + 1) +
           " (points counted from 1)";
}

void reportDuplicates(RunResult& result, const PointList& points) {
    result.duplicates = duplicatesOf(points);
    for (std::size_t i = 0; i < result.duplicates.size() && i < namedDuplicates; ++i)
        result.warnings.push_back(duplicateText(result.duplicates[i]));
    if (result.duplicates.size() > namedDuplicates)
        result.warnings.push_back("and " + std::to_string(result.duplicates.size() - namedDuplicates) +
                                  " more repeated points");
    result.duplicateWarnings = result.warnings.size();
}

template <class T>
void noteTies(RunResult& result, const CalculatorRun<T>& run, bool repeatedValues) {
    const bool noFirstFacetFromTies = run.status == RegionStatus::NoFirstFacet && repeatedValues;
    result.tiesFound = run.crowdedFacets > 0 || run.ratioTies > 0 || noFirstFacetFromTies;
    if (run.crowdedFacets > 0)
        result.warnings.push_back(std::to_string(run.crowdedFacets) +
                                  " facets have more than d data points on their hyperplane: the data hold exact "
                                  "ties, and a joggle breaks them");
    else if (run.ratioTies > 0)
        result.warnings.push_back("points met a turning hyperplane at the same time in " +
                                  std::to_string(run.ratioTies) + " rotations: the data hold exact ties");
    if (noFirstFacetFromTies)
        result.warnings.push_back("no first facet: the data's repeated values tie along every hyperplane tried");
}

void nameFlatness(RunResult& result) {
    result.warnings.push_back("the data span only " + std::to_string(result.spannedDimension) + " of their " +
                              std::to_string(result.d) + " dimensions");
}

template <class T>
void takeRun(RunResult& result, const CalculatorRun<T>& run, const Standardisation& map) {
    result.status = run.status;
    if (run.status != RegionStatus::Ok) return;
    result.facets = absoluteFacets(run.facets, run.centre, map);
}

// Exactly the library's computation: its float data, its float alpha, and
// its result as the library's TrimmedRegion holds it.
void runRaw(const Sample& sample, const RunOptions& options, RunResult& result) {
    result.alpha = double(sample.alphaRaw);
    const PointList data = rawAsDouble(sample);
    const bool shapeOk = sampleStatus(data, sample.d, sample.n, result.alpha) == RegionStatus::Ok;
    if (shapeOk) {
        reportDuplicates(result, data);
        result.spannedDimension = spannedDimensionOf(data, 2e-6);
    }
    CalculatorRun<float> run = runCalculator<float>(sample.alphaRaw, sample.d, sample.n,
                                                    calculatorPoints<float>(data, sample.d), options.progress, false);
    takeRun(result, run, Standardisation::identity(std::size_t(std::max(sample.d, 0))));
    result.centre.assign(run.centre.coords.begin(), run.centre.coords.end());
    if (shapeOk) noteTies(result, run, hasRepeatedValues(data));
    if (shapeOk && run.status == RegionStatus::Flat) nameFlatness(result);
    result.region.facets = std::move(run.facets);
    result.region.centre = run.centre;
}

template <class T>
void runMapped(RunResult& result, const PointList& data, const Standardisation& map, const ProgressCallback& progress) {
    PointList mapped;
    mapped.reserve(data.size());
    for (const Coordinates& x : data) mapped.push_back(map.apply(x));
    const CalculatorRun<T> run =
        runCalculator<T>(T(result.alpha), result.d, result.n, calculatorPoints<T>(mapped, result.d), progress, true);
    takeRun(result, run, map);
    noteTies(result, run, hasRepeatedValues(data));
}

void applyJoggle(RunResult& result, PointList& data, std::uint64_t seed) {
    JoggledPoints joggled = joggle(data, seed, joggleLimit);
    data = std::move(joggled.points);
    result.largestJoggle = joggled.largestMove;
    result.joggleFraction = joggled.largestFraction;
}

// Everything but the raw run: checks, joggle, standardisation, and the
// vertices mapped back in double precision.
void runPrepared(const Sample& sample, const RunOptions& options, RunResult& result) {
    result.alpha = options.precise ? sample.alpha : double(sample.alphaRaw);
    result.status = sampleStatus(sample.points, sample.d, sample.n, result.alpha);
    if (result.status != RegionStatus::Ok) return;
    PointList data = sample.points;
    result.centre = meanOf(data);
    reportDuplicates(result, data);
    // Data written with seven significant digits lie within 1e-7 of their
    // plane; thinner than this the computation would only chase rounding.
    result.spannedDimension = spannedDimensionOf(data, options.precise ? 1e-6 : 2e-6);
    if (result.spannedDimension < sample.d) {
        result.status = RegionStatus::Flat;
        nameFlatness(result);
        return;
    }
    if (options.joggleSeed) applyJoggle(result, data, *options.joggleSeed);
    const Standardisation map = options.standardise ? Standardisation::of(data, standardRange)
                                                    : Standardisation::identity(std::size_t(sample.d));
    if (options.precise)
        runMapped<double>(result, data, map, options.progress);
    else
        runMapped<float>(result, data, map, options.progress);
    result.region = regionOfAbsoluteFacets(result.facets, sample.d);
}

} // namespace

RunResult computeRegion(const Sample& sample, const RunOptions& options) {
    const auto start = std::chrono::steady_clock::now();
    RunResult result;
    result.d = sample.d;
    result.n = sample.n;
    try {
        if (!options.precise && !options.standardise && !options.joggleSeed)
            runRaw(sample, options, result);
        else
            runPrepared(sample, options, result);
    } catch (const std::bad_alloc&) {
        result = RunResult{};
        result.d = sample.d;
        result.n = sample.n;
        result.status = RegionStatus::OutOfMemory;
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

} // namespace zregion
