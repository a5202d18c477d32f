#include "depth/ZonoidDepth.h"

#include "depth/DepthProgram.h"
#include "geometry/AffineRank.h"
#include "geometry/Standardisation.h"
#include "region/Preconditions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <optional>

namespace zregion {

namespace {

using PointRows = std::vector<std::vector<double>>;

// The first row whose dimension is not d, then the first that holds a
// coordinate that is not finite; the points are named before the data.
bool findBadRow(const PointRows& rows, std::size_t d, bool inData, DepthResult& result) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].size() != d) {
            result = {DepthStatus::DimensionMismatch, {}, i, inData, rows[i].size()};
            return true;
        }
    return false;
}

bool findNotFinite(const PointRows& rows, bool inData, DepthResult& result) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (double c : rows[i])
            if (!std::isfinite(c)) {
                result = {DepthStatus::NotFinite, {}, i, inData, rows[i].size()};
                return true;
            }
    return false;
}

DepthStatus inputStatus(const PointRows& points, const PointRows& data, std::size_t d, DepthResult& result) {
    if (d == 0) return DepthStatus::NoDimension;
    if (findBadRow(points, d, false, result) || findBadRow(data, d, true, result)) return result.status;
    if (findNotFinite(points, false, result) || findNotFinite(data, true, result)) return result.status;
    if (data.size() <= d) return DepthStatus::TooFewPoints;
    result.spannedDimension = spannedDimension(data, flatTolerance<double>());
    return std::size_t(result.spannedDimension) < d ? DepthStatus::Flat : DepthStatus::Ok;
}

// The data's range in each coordinate, widened by a millionth of it: a point
// nearer the range than that is left to its program, whose tolerances count a
// point a rounding error off a face of the hull as on it.
struct DataBounds {
    std::vector<double> lo, hi;

    static DataBounds of(const PointRows& data) {
        DataBounds b{data.front(), data.front()};
        for (const auto& x : data)
            for (std::size_t k = 0; k < x.size(); ++k) {
                b.lo[k] = std::min(b.lo[k], x[k]);
                b.hi[k] = std::max(b.hi[k], x[k]);
            }
        for (std::size_t k = 0; k < b.lo.size(); ++k) {
            const double margin = 2e-6 * (0.5 * b.hi[k] - 0.5 * b.lo[k]);
            b.lo[k] -= margin;
            b.hi[k] += margin;
        }
        return b;
    }

    bool holds(const std::vector<double>& z) const {
        for (std::size_t k = 0; k < z.size(); ++k)
            if (z[k] < lo[k] || z[k] > hi[k]) return false;
        return true;
    }
};

// Each worker solves the programs of its blocks with a program object of
// its own; a point's depth depends on that point alone. A point outside the
// data's bounds lies outside their hull, so it has depth 0 without a program,
// which also keeps a point far beyond the data (1e308 away) from mapping to
// infinite coordinates.
DepthStatus solveAll(const PointRows& mapped, const std::vector<unsigned char>& beyond, const DataColumns& columns,
                     WorkerPool& pool, DepthResult& result) {
    const std::size_t n = columns.n;
    std::vector<std::optional<DepthProgram>> programs(pool.size());
    std::vector<std::size_t> pivots(pool.size(), 0);
    std::vector<unsigned char> solved(mapped.size(), 0);
    result.depths.assign(mapped.size(), 0.0);
    pool.forEach(mapped.size(), pool.blockFor(mapped.size(), 1, 16), [&](std::size_t begin, std::size_t end, unsigned w) {
        if (!programs[w]) programs[w].emplace(columns);
        for (std::size_t i = begin; i < end; ++i) {
            if (beyond[i]) {
                solved[i] = 1;
                continue;
            }
            const std::optional<double> total = programs[w]->weightTotal(mapped[i]);
            pivots[w] += programs[w]->iterations();
            if (!total) continue;
            result.depths[i] = depthOfWeightTotal(*total, n);
            solved[i] = 1;
        }
    });
    for (std::size_t p : pivots) result.pivots += p;
    const bool all = std::all_of(solved.begin(), solved.end(), [](unsigned char s) { return s != 0; });
    if (all) return DepthStatus::Ok;
    result.row = std::size_t(std::find(solved.begin(), solved.end(), 0) - solved.begin());
    return DepthStatus::NotSolved;
}

DepthStatus computeDepths(const PointRows& points, const PointRows& data, std::size_t d, WorkerPool& pool, DepthResult& result) {
    const Standardisation map = Standardisation::of(data, Standardisation::standardRange);
    const DataBounds bounds = DataBounds::of(data);
    PointRows mappedData, mappedPoints;
    std::vector<unsigned char> beyond(points.size(), 0);
    mappedData.reserve(data.size());
    mappedPoints.reserve(points.size());
    for (const auto& x : data) mappedData.push_back(map.apply(x));
    for (std::size_t i = 0; i < points.size(); ++i) {
        beyond[i] = !bounds.holds(points[i]);
        mappedPoints.push_back(beyond[i] ? std::vector<double>(d, 0.0) : map.apply(points[i]));
    }
    return solveAll(mappedPoints, beyond, DataColumns::of(mappedData, d), pool, result);
}

} // namespace

double depthOfWeightTotal(double w, std::size_t n) {
    // A point outside the hull has total 0 and one inside at least 1, the
    // weight of a single data point; rounding lies far below that gap.
    if (!(w >= 0.5)) return 0.0;
    const double whole = std::round(w);
    const double slack = 64.0 * std::numeric_limits<double>::epsilon() * double(n);
    if (std::fabs(w - whole) <= slack) w = whole;
    return std::min(w, double(n)) / double(n);
}

DepthResult zonoidDepths(const PointRows& points, const PointRows& data, std::size_t d, const DepthSettings& settings) {
    DepthResult result;
    try {
        result.status = inputStatus(points, data, d, result);
        if (result.status != DepthStatus::Ok) return result;
        if (settings.workers) {
            result.status = computeDepths(points, data, d, *settings.workers, result);
        } else {
            WorkerPool pool(settings.threads ? settings.threads : availableThreads());
            result.status = computeDepths(points, data, d, pool, result);
        }
    } catch (const std::bad_alloc&) {
        result = DepthResult{};
        result.status = DepthStatus::OutOfMemory;
    }
    if (result.status != DepthStatus::Ok) result.depths.clear();
    return result;
}

} // namespace zregion
