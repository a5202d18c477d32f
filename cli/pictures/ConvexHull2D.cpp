/*
 * Sorts the points by x then y and sweeps them twice, building the lower chain left to right and
 * the upper one back.
 */
#include "pictures/ConvexHull2D.h"

#include <algorithm>

namespace zregion::cli {
namespace {

double turn(const Point2& o, const Point2& a, const Point2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

} // namespace

std::vector<Point2> convexHull(std::vector<Point2> points) {
    std::sort(points.begin(), points.end(),
              [](const Point2& a, const Point2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3) return points;
    std::vector<Point2> hull(2 * points.size());
    std::size_t k = 0;
    for (const Point2& p : points) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    // The sweep back starts at the second-last point, and `lower` keeps it from popping the
    // finished lower chain.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The last corner repeats the first; points all on one line leave just two.
    hull.resize(k - 1);
    return hull;
}

} // namespace zregion::cli
