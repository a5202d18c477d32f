#include "region/PointColumns.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
// Wider vector units where the processor has them, chosen at each call;
// without fused multiply-add, so each operation rounds as written.
#define ZREGION_WIDE_VECTORS 1
#endif

namespace zregion {

namespace {

template <int D>
[[gnu::always_inline]] inline double offsetAt(const double* c, std::size_t n, std::size_t j, std::int32_t d,
                                              const double* xa, const double* v) {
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
[[gnu::always_inline]] inline void offsetsOfColumns(const double* c, std::int32_t n, std::int32_t d, const double* xa,
                                                    const double* v, double* out) {
    for (std::size_t j = 0; j < std::size_t(n); ++j) out[j] = offsetAt<D>(c, std::size_t(n), j, d, xa, v);
}

// A ratio outside [bestNeg, bestPos] cannot change the scan: a positive one
// above bestPos is neither taken nor a tie, nor is one at or below 0 under
// bestNeg; neither is a ratio that is not a number.
[[gnu::always_inline]] inline bool mayChange(const RatioScan<double>& scan, double t) {
    return t >= scan.bestNeg && t <= scan.bestPos;
}

// The ratios from first on, one point at a time.
template <int D>
[[gnu::always_inline]] inline void scanEach(const double* c, std::int32_t n, std::int32_t d, const double* xa,
                                            const double* rotvec, const double* along, std::int32_t first,
                                            RatioScan<double>& scan) {
    for (std::int32_t j = first; j < n; ++j) {
        const double num = -along[j];
        const double t = num / offsetAt<D>(c, std::size_t(n), std::size_t(j), d, xa, rotvec);
        if (mayChange(scan, t)) scan.offer(t, j);
    }
}

template <int D>
RatioScan<double> scanPlain(const double* c, std::int32_t n, std::int32_t d, const double* xa, const double* rotvec,
                            const double* along) {
    RatioScan<double> scan;
    scanEach<D>(c, n, d, xa, rotvec, along, 0, scan);
    return scan;
}

#if ZREGION_WIDE_VECTORS
constexpr std::int32_t wideLanes = 4;

// Four points' offsets along v from xa, the operations of offsetAt lane by
// lane; the broadcasts of xa and v are made once per scan.
template <int D>
__attribute__((target("avx2"))) inline __m256d offsetsOfFour(const double* c, std::size_t n, std::size_t j,
                                                             std::int32_t d, const __m256d* xa, const __m256d* v) {
    const std::int32_t dim = D > 0 ? D : d;
    __m256d sum = _mm256_setzero_pd();
    for (std::int32_t i = 0; i < dim; ++i) {
        const __m256d delta = _mm256_sub_pd(_mm256_loadu_pd(c + std::size_t(i) * n + j), xa[i]);
        sum = _mm256_add_pd(_mm256_mul_pd(v[i], delta), sum);
    }
    return sum;
}

// The same offsets negated, -v[i] * (x[i] - xa[i]) summed from the first
// term on: negation is exact and rounding symmetric, so a nonzero sum is the
// offset negated bit for bit, and a zero one only divides to an infinity or
// to a number that is not one, neither of which a scan ever takes.
template <int D>
__attribute__((target("avx2"))) inline __m256d negatedOffsetsOfFour(const double* c, std::size_t n, std::size_t j,
                                                                    std::int32_t d, const __m256d* xa,
                                                                    const __m256d* negated) {
    const std::int32_t dim = D > 0 ? D : d;
    __m256d sum = _mm256_mul_pd(negated[0], _mm256_sub_pd(_mm256_loadu_pd(c + j), xa[0]));
    for (std::int32_t i = 1; i < dim; ++i) {
        const __m256d delta = _mm256_sub_pd(_mm256_loadu_pd(c + std::size_t(i) * n + j), xa[i]);
        sum = _mm256_add_pd(_mm256_mul_pd(negated[i], delta), sum);
    }
    return sum;
}

template <int D>
struct Broadcasts {
    static constexpr std::int32_t held = D > 0 ? D : 16;
    __m256d xa[held];
    __m256d v[held];
};

template <int D>
__attribute__((target("avx2"))) inline Broadcasts<D> broadcastsOf(std::int32_t d, const double* xa, const double* v) {
    Broadcasts<D> b;
    for (std::int32_t i = 0; i < d && i < Broadcasts<D>::held; ++i) {
        b.xa[i] = _mm256_set1_pd(xa[i]);
        b.v[i] = _mm256_set1_pd(v[i]);
    }
    return b;
}

// Four points' ratios: -along / offset, as along / -offset is for every
// offset but 0.
template <int D>
__attribute__((target("avx2"))) inline __m256d ratiosOfFour(const double* c, std::int32_t n, std::int32_t j,
                                                            std::int32_t d, const Broadcasts<D>& negated,
                                                            const double* along) {
    const __m256d across = negatedOffsetsOfFour<D>(c, std::size_t(n), std::size_t(j), d, negated.xa, negated.v);
    return _mm256_div_pd(_mm256_loadu_pd(along + j), across);
}

// Offers a block's lanes that could change the scan in index order; the
// bests only tighten, so a lane that could not change them at the block's
// start cannot later either, and offering one that no longer can is no change.
inline void offerLanes(int lanes, const double* ratios, std::int32_t j,
                       RatioScan<double>& scan) {
    while (lanes != 0) {
        const int lane = __builtin_ctz(unsigned(lanes));
        scan.offer(ratios[lane], j + lane);
        lanes &= lanes - 1;
    }
}

// The ratios are compared with the bests in registers as they are made, four
// at a time, and only those that could change the scan leave them: the
// points that tighten the bests are few, so nearly every block is passed
// over.
template <int D>
__attribute__((target("avx2"))) RatioScan<double> scanWide(const double* c, std::int32_t n, std::int32_t d,
                                                           const double* xa, const double* rotvec,
                                                           const double* along) {
    Broadcasts<D> b = broadcastsOf<D>(d, xa, rotvec);
    for (std::int32_t i = 0; i < d && i < Broadcasts<D>::held; ++i) b.v[i] = _mm256_set1_pd(-rotvec[i]);
    RatioScan<double> scan;
    __m256d lowest = _mm256_set1_pd(scan.bestNeg), highest = _mm256_set1_pd(scan.bestPos);
    const std::int32_t blocks = n / wideLanes;
    // The next block's ratios are made before this block's test, so a test
    // that goes the unlikely way does not throw away their division.
    __m256d next = blocks > 0 ? ratiosOfFour<D>(c, n, 0, d, b, along) : _mm256_setzero_pd();
    std::int32_t j = 0;
    for (std::int32_t block = 0; block < blocks; ++block, j += wideLanes) {
        const __m256d t = next;
        if (block + 1 < blocks) next = ratiosOfFour<D>(c, n, j + wideLanes, d, b, along);
        const int lanes = _mm256_movemask_pd(
            _mm256_and_pd(_mm256_cmp_pd(t, lowest, _CMP_GE_OQ), _mm256_cmp_pd(t, highest, _CMP_LE_OQ)));
        if (lanes == 0) continue;
        alignas(32) double ratios[wideLanes];
        _mm256_store_pd(ratios, t);
        offerLanes(lanes, ratios, j, scan);
        lowest = _mm256_set1_pd(scan.bestNeg);
        highest = _mm256_set1_pd(scan.bestPos);
    }
    scanEach<D>(c, n, d, xa, rotvec, along, j, scan);
    return scan;
}

// The offsets, stored as they are made, and the count within bound of the
// absolute values in registers.
template <int D>
__attribute__((target("avx2"))) std::int32_t offsetsCountingWide(const double* c, std::int32_t n, std::int32_t d,
                                                                 const double* xa, const double* v, double bound,
                                                                 double* out) {
    const Broadcasts<D> b = broadcastsOf<D>(d, xa, v);
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL));
    const __m256d limit = _mm256_set1_pd(bound);
    std::int32_t count = 0;
    std::int32_t j = 0;
    for (; j + wideLanes <= n; j += wideLanes) {
        const __m256d along = offsetsOfFour<D>(c, std::size_t(n), std::size_t(j), d, b.xa, b.v);
        _mm256_storeu_pd(out + j, along);
        const __m256d within = _mm256_cmp_pd(_mm256_and_pd(along, magnitude), limit, _CMP_LE_OQ);
        count += __builtin_popcount(unsigned(_mm256_movemask_pd(within)));
    }
    for (; j < n; ++j) {
        out[j] = offsetAt<D>(c, std::size_t(n), std::size_t(j), d, xa, v);
        count += std::fabs(out[j]) <= bound ? 1 : 0;
    }
    return count;
}

template <int D>
__attribute__((target("avx2"))) void offsetsWide(const double* c, std::int32_t n, std::int32_t d, const double* xa,
                                                 const double* v, double* out) {
    offsetsOfColumns<D>(c, n, d, xa, v, out);
}
#endif

bool wideVectors() {
#if ZREGION_WIDE_VECTORS
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

// Runs the kernel for the point's dimension, with a loop of fixed length up
// to 6 and one of any length beyond; wide ones take the dimensions their
// broadcasts hold.
template <template <int> class Kernel, class... Args>
auto byDimension(std::int32_t d, Args&&... args) {
    switch (d) {
    case 2: return Kernel<2>::run(args...);
    case 3: return Kernel<3>::run(args...);
    case 4: return Kernel<4>::run(args...);
    case 5: return Kernel<5>::run(args...);
    case 6: return Kernel<6>::run(args...);
    default: return Kernel<0>::run(args...);
    }
}

template <int D>
struct OffsetsKernel {
    static void run(bool wide, const double* c, std::int32_t n, std::int32_t d, const double* xa, const double* v,
                    double* out) {
#if ZREGION_WIDE_VECTORS
        if (wide) return offsetsWide<D>(c, n, d, xa, v, out);
#endif
        (void)wide;
        offsetsOfColumns<D>(c, n, d, xa, v, out);
    }
};

template <int D>
struct CountingKernel {
    static std::int32_t run(bool wide, const double* c, std::int32_t n, std::int32_t d, const double* xa,
                            const double* v, double bound, double* out) {
#if ZREGION_WIDE_VECTORS
        if (wide && d <= Broadcasts<D>::held) return offsetsCountingWide<D>(c, n, d, xa, v, bound, out);
#endif
        (void)wide;
        offsetsOfColumns<D>(c, n, d, xa, v, out);
        return countWithin(out, n, bound);
    }
};

template <int D>
struct ScanKernel {
    static RatioScan<double> run(bool wide, const double* c, std::int32_t n, std::int32_t d, const double* xa,
                                 const double* rotvec, const double* along) {
#if ZREGION_WIDE_VECTORS
        if (wide && d <= Broadcasts<D>::held) return scanWide<D>(c, n, d, xa, rotvec, along);
#endif
        (void)wide;
        return scanPlain<D>(c, n, d, xa, rotvec, along);
    }
};

} // namespace

// Copies and transposes, so packed need not outlive the call: with d = 2 and n = 2, (1, 2, 3, 4)
// becomes (1, 3, 2, 4).
PointColumns::PointColumns(const double* packed, std::int32_t d, std::int32_t n)
    : coords(std::size_t(d) * std::size_t(n)), d(d), n(n) {
    for (std::size_t j = 0; j < std::size_t(n); ++j)
        for (std::size_t i = 0; i < std::size_t(d); ++i) coords[i * std::size_t(n) + j] = packed[j * std::size_t(d) + i];
}

void PointColumns::offsets(const double* xa, const double* v, double* out) const {
    byDimension<OffsetsKernel>(d, wideVectors(), coords.data(), n, d, xa, v, out);
}

std::int32_t PointColumns::offsetsCountingWithin(const double* xa, const double* v, double bound, double* out) const {
    return byDimension<CountingKernel>(d, wideVectors(), coords.data(), n, d, xa, v, bound, out);
}

RatioScan<double> PointColumns::scanRatios(const double* xa, const double* rotvec, const double* along) const {
    return byDimension<ScanKernel>(d, wideVectors(), coords.data(), n, d, xa, rotvec, along);
}

} // namespace zregion
