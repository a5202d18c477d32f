#pragma once

#include "geometry/Point.h"
#include "region/Facet.h"
#include "region/PhaseHook.h"
#include "region/RegionStatus.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace zregion {

// The input data set of one computation, as the data file gives it.
class Cloud {
public:
    std::int32_t d = 3;
    std::vector<Point> points;
    Point centre;
    float alpha = 1.0f;
    std::int32_t n = 0;

    // Reads "directory + fileName" leniently: 0 when reading ran to its end,
    // -1 when a standard exception (exhausted memory) interrupted it.
    std::int32_t read(const char* fileName, const char* directory);
    // The batch reader of "Cloud_<d>_<n>_<index>.dat" in the working directory;
    // the numbers only select the file, the header gives d and n.
    std::int32_t readNumbered(std::int32_t fileD, std::int32_t fileN, std::int32_t index);
    // The reading of both: alpha, d, n from the header, then n points appended.
    std::int32_t readPath(const std::string& path);

    // The run driver: one computation on the current contents. Stores the
    // centre of the data in centre and returns the facets with their vertices.
    // The status of the computation goes to *status when asked for; exhausted
    // memory gives OutOfMemory and no facets. Only the enumeration is timed,
    // through phases: neither the preparation nor the assembly. Every facet
    // of the single-precision walk is checked in double precision as it is
    // admitted; at the first that fails, the region is computed again in
    // double precision, its vertices absolute and centre -0.0.
    std::list<Facet> computeRegion(RegionStatus* status = nullptr, const PhaseHook& phases = {});
};

} // namespace zregion
