/*
 * Builds a reproducible list of data set descriptions for the geometry tests. geometricCases walks
 * the families, draws seed, size and depth for each index from a generator of its own, and records
 * them under a readable name; the points themselves are not made here. depthFor comes last because
 * two of its rules divide by the final n.
 */
#pragma once

#include "region/RegionCases.h"

#include <sstream>
#include <string>
#include <vector>

namespace zregion::test {

enum class Depth { Fractional, Whole, KZero, OddHalf, NearHalf };

// A family of generated data sets; count of them, seeds 1..count.
struct Family {
    const char* name;
    // The counts add up to 316; the double-precision geometry test requires more than 300 cases.
    int count;
    int dLo, dHi;
    int nHi[4];  // largest n for d = 2, 3, 4, 5
    Depth depth;
};

// Plane data near alpha = 0.5 have many facets whose twins are facets too;
// odd n with alpha = 0.5 puts k at (n - 1) / 2, where every facet has its twin.
inline constexpr Family families[] = {
    {"general", 120, 2, 5, {40, 40, 22, 12}, Depth::Fractional},
    {"whole-w", 40, 2, 5, {40, 36, 20, 12}, Depth::Whole},
    {"k-zero", 24, 2, 5, {40, 30, 24, 16}, Depth::KZero},
    {"odd-half", 32, 2, 5, {39, 31, 19, 11}, Depth::OddHalf},
    {"plane-half", 100, 2, 2, {40, 0, 0, 0}, Depth::NearHalf},
};

struct GeometricCase {
    std::string name;
    int d = 2;
    int n = 0;
    double alpha = 0.5;
    std::uint64_t seed = 0;
    Shape shape = Shape::CorrelatedGauss;
};

inline double depthFor(Depth depth, int n, TestRandom& rng) {
    switch (depth) {
    case Depth::Fractional: return rng.uniform(0.05, 0.95);
    case Depth::Whole: return double(rng.integer(1, n - 1)) / n;
    // n * alpha stays below 1, so k truncates to 0.
    case Depth::KZero: return rng.uniform(0.05, 0.95) / n;
    case Depth::OddHalf: return 0.5;
    case Depth::NearHalf: return rng.uniform(0.45, 0.55);
    }
    return 0.5;
}

inline std::vector<GeometricCase> geometricCases() {
    std::vector<GeometricCase> cases;
    for (const Family& family : families) {
        for (int i = 1; i <= family.count; ++i) {
            // The numeric value of depth enters the seed, so reordering Depth changes the data,
            // and two families with the same depth would start from the same generators. Raising
            // count leaves the earlier cases unchanged.
            TestRandom rng = shapedRandom(std::uint64_t(i) * 7919 + std::uint64_t(family.depth) * 104729);
            GeometricCase c;
            c.seed = rng.next();
            c.d = family.dLo + (i - 1) % (family.dHi - family.dLo + 1);
            c.n = rng.integer(c.d + 2, family.nHi[c.d - 2]);
            if (family.depth == Depth::OddHalf && c.n % 2 == 0) --c.n;
            // Adding 2 rather than 1 keeps n odd: for d = 2, a drawn 4 becomes 3, then 5.
            if (c.n < c.d + 2) c.n += 2;
            c.alpha = depthFor(family.depth, c.n, rng);
            c.shape = Shape(i % 4);
            std::ostringstream name;
            name << family.name << "-" << i << " (d " << c.d << ", n " << c.n << ", alpha " << c.alpha << ", shape "
                 << int(c.shape) << ")";
            c.name = name.str();
            cases.push_back(c);
        }
    }
    return cases;
}

} // namespace zregion::test
