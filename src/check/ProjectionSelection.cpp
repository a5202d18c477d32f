#include "check/ProjectionSelection.h"

#include "check/SupportFunction.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zregion {

namespace {

// How many ranks the level may lie from the hint's point before the full
// selection takes over: more than it moves between neighbouring facets.
constexpr std::size_t rankedSide = 16;
// Twins alternate with their facets in a facet list: two recent normals
// give each of them a similar one.
constexpr std::size_t recentNormals = 2;

double dotProduct(const std::vector<double>& a, const std::vector<double>& b) {
    double s = 0;
    for (std::size_t j = 0; j < a.size() && j < b.size(); ++j) s += a[j] * b[j];
    return s;
}

} // namespace

ProjectionSelection::ProjectionSelection(const CoordinateColumns& points, double w)
    : points(points), d(points.dimension()), n(points.size()), w(w), window(points, w) {
    whole = w > 0 ? std::min(n, static_cast<std::size_t>(std::floor(w))) : 0;
    ranked.reserve(rankedSide + 1);
}

void ProjectionSelection::project(const std::vector<double>& normal) { projectColumns(points, normal.data(), projections); }

double ProjectionSelection::support(const std::vector<double>& normal, std::int64_t levelHint) {
    if (n == 0 || !(w > 0) || normal.size() < d) return std::nan("");
    if (!std::all_of(normal.begin(), normal.begin() + std::ptrdiff_t(d), [](double c) { return std::isfinite(c); }))
        return std::nan("");
    // As the full selection forms it: the fractional weight w on the largest.
    if (whole == 0) return w * largestProjectionOf(points, normal.data()) / w;
    double value = 0;
    std::size_t level = 0;
    if (whole < n && levelHint >= 0 && std::uint64_t(levelHint) < n &&
        window.settle(normal, std::size_t(levelHint), value, level)) {
        remember(normal, level);
        return value;
    }
    project(normal);
    if (whole == n) {
        double sum = 0;
        for (double p : projections) sum += p;
        return sum / w;
    }
    const Recent* hint = closestRecent(normal);
    if (!hint || !splitAt(hint->point, value, level)) value = fullSelection(level);
    remember(normal, level);
    return value;
}

const ProjectionSelection::Recent* ProjectionSelection::closestRecent(const std::vector<double>& normal) const {
    const Recent* best = nullptr;
    double bestCosine = -std::numeric_limits<double>::infinity();
    for (const Recent& r : recent) {
        const double cosine = dotProduct(normal, r.normal) / std::sqrt(dotProduct(r.normal, r.normal));
        if (cosine > bestCosine) {
            bestCosine = cosine;
            best = &r;
        }
    }
    return best;
}

// The count and sum of the projections above the hint's tell how many
// ranks the level lies above or below it; when that is a few, the few
// projections next to the split on that side settle the sum.
bool ProjectionSelection::splitAt(std::size_t hint, double& support, std::size_t& level) {
    const double split = projections[hint];
    // Four partial sums keep the additions from waiting on one another; a
    // product with 0 or 1 instead of a branch, since the projections fall on
    // either side at random.
    double partial[4] = {0, 0, 0, 0};
    std::size_t countAbove = 0, i = 0;
    const double* p = projections.data();
    for (; i + 4 <= n; i += 4)
        for (std::size_t lane = 0; lane < 4; ++lane) {
            const bool up = p[i + lane] > split;
            countAbove += up;
            partial[lane] += p[i + lane] * double(up);
        }
    for (; i < n; ++i) {
        const bool up = p[i] > split;
        countAbove += up;
        partial[0] += p[i] * double(up);
    }
    double top = (partial[0] + partial[1]) + (partial[2] + partial[3]);
    Ranked fractional{split, hint};
    if (countAbove > whole) {
        // The surplus smallest projections above the split take no full weight.
        const std::size_t surplus = countAbove - whole;
        if (surplus > rankedSide) return false;
        nearestBeyond<true>(split, surplus);
        if (ranked.size() < surplus) return false;  // projections that are not numbers
        for (const Ranked& r : ranked) top -= r.value;
        fractional = ranked.back();
    } else if (countAbove < whole) {
        // The missing largest projections below the split, the last of them
        // fractional; with none missing, the hint's own projection is.
        const std::size_t missing = whole + 1 - countAbove;
        if (missing > rankedSide || missing > n - countAbove) return false;
        nearestBeyond<false>(split, missing);
        if (ranked.size() < missing) return false;
        for (std::size_t r = 0; r + 1 < ranked.size(); ++r) top += ranked[r].value;
        fractional = ranked.back();
    }
    support = (top + (w - double(whole)) * fractional.value) / w;
    level = fractional.point;
    return true;
}

// The `count` projections nearest the split on one side (above: strictly
// greater; below: no greater), nearest first, by a heap whose front is a
// gate. A projection can join only between the split and the gate; a test of
// its distance from the middle of that window, widened by more than the
// rounding of the middle, lets the exact test and its branches run for the
// few that come near.
template <bool Above>
void ProjectionSelection::nearestBeyond(double split, std::size_t count) {
    ranked.clear();
    auto nearer = [](const Ranked& a, const Ranked& b) { return Above ? a.value < b.value : a.value > b.value; };
    const double farthest = Above ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
    double gate = farthest, middle = 0, reach = 0;
    auto narrow = [&] {
        middle = split / 2 + gate / 2;
        reach = std::fabs(gate / 2 - split / 2) + 8 * std::numeric_limits<double>::epsilon() *
                                                      std::max(std::fabs(split), std::fabs(gate));
    };
    narrow();
    const double* p = projections.data();
    for (std::size_t i = 0; i < n; ++i) {
        if (!(std::fabs(p[i] - middle) <= reach) && gate != farthest) continue;
        if (Above ? !(p[i] > split && p[i] < gate) : !(p[i] <= split && p[i] > gate)) continue;
        ranked.push_back({p[i], i});
        std::push_heap(ranked.begin(), ranked.end(), nearer);
        if (ranked.size() > count) {
            std::pop_heap(ranked.begin(), ranked.end(), nearer);
            ranked.pop_back();
        }
        if (ranked.size() == count) {
            gate = ranked.front().value;
            narrow();
        }
    }
    std::sort_heap(ranked.begin(), ranked.end(), nearer);
}

double ProjectionSelection::fullSelection(std::size_t& level) {
    ++fullCount;
    selection = projections;
    const double value = supportOfProjections(selection, w);
    const double pivot = selection[whole];
    level = std::size_t(std::find(projections.begin(), projections.end(), pivot) - projections.begin());
    if (level >= n) level = 0;
    return value;
}

void ProjectionSelection::remember(const std::vector<double>& normal, std::size_t level) {
    if (recent.size() < recentNormals) {
        recent.push_back({normal, level});
        return;
    }
    next %= recentNormals;
    recent[next].normal.assign(normal.begin(), normal.end());
    recent[next].point = level;
    ++next;
}

} // namespace zregion
