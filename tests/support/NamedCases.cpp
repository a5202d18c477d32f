/*
 * Builds a fixed list of named data sets, each with a depth level. Seeded uniform points are the
 * raw material for most of them; small helpers then move two corner points, shift, or rescale a
 * coordinate. Three adders append their groups to one shared vector in a fixed order, and the
 * seeds are constants or derived from the case's sizes, so repeated calls give the same cases.
 */
#include "support/NamedCases.h"

#include "support/DataGenerator.h"

#include <algorithm>

namespace zregion::test {

namespace {

CoordsList uniformPoints(int d, int n, std::uint64_t seed) {
    TestRandom rng(seed);
    CoordsList points(static_cast<std::size_t>(n), Coords(static_cast<std::size_t>(d)));
    for (Coords& x : points)
        for (double& c : x) c = rng.uniform();
    return points;
}

// Point 0 lies below and point 1 above the others in every coordinate.
CoordsList withCorners(int d, int n, std::uint64_t seed) {
    // The corner offsets come from a stream of their own, for example seed 38 when the points use
    // seed 1. The call needs n of at least 2.
    TestRandom rng(seed * 31 + 7);
    CoordsList points = uniformPoints(d, n, seed);
    for (int j = 0; j < d; ++j) {
        points[0][std::size_t(j)] = -rng.uniform(0.01, 0.3);
        points[1][std::size_t(j)] = 1.0 + rng.uniform(0.01, 0.3);
    }
    return points;
}

CoordsList shifted(CoordsList points, double offset, double scale) {
    for (Coords& x : points)
        for (double& c : x) c = offset + scale * c;
    return points;
}

CoordsList scaledCoordinate(CoordsList points, std::size_t j, double scale) {
    for (Coords& x : points) x[j] *= scale;
    return points;
}

void addCorners(std::vector<NamedCase>& cases) {
    cases.push_back({"corners: the smallest plane case",
                     {{0.32981, -0.20923}, {0.13315, -0.06561}, {-0.69933, -1.04611}, {2.30064, 0.61917}},
                     0.4,
                     true});
    for (int d = 2; d <= 3; ++d)
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            const int n = 5 * d + 4 * int(seed);
            // Seeds 1 to 5 give levels 0.25 to 0.65, and seed 6 wraps round to 0.15.
            const double alpha = 0.15 + 0.1 * double(seed % 6);
            cases.push_back({"corners: d " + std::to_string(d) + ", n " + std::to_string(n) + ", seed " +
                                 std::to_string(seed),
                             withCorners(d, n, seed), alpha, true});
        }
}

// 0.28 * 25 is 7.000000000000001 and 0.58 * 50 is 28.999999999999996 in double.
void addTwoDecimalAlphas(std::vector<NamedCase>& cases) {
    struct Row {
        int d, n;
        double alpha;
    };
    // Each n * alpha is a whole number on paper, but plain truncation of 28.999999999999996 would
    // give 28 instead of 29.
    const Row rows[] = {{2, 25, 0.28}, {2, 50, 0.14}, {2, 50, 0.28}, {2, 50, 0.56},
                        {2, 50, 0.58}, {3, 25, 0.28}, {3, 50, 0.58}};
    // The seed depends on d and n alone, so the four rows with d 2 and n 50 share the points of
    // seed 250 and differ only in alpha. Cutting to_string's "0.280000" to four characters gives
    // "0.28".
    for (const Row& r : rows)
        cases.push_back({"two-decimal alpha " + std::to_string(r.alpha).substr(0, 4) + ": d " + std::to_string(r.d) +
                             ", n " + std::to_string(r.n),
                         uniformPoints(r.d, r.n, std::uint64_t(100 * r.d + r.n)), r.alpha, false});
}

void addScales(std::vector<NamedCase>& cases) {
    for (int d = 2; d <= 3; ++d) {
        const std::string dim = "d " + std::to_string(d);
        const int n = d == 2 ? 40 : 30;
        for (double offset : {1e5, 1e7, 1e8})
            cases.push_back({"offset " + std::to_string(int(offset)) + ", spread 1: " + dim,
                             shifted(uniformPoints(d, n, 200u + std::uint64_t(d)), offset, 1.0), 0.35, false});
        cases.push_back({"spread 1e-6: " + dim, shifted(uniformPoints(d, n, 300u + std::uint64_t(d)), 0.0, 1e-6), 0.4,
                         false});
        // Coordinate 1 exists in both dimensions used here; the others keep their unit range.
        cases.push_back({"mixed units, y in [0, 1e6]: " + dim,
                         scaledCoordinate(uniformPoints(d, n, 400u + std::uint64_t(d)), 1, 1e6), 0.3, true});
    }
}

} // namespace

std::vector<NamedCase> namedCases() {
    std::vector<NamedCase> cases;
    addCorners(cases);
    addTwoDecimalAlphas(cases);
    addScales(cases);
    return cases;
}

} // namespace zregion::test
