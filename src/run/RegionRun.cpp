#include "run/RegionRun.h"

#include "run/Joggle.h"
#include "geometry/Standardisation.h"
#include "geometry/AffineRank.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <new>
#include <numeric>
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

// A point lies on a facet's hyperplane when it is this close, relative to the
// size of the centred data: far below any genuine gap, above rounding.
template <class T>
constexpr double onPlaneTolerance() {
    return sizeof(T) == sizeof(float) ? 1e-6 : 1e-10;
}

bool allFinite(const PointList& points) {
    for (const Coordinates& x : points)
        for (double c : x)
            if (!std::isfinite(c)) return false;
    return true;
}

// The same order of tests as the calculator's, in the precision of the run.
RegionStatus sampleStatus(const PointList& points, std::int32_t d, std::int32_t n, double alpha) {
    if (d < 2) return RegionStatus::DimensionTooSmall;
    if (!(alpha > 0 && alpha <= 1)) return RegionStatus::DepthOutOfRange;
    if (n <= d) return RegionStatus::TooFewPoints;
    if (std::int64_t(points.size()) != n) return RegionStatus::ShortCloud;
    for (const Coordinates& x : points)
        if (std::int64_t(x.size()) != d) return RegionStatus::ShortCloud;
    if (!allFinite(points)) return RegionStatus::NotFinite;
    if (std::trunc(double(n) * alpha) >= double(n)) return RegionStatus::SinglePoint;
    return RegionStatus::Ok;
}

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

std::string duplicateText(const std::pair<std::int32_t, std::int32_t>& pair) {
    return "point " + std::to_string(pair.second + 1) + " repeats point " + std::to_string(pair.first + 1) +
           " (points counted from 1)";
}

// Every later copy of a point is paired with its first occurrence; the
// stable sort keeps the first occurrence at the front of each run of copies.
std::vector<std::pair<std::int32_t, std::int32_t>> duplicatesOf(const PointList& points) {
    std::vector<std::int32_t> order(points.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) { return points[a] < points[b]; });
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    std::size_t runStart = 0;
    for (std::size_t i = 1; i < order.size(); ++i) {
        if (points[order[i]] != points[order[runStart]])
            runStart = i;
        else
            pairs.emplace_back(order[runStart], order[i]);
    }
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return pairs;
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

// Two points with the same value in one coordinate: grids, counts and
// rounded measurements have them, data in general position do not.
bool hasRepeatedValues(const PointList& points) {
    const std::size_t d = points.empty() ? 0 : points.front().size();
    for (std::size_t j = 0; j < d; ++j) {
        Coordinates column;
        column.reserve(points.size());
        for (const Coordinates& x : points) column.push_back(x[j]);
        std::sort(column.begin(), column.end());
        if (std::adjacent_find(column.begin(), column.end()) != column.end()) return true;
    }
    return false;
}

// In units of each coordinate's range, so that the answer does not depend on
// the units of the data.
std::int32_t spannedDimensionOf(const PointList& points, double relTol) {
    const Standardisation unit = Standardisation::of(points, 1.0);
    PointList scaled;
    scaled.reserve(points.size());
    for (const Coordinates& x : points) scaled.push_back(unit.apply(x));
    return affineRank(scaled, relTol);
}

template <class T>
std::vector<BasicPoint<T>> calculatorPoints(const PointList& points, std::int32_t d) {
    std::vector<BasicPoint<T>> result;
    result.reserve(points.size());
    for (const Coordinates& x : points) {
        BasicPoint<T> p(d);
        p.coords.assign(x.begin(), x.end());
        result.push_back(std::move(p));
    }
    return result;
}

template <class T>
struct CalculatorRun {
    RegionStatus status = RegionStatus::Ok;
    std::list<BasicFacet<T>> facets;
    BasicPoint<T> centre;
    std::size_t ratioTies = 0;
    // Facets whose hyperplane holds more points than their d.
    std::size_t crowdedFacets = 0;
};

template <class T>
double largestCoordinate(const BasicPointSet<T>& points) {
    double largest = 0;
    for (const auto& p : points)
        for (T c : p.coords) largest = std::max(largest, std::fabs(double(c)));
    return largest;
}

template <class T>
bool isCrowded(const BasicFacet<T>& facet, const BasicPointSet<T>& points, double tolerance) {
    if (facet.defset.empty() || facet.onePoint) return false;
    const auto& base = points[facet.defset.front()].coords;
    double length = 0;
    for (T c : facet.normal.coords) length += double(c) * double(c);
    const double bound = tolerance * std::sqrt(length);
    std::int32_t onPlane = 0;
    for (const auto& p : points) {
        double s = 0;
        for (std::size_t j = 0; j < p.coords.size(); ++j)
            s += double(facet.normal.coords[j]) * (double(p.coords[j]) - double(base[j]));
        if (std::fabs(s) <= bound) ++onPlane;
    }
    return onPlane > facet.dim;
}

template <class T>
std::size_t countCrowdedFacets(const RegionCalculator<T>& calculator, const std::list<BasicFacet<T>>& facets) {
    const double tolerance = onPlaneTolerance<T>() * largestCoordinate(calculator.points);
    std::size_t crowded = 0;
    for (const auto& f : facets)
        if (isCrowded(f, calculator.points, tolerance)) ++crowded;
    return crowded;
}

// The library's driver, step by step, in the number type T.
template <class T>
CalculatorRun<T> runCalculator(T alpha, std::int32_t d, std::int32_t n, std::vector<BasicPoint<T>> points,
                               const ProgressCallback& progress, bool searchFromDepth) {
    // The fixed tie bound serves both precisions once the data are standardised.
    RegionSettings<T> settings;
    settings.tieBound = defaultTieBound<T>();
    settings.progress = progress;
    settings.searchFromDepth = searchFromDepth;
    RegionCalculator<T> calculator(alpha, d, n, std::move(points), settings);
    CalculatorRun<T> run;
    run.centre = calculator.centre;
    calculator.enumerateFacets();
    run.facets = calculator.assembleFacets();
    run.status = calculator.status;
    run.ratioTies = calculator.ratioTies;
    if (run.status == RegionStatus::Ok) run.crowdedFacets = countCrowdedFacets(calculator, run.facets);
    return run;
}

double dotProduct(const Coordinates& a, const Coordinates& b) {
    double s = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) s += a[i] * b[i];
    return s;
}

// The calculator's vertices minimise the projection on its normal, so the
// outward normal is the opposite one.
template <class T>
PolytopeFacet absoluteFacet(const BasicFacet<T>& facet, const BasicPoint<T>& centre, const Standardisation& map) {
    PolytopeFacet result;
    result.onePoint = facet.onePoint;
    Coordinates inward(facet.normal.coords.begin(), facet.normal.coords.end());
    for (double& c : inward) c = -c;
    result.normal = map.restoreNormal(inward);
    const double length = std::sqrt(dotProduct(result.normal, result.normal));
    for (double& c : result.normal) c /= length;
    for (const auto& v : facet.vertices) {
        Coordinates y(v.coords.size());
        for (std::size_t j = 0; j < y.size(); ++j) y[j] = double(v.coords[j]) + double(centre.coords[j]);
        result.vertices.push_back(map.restorePoint(y));
    }
    for (const Coordinates& v : result.vertices) result.offset += dotProduct(result.normal, v);
    if (!result.vertices.empty()) result.offset /= double(result.vertices.size());
    return result;
}

// Absolute coordinates rounded to float, and a centre of -0.0, whose
// addition changes no value: the writers then print the absolute values.
TrimmedRegion regionOfAbsoluteFacets(const std::vector<PolytopeFacet>& facets, std::int32_t d) {
    TrimmedRegion region;
    region.centre = Point(d);
    for (float& c : region.centre.coords) c = -0.0f;
    for (const PolytopeFacet& f : facets) {
        Facet facet(d);
        facet.onePoint = f.onePoint;
        // The library's sense: the vertices minimise the projection on the normal.
        for (std::int32_t j = 0; j < d; ++j) facet.normal[j] = float(-f.normal[j]);
        for (const Coordinates& v : f.vertices) {
            ExtremePoint e(d);
            for (std::int32_t j = 0; j < d; ++j) e[j] = float(v[j]);
            facet.vertices.push_back(std::move(e));
        }
        region.facets.push_back(std::move(facet));
    }
    return region;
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
    result.facets.reserve(run.facets.size());
    for (const auto& f : run.facets) result.facets.push_back(absoluteFacet(f, run.centre, map));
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
