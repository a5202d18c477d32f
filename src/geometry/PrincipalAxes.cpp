/*
 * Diagonalises its own copy of the matrix in place, while the same rotations turn an identity
 * matrix into the eigenvector rows. A sweep visits each pair above the diagonal once, and sweeps
 * repeat until the remaining off-diagonal squares are negligible beside the initial diagonal, or
 * the limit is reached. The eigenvalues are then read off the diagonal in no sorted order, so
 * values[i] and row i of axes must be moved together.
 */
#include "geometry/PrincipalAxes.h"

#include <cmath>

namespace zregion {

namespace {

// Ends the work even where the diagonal starts at zero, which makes the threshold 0.
constexpr int sweepLimit = 64;

double offDiagonal(const std::vector<double>& a, std::size_t d) {
    double sum = 0;
    for (std::size_t i = 0; i < d; ++i)
        for (std::size_t j = i + 1; j < d; ++j) sum += a[i * d + j] * a[i * d + j];
    return sum;
}

// Zeroes a[p][q] by a rotation in the (p, q) plane, applied to a from both
// sides and to the rows of v, which collect the eigenvectors.
void rotate(std::vector<double>& a, std::vector<double>& v, std::size_t d, std::size_t p, std::size_t q) {
    const double apq = a[p * d + q];
    if (apq == 0) return;
    const double theta = (a[q * d + q] - a[p * d + p]) / (2 * apq);
    // The smaller root of t * t + 2 * theta * t - 1 = 0, which keeps the angle within 45 degrees.
    // For diagonal 2, 2 and apq 1, theta is 0 and t is 1, and the diagonal becomes 1, 3.
    const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
    const double c = 1 / std::sqrt(t * t + 1), s = t * c;
    for (std::size_t k = 0; k < d; ++k) {
        const double akp = a[k * d + p], akq = a[k * d + q];
        a[k * d + p] = c * akp - s * akq;
        a[k * d + q] = s * akp + c * akq;
    }
    for (std::size_t k = 0; k < d; ++k) {
        const double apk = a[p * d + k], aqk = a[q * d + k];
        a[p * d + k] = c * apk - s * aqk;
        a[q * d + k] = s * apk + c * aqk;
    }
    for (std::size_t k = 0; k < d; ++k) {
        const double vpk = v[p * d + k], vqk = v[q * d + k];
        v[p * d + k] = c * vpk - s * vqk;
        v[q * d + k] = s * vpk + c * vqk;
    }
}

} // namespace

PrincipalAxes PrincipalAxes::of(std::vector<double> a, std::size_t d) {
    PrincipalAxes result;
    result.d = d;
    result.axes.assign(d * d, 0.0);
    for (std::size_t i = 0; i < d; ++i) result.axes[i * d + i] = 1;
    double diagonal = 0;
    for (std::size_t i = 0; i < d; ++i) diagonal += a[i * d + i] * a[i * d + i];
    // Rotations stop once what is left off the diagonal is rounding.
    const double negligible = 1e-36 * diagonal;
    for (int sweep = 0; sweep < sweepLimit && offDiagonal(a, d) > negligible; ++sweep)
        for (std::size_t p = 0; p < d; ++p)
            for (std::size_t q = p + 1; q < d; ++q) rotate(a, result.axes, d, p, q);
    result.values.resize(d);
    for (std::size_t i = 0; i < d; ++i) result.values[i] = a[i * d + i];
    return result;
}

} // namespace zregion
