#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zregion {

// A data set as the tool reads it: every number in double precision, and as
// the library would store it (rounded to float straight from its text).
struct Sample {
    double alpha = 1.0;
    float alphaRaw = 1.0f;
    std::int32_t d = 0;
    std::int32_t n = 0;
    std::vector<std::vector<double>> points;
    std::vector<std::vector<float>> rawPoints;
    // The names of the d coordinates, from a table's header or the command
    // line; empty when nothing names them.
    std::vector<std::string> columns;
};

} // namespace zregion
