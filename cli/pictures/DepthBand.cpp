/*
 * Sorts points into the bands between nested regions and gives each band its colour and legend
 * text. The band number ties these together: 0 is outside, and band k takes the colour of region k
 * - 1.
 */
#include "pictures/DepthBand.h"

#include "wording/NumberText.h"

#include <algorithm>
#include <cmath>

namespace zregion::cli {
namespace {

// Rounding in the computed vertices is relative to the data's extent.
double edgeTolerance(const std::vector<std::vector<double>>& points) {
    double extent = 0;
    for (std::size_t i = 0; i < 2; ++i) {
        double lo = HUGE_VAL, hi = -HUGE_VAL;
        for (const auto& x : points) lo = std::min(lo, x[i]), hi = std::max(hi, x[i]);
        // With no points lo stays above hi and the extent stays 0.
        if (hi > lo) extent = std::max(extent, hi - lo);
    }
    // Data 200 wide and 50 high gets a tolerance of 2e-7.
    return 1e-9 * extent;
}

} // namespace

std::vector<std::size_t> depthBands(const std::vector<std::vector<double>>& points,
                                    const std::vector<std::vector<Point2>>& regions) {
    const double tolerance = edgeTolerance(points);
    std::vector<std::size_t> bands;
    for (const auto& x : points) {
        // 0 doubles as "not found yet": the search outwards from the last region stops at the
        // first hit, and a point outside them all keeps it.
        std::size_t band = 0;
        // The innermost region that holds the point names its band; the regions are nested.
        for (std::size_t r = regions.size(); r-- > 0 && band == 0;)
            if (polygonContains(regions[r], Point2{x[0], x[1]}, tolerance)) band = r + 1;
        bands.push_back(band);
    }
    return bands;
}

std::string bandColour(std::size_t band) { return band == 0 ? dataColour() : regionColour(band - 1); }

std::vector<LegendEntry> bandLegend(const std::vector<double>& alphas) {
    std::vector<LegendEntry> entries;
    if (alphas.empty()) return entries;
    entries.push_back(LegendEntry{"depth < " + shortestText(alphas.front()), bandColour(0), true});
    // Alphas 0.1 and 0.3 give one entry here, in the colour of band 1, and three in all.
    for (std::size_t k = 0; k + 1 < alphas.size(); ++k)
        entries.push_back(LegendEntry{shortestText(alphas[k]) + " ≤ depth < " + shortestText(alphas[k + 1]),
                                      bandColour(k + 1), true});
    entries.push_back(LegendEntry{"depth ≥ " + shortestText(alphas.back()), bandColour(alphas.size()), true});
    return entries;
}

} // namespace zregion::cli
