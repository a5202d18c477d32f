#include "data/FacetCountGuess.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace zregion {
namespace {

// Facets per (d - 1)-subset at alpha 0.5, for d = 2, 3, ...; beyond the table the last holds.
constexpr double middleShare[] = {1.42, 2.3, 3.0, 3.3, 3.45};

double subsetCount(double n, std::int32_t k) {
    double count = 1;
    for (std::int32_t i = 0; i < k; ++i) count *= (n - i) / double(i + 1);
    return count;
}

// When n alpha is whole, the weights split at a point and the region has
// facets of one point besides: about one for every d - 1 others at depths
// to 0.5, fewer above.
double onePointShare(std::int32_t d, std::int64_t n, double alpha) {
    const double cut = double(n) * alpha;
    if (std::abs(cut - std::round(cut)) > 1e-9 * std::max(cut, 1.0)) return 1;
    const double perFacet = 1 / double(d - 1);
    return 1 + (alpha <= 0.5 ? perFacet : perFacet * perFacet);
}

} // namespace

std::size_t guessedFacetCount(std::int32_t d, std::int64_t n, double alpha) {
    if (d < 2 || n <= d) return 0;
    const double share = middleShare[std::min<std::size_t>(std::size_t(d - 2), std::size(middleShare) - 1)];
    // A region has as many facets as that of depth 1 - alpha, and the count
    // follows the points cut off, ceil(n alpha), at least one.
    const double cut = std::max(std::ceil(double(n) * std::min(alpha, 1 - alpha) - 1e-9), 1.0);
    const double side = cut / double(n);
    const double falloff = std::pow(4 * side * (1 - side), 0.8 * (d - 1));
    const double guess = share * subsetCount(double(n), d - 1) * falloff * onePointShare(d, n, alpha);
    return guess >= 1e18 ? std::size_t(1e18) : std::size_t(std::max(guess, 1.0));
}

} // namespace zregion
