#pragma once

#include "region/Facet.h"
#include "region/PointColumns.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zregion {

// Tells a double facet's points above from the sign of their offsets along
// its normal, measured from its first member, so that a stored facet keeps
// only the few points where its scheme and that sign disagree instead of n
// bits. The points are its own copy: it outlives any reordering of the walk's.
class SideRecovery {
public:
    SideRecovery() = default;
    // packed: n points of d coordinates, one point after another.
    SideRecovery(const std::vector<double>& packed, std::int32_t d, std::int32_t n);

    bool active() const { return n > 0; }
    // Whether the facet's normal, first member and scheme fit these points.
    bool covers(const BasicFacet<double>& facet) const;
    // The points whose scheme bit differs from the guess of the facet's normal.
    void disagreementsInto(const BasicFacet<double>& facet, std::vector<std::int32_t>& out) const;
    // The guess of this normal and defining set with the listed points flipped.
    void schemeInto(const double* normal, const std::int32_t* defset, std::size_t members, const std::int32_t* flips,
                    std::size_t flipCount, Bits& scheme) const;

private:
    // Above where the offset is positive, members never.
    void guessInto(const double* normal, const std::int32_t* defset, std::size_t members, Bits& guess) const;

    std::vector<double> packed;
    PointColumns columns;
    std::int32_t d = 0;
    std::int32_t n = 0;
};

} // namespace zregion
