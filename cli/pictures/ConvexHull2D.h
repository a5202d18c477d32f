#pragma once

#include <vector>

namespace zregion::cli {

struct Point2 {
    double x = 0, y = 0;
};

// The convex hull counter-clockwise, without collinear points (monotone chain).
std::vector<Point2> convexHull(std::vector<Point2> points);

} // namespace zregion::cli
