#include "depth/DepthProgram.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace zregion {

namespace {

// Weights are numbers in [0, 1] and reduced costs numbers near 1, whatever
// the units of the data, so the tolerances are absolute.
constexpr double primalTolerance = 1e-9;
constexpr double dualTolerance = 1e-9;
// A basis coordinate below this is not taken as a pivot, which keeps every
// basis far from singular.
constexpr double pivotTolerance = 1e-9;
// Updates of the inverse drift; a fresh inversion every so many pivots bounds that.
constexpr std::size_t refreshEvery = 32;
// So many pivots in a row that do not move the dual solution switch to the
// smallest-index rule, under which the method cannot cycle.
constexpr std::size_t degenerateRunLimit = 50;
// A start basis takes a point only when it adds this much of a new direction.
constexpr double independenceTolerance = 1e-8;
// A data point nearer z than this (1e-9 of the standardised range, far below
// the tolerance of the region check) coincides with it: its column balances
// nothing, so its weight is 1, and in a basis its short column would leave
// the next bases singular to working precision.
constexpr double coincidenceTolerance = 1e-6;
// A program that fails all the same (a point a little farther from a
// repeated row) is solved again with the radius of coincidence this many
// times wider, at most four times: its depth then is that of a point at most
// 1e-5 of the range nearer the row, instead of no depth at all.
constexpr double coincidenceWidening = 10.0;
constexpr int coincidenceRetries = 4;

double dot(const double* a, const double* b, std::size_t d) {
    double s = 0;
    for (std::size_t k = 0; k < d; ++k) s += a[k] * b[k];
    return s;
}

} // namespace

DepthProgram::DepthProgram(const DataColumns& data)
    : data(data), d(data.d), n(data.n), inverse(data.d), basis(data.d), row(data.n, -1), upper(data.n),
      upperSum(data.d), mu(data.d), dual(data.d), alpha(data.n), reduced(data.n), reducedSize(data.n), atZ(data.n), scratch(data.d * (data.d + 2)),
      columns(data.d * data.d) {}

// The d points that lie farthest out in the direction of z from the data's
// mean, which is the origin of the standardised frame: their hyperplane cuts
// off little of the data for a point far out and almost nothing for a deep
// point, which is where the optimal hyperplanes lie. Points at z and points
// that add no new direction from z are passed over.
bool DepthProgram::chooseStartBasis(std::span<const double> z) {
    std::vector<double> direction(z.begin(), z.end());
    if (!(dot(direction.data(), direction.data(), d) > 0)) std::fill(direction.begin(), direction.end(), 1.0);
    std::vector<double> projection(n, 0.0);
    for (std::size_t k = 0; k < d; ++k)
        for (std::size_t j = 0; j < n; ++j) projection[j] += direction[k] * data.column(k)[j];
    std::vector<std::uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    const auto fartherOut = [&](std::uint32_t a, std::uint32_t b) {
        return projection[a] != projection[b] ? projection[a] > projection[b] : a < b;
    };
    const std::size_t first = std::min(n, 8 * d);
    std::partial_sort(order.begin(), order.begin() + std::ptrdiff_t(first), order.end(), fartherOut);
    std::vector<double> orthonormal(d * d);
    std::vector<double> y(d);
    std::size_t found = 0;
    for (std::size_t i = 0; i < n && found < d; ++i) {
        if (i == first) std::sort(order.begin() + std::ptrdiff_t(first), order.end(), fartherOut);
        const std::uint32_t j = order[i];
        if (atZ[j]) continue;
        for (std::size_t k = 0; k < d; ++k) y[k] = data.at(j, k) - z[k];
        const double length = std::sqrt(dot(y.data(), y.data(), d));
        // Gram-Schmidt twice, which leaves a residue orthogonal to working precision.
        for (int pass = 0; pass < 2; ++pass)
            for (std::size_t b = 0; b < found; ++b) {
                const double c = dot(y.data(), orthonormal.data() + b * d, d);
                for (std::size_t k = 0; k < d; ++k) y[k] -= c * orthonormal[b * d + k];
            }
        const double residue = std::sqrt(dot(y.data(), y.data(), d));
        if (!(residue > independenceTolerance * length)) continue;
        for (std::size_t k = 0; k < d; ++k) orthonormal[found * d + k] = y[k] / residue;
        basis[found++] = j;
    }
    return found == d;
}

// Inverts the basis afresh and sets the dual solution; the first time every
// other weight goes to the bound its reduced cost points to, later only the
// weights whose reduced cost drifted past the tolerance move. That tolerance
// grows with the terms of the reduced cost, whose rounding grows with them:
// near the hull the dual solution is large, and a copy of a basic point,
// whose reduced cost is 0 but for that rounding, would otherwise flip at
// every refresh and undo the pivot that follows, forever.
bool DepthProgram::refresh(std::span<const double> z, bool first) {
    for (std::size_t b = 0; b < d; ++b)
        for (std::size_t k = 0; k < d; ++k) columns[b * d + k] = data.at(basis[b], k) - z[k];
    if (!inverse.invert(columns)) return false;
    const std::vector<double> ones(d, 1.0);
    inverse.solveTransposed(ones, dual);
    const double dualAtZ = dot(dual.data(), z.data(), d);
    std::fill(reduced.begin(), reduced.end(), 1.0 + dualAtZ);
    std::fill(reducedSize.begin(), reducedSize.end(), 1.0 + std::fabs(dualAtZ));
    for (std::size_t k = 0; k < d; ++k) {
        const double* x = data.column(k);
        const double u = dual[k];
        for (std::size_t j = 0; j < n; ++j) {
            reduced[j] -= u * x[j];
            reducedSize[j] += std::fabs(u * x[j]);
        }
    }
    for (std::size_t j = 0; j < n; ++j) {
        if (row[j] >= 0) continue;
        const double tolerance = dualTolerance * reducedSize[j];
        if (atZ[j])
            upper[j] = 1;
        else if (first)
            upper[j] = reduced[j] > 0;
        else if (upper[j] && reduced[j] < -tolerance)
            upper[j] = 0;
        else if (!upper[j] && reduced[j] > tolerance)
            upper[j] = 1;
    }
    sumUpperPoints();
    return true;
}

// The points at z count as z itself, so that the others balance exactly 0 and
// the program stays feasible wherever z lies.
void DepthProgram::sumUpperPoints() {
    upperCount = 0;
    std::fill(upperSum.begin(), upperSum.end(), 0.0);
    for (std::size_t j = 0; j < n; ++j) {
        if (row[j] >= 0 || !upper[j]) continue;
        ++upperCount;
        for (std::size_t k = 0; k < d; ++k) upperSum[k] += atZ[j] ? zAt[k] : data.at(j, k);
    }
}

// The basic weights balance the points at weight 1: B mu = -sum (x_j - z).
void DepthProgram::basicWeights(std::span<const double> z) {
    double* s = scratch.data();
    for (std::size_t k = 0; k < d; ++k) s[k] = -(upperSum[k] - double(upperCount) * z[k]);
    inverse.solve({s, d}, mu);
}

void DepthProgram::markPointsAt(std::span<const double> z, double radius) {
    std::fill(atZ.begin(), atZ.end(), 0);
    std::vector<double>& distance = reducedSize;
    std::fill(distance.begin(), distance.end(), 0.0);
    for (std::size_t k = 0; k < d; ++k) {
        const double* x = data.column(k);
        for (std::size_t j = 0; j < n; ++j) distance[j] += (x[j] - z[k]) * (x[j] - z[k]);
    }
    for (std::size_t j = 0; j < n; ++j) atZ[j] = distance[j] <= radius * radius;
    zAt.assign(z.begin(), z.end());
}

std::optional<std::size_t> DepthProgram::leavingRow() const {
    std::optional<std::size_t> chosen;
    double worst = primalTolerance;
    for (std::size_t p = 0; p < d; ++p) {
        const double excess = std::max(-mu[p], mu[p] - 1.0);
        if (!(excess > primalTolerance)) continue;
        if (smallestIndex ? !chosen || basis[p] < basis[*chosen] : excess > worst) {
            chosen = p;
            worst = excess;
        }
    }
    return chosen;
}

// Row p of the tableau (the p-th basis coordinate of every point) and every
// point's reduced cost, in one pass over the data.
void DepthProgram::priceRow(std::span<const double> z, std::size_t p) {
    const std::span<const double> rho = inverse.row(p);
    const double rhoAtZ = dot(rho.data(), z.data(), d);
    const double dualAtZ = dot(dual.data(), z.data(), d);
    std::fill(alpha.begin(), alpha.end(), -rhoAtZ);
    std::fill(reduced.begin(), reduced.end(), 1.0 + dualAtZ);
    for (std::size_t k = 0; k < d; ++k) {
        const double* x = data.column(k);
        const double r = rho[k], u = dual[k];
        for (std::size_t j = 0; j < n; ++j) {
            alpha[j] += r * x[j];
            reduced[j] -= u * x[j];
        }
    }
}

// The reduced costs that reach 0 as the dual solution moves to repair the
// leaving weight, with the step at which each does and how much of the
// infeasibility its flip takes away. A weight at 1 (s = 1) is eligible when
// its coordinate a has the leaving direction's sign, one at 0 (s = -1) when
// it has the other; every point is written and only the eligible ones kept,
// which spares the loop its branches.
bool DepthProgram::gatherBreakpoints(bool toLower) {
    breakpoints.resize(n);
    const double sign = toLower ? 1.0 : -1.0;
    std::size_t count = 0;
    totalSlope = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const double s = upper[j] ? 1.0 : -1.0;
        const double a = s * sign * alpha[j];
        const bool eligible = (row[j] < 0) & !atZ[j] & (a > pivotTolerance);
        breakpoints[count] = {std::max(0.0, s * reduced[j]) / a, a, std::uint32_t(j)};
        totalSlope += eligible ? a : 0.0;
        count += eligible;
    }
    breakpoints.resize(count);
    return count > 0;
}

namespace {

// Breakpoints in the order of their step; ties keep the order of the points,
// so no two are equal.
bool earlier(const DepthProgram::Breakpoint& a, const DepthProgram::Breakpoint& b) {
    return a.ratio < b.ratio || (a.ratio == b.ratio && a.point < b.point);
}

} // namespace

// Moves the breakpoints of [lo, hi) not after the pivot to the front of the
// range, keeping the others in `spare`, and returns where they end and the
// sum of their slopes.
std::pair<std::size_t, double> DepthProgram::partitionAt(std::size_t lo, std::size_t hi, const Breakpoint& pivot) {
    spare.resize(hi - lo);
    std::size_t low = lo, high = 0;
    double lowSlope = 0;
    for (std::size_t i = lo; i < hi; ++i) {
        const Breakpoint b = breakpoints[i];
        const bool notAfter = !earlier(pivot, b);
        breakpoints[low] = b;
        spare[high] = b;
        lowSlope += notAfter ? b.slope : 0.0;
        low += notAfter;
        high += !notAfter;
    }
    std::copy(spare.begin(), spare.begin() + std::ptrdiff_t(high), breakpoints.begin() + std::ptrdiff_t(low));
    return {low, lowSlope};
}

// The first pivot: from an even sample, the key below which about twice the
// share of the slope lies that the step needs, so that the first partition
// leaves a small range when the step passes few breakpoints. It is never the
// sample's largest key, so both parts are smaller than the range.
DepthProgram::Breakpoint DepthProgram::firstPivot(double infeasibility) const {
    constexpr std::size_t sampleSize = 31;
    Breakpoint sample[sampleSize];
    const std::size_t c = breakpoints.size();
    for (std::size_t i = 0; i < sampleSize; ++i) sample[i] = breakpoints[i * (c - 1) / (sampleSize - 1)];
    std::sort(sample, sample + sampleSize, earlier);
    const double share = totalSlope > 0 ? std::min(1.0, 2.0 * infeasibility / totalSlope) : 1.0;
    const std::size_t at = std::clamp<std::size_t>(std::size_t(share * double(sampleSize)), 1, sampleSize - 2);
    return sample[at];
}

// The long step: breakpoints in order of their step, each flipped as long
// as the leaving weight stays infeasible; the one at which it turns feasible
// enters. The flipped ones need no order among themselves, so a weighted
// selection moves them to the front by partitions, and only the last small
// range is sorted.
std::optional<std::size_t> DepthProgram::longStep(double infeasibility) {
    constexpr std::size_t sortedRange = 32;
    std::size_t lo = 0, hi = breakpoints.size();
    bool first = true;
    while (hi - lo > sortedRange) {
        Breakpoint pivot;
        if (first) {
            pivot = firstPivot(infeasibility);
            first = false;
        } else {
            // The median of three distinct keys is not the largest, so both parts shrink the range.
            Breakpoint three[3] = {breakpoints[lo], breakpoints[lo + (hi - lo) / 2], breakpoints[hi - 1]};
            std::sort(three, three + 3, earlier);
            pivot = three[1];
        }
        const auto [mid, lower] = partitionAt(lo, hi, pivot);
        if (lower >= infeasibility) {
            hi = mid;
        } else {
            infeasibility -= lower;
            lo = mid;
        }
    }
    std::sort(breakpoints.begin() + std::ptrdiff_t(lo), breakpoints.begin() + std::ptrdiff_t(hi), earlier);
    for (std::size_t i = lo; i < hi; ++i) {
        infeasibility -= breakpoints[i].slope;
        if (infeasibility <= 0) return i;
    }
    // The flips of all breakpoints leave the weight infeasible only through
    // rounding, since the program is always feasible: the last one enters.
    return hi - 1;
}

std::optional<std::size_t> DepthProgram::smallestIndexStep() const {
    double least = breakpoints.front().ratio;
    for (const Breakpoint& b : breakpoints) least = std::min(least, b.ratio);
    std::optional<std::size_t> chosen;
    for (std::size_t i = 0; i < breakpoints.size(); ++i)
        if (breakpoints[i].ratio <= least + dualTolerance * 1e-3 &&
            (!chosen || breakpoints[i].point < breakpoints[*chosen].point))
            chosen = i;
    return chosen;
}

void DepthProgram::flipWeight(std::uint32_t j) {
    const double sign = upper[j] ? -1.0 : 1.0;
    upper[j] = !upper[j];
    upperCount = upper[j] ? upperCount + 1 : upperCount - 1;
    for (std::size_t k = 0; k < d; ++k) upperSum[k] += sign * data.at(j, k);
}

void DepthProgram::pivot(std::span<const double> z, std::size_t p, std::uint32_t entering, bool toLower) {
    const std::uint32_t leaving = basis[p];
    row[leaving] = -1;
    upper[leaving] = 0;
    if (!toLower) flipWeight(leaving);
    if (upper[entering]) flipWeight(entering);
    double* y = scratch.data();
    double* v = scratch.data() + d;
    for (std::size_t k = 0; k < d; ++k) y[k] = data.at(entering, k) - z[k];
    inverse.solve({y, d}, {v, d});
    inverse.replaceColumn(p, {v, d});
    basis[p] = entering;
    row[entering] = std::int32_t(p);
    const std::vector<double> ones(d, 1.0);
    inverse.solveTransposed(ones, dual);
}

double DepthProgram::optimalTotal() const {
    double total = double(upperCount);
    for (double m : mu) total += std::clamp(m, 0.0, 1.0);
    return total;
}

std::optional<double> DepthProgram::weightTotal(std::span<const double> z) {
    pivots = 0;
    double radius = coincidenceTolerance;
    for (int attempt = 0;; ++attempt, radius *= coincidenceWidening) {
        const std::optional<double> total = weightTotalWithin(z, radius);
        if (total || attempt == coincidenceRetries) return total;
    }
}

std::optional<double> DepthProgram::weightTotalWithin(std::span<const double> z, double radius) {
    smallestIndex = false;
    std::fill(row.begin(), row.end(), -1);
    markPointsAt(z, radius);
    if (!chooseStartBasis(z)) return std::nullopt;
    for (std::size_t b = 0; b < d; ++b) row[basis[b]] = std::int32_t(b);
    if (!refresh(z, true)) return std::nullopt;
    const std::size_t limit = pivots + 1000 + 20 * (n + d);
    std::size_t sinceRefresh = 0, degenerateRun = 0;
    for (;;) {
        if (pivots > limit) return std::nullopt;
        if (sinceRefresh >= refreshEvery) {
            if (!refresh(z, false)) return std::nullopt;
            sinceRefresh = 0;
        }
        basicWeights(z);
        const std::optional<std::size_t> p = leavingRow();
        if (p) priceRow(z, *p);
        if (!p || !gatherBreakpoints(mu[*p] < 0)) {
            // Optimal, or stuck: either way only a fresh inverse settles it.
            if (sinceRefresh == 0) break;
            if (!refresh(z, false)) return std::nullopt;
            sinceRefresh = 0;
            continue;
        }
        const bool toLower = mu[*p] < 0;
        const double infeasibility = toLower ? -mu[*p] : mu[*p] - 1.0;
        const std::size_t chosen = *(smallestIndex ? smallestIndexStep() : longStep(infeasibility));
        if (!smallestIndex)
            for (std::size_t i = 0; i < chosen; ++i) flipWeight(breakpoints[i].point);
        degenerateRun = breakpoints[chosen].ratio > 0 ? 0 : degenerateRun + 1;
        if (degenerateRun > degenerateRunLimit) smallestIndex = true;
        pivot(z, *p, breakpoints[chosen].point, toLower);
        ++pivots;
        ++sinceRefresh;
    }
    if (leavingRow()) return std::nullopt;
    return optimalTotal();
}

} // namespace zregion
