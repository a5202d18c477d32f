#pragma once

#include "run/Sample.h"

#include <cstddef>
#include <vector>

namespace zregion {

// A sample of n points in d dimensions for the benchmarks: each point's
// coordinates are filled by draw, in both the precise and the raw form.
template <class Draw>
Sample benchSample(int d, int n, double alpha, Draw draw) {
    Sample sample;
    sample.d = d;
    sample.n = n;
    sample.alpha = alpha;
    sample.alphaRaw = float(alpha);
    for (int i = 0; i < n; ++i) {
        std::vector<double> x(static_cast<std::size_t>(d));
        draw(x);
        sample.rawPoints.emplace_back(x.begin(), x.end());
        sample.points.push_back(std::move(x));
    }
    return sample;
}

} // namespace zregion
