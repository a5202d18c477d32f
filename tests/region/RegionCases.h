/*
 * Converts double-valued test data to points of the scalar type T, runs the calculator on them,
 * and supplies the tolerances that suit a result computed in T. Coordinates and alpha are both
 * narrowed to T before the run.
 */
#pragma once

#include "region/RegionCalculator.h"
#include "run/CalculatorRun.h"
#include "support/DataGenerator.h"
#include "support/RegionOracle.h"

#include <cmath>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace zregion::test {

template <class T>
std::vector<BasicPoint<T>> pointsOf(const CoordsList& data, int d) {
    std::vector<BasicPoint<T>> points;
    for (const Coords& x : data) {
        BasicPoint<T> p(d);
        // A row longer than d loses its extra coordinates; a shorter one is not read past its end.
        for (int i = 0; i < d && i < int(x.size()); ++i) p[i] = T(x[i]);
        points.push_back(p);
    }
    return points;
}

// The steps the run driver takes: construct, enumerate, assemble.
template <class T>
CalculatorRun<T> runCalculator(const CoordsList& data, double alpha, bool searchFromDepth = false) {
    // The first row sets the dimension for all; empty data take 2, since front() needs an element.
    const int d = data.empty() ? 2 : int(data.front().size());
    return zregion::runCalculator<T>(T(alpha), d, int(data.size()), pointsOf<T>(data, d), {}, searchFromDepth);
}

// Gaps of the float computation grow with the normals' drift from facet to facet.
template <class T>
OracleOptions oracleOptionsFor() {
    OracleOptions options;
    if constexpr (sizeof(T) == sizeof(float)) {
        options.tolerance = 1e-4;
        options.normalWindow = 1e-2;
        options.hullMergeRadius = 1e-7;
        options.hyperplaneWindow = 1e-3;
    } else {
        // The hull merge radius and hyperplane window keep their defaults here.
        options.tolerance = 1e-7;
        options.normalWindow = 1e-4;
    }
    return options;
}

} // namespace zregion::test
