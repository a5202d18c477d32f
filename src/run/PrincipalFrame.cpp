#include "run/PrincipalFrame.h"

#include "geometry/PrincipalAxes.h"
#include "geometry/Tolerances.h"
#include "region/Preconditions.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace zregion {

namespace {

using PointRows = std::vector<std::vector<double>>;
using Matrix = std::vector<double>;

// The frame of scaled ranges is ill conditioned when the data extend along
// some direction by less than this share of their largest extent: there a
// joggle's move (joggleLimit of a range) is a tenth of the thin extent.
constexpr double thinExtent = 1e-4;
static_assert(thinExtent >= 10 * joggleLimit);
// A frame whose extents differ by less than this factor needs no further round.
constexpr double conditionedExtent = 0.1;
constexpr int roundLimit = 4;
// Data extend along a direction, for the rank test, by more than this many
// units of double rounding of their largest coordinate, times d: a point's
// projection carries that rounding from each of its d coordinates.
constexpr double roundingUnits = 64;

bool wellFormed(const PointRows& points) {
    if (points.empty()) return false;
    const std::size_t d = points.front().size();
    if (d < std::size_t(smallestDimension) || points.size() <= d) return false;
    for (const std::vector<double>& x : points) {
        if (x.size() != d) return false;
        for (double c : x)
            if (!(std::fabs(c) <= largestCoordinate)) return false;
    }
    return true;
}

std::vector<double> meanOf(const PointRows& points) {
    std::vector<double> mean(points.front().size(), 0.0);
    for (const std::vector<double>& x : points)
        for (std::size_t j = 0; j < mean.size(); ++j) mean[j] += x[j];
    for (double& m : mean) m /= double(points.size());
    return mean;
}

std::vector<double> rangesOf(const PointRows& points) {
    std::vector<double> lo = points.front(), hi = points.front();
    for (const std::vector<double>& x : points)
        for (std::size_t j = 0; j < x.size(); ++j) lo[j] = std::min(lo[j], x[j]), hi[j] = std::max(hi[j], x[j]);
    for (std::size_t j = 0; j < lo.size(); ++j) hi[j] -= lo[j];
    return hi;
}

double largestMagnitude(const PointRows& points) {
    double largest = 0;
    for (const std::vector<double>& x : points)
        for (double c : x) largest = std::max(largest, std::fabs(c));
    return largest;
}

Matrix product(const Matrix& a, const Matrix& b, std::size_t d) {
    Matrix c(d * d, 0.0);
    for (std::size_t i = 0; i < d; ++i)
        for (std::size_t k = 0; k < d; ++k)
            for (std::size_t j = 0; j < d; ++j) c[i * d + j] += a[i * d + k] * b[k * d + j];
    return c;
}

std::vector<double> times(const Matrix& a, std::span<const double> x, std::size_t d) {
    std::vector<double> y(d, 0.0);
    for (std::size_t i = 0; i < d; ++i)
        for (std::size_t j = 0; j < d; ++j) y[i] += a[i * d + j] * x[j];
    return y;
}

// Calls take(y) with y = a (x - mean) for every point x, in one buffer.
template <class Take>
void forEachFramed(const PointRows& points, const std::vector<double>& mean, const Matrix& a, std::size_t d,
                   Take take) {
    std::vector<double> c(d), y(d);
    for (const std::vector<double>& x : points) {
        for (std::size_t j = 0; j < d; ++j) c[j] = x[j] - mean[j];
        for (std::size_t i = 0; i < d; ++i) {
            y[i] = 0;
            for (std::size_t j = 0; j < d; ++j) y[i] += a[i * d + j] * c[j];
        }
        take(y);
    }
}

Matrix covarianceIn(const PointRows& points, const std::vector<double>& mean, const Matrix& a, std::size_t d) {
    Matrix c(d * d, 0.0);
    forEachFramed(points, mean, a, d, [&](const std::vector<double>& y) {
        for (std::size_t i = 0; i < d; ++i)
            for (std::size_t j = i; j < d; ++j) c[i * d + j] += y[i] * y[j];
    });
    for (std::size_t i = 0; i < d; ++i)
        for (std::size_t j = 0; j < i; ++j) c[i * d + j] = c[j * d + i];
    return c;
}

// The extent of the points along every coordinate of y = a (x - mean).
std::vector<double> rangesIn(const PointRows& points, const std::vector<double>& mean, const Matrix& a, std::size_t d) {
    std::vector<double> lo(d, HUGE_VAL), hi(d, -HUGE_VAL);
    forEachFramed(points, mean, a, d, [&](const std::vector<double>& y) {
        for (std::size_t i = 0; i < d; ++i) lo[i] = std::min(lo[i], y[i]), hi[i] = std::max(hi[i], y[i]);
    });
    for (std::size_t i = 0; i < d; ++i) hi[i] -= lo[i];
    return hi;
}

bool conditioned(const std::vector<double>& extents, double share) {
    const double largest = *std::max_element(extents.begin(), extents.end());
    return *std::min_element(extents.begin(), extents.end()) >= share * largest;
}

// The rows of the map along whose directions the data extend, in their own
// units, by more than the rounding; extents are those of y = m (x - mean).
std::int32_t rankWithin(const Matrix& m, const std::vector<double>& extents, std::size_t d, double rounding) {
    std::int32_t rank = 0;
    for (std::size_t i = 0; i < d; ++i) {
        double length = 0;
        for (std::size_t j = 0; j < d; ++j) length += m[i * d + j] * m[i * d + j];
        rank += extents[i] / std::sqrt(length) > rounding ? 1 : 0;
    }
    return rank;
}

} // namespace

PrincipalFrame PrincipalFrame::of(const PointRows& points) {
    PrincipalFrame frame;
    if (!wellFormed(points)) return frame;
    const std::size_t d = points.front().size();
    const std::vector<double> mean = meanOf(points), ranges = rangesOf(points);
    Matrix a(d * d, 0.0), b(d * d, 0.0);
    double volumeFactor = 1;
    for (std::size_t j = 0; j < d; ++j) {
        if (!(ranges[j] > 0)) return frame;
        a[j * d + j] = 1 / ranges[j];
        b[j * d + j] = ranges[j];
        volumeFactor *= ranges[j];
    }
    const double rounding = roundingUnits * double(d) * doubleResolution * largestMagnitude(points);
    for (int round = 0; round < roundLimit; ++round) {
        const PrincipalAxes axes = PrincipalAxes::of(covarianceIn(points, mean, a, d), d);
        const Matrix m = product(axes.axes, a, d);
        std::vector<double> extents = rangesIn(points, mean, m, d);
        // Flat within rounding: judged before a direction of rounding alone is scaled up to mix with the others.
        frame.spanned_ = rankWithin(m, extents, d, rounding);
        if (frame.spanned_ < std::int32_t(d)) return frame;
        if (round == 0 && conditioned(extents, thinExtent)) return frame;
        if (round > 0 && conditioned(extents, conditionedExtent)) break;
        Matrix unscaled(d * d);
        for (std::size_t i = 0; i < d; ++i)
            for (std::size_t j = 0; j < d; ++j) unscaled[j * d + i] = axes.axes[i * d + j] * extents[i];
        a = m;
        for (std::size_t i = 0; i < d; ++i) {
            volumeFactor *= extents[i];
            for (std::size_t j = 0; j < d; ++j) a[i * d + j] /= extents[i];
        }
        b = product(b, unscaled, d);
    }
    frame.d_ = d;
    frame.mean_ = mean;
    frame.forward_ = std::move(a);
    frame.backward_ = std::move(b);
    frame.ranges_ = ranges;
    frame.volumeFactor_ = volumeFactor;
    frame.frameRanges_ = rangesIn(points, mean, frame.forward_, d);
    return frame;
}

std::vector<double> PrincipalFrame::toFrame(const std::vector<double>& x) const {
    std::vector<double> c(d_);
    for (std::size_t j = 0; j < d_; ++j) c[j] = x[j] - mean_[j];
    return times(forward_, c, d_);
}

std::vector<double> PrincipalFrame::fromFrame(const std::vector<double>& y) const {
    std::vector<double> x = times(backward_, y, d_);
    for (std::size_t j = 0; j < d_; ++j) x[j] += mean_[j];
    return x;
}

// u . x = b with x = mean + B y is (B^T u) . y = b - u . mean.
std::vector<double> PrincipalFrame::normalToFrame(const std::vector<double>& normal) const {
    std::vector<double> u(d_, 0.0);
    for (std::size_t i = 0; i < d_; ++i)
        for (std::size_t j = 0; j < d_; ++j) u[j] += backward_[i * d_ + j] * normal[i];
    double length = 0;
    for (double c : u) length += c * c;
    length = std::sqrt(length);
    for (double& c : u) c /= length;
    return u;
}

Sample PrincipalFrame::applied(const Sample& sample) const {
    Sample mapped = sample;
    for (std::vector<double>& x : mapped.points) x = toFrame(x);
    return mapped;
}

// A facet u . y = b of the frame is (A^T u) . x = b + (A^T u) . mean in the
// data's frame; A keeps the sides of a hyperplane, so an outward normal stays outward.
void PrincipalFrame::restore(std::vector<PolytopeFacet>& facets) const {
    for (PolytopeFacet& f : facets) {
        for (std::span<double> v : f.vertices) {
            const std::vector<double> x = fromFrame(std::vector<double>(v.begin(), v.end()));
            std::copy(x.begin(), x.end(), v.begin());
        }
        std::vector<double> normal(d_, 0.0);
        for (std::size_t j = 0; j < d_; ++j)
            for (std::size_t i = 0; i < d_; ++i) normal[j] += forward_[i * d_ + j] * f.normal()[i];
        double length = 0;
        for (double c : normal) length += c * c;
        length = std::sqrt(length);
        double offset = f.offset / length;
        for (std::size_t j = 0; j < d_; ++j) {
            normal[j] /= length;
            offset += normal[j] * mean_[j];
        }
        f.setNormal(normal);
        f.offset = offset;
    }
}

void PrincipalFrame::restore(RunResult& result) const {
    restore(result.facets);
    if (result.measure.known) {
        result.measure.volume *= volumeFactor_;
        if (result.measure.barycentre.size() == d_) result.measure.barycentre = fromFrame(result.measure.barycentre);
    }
    if (result.centre.size() == d_) result.centre = fromFrame(result.centre);
    restoreJoggle(result);
}

// A joggle moved frame coordinate i by at most its share f of the frame's
// range R_i, so coordinate j of the data moved by at most f * sum |B_ji| R_i.
void PrincipalFrame::restoreJoggle(RunResult& result) const {
    if (!result.joggled) return;
    double largest = 0, share = 0;
    for (std::size_t j = 0; j < d_; ++j) {
        double move = 0;
        for (std::size_t i = 0; i < d_; ++i) move += std::fabs(backward_[j * d_ + i]) * frameRanges_[i];
        move *= result.joggleFraction;
        largest = std::max(largest, move);
        share = std::max(share, move / ranges_[j]);
    }
    result.largestJoggle = largest;
    result.joggleFraction = share;
}

} // namespace zregion
