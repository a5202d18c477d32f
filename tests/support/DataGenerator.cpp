/*
 * Makes the point sets the tests run on. Each random set seeds a generator of its own, so equal
 * arguments give equal points whatever ran before. The order of the draws is part of the result:
 * one draw more or less changes all that follow it. The shaped clouds draw a matrix, a shift and a
 * scale first and then their points, while the grid uses no random numbers.
 */
#include "support/DataGenerator.h"

#include <algorithm>
#include <cmath>

namespace zregion::test {

namespace {

// Gram-Schmidt on random rows, each scaled by a random axis length.
CoordsList correlation(int d, TestRandom& rng) {
    CoordsList q(d, Coords(d));
    for (int r = 0; r < d; ++r) {
        // A row is drawn again when its squared length after the projections is at most 1e-3,
        // since dividing by so small a length would magnify rounding errors.
        for (;;) {
            for (double& c : q[r]) c = rng.normal();
            // The earlier rows already have length 1, so the dot product is the projection and
            // needs no division.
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
    // Column c of the result is row c of q times its axis length, so z[c] stretches the cloud
    // along that direction.
    CoordsList mix(d, Coords(d, 0.0));
    for (int c = 0; c < d; ++c) {
        const double axis = rng.uniform(0.3, 1.0);
        for (int r = 0; r < d; ++r) mix[r][c] = q[c][r] * axis;
    }
    return mix;
}

Coords shapedPoint(int d, Shape shape, TestRandom& rng) {
    Coords z(d);
    for (double& c : z) {
        switch (shape) {
        case Shape::Box: c = rng.uniform(-1, 1); break;
        // The divisor is at least 0.4, which bounds the outliers: 2 over 0.1 becomes 2 / 0.4 = 5.
        case Shape::HeavyTails: c = rng.normal() / std::max(0.4, std::fabs(rng.normal())); break;
        default: c = rng.normal(); break;
        }
    }
    // The normal numbers drawn above, scaled to length 1, give directions spread evenly over the
    // sphere.
    if (shape == Shape::Sphere) {
        double length = 0;
        for (double c : z) length += c * c;
        for (double& c : z) c /= std::sqrt(length);
    }
    return z;
}

} // namespace

// The multiplier is odd, so distinct seeds stay distinct when the product wraps modulo 2^64.
TestRandom shapedRandom(std::uint64_t seed) { return TestRandom(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull); }

CoordsList makeCloud(int d, int n, std::uint64_t seed, Shape shape) {
    TestRandom rng = shapedRandom(seed);
    // Drawn for a box too, which does not use it, so that clouds of equal d and seed share shift
    // and scale whatever their shape.
    const CoordsList mix = correlation(d, rng);
    Coords shift(d);
    for (double& c : shift) c = rng.uniform(-20, 20);
    // Uniform in the exponent: factors from about 0.22 to 12.2.
    const double scale = std::exp(rng.uniform(-1.5, 2.5));
    CoordsList cloud;
    for (int i = 0; i < n; ++i) {
        const Coords z = shapedPoint(d, shape, rng);
        Coords x(d);
        for (int r = 0; r < d; ++r) {
            double s = 0;
            if (shape == Shape::Box)
                s = z[r];
            else
                for (int c = 0; c < d; ++c) s += mix[r][c] * z[c];
            // Rounding to float comes last, after scale and shift, or the sum would no longer be a
            // float.
            x[r] = double(float(scale * s + shift[r]));
        }
        cloud.push_back(std::move(x));
    }
    return cloud;
}

CoordsList mixedGaussian(int d, int n, std::uint64_t seed) {
    TestRandom rng(seed);
    CoordsList mix(d, Coords(d, 0.0));
    for (Coords& row : mix)
        for (double& c : row) c = rng.normal();
    CoordsList points;
    points.reserve(n);
    for (int i = 0; i < n; ++i) {
        Coords z(d), x(d, 0.0);
        for (double& c : z) c = rng.normal();
        for (int r = 0; r < d; ++r)
            for (int c = 0; c < d; ++c) x[r] += mix[r][c] * z[c];
        points.push_back(std::move(x));
    }
    return points;
}

CoordsList gaussianWithOneTie(int d, std::uint64_t seed) {
    // Needs d below 30, so that the replaced point is not one of those averaged.
    CoordsList points = mixedGaussian(d, 30, seed);
    for (int c = 0; c < d; ++c) {
        double sum = 0;
        for (int k = 0; k < d; ++k) sum += points[std::size_t(k)][std::size_t(c)];
        points.back()[std::size_t(c)] = sum / d;
    }
    return points;
}

std::vector<double> normalPoints(std::size_t n, std::size_t d, std::uint64_t seed) {
    TestRandom random(seed);
    // Coordinate j of point i stands at i * d + j.
    std::vector<double> values(n * d);
    for (double& v : values) v = random.normal();
    return values;
}

CoordsList gridPoints(int d, int m) {
    CoordsList points;
    // The product m^d must fit an int.
    int total = 1;
    for (int i = 0; i < d; ++i) total *= m;
    for (int code = 0; code < total; ++code) {
        Coords x;
        // The coordinates are the digits of code in base m, lowest first: for m = 3 and d = 2,
        // code 5 gives (2, 1).
        for (int i = 0, v = code; i < d; ++i, v /= m) x.push_back(v % m);
        points.push_back(std::move(x));
    }
    return points;
}

} // namespace zregion::test
