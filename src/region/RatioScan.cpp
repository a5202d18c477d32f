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

// Four ratios are compared with the bests at once, and only those that could
// change the scan are offered, in index order: the bests only tighten, so a
// ratio that could not change them then cannot later either, and offering
// one that no longer can is no change. The points that tighten the bests are
// few, so nearly every ratio is passed over.
__attribute__((target("avx2"))) RatioScan<double> takeInBlocks(const double* ratios, std::int32_t n) {
    constexpr std::int32_t width = 4;
    RatioScan<double> scan;
    std::int32_t j = 0;
    for (; j + width <= n; j += width) {
        int lanes = changingLanes(_mm256_loadu_pd(ratios + j), _mm256_set1_pd(scan.bestPos), _mm256_set1_pd(scan.bestNeg));
        while (lanes != 0) {
            const int lane = __builtin_ctz(unsigned(lanes));
            scan.offer(ratios[j + lane], j + lane);
            lanes &= lanes - 1;
        }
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
