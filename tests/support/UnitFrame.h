#pragma once

#include "support/RegionOracle.h"

#include <algorithm>
#include <vector>

namespace zregion::test {

// Data and facets in units of each coordinate's range, measured from its
// smallest value: the region is affine equivariant, so a fault in any
// coordinate shows at the scale of that coordinate, whatever the units and
// the offset of the data.
struct UnitFrame {
    Coords lowest, range;

    explicit UnitFrame(const CoordsList& data) : lowest(data.front()), range(data.front().size(), 0.0) {
        Coords highest = data.front();
        for (const Coords& x : data)
            for (std::size_t j = 0; j < x.size(); ++j) {
                lowest[j] = std::min(lowest[j], x[j]);
                highest[j] = std::max(highest[j], x[j]);
            }
        for (std::size_t j = 0; j < range.size(); ++j) range[j] = highest[j] - lowest[j];
    }
    Coords map(const Coords& x) const {
        Coords y(x.size());
        for (std::size_t j = 0; j < x.size(); ++j) y[j] = (x[j] - lowest[j]) / range[j];
        return y;
    }
    CoordsList map(const CoordsList& xs) const {
        CoordsList ys;
        for (const Coords& x : xs) ys.push_back(map(x));
        return ys;
    }
    // A normal n of n . x = b becomes n * range, coordinate by coordinate.
    std::vector<JudgedFacet> map(std::vector<JudgedFacet> facets) const {
        for (JudgedFacet& f : facets) {
            for (std::size_t j = 0; j < f.normal.size(); ++j) f.normal[j] *= range[j];
            f.vertices = map(f.vertices);
        }
        return facets;
    }
};

} // namespace zregion::test
