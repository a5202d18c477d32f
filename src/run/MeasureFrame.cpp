/*
 * Maps points, unit normals and volumes between a polytope's own coordinates and a centred, scaled
 * frame. The frame must first be filled from the vertices; points then go through the scaling and,
 * if one was kept, the principal frame, and come back in the reverse order.
 */
#include "run/MeasureFrame.h"

#include <algorithm>
#include <cmath>

namespace zregion {

bool MeasureFrame::of(const std::vector<std::vector<double>>& vertices, std::size_t d, MeasureFrame& frame) {
    if (vertices.empty()) return false;
    frame.centre_.assign(d, 0.0);
    frame.exponent_.assign(d, 0);
    for (std::size_t i = 0; i < d; ++i) {
        double lo = vertices.front()[i], hi = lo;
        for (const std::vector<double>& v : vertices) lo = std::min(lo, v[i]), hi = std::max(hi, v[i]);
        // Halves first, so that a range wider than the largest double does not overflow.
        const double half = hi / 2 - lo / 2;
        // The negated test also rejects NaN. Centre and exponents may be partly overwritten by
        // then, so the frame is unusable after false.
        if (!(half > 0) || !std::isfinite(half)) return false;
        frame.centre_[i] = lo + half;
        // A half-range of 5 gives exponent 2 and scales to 5 / 4 = 1.25.
        frame.exponent_[i] = std::ilogb(half);
    }
    std::vector<std::vector<double>> scaled;
    scaled.reserve(vertices.size());
    for (const std::vector<double>& v : vertices) scaled.push_back(frame.scaled(v));
    // A reused frame would otherwise keep its earlier principal frame when the new one changes
    // nothing.
    frame.thin_.reset();
    if (PrincipalFrame principal = PrincipalFrame::of(scaled); principal.changes()) frame.thin_ = std::move(principal);
    return true;
}

std::vector<double> MeasureFrame::map(const std::vector<double>& x) const {
    return thin_ ? thin_->toFrame(scaled(x)) : scaled(x);
}

std::vector<double> MeasureFrame::scaled(const std::vector<double>& x) const {
    std::vector<double> y(centre_.size());
    for (std::size_t i = 0; i < y.size(); ++i) y[i] = std::ldexp(x[i] - centre_[i], -exponent_[i]);
    return y;
}

// Substituting x = centre + y * 2^exponent into normal . x multiplies each component by
// 2^exponent. Exponents 3 and 1 give factors 1 and 1/4 relative to the largest, and normalising
// cancels the common 2^3.
std::vector<double> MeasureFrame::mapNormal(const std::vector<double>& normal) const {
    // A normal maps by the scales themselves; relative to the largest of them, none overflows.
    const int top = *std::max_element(exponent_.begin(), exponent_.end());
    std::vector<double> u(centre_.size());
    double length = 0;
    for (std::size_t i = 0; i < u.size(); ++i) {
        u[i] = std::ldexp(normal[i], exponent_[i] - top);
        length += u[i] * u[i];
    }
    length = std::sqrt(length);
    for (double& c : u) c /= length;
    return thin_ ? thin_->normalToFrame(u) : u;
}

std::vector<double> MeasureFrame::restorePoint(const std::vector<double>& y) const {
    return unscaled(thin_ ? thin_->fromFrame(y) : y);
}

std::vector<double> MeasureFrame::unscaled(const std::vector<double>& y) const {
    std::vector<double> x(centre_.size());
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = centre_[i] + std::ldexp(y[i], exponent_[i]);
    return x;
}

double MeasureFrame::restoreVolume(double volume) const {
    long total = 0;
    for (int e : exponent_) total += e;
    if (thin_) volume *= thin_->volumeFactor();
    // Exponents 2 and 3 multiply the volume by 32. The clamp keeps the sum within int, at bounds
    // where ldexp already gives 0 or infinity.
    return std::ldexp(volume, int(std::clamp(total, -100000L, 100000L)));
}

} // namespace zregion
