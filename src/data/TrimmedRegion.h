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
    // The batch writer: "Trimmed_region_<d>_<n>_<index>.dat" and a line of "Timing.dat".
    void writeNumbered(std::int32_t d, std::int32_t n, std::int32_t index, std::int32_t count) const;
    // Replaces the file at path with the text of writeTo; a file that cannot
    // be written stays unwritten without a report.
    void writeFile(const char* path) const;
    // The text of the result file, for any stream.
    void writeTo(std::ostream& os) const;
};

// Batch mode's running sums of the current group: enumeration durations,
// times per facet and facet counts. Emptied at every group's average line.
extern std::vector<double> averages;

} // namespace zregion
