#pragma once

#include "check/ColumnProjection.h"
#include "check/CoordinateColumns.h"

#include <cstddef>
#include <vector>

namespace zregion {

// The support value of a weight total w at a normal, from one pass over the
// points about a point expected on the level that takes the fractional
// weight, as a facet's defining points are. The pass counts and sums
// the projections above a narrow window about that point's projection and
// keeps the few inside; when no more than floor(w) lie above and enough lie
// above or inside, those few settle the value. A facet's twin, the same
// hyperplane seen from the other side, is settled by the same pass: what
// lies below the window for one lies above it for the other.
class LevelWindow {
public:
    // The points must outlive the window.
    LevelWindow(const CoordinateColumns& points, double w);

    // False when the window does not hold the level; then the value is left
    // to a selection over all the points. Needs 1 <= w < n and hint < n.
    bool settle(const std::vector<double>& normal, std::size_t hint, double& support, std::size_t& level);

    // Forgets the last pass, so that what follows does not depend on what came before.
    void forget() { passed = false; }

private:
    bool twinOfLast(const std::vector<double>& normal, std::size_t hint) const;
    void passAbout(const std::vector<double>& normal, std::size_t hint);
    void mirror();
    bool settleTally(double& support, std::size_t& level);

    const CoordinateColumns& points;
    double w = 0;
    std::size_t whole = 0;
    SplitTally tally;
    // The last pass's normal and hint, and the sum of all its projections.
    bool passed = false;
    std::vector<double> normal;
    std::size_t hint = 0;
    double total = 0;
};

} // namespace zregion
