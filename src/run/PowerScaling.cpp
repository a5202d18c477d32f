/*
 * Picks a power of two from the widest coordinate range, divides a copy of the points by it, and
 * multiplies the computed results back. The exponent chosen in of() drives both directions. The
 * restore() overloads work in place, so a facet must pass through them only once.
 */
#include "run/PowerScaling.h"

#include "region/Preconditions.h"

#include <algorithm>
#include <cmath>

namespace zregion {

namespace {

constexpr int ordinaryExponent = 100;

// Half the widest coordinate range, from halves so that no range overflows;
// 0 when some value is refused or the rows are ragged.
double widestHalfRange(const std::vector<std::vector<double>>& points) {
    const std::size_t d = points.front().size();
    double widest = 0;
    for (std::size_t j = 0; j < d; ++j) {
        double lo = points.front()[j], hi = lo;
        for (const std::vector<double>& x : points) {
            // Negated so that NaN, which fails every comparison, is refused too.
            if (x.size() != d || !(std::fabs(x[j]) <= largestCoordinate)) return 0;
            lo = std::min(lo, x[j]), hi = std::max(hi, x[j]);
        }
        widest = std::max(widest, hi / 2 - lo / 2);
    }
    return widest;
}

} // namespace

PowerScaling PowerScaling::of(const std::vector<std::vector<double>>& points) {
    PowerScaling s;
    if (points.empty()) return s;
    const double half = widestHalfRange(points);
    if (!(half > 0)) return s;
    // The scaled range lands in [1, 2): a range of 2^121 has half 2^120, so the exponent is 121
    // and the range becomes 1.
    const int exponent = std::ilogb(half) + 1;
    if (std::abs(exponent) > ordinaryExponent) s.exponent_ = exponent;
    return s;
}

Sample PowerScaling::applied(const Sample& sample) const {
    Sample scaled = sample;
    for (std::vector<double>& x : scaled.points)
        for (double& c : x) c = std::ldexp(c, -exponent_);
    return scaled;
}

void PowerScaling::restore(std::vector<PolytopeFacet>& facets) const {
    for (PolytopeFacet& f : facets) {
        for (std::span<double> v : f.vertices)
            for (double& c : v) c = std::ldexp(c, exponent_);
        // A uniform scaling leaves unit normals alone; only the offset carries length.
        f.offset = std::ldexp(f.offset, exponent_);
    }
}

void PowerScaling::restore(RunResult& result) const {
    restore(result.facets);
    if (result.measure.known) {
        result.measure.volume = std::ldexp(result.measure.volume, exponent_ * result.d);
        for (double& c : result.measure.barycentre) c = std::ldexp(c, exponent_);
        // The volume's exponent is d times larger, so it can overflow or vanish where coordinates
        // do not; the barycentre is then dropped with it.
        if (!std::isfinite(result.measure.volume) || !(result.measure.volume > 0)) result.measure = PolytopeMeasure{};
    }
    for (double& c : result.centre) c = std::ldexp(c, exponent_);
    result.largestJoggle = std::ldexp(result.largestJoggle, exponent_);
}

} // namespace zregion
