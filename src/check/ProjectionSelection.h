#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace zregion {

// The support value of a weight total w over fixed points, normal after
// normal: the weighted mean of the largest projections of total weight w, as
// supportOfProjections gives it. Most normals need no selection over all the
// points: the point at the rank that carries the fractional weight for a
// recent, similar normal splits the projections in one pass into those
// above it and those below, and only the few that cross that split are
// ranked. When more than a few cross, the full selection decides.
class ProjectionSelection {
public:
    // coords holds n points of d coordinates each, one after another; it must outlive the selection.
    ProjectionSelection(const std::vector<double>& coords, std::size_t d, double w);

    // Not a number when there are no points or w is not positive.
    double support(const std::vector<double>& normal);

    // Forgets the normals seen so far, so that what follows does not depend on what came before.
    void forget() {
        recent.clear();
        next = 0;
    }

    // How many calls needed the full selection (for the benchmarks and tests).
    std::size_t fullSelections() const { return fullCount; }

private:
    struct Recent {
        std::vector<double> normal;
        std::size_t point = 0;  // the point at the rank of the fractional weight
    };
    struct Ranked {
        double value = 0;
        std::size_t point = 0;
    };
    void project(const std::vector<double>& normal);
    double largestProjection(const std::vector<double>& normal);
    const Recent* closestRecent(const std::vector<double>& normal) const;
    bool splitAt(std::size_t hint, double& support, std::size_t& level);
    template <bool Above>
    void nearestBeyond(double split, std::size_t count);
    double fullSelection(std::size_t& level);
    void remember(const std::vector<double>& normal, std::size_t level);

    const std::vector<double>& coords;
    std::size_t d = 0;
    std::size_t n = 0;
    double w = 0;
    std::size_t whole = 0;
    std::vector<Recent> recent;
    std::size_t next = 0;
    std::vector<double> projections;  // of the current normal, in the points' order
    std::vector<double> selection;    // a copy the full selection may reorder
    std::vector<Ranked> ranked;
    std::size_t fullCount = 0;
};

} // namespace zregion
