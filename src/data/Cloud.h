#pragma once

#include "geometry/Point.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zregion {

// The input data set of one computation, as the data file gives it.
class Cloud {
public:
    std::int32_t d = 3;
    std::vector<Point> points;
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
};

} // namespace zregion
