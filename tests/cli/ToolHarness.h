#pragma once

#include "support/Coordinates.h"
#include "support/ScratchDirectory.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zregion::test {

struct ToolOutcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the zregion tool in the working directory with these arguments; the
// text, when given, is its standard input.
ToolOutcome runTool(const std::vector<std::string>& arguments, const std::string& input = "");

// The same run in this process, with standard output and error captured:
// for the tests that need no process of their own (no standard input, no signals).
ToolOutcome runToolInProcess(const std::vector<std::string>& arguments);

void writeFile(const std::string& path, const std::string& text);
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);

// Calls the shared library's DoveviRO on the data file in the working
// directory and returns the text of the Trimmed_region.dat it writes.
std::string libraryResult(const std::string& dataFile);

// A cloud of correlated Gaussian points from a fixed seed, with every
// coordinate written in the data file's text exactly as returned.
struct CloudFile {
    std::string text;
    CoordsList points;
};
CloudFile gaussianCloud(double alpha, int d, int n, std::uint64_t seed, double scale = 1.0);

// The vertices of a dat text, facet by facet.
std::vector<CoordsList> datFacets(const std::string& text);

// Volume of the convex hull of the points as qhull reports it.
double qhullVolume(const CoordsList& points);

} // namespace zregion::test
