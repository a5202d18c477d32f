#pragma once

#include "check/ColumnProjection.h"
#include "check/CoordinateColumns.h"
#include "check/LevelWindow.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zregion {

// The support value of a weight total w over fixed points, normal after
// normal: the weighted mean of the largest projections of total weight w, as
// supportOfProjections gives it. Most normals need no selection over all the
// points. A facet's defining point, when the caller knows one, lies at the
// level that takes the fractional weight, and one pass about it
// settles the value (LevelWindow). Without it, or when that pass misses the
// level, the point at the level of a recent, similar normal splits the
// stored projections, and only the few that cross that split are ranked.
// When more than a few cross, the full selection decides. The hint decides
// only how much work the value takes, not the value beyond its rounding.
class ProjectionSelection {
public:
    // The points must outlive the selection.
    ProjectionSelection(const CoordinateColumns& points, double w);

    // Not a number when there are no points, w is not positive or the
    // normal has a coordinate that is not finite. levelHint:
    // the place of a point expected on the level of the fractional weight, or
    // -1 (any place outside the points counts as none).
    double support(const std::vector<double>& normal, std::int64_t levelHint = -1);

    // Forgets the normals seen so far, so that what follows does not depend on what came before.
    void forget() {
        recent.clear();
        next = 0;
        window.forget();
    }

    // How many calls needed the full selection (for the benchmarks and tests).
    std::size_t fullSelections() const { return fullCount; }

private:
    struct Recent {
        std::vector<double> normal;
        std::size_t point = 0;  // the point at the rank of the fractional weight
    };
    using Ranked = RankedProjection;
    void project(const std::vector<double>& normal);
    const Recent* closestRecent(const std::vector<double>& normal) const;
    bool splitAt(std::size_t hint, double& support, std::size_t& level);
    template <bool Above>
    void nearestBeyond(double split, std::size_t count);
    double fullSelection(std::size_t& level);
    void remember(const std::vector<double>& normal, std::size_t level);

    const CoordinateColumns& points;
    std::size_t d = 0;
    std::size_t n = 0;
    double w = 0;
    std::size_t whole = 0;
    std::vector<Recent> recent;
    std::size_t next = 0;
    std::vector<double> projections;  // of the current normal, in the points' order
    std::vector<double> selection;    // a copy the full selection may reorder
    std::vector<Ranked> ranked;
    LevelWindow window;
    std::size_t fullCount = 0;
};

} // namespace zregion
