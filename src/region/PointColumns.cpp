/*
 * Computes one number per point, an offset or a ratio, over coordinates that the constructor has
 * regrouped by column. Each public call picks the wide or the plain wrapper at run time; both lead
 * through the same switch on the dimension to the same kernels. The kernels are forced inline so
 * that they are compiled with the instruction set of the wrapper they end up in. After
 * construction the columns are only read, and the results go to the caller's array.
 */
#include "region/PointColumns.h"

namespace zregion {

namespace {

// Wider vector units where the processor has them, chosen at each call;
// without fused multiply-add, so each operation rounds as written.
#if defined(__GNUC__) && defined(__x86_64__)
#define ZREGION_WIDE_VECTORS 1
#endif

// D above 0 fixes the number of coordinates at compile time, so the inner loop can be unrolled; D
// = 0 takes it from d.
template <int D>
[[gnu::always_inline]] inline double offsetAt(const double* c, std::size_t n, std::size_t j, std::int32_t d, const double* xa,
                       const double* v) {
    const std::int32_t dim = D > 0 ? D : d;
    double sum = 0;
    for (std::int32_t i = 0; i < dim; ++i) {
        // Column i starts at i * n: with n = 3, point 1 has its coordinates at indices 1, 4 and so
        // on.
        const double delta = c[std::size_t(i) * n + j] - xa[i];
        sum = v[i] * delta + sum;
    }
    return sum;
}

template <int D>
[[gnu::always_inline]] inline void offsetsOfColumns(const double* c, std::int32_t n, std::int32_t d, const double* xa, const double* v,
                             double* out) {
    for (std::size_t j = 0; j < std::size_t(n); ++j) out[j] = offsetAt<D>(c, std::size_t(n), j, d, xa, v);
}

template <int D>
[[gnu::always_inline]] inline void ratiosOfColumns(const double* c, std::int32_t n, std::int32_t d, const double* xa, const double* rotvec,
                            const double* along, double* out) {
    for (std::size_t j = 0; j < std::size_t(n); ++j) {
        // A point with along 2 and offset -4 gets -2 / -4 = 0.5, where 2 + 0.5 * -4 is 0. An
        // offset of 0 is not branched on: it gives an infinity, or a NaN when along is 0 too.
        const double num = -along[j];
        out[j] = num / offsetAt<D>(c, std::size_t(n), j, d, xa, rotvec);
    }
}

[[gnu::always_inline]] inline void offsetsByDimension(const double* c, std::int32_t n, std::int32_t d, const double* xa, const double* v,
                        double* out) {
    switch (d) {
    case 2: offsetsOfColumns<2>(c, n, d, xa, v, out); break;
    case 3: offsetsOfColumns<3>(c, n, d, xa, v, out); break;
    case 4: offsetsOfColumns<4>(c, n, d, xa, v, out); break;
    case 5: offsetsOfColumns<5>(c, n, d, xa, v, out); break;
    case 6: offsetsOfColumns<6>(c, n, d, xa, v, out); break;
    // Any other dimension gives the same results through the run-time loop, so a new case above
    // affects speed alone.
    default: offsetsOfColumns<0>(c, n, d, xa, v, out); break;
    }
}

[[gnu::always_inline]] inline void ratiosByDimension(const double* c, std::int32_t n, std::int32_t d, const double* xa, const double* rotvec,
                       const double* along, double* out) {
    switch (d) {
    case 2: ratiosOfColumns<2>(c, n, d, xa, rotvec, along, out); break;
    case 3: ratiosOfColumns<3>(c, n, d, xa, rotvec, along, out); break;
    case 4: ratiosOfColumns<4>(c, n, d, xa, rotvec, along, out); break;
    case 5: ratiosOfColumns<5>(c, n, d, xa, rotvec, along, out); break;
    case 6: ratiosOfColumns<6>(c, n, d, xa, rotvec, along, out); break;
    default: ratiosOfColumns<0>(c, n, d, xa, rotvec, along, out); break;
    }
}

void offsetsPlain(const double* c, std::int32_t n, std::int32_t d, const double* xa, const double* v, double* out) {
    offsetsByDimension(c, n, d, xa, v, out);
}

void ratiosPlain(const double* c, std::int32_t n, std::int32_t d, const double* xa, const double* rotvec,
                 const double* along, double* out) {
    ratiosByDimension(c, n, d, xa, rotvec, along, out);
}

#if ZREGION_WIDE_VECTORS
// The attribute lets this one function use AVX2 instructions, so it may be called only after
// wideVectors() has returned true; elsewhere the processor could stop on an illegal instruction.
__attribute__((target("avx2"))) void offsetsWide(const double* c, std::int32_t n, std::int32_t d, const double* xa,
                                                 const double* v, double* out) {
    offsetsByDimension(c, n, d, xa, v, out);
}

__attribute__((target("avx2"))) void ratiosWide(const double* c, std::int32_t n, std::int32_t d, const double* xa,
                                                const double* rotvec, const double* along, double* out) {
    ratiosByDimension(c, n, d, xa, rotvec, along, out);
}
#endif

bool wideVectors() {
#if ZREGION_WIDE_VECTORS
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

} // namespace

// Copies and transposes, so packed need not outlive the call: with d = 2 and n = 2, (1, 2, 3, 4)
// becomes (1, 3, 2, 4).
PointColumns::PointColumns(const double* packed, std::int32_t d, std::int32_t n)
    : coords(std::size_t(d) * std::size_t(n)), d(d), n(n) {
    for (std::size_t j = 0; j < std::size_t(n); ++j)
        for (std::size_t i = 0; i < std::size_t(d); ++i) coords[i * std::size_t(n) + j] = packed[j * std::size_t(d) + i];
}

// xa and v need d entries and out needs room for n; an object made by the default constructor has
// n = 0 and writes nothing.
void PointColumns::offsets(const double* xa, const double* v, double* out) const {
#if ZREGION_WIDE_VECTORS
    if (wideVectors()) return offsetsWide(coords.data(), n, d, xa, v, out);
#endif
    offsetsPlain(coords.data(), n, d, xa, v, out);
}

// along holds one value per point in the order in which offsets() writes them.
void PointColumns::ratios(const double* xa, const double* rotvec, const double* along, double* out) const {
#if ZREGION_WIDE_VECTORS
    if (wideVectors()) return ratiosWide(coords.data(), n, d, xa, rotvec, along, out);
#endif
    ratiosPlain(coords.data(), n, d, xa, rotvec, along, out);
}

} // namespace zregion
