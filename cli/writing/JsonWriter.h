#pragma once

#include "writing/RegionReport.h"
#include "geometry/WorkerPool.h"

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace zregion::cli {

// One JSON document for any number of depth levels:
// {"d", "n", "columns", "regions": [{"alpha", "vertices", "facets", "volume",
// "barycentre"}, ...]}, each vertex once in its region's table and every facet
// naming its vertices by index; in the plane each region also has its
// "polygon", the vertices counter-clockwise. The threads (0: every core)
// form the lines; the text is the same for any count.
void writeRegionsAsJson(const std::vector<RegionReport>& reports, const std::vector<std::string>& columns,
                        std::ostream& os, unsigned threads = 1);
void writeRegionsAsJson(const std::vector<RegionReport>& reports, const std::vector<std::string>& columns,
                        std::ostream& os, WorkerPool& workers);

// The parts of the document that a region streamed facet by facet
// (JsonFacetSink) shares with it: the text before the first region, and a
// facet's and a vertex's item as a list holds them.
std::string jsonDocumentHead(std::int32_t d, std::int32_t n, const std::vector<std::string>& columns);
std::string jsonFaceText(const PolytopeFace& face);
std::string jsonPointText(std::span<const double> x);
std::string jsonNumberText(double x);

} // namespace zregion::cli
