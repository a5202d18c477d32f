#include "region/RatioScan.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define ZREGION_BLOCKED_TAKE 1
#endif

namespace zregion {

namespace {

#if ZREGION_BLOCKED_TAKE
// The lanes whose ratio could change the scan, as mayChange tells; a ratio
// that is not a number compares false throughout, as it does there.
__attribute__((target("avx2"))) inline int changingLanes(__m256d t, __m256d bestPos, __m256d bestNeg) {
    const __m256d zero = _mm256_setzero_pd();
    const __m256d pos = _mm256_and_pd(_mm256_cmp_pd(t, zero, _CMP_GT_OQ), _mm256_cmp_pd(t, bestPos, _CMP_LE_OQ));
    const __m256d neg = _mm256_and_pd(_mm256_cmp_pd(t, zero, _CMP_LE_OQ), _mm256_cmp_pd(t, bestNeg, _CMP_GE_OQ));
    return _mm256_movemask_pd(_mm256_or_pd(pos, neg));
}

// Eight ratios are compared with the bests at once, and a block none of
// whose ratios could change the scan is passed over; the bests only
// tighten, so that is most blocks after the first few.
__attribute__((target("avx2"))) RatioScan<double> takeInBlocks(const double* ratios, std::int32_t n) {
    constexpr std::int32_t width = 8;
    RatioScan<double> scan;
    std::int32_t j = 0;
    for (; j + width <= n; j += width) {
        const __m256d bestPos = _mm256_set1_pd(scan.bestPos);
        const __m256d bestNeg = _mm256_set1_pd(scan.bestNeg);
        if ((changingLanes(_mm256_loadu_pd(ratios + j), bestPos, bestNeg) |
             changingLanes(_mm256_loadu_pd(ratios + j + 4), bestPos, bestNeg)) == 0)
            continue;
        for (std::int32_t i = 0; i < width; ++i) scan.offer(ratios[j + i], j + i);
    }
    for (; j < n; ++j) scan.offer(ratios[j], j);
    return scan;
}
#endif

} // namespace

template <>
RatioScan<double> takeRatios<double>(const double* ratios, std::int32_t n) {
#if ZREGION_BLOCKED_TAKE
    if (__builtin_cpu_supports("avx2")) return takeInBlocks(ratios, n);
#endif
    return offerEach(ratios, n);
}

} // namespace zregion
