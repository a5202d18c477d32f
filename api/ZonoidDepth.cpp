/*
 * Answers two questions about points given as flat coordinate arrays: how deep they lie in a data
 * cloud, and whether they lie inside a region's facets. Both entry points check dimensions and
 * shape before computing. Depth queries are cut into rows for the solver, while membership passes
 * the flat arrays straight on. Failures, a failed allocation included, come back as a status and
 * message in the result.
 */
#include "zregion/region.hpp"

#include "check/RegionCheck.h"
#include "depth/FacetMembership.h"
#include "depth/ZonoidDepth.h"
#include "wording/RunMessages.h"

#include <new>

namespace zregion {
namespace {

Status statusOf(DepthStatus status) {
    switch (status) {
    case DepthStatus::Ok: return Status::Ok;
    case DepthStatus::NoDimension: return Status::DimensionTooSmall;
    case DepthStatus::DimensionMismatch: return Status::DimensionMismatch;
    case DepthStatus::NotFinite: return Status::NotFinite;
    case DepthStatus::TooFewPoints: return Status::TooFewPoints;
    case DepthStatus::Flat: return Status::Flat;
    case DepthStatus::NotSolved: return Status::InternalFailure;
    case DepthStatus::OutOfMemory: return Status::OutOfMemory;
    }
    return Status::OutOfMemory;
}

using Rows = std::vector<std::vector<double>>;

Rows rowsOf(std::span<const double> values, std::size_t d) {
    Rows rows;
    rows.reserve(values.size() / d);
    // The bound i + d keeps the last row inside the values; d must not be zero, or the loop would
    // never advance.
    for (std::size_t i = 0; i + d <= values.size(); i += d) rows.emplace_back(values.begin() + i, values.begin() + i + d);
    return rows;
}

const char* shapeText(bool data) {
    return data ? "the data's coordinates do not make whole points of d coordinates"
                : "the points' coordinates do not make whole points of d coordinates";
}

Depths depthsOf(std::span<const double> points, std::span<const double> data, std::size_t d,
                const DepthOptions& options) {
    Depths out;
    // A pointDimension of 0 means the caller stated none, so only a stated one is compared with d.
    if (options.pointDimension != 0 && options.pointDimension != d) {
        DepthResult mismatch{DepthStatus::DimensionMismatch, {}, 0, false, options.pointDimension};
        out.status = Status::DimensionMismatch;
        out.message = depthFailureText(mismatch, d);
        return out;
    }
    if (d > 0 && (points.size() % d != 0 || data.size() % d != 0)) {
        out.status = Status::ShapeMismatch;
        // Whole points put the fault in the data: with d = 3, 6 point and 7 data coordinates name
        // the data. When both are uneven, the points are named.
        out.message = shapeText(points.size() % d == 0);
        return out;
    }
    // With d = 0 the shape test above was skipped and rowsOf would divide by zero, so empty rows
    // go on and zonoidDepths sets the status.
    const Rows pointRows = d ? rowsOf(points, d) : Rows{};
    const Rows dataRows = d ? rowsOf(data, d) : Rows{};
    const DepthResult r = zonoidDepths(pointRows, dataRows, d, {.threads = options.threads});
    out.status = statusOf(r.status);
    if (r.status == DepthStatus::Ok)
        out.depths = r.depths;
    else
        out.message = depthFailureText(r, d);
    return out;
}

} // namespace

Depths zonoidDepth(std::span<const double> points, std::span<const double> data, std::size_t d,
                   const DepthOptions& options) {
    try {
        return depthsOf(points, data, d, options);
    } catch (const std::bad_alloc&) {
        Depths out;
        out.status = Status::OutOfMemory;
        out.message = statusText(RegionStatus::OutOfMemory);
        return out;
    }
}

// A failed region hands on its own status and message before its tables are read. The zero test on
// region.d must stay ahead of the remainder, which would otherwise divide by zero.
Membership contains(const Region& region, std::span<const double> points, std::size_t pointDimension) {
    Membership out;
    try {
        if (region.status != Status::Ok) {
            out.status = region.status;
            out.message = region.message;
        } else if (pointDimension != 0 && pointDimension != region.d) {
            out.status = Status::DimensionMismatch;
            out.message = membershipDimensionText(pointDimension, region.d);
        } else if (region.d == 0 || points.size() % region.d != 0) {
            out.status = Status::ShapeMismatch;
            out.message = shapeText(false);
        } else {
            out.inside = insideFacets(region.normals, region.offsets, region.vertices, points, region.d,
                                      doubleCheckBound);
        }
    } catch (const std::bad_alloc&) {
        out = Membership{Status::OutOfMemory, statusText(RegionStatus::OutOfMemory), {}};
    }
    return out;
}

} // namespace zregion
