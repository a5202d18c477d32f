#pragma once

#include "region/RegionCalculator.h"
#include "support/RegionOracle.h"

#include <cmath>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace zregion::test {

// The kinds of generated data: the region's facets differ most between
// smooth clouds, clouds with outliers and clouds whose points are all extreme.
enum class Shape { CorrelatedGauss, HeavyTails, Box, Sphere };

// A small deterministic generator, so that the data sets do not change with
// the standard library.
class CaseRandom {
public:
    explicit CaseRandom(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}

    std::uint64_t next() {
        state += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform() { return double(next() >> 11) * 0x1.0p-53; }
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int integer(int lo, int hi) { return lo + int(next() % std::uint64_t(hi - lo + 1)); }
    double gauss() {
        const double u = 1.0 - uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * uniform());
    }

private:
    std::uint64_t state;
};

// A random rotation with axis scales between 0.3 and 1: correlated
// coordinates, yet never so thin a cloud that nearly d + 1 points share a hyperplane.
inline std::vector<std::vector<double>> correlation(int d, CaseRandom& rng) {
    std::vector<std::vector<double>> q(d, std::vector<double>(d));
    for (int r = 0; r < d; ++r) {
        for (;;) {
            for (double& c : q[r]) c = rng.gauss();
            for (int p = 0; p < r; ++p) {
                double s = 0;
                for (int c = 0; c < d; ++c) s += q[r][c] * q[p][c];
                for (int c = 0; c < d; ++c) q[r][c] -= s * q[p][c];
            }
            double length = 0;
            for (double c : q[r]) length += c * c;
            if (length > 1e-3) {
                for (double& c : q[r]) c /= std::sqrt(length);
                break;
            }
        }
    }
    std::vector<std::vector<double>> mix(d, std::vector<double>(d, 0.0));
    for (int c = 0; c < d; ++c) {
        const double axis = rng.uniform(0.3, 1.0);
        for (int r = 0; r < d; ++r) mix[r][c] = q[c][r] * axis;
    }
    return mix;
}

// n points in d dimensions, every coordinate a float, so that the float and
// the double computation and the oracle all see the same numbers.
inline CoordsList makeCloud(int d, int n, std::uint64_t seed, Shape shape) {
    CaseRandom rng(seed);
    const auto mix = correlation(d, rng);
    Coords shift(d);
    for (double& c : shift) c = rng.uniform(-20, 20);
    const double scale = std::exp(rng.uniform(-1.5, 2.5));
    CoordsList cloud;
    for (int i = 0; i < n; ++i) {
        Coords z(d);
        for (double& c : z) {
            switch (shape) {
            case Shape::Box: c = rng.uniform(-1, 1); break;
            case Shape::HeavyTails: c = rng.gauss() / std::max(0.4, std::fabs(rng.gauss())); break;
            default: c = rng.gauss(); break;
            }
        }
        if (shape == Shape::Sphere) {
            double length = 0;
            for (double c : z) length += c * c;
            for (double& c : z) c /= std::sqrt(length);
        }
        Coords x(d);
        for (int r = 0; r < d; ++r) {
            double s = 0;
            if (shape == Shape::Box)
                s = z[r];
            else
                for (int c = 0; c < d; ++c) s += mix[r][c] * z[c];
            x[r] = double(float(scale * s + shift[r]));
        }
        cloud.push_back(std::move(x));
    }
    return cloud;
}

// What one computation gives: its status, its assembled facets and its centre.
template <class T>
struct Computed {
    RegionStatus status = RegionStatus::Ok;
    std::list<BasicFacet<T>> facets;
    BasicPoint<T> centre;
    std::int32_t k = 0;
    T weightTotal = 0;
    std::size_t ratioTies = 0;
};

template <class T>
std::vector<BasicPoint<T>> pointsOf(const CoordsList& data, int d) {
    std::vector<BasicPoint<T>> points;
    for (const Coords& x : data) {
        BasicPoint<T> p(d);
        for (int i = 0; i < d && i < int(x.size()); ++i) p[i] = T(x[i]);
        points.push_back(p);
    }
    return points;
}

// The steps the run driver takes: construct, enumerate, assemble.
template <class T>
Computed<T> runCalculator(const std::vector<BasicPoint<T>>& points, T alpha, int d, int n) {
    RegionCalculator<T> calc(alpha, d, n, points);
    calc.enumerateFacets();
    Computed<T> result;
    result.facets = calc.assembleFacets();
    result.status = calc.status;
    result.centre = calc.centre;
    result.k = calc.k;
    result.weightTotal = calc.weightTotal();
    result.ratioTies = calc.ratioTies;
    return result;
}

template <class T>
Computed<T> runCalculator(const CoordsList& data, double alpha) {
    const int d = data.empty() ? 2 : int(data.front().size());
    return runCalculator<T>(pointsOf<T>(data, d), T(alpha), d, int(data.size()));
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
        options.tolerance = 1e-7;
        options.normalWindow = 1e-4;
    }
    return options;
}

} // namespace zregion::test
