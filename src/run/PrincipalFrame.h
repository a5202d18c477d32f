#pragma once

#include "run/RegionRun.h"
#include "run/Sample.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zregion {

// Data that are thin along a direction no coordinate axis follows (two far
// clusters, one far outlier) are ill conditioned in the frame that scales
// each coordinate's range: their thin extent falls below the rank test's
// share of the ranges, and the joggle's move and the tie bound swamp it.
// The region is affine equivariant, so such data are computed in the frame
// of their principal axes, each scaled to the data's extent along it, and
// the region maps back: y = A (x - mean), x = mean + B y with B = A^-1.
// Data flat within the rounding of their coordinates get no frame, and the
// rank test refuses them as before; ordinary data get none either, so their
// computation is the same bits.
class PrincipalFrame {
public:
    static PrincipalFrame of(const std::vector<std::vector<double>>& points);

    bool changes() const { return d_ > 0; }
    // The dimension the data span along their principal axes, within the
    // rounding of their coordinates; 0 for data it does not judge (ragged, not
    // finite, too few points, a coordinate without extent).
    std::int32_t spannedDimension() const { return spanned_; }
    // The sample's points in the frame; the single-precision copy is left as read.
    Sample applied(const Sample& sample) const;
    // The facets, the centre, the volume and barycentre and the joggle's move
    // in the data's own frame again.
    void restore(RunResult& result) const;
    // Facets handed on as they are computed.
    void restore(std::vector<PolytopeFacet>& facets) const;
    // A point of the data's frame in this one and back, a unit normal here
    // of a hyperplane given there, and the factor from volumes here to volumes there.
    std::vector<double> toFrame(const std::vector<double>& x) const;
    std::vector<double> fromFrame(const std::vector<double>& y) const;
    std::vector<double> normalToFrame(const std::vector<double>& normal) const;
    double volumeFactor() const { return volumeFactor_; }

private:
    std::size_t d_ = 0;
    std::int32_t spanned_ = 0;
    std::vector<double> mean_;
    std::vector<double> forward_;   // A, row-major
    std::vector<double> backward_;  // B = A^-1, row-major
    std::vector<double> ranges_;    // of every coordinate of the data as given
    std::vector<double> frameRanges_;  // of every coordinate in the frame
    double volumeFactor_ = 1;          // |det B|

    void restoreJoggle(RunResult& result) const;
};

} // namespace zregion
