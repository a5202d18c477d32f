#include "check/LevelWindow.h"

#include <algorithm>
#include <cmath>

namespace zregion {

namespace {

// Wider than the rounding that separates the projections of the points on
// one hyperplane, as a fraction of the bound on any projection, and narrow
// enough to hold few other points.
constexpr double levelReach = 1e-9;

bool rankedHigher(const RankedProjection& a, const RankedProjection& b) {
    return a.value > b.value || (a.value == b.value && a.point < b.point);
}

} // namespace

LevelWindow::LevelWindow(const CoordinateColumns& points, double w)
    : points(points), w(w), whole(w > 0 ? std::min(points.size(), std::size_t(std::floor(w))) : 0) {}

bool LevelWindow::settle(const std::vector<double>& u, std::size_t point, double& support, std::size_t& level) {
    if (twinOfLast(u, point)) {
        mirror();
    } else {
        passAbout(u, point);
    }
    return settleTally(support, level);
}

// A twin's normal is the exact opposite: the facets' numbers are mapped alike.
bool LevelWindow::twinOfLast(const std::vector<double>& u, std::size_t point) const {
    if (!passed || point != hint || u.size() != normal.size()) return false;
    for (std::size_t j = 0; j < u.size(); ++j)
        if (!(u[j] == -normal[j])) return false;
    return true;
}

void LevelWindow::passAbout(const std::vector<double>& u, std::size_t point) {
    double split = 0, scale = 0;
    total = 0;
    for (std::size_t j = 0; j < points.dimension(); ++j) {
        split += u[j] * points.at(point, j);
        scale += std::fabs(u[j]);
        total += u[j] * points.sum(j);
    }
    const double reach = levelReach * scale * points.magnitude();
    tallySplit(points, u.data(), split - reach, split + reach, tally);
    passed = true;
    normal.assign(u.begin(), u.end());
    hint = point;
}

// For the opposite normal every projection changes its sign: the points
// below the window come above it, the window's own stay in it.
void LevelWindow::mirror() {
    double inside = 0;
    for (RankedProjection& r : tally.within) {
        inside += r.value;
        r.value = -r.value;
    }
    tally.above = points.size() - tally.above - tally.within.size();
    tally.sumAbove = -(total - tally.sumAbove - inside);
    total = -total;
    for (double& c : normal) c = -c;
}

// The window holds the level when no more than `whole` projections lie
// above it and enough lie above or in it: `whole` of them, and one more when
// a fraction of weight is left. Then the window's own largest complete the
// sum, and the next one takes the fraction.
bool LevelWindow::settleTally(double& support, std::size_t& level) {
    std::vector<RankedProjection>& near = tally.within;
    const double fraction = w - double(whole);
    const std::size_t needed = whole + (fraction > 0 ? 1 : 0);
    if (tally.above > whole || tally.above + near.size() < needed || near.empty()) return false;
    const std::size_t missing = whole - tally.above;
    const std::size_t ranks = std::min(near.size(), missing + 1);
    std::partial_sort(near.begin(), near.begin() + std::ptrdiff_t(ranks), near.end(), rankedHigher);
    double top = tally.sumAbove;
    for (std::size_t r = 0; r < missing; ++r) top += near[r].value;
    if (fraction > 0) top += fraction * near[missing].value;
    support = top / w;
    level = near[ranks - 1].point;
    return true;
}

} // namespace zregion
