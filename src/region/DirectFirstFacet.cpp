#include "region/DirectFirstFacet.h"

#include <algorithm>
#include <cmath>

namespace zregion {

namespace {

double lengthOf(const std::vector<double>& v) {
    double s = 0;
    for (double c : v) s += c * c;
    return std::sqrt(s);
}

// v less its components along the orthonormal rows of basis.
void removeComponents(std::vector<double>& v, const std::vector<std::vector<double>>& basis) {
    for (const std::vector<double>& b : basis) {
        double s = 0;
        for (std::size_t c = 0; c < v.size(); ++c) s += v[c] * b[c];
        for (std::size_t c = 0; c < v.size(); ++c) v[c] -= s * b[c];
    }
}

// Adds v to the orthonormal basis unless nothing of it is left.
void extendBasis(std::vector<std::vector<double>>& basis, std::vector<double> v) {
    removeComponents(v, basis);
    removeComponents(v, basis);
    const double length = lengthOf(v);
    if (!(length > 0)) return;
    for (double& c : v) c /= length;
    basis.push_back(std::move(v));
}

} // namespace

// u's product with point i's difference to the base point.
template <class T>
double DirectFirstFacet<T>::along(const std::vector<double>& u, std::int32_t i, std::int32_t base) const {
    const T* x = state.coordinatesOf(i);
    const T* b = state.coordinatesOf(base);
    double s = 0;
    for (std::int32_t c = 0; c < d; ++c) s += u[std::size_t(c)] * (double(x[c]) - double(b[c]));
    return s;
}

// A unit direction orthogonal to u and to the differences between the held
// points, so that u + t * v keeps them all on the hyperplane for every t:
// the coordinate axis with the most left of it after those are taken out.
template <class T>
std::vector<double> DirectFirstFacet<T>::turnDirection(const std::vector<double>& u, const IndexList& held) const {
    std::vector<std::vector<double>> basis;
    extendBasis(basis, u);
    const T* base = state.coordinatesOf(held.front());
    for (std::size_t m = 1; m < held.size(); ++m) {
        const T* x = state.coordinatesOf(held[m]);
        std::vector<double> difference(static_cast<std::size_t>(d));
        for (std::int32_t c = 0; c < d; ++c) difference[std::size_t(c)] = double(x[c]) - double(base[c]);
        extendBasis(basis, std::move(difference));
    }
    std::vector<double> best;
    double bestLength = 0;
    for (std::int32_t axis = 0; axis < d; ++axis) {
        std::vector<double> v(static_cast<std::size_t>(d), 0.0);
        v[std::size_t(axis)] = 1;
        removeComponents(v, basis);
        removeComponents(v, basis);
        const double length = lengthOf(v);
        if (length > bestLength) {
            bestLength = length;
            best = std::move(v);
        }
    }
    for (double& c : best) c /= bestLength;
    return best;
}

// The point whose offset a + t * b along u + t * v reaches 0 first for t
// above 0, or for t below 0 with v reversed when none does; nothing when a
// point lies on the hyperplane already or none is ever met.
template <class T>
std::optional<std::int32_t> DirectFirstFacet<T>::firstMet(const std::vector<double>& u, std::vector<double>& v,
                                                          const IndexList& held, double& ratio) const {
    const std::int32_t base = held.front();
    std::int32_t iPos = -1, iNeg = -1;
    double tPos = 0, tNeg = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        if (std::find(held.begin(), held.end(), i) != held.end()) continue;
        const double a = along(u, i, base);
        const double b = along(v, i, base);
        if (a == 0) return std::nullopt;
        if (b == 0) continue;
        const double t = -a / b;
        if (t > 0 && (iPos < 0 || t < tPos)) {
            tPos = t;
            iPos = i;
        } else if (t < 0 && (iNeg < 0 || t > tNeg)) {
            tNeg = t;
            iNeg = i;
        }
    }
    if (iPos >= 0) {
        ratio = tPos;
        return iPos;
    }
    if (iNeg < 0) return std::nullopt;
    for (double& c : v) c = -c;
    ratio = -tNeg;
    return iNeg;
}

template <class T>
std::optional<IndexList> DirectFirstFacet<T>::find() const {
    if (d < 1 || n <= d) return std::nullopt;
    std::vector<double> u(static_cast<std::size_t>(d), 1.0 / std::sqrt(double(d)));
    IndexList held{std::clamp(state.k, 0, n - 1)};
    while (std::int32_t(held.size()) < d) {
        std::vector<double> v = turnDirection(u, held);
        if (v.empty()) return std::nullopt;
        double ratio = 0;
        const std::optional<std::int32_t> met = firstMet(u, v, held, ratio);
        if (!met) return std::nullopt;
        for (std::size_t c = 0; c < u.size(); ++c) u[c] += ratio * v[c];
        const double length = lengthOf(u);
        if (!std::isfinite(length) || !(length > 0)) return std::nullopt;
        for (double& c : u) c /= length;
        held.push_back(*met);
    }
    return held;
}

template class DirectFirstFacet<float>;
template class DirectFirstFacet<double>;

} // namespace zregion
