#pragma once

#include "pictures/Canvas.h"
#include "run/PolytopeMeasure.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zregion::cli {

// One depth level of a summary: its region's counts and measure.
struct SummaryRow {
    double alpha = 1;
    std::int32_t d = 0;
    std::size_t facets = 0;
    std::size_t vertices = 0;
    PolytopeMeasure measure;
};

// The scale curve: the regions' volume (area for d = 2) against alpha, the
// levels with a known volume joined in the order of alpha.
std::string scaleCurvePicture(PictureKind kind, const std::vector<SummaryRow>& rows, std::int32_t d);

} // namespace zregion::cli
