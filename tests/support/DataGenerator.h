#pragma once

#include "geometry/SeededRandom.h"
#include "support/Coordinates.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zregion::test {

// The tests' random numbers: the library's SplitMix64, so that the data sets
// do not change with the standard library, and the ranges the tests draw from.
class TestRandom : public SeededRandom {
public:
    using SeededRandom::SeededRandom;
    using SeededRandom::uniform;

    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int integer(int lo, int hi) { return lo + int(next() % std::uint64_t(hi - lo + 1)); }
};

// The stream of the shaped clouds and the generated cases, apart from the
// plain streams of small seeds.
TestRandom shapedRandom(std::uint64_t seed);

// The kinds of shaped data: the region's facets differ most between
// smooth clouds, clouds with outliers and clouds whose points are all extreme.
enum class Shape { CorrelatedGauss, HeavyTails, Box, Sphere };

// n points in d dimensions of the shape, turned by a random rotation with
// axis scales between 0.3 and 1 (so never so thin that nearly d + 1 points
// share a hyperplane), scaled and shifted at random; every coordinate a
// float, so that the float and the double computation and the oracle all
// see the same numbers.
CoordsList makeCloud(int d, int n, std::uint64_t seed, Shape shape);

// n points x = M z with M a d x d matrix and z a vector of standard normal
// numbers: correlated coordinates, no facet parallel to an axis.
CoordsList mixedGaussian(int d, int n, std::uint64_t seed);

// mixedGaussian(d, 30, seed) with its last point moved to the mean of its
// first d: one tie, on the hyperplane of those d points, met inside the walk.
CoordsList gaussianWithOneTie(int d, std::uint64_t seed);

// n points of d independent standard normal coordinates, row-major, as
// interfaces that take one array of values want them.
std::vector<double> normalPoints(std::size_t n, std::size_t d, std::uint64_t seed);

// The m^d points of the grid {0, ..., m - 1}^d, the first coordinate
// changing fastest: every hyperplane through a facet holds ties.
CoordsList gridPoints(int d, int m);

} // namespace zregion::test
