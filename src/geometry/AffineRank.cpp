/*
 * Counts the independent directions in which a point set extends. The points are centred on their
 * mean, then the longest remaining row is repeatedly taken as a direction and projected out of
 * every row until what is left is negligible. One entry point works on raw coordinates, the other
 * rescales them first and delegates.
 */
#include "geometry/AffineRank.h"

#include "geometry/Standardisation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace zregion {

namespace {

std::vector<std::vector<double>> centredRows(const std::vector<std::vector<double>>& points, std::size_t d) {
    std::vector<double> mean(d, 0.0);
    for (const auto& p : points)
        for (std::size_t i = 0; i < d; ++i) mean[i] += p[i];
    for (double& m : mean) m /= double(points.size());
    std::vector<std::vector<double>> rows;
    rows.reserve(points.size());
    for (const auto& p : points) {
        std::vector<double> row(d);
        for (std::size_t i = 0; i < d; ++i) row[i] = p[i] - mean[i];
        rows.push_back(std::move(row));
    }
    return rows;
}

double largestNorm(const std::vector<std::vector<double>>& rows) {
    double largest = 0;
    for (const auto& r : rows) {
        double s = 0;
        for (double v : r) s += v * v;
        largest = std::max(largest, std::sqrt(s));
    }
    return largest;
}

} // namespace

// Gram-Schmidt with the largest remaining row as the next basis vector, so
// the rank is decided by extents, not by the order of the points.
int affineRank(const std::vector<std::vector<double>>& points, double relTol) {
    if (points.empty()) return 0;
    const std::size_t d = points.front().size();
    for (const auto& p : points)
        if (p.size() != d) return 0;
    auto rows = centredRows(points, d);
    // Fixed before any projection, so later, shorter remainders are still judged against the
    // original extent.
    const double threshold = relTol * largestNorm(rows);
    int rank = 0;
    for (std::size_t step = 0; step < d; ++step) {
        auto best = std::max_element(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            double na = 0, nb = 0;
            for (double v : a) na += v * v;
            for (double v : b) nb += v * v;
            return na < nb;
        });
        double norm = 0;
        for (double v : *best) norm += v * v;
        norm = std::sqrt(norm);
        // Coinciding points give norm 0 and threshold 0, hence rank 0; the negated test also stops
        // on NaN. For (0,0), (2,0), (4,0) the centred rows are (-2,0), (0,0), (2,0): the first
        // step removes x, the second finds norm 0, and the rank is 1.
        if (!(norm > threshold)) break;
        // A copy, because the loop below also reduces the row that best refers to.
        std::vector<double> basis = *best;
        for (double& v : basis) v /= norm;
        for (auto& r : rows) {
            double c = 0;
            for (std::size_t i = 0; i < d; ++i) c += r[i] * basis[i];
            for (std::size_t i = 0; i < d; ++i) r[i] -= c * basis[i];
        }
        ++rank;
    }
    return rank;
}

int spannedDimension(const std::vector<std::vector<double>>& points, double relTol) {
    if (points.empty()) return 0;
    for (const auto& p : points)
        if (p.size() != points.front().size()) return 0;
    // For a rectangle 1e9 by 1, affineRank alone with relTol 1e-7 would have a threshold near 50
    // and miss the short side, whose half-length is 0.5.
    const Standardisation unit = Standardisation::of(points, 1.0);
    std::vector<std::vector<double>> scaled;
    scaled.reserve(points.size());
    for (const auto& x : points) scaled.push_back(unit.apply(x));
    return affineRank(scaled, relTol);
}

} // namespace zregion
