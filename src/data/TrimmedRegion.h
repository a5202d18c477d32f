#pragma once

#include "geometry/Point.h"
#include "region/Facet.h"

#include <cstdint>
#include <list>
#include <ostream>
#include <vector>

namespace zregion {

// The result of one computation: facets with their vertices relative to the
// centre, which the writers add back.
class TrimmedRegion {
public:
    std::list<Facet> facets;
    Point centre;

    // Replaces "Trimmed_region.dat" in the working directory.
    void write() const;
    // The batch writer: "Trimmed_region_<d>_<n>_<index>.dat" and a line of
    // "Timing.dat" with the given timing figures, newest first.
    void writeNumbered(std::int32_t d, std::int32_t n, std::int32_t index, std::int32_t count,
                       const std::list<double>& timings) const;
    // Replaces the file at path with the text of writeTo; a file that cannot
    // be written stays unwritten without a report.
    void writeFile(const char* path) const;
    // The text of the result file, for any stream.
    void writeTo(std::ostream& os) const;
};

// Batch mode keeps running sums of the current group (durations, times per
// facet, facet counts); a new group starts them afresh.
void clearBatchSums();
// The current group's sums, empty between groups.
std::vector<double> batchSums();

} // namespace zregion
