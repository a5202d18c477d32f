/*
 * Finds how many independent directions a set of points extends along. Both public functions
 * reject empty, ragged or zero-dimensional input with 0, copy the points into one flat array,
 * centre it on the mean and count directions by repeatedly removing the longest remaining row from
 * all rows. They differ only in that one measures the coordinates as given and the other rescales
 * them first. Centring has to come before the count, which overwrites the array.
 */
#include "geometry/AffineRank.h"

#include "geometry/Standardisation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace zregion {

namespace {

// The points one after another, d coordinates each: the rank's passes run
// through one array, not through a vector per point.
using FlatRows = std::vector<double>;

double rowSquaredNorm(const double* row, std::size_t d) {
    double s = 0;
    for (std::size_t i = 0; i < d; ++i) s += row[i] * row[i];
    return s;
}

void centreRows(FlatRows& rows, std::size_t d) {
    const std::size_t n = rows.size() / d;
    std::vector<double> mean(d, 0.0);
    for (std::size_t p = 0; p < n; ++p)
        for (std::size_t i = 0; i < d; ++i) mean[i] += rows[p * d + i];
    for (double& m : mean) m /= double(n);
    for (std::size_t p = 0; p < n; ++p)
        for (std::size_t i = 0; i < d; ++i) rows[p * d + i] -= mean[i];
}

double largestRowNorm(const FlatRows& rows, std::size_t d) {
    double largest = 0;
    for (std::size_t p = 0; p < rows.size(); p += d) largest = std::max(largest, std::sqrt(rowSquaredNorm(&rows[p], d)));
    return largest;
}

// The first of the rows of greatest length, as std::max_element picks it.
std::size_t longestRow(const FlatRows& rows, std::size_t d) {
    std::size_t best = 0;
    double bestNorm = rowSquaredNorm(&rows[0], d);
    for (std::size_t p = d; p < rows.size(); p += d)
        if (const double s = rowSquaredNorm(&rows[p], d); bestNorm < s) best = p, bestNorm = s;
    // This is an offset into the flat array, a multiple of d, not a point's index.
    return best;
}

// Gram-Schmidt with the largest remaining row as the next basis vector, so
// the rank is decided by extents, not by the order of the points.
int rankOfCentredRows(FlatRows& rows, std::size_t d, double relTol) {
    // Fixed before any direction is removed, so later remainders are still judged against the
    // original extent. For (0,0), (2,0), (4,0) the centred rows are (-2,0), (0,0), (2,0); the
    // first step leaves only zeros, the second stops, and the rank is 1.
    const double threshold = relTol * largestRowNorm(rows, d);
    int rank = 0;
    for (std::size_t step = 0; step < d; ++step) {
        const std::size_t best = longestRow(rows, d);
        const double norm = std::sqrt(rowSquaredNorm(&rows[best], d));
        // Written negated so that a norm that is not a number also stops the loop. Coinciding
        // points give 0 > 0 and rank 0, before the division by norm.
        if (!(norm > threshold)) break;
        // A copy is needed because the loop below also reduces the chosen row itself.
        std::vector<double> basis(rows.begin() + std::ptrdiff_t(best), rows.begin() + std::ptrdiff_t(best + d));
        for (double& v : basis) v /= norm;
        for (std::size_t p = 0; p < rows.size(); p += d) {
            double c = 0;
            for (std::size_t i = 0; i < d; ++i) c += rows[p + i] * basis[i];
            for (std::size_t i = 0; i < d; ++i) rows[p + i] -= c * basis[i];
        }
        ++rank;
    }
    return rank;
}

bool sameRowLengths(const std::vector<std::vector<double>>& points) {
    for (const auto& p : points)
        if (p.size() != points.front().size()) return false;
    return true;
}

} // namespace

int affineRank(const std::vector<std::vector<double>>& points, double relTol) {
    if (points.empty() || !sameRowLengths(points)) return 0;
    const std::size_t d = points.front().size();
    // centreRows divides by d, so zero must not reach it.
    if (d == 0) return 0;
    FlatRows rows;
    rows.reserve(points.size() * d);
    for (const auto& p : points) rows.insert(rows.end(), p.begin(), p.end());
    centreRows(rows, d);
    return rankOfCentredRows(rows, d, relTol);
}

int spannedDimension(const std::vector<std::vector<double>>& points, double relTol) {
    if (points.empty() || !sameRowLengths(points)) return 0;
    const std::size_t d = points.front().size();
    if (d == 0) return 0;
    // With a tolerance of 1e-9, extents of 1e6 and 1e-6 would count as one direction unscaled;
    // scaled, both count.
    const Standardisation unit = Standardisation::of(points, 1.0);
    FlatRows rows;
    rows.reserve(points.size() * d);
    for (const auto& x : points) {
        const std::vector<double> scaled = unit.apply(x);
        rows.insert(rows.end(), scaled.begin(), scaled.end());
    }
    centreRows(rows, d);
    return rankOfCentredRows(rows, d, relTol);
}

} // namespace zregion
