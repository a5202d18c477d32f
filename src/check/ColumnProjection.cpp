#include "check/ColumnProjection.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace zregion {

namespace {

// Wider vector units where the processor has them, chosen at each call;
// the lanes are the same either way, so are the numbers.
#if defined(__GNUC__) && defined(__x86_64__)
#define ZREGION_CHECK_WIDE_VECTORS 1
#endif

constexpr std::size_t blockLanes = 4;
// One block of points; the compiler maps its lanes on the vector registers there are.
using Lanes = double __attribute__((vector_size(blockLanes * sizeof(double))));
using LaneMask = std::int64_t __attribute__((vector_size(blockLanes * sizeof(double))));
// A group of blocks, one bit for each of its points, fills one column block.
constexpr std::size_t groupBlocks = CoordinateColumns::block / blockLanes;
static_assert(groupBlocks * blockLanes == CoordinateColumns::block);

// The normal's coordinates in registers: a fixed dimension keeps them there
// and lets the compiler unroll the sum over the coordinates.
template <std::size_t D>
struct HeldNormal {
    double u[D > 0 ? D : 1];
    explicit HeldNormal(const double* v) { std::copy_n(v, D, u); }
    std::size_t size(const CoordinateColumns&) const { return D; }
    double operator[](std::size_t j) const { return u[j]; }
};

template <>
struct HeldNormal<0> {
    const double* u;
    explicit HeldNormal(const double* v) : u(v) {}
    std::size_t size(const CoordinateColumns& points) const { return points.dimension(); }
    double operator[](std::size_t j) const { return u[j]; }
};

// Into sum rather than returned, which keeps vectors out of any calling convention.
template <std::size_t D>
[[gnu::always_inline]] inline void blockProjection(const CoordinateColumns& points, const HeldNormal<D>& u,
                                                   std::size_t i, Lanes& sum) {
    const double* column = points.columns() + i;
    Lanes first;
    std::memcpy(&first, column, sizeof first);
    sum = u[0] * first;
    for (std::size_t j = 1; j < u.size(points); ++j) {
        column += points.columnLength();
        Lanes x;
        std::memcpy(&x, column, sizeof x);
        sum += u[j] * x;
    }
}

struct Projecting {
    const CoordinateColumns& points;
    const double* u;
    double* out;

    template <std::size_t D>
    [[gnu::always_inline]] void over() const {
        const HeldNormal<D> v(u);
        for (std::size_t i = 0; i < points.columnLength(); i += blockLanes) {
            Lanes p;
            blockProjection<D>(points, v, i, p);
            std::memcpy(out + i, &p, sizeof p);
        }
    }
};

struct FindingLargest {
    const CoordinateColumns& points;
    const double* u;
    double& largest;

    template <std::size_t D>
    [[gnu::always_inline]] void over() const {
        const HeldNormal<D> v(u);
        Lanes top = {};
        top -= std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < points.columnLength(); i += blockLanes) {
            Lanes p;
            blockProjection<D>(points, v, i, p);
            const LaneMask up = p > top;
            top = Lanes((LaneMask(p) & up) | (LaneMask(top) & ~up));
        }
        largest = std::max(std::max(top[0], top[1]), std::max(top[2], top[3]));
    }
};

// Every lane's bits or-ed together, by halving twice.
[[gnu::always_inline]] inline std::uint64_t everyLaneOr(const LaneMask& mask) {
    LaneMask m = mask | __builtin_shufflevector(mask, mask, 2, 3, 0, 1);
    m |= __builtin_shufflevector(m, m, 1, 0, 3, 2);
    return std::uint64_t(m[0]);
}

// The count and the sum above the window are kept lane by lane without a
// branch, since the points fall on either side at random. Each point of a
// group has a bit of its own, set when it falls in the window: only a group
// with such a point takes the branch, which visits those points alone.
struct Tallying {
    const CoordinateColumns& points;
    const double* u;
    double lo;
    double hi;
    SplitTally& tally;

    template <std::size_t D>
    [[gnu::always_inline]] void over() const {
        const HeldNormal<D> v(u);
        const double low = lo, high = hi;
        // Sums of their own for neighbouring blocks, which then do not wait on one another.
        constexpr std::size_t chains = 4;
        Lanes sums[chains] = {};
        LaneMask count = {};
        tally.within.clear();
        for (std::size_t i = 0; i < points.columnLength(); i += CoordinateColumns::block) {
            Lanes p[groupBlocks];
            LaneMask near = {};
#pragma GCC unroll 8
            for (std::size_t b = 0; b < groupBlocks; ++b) {
                blockProjection<D>(points, v, i + b * blockLanes, p[b]);
                const LaneMask up = p[b] > high;
                count -= up;
                sums[b % chains] += Lanes(LaneMask(p[b]) & up);
                const LaneMask bits = {std::int64_t(1) << (b * blockLanes), std::int64_t(2) << (b * blockLanes),
                                       std::int64_t(4) << (b * blockLanes), std::int64_t(8) << (b * blockLanes)};
                // Above the window is above its bottom too, so the exclusive or keeps the window alone.
                near |= ((p[b] > low) ^ up) & bits;
            }
            if (std::uint64_t found = everyLaneOr(near)) [[unlikely]]
                for (; found != 0; found &= found - 1) {
                    const std::size_t k = std::size_t(__builtin_ctzll(found));
                    tally.within.push_back({p[k / blockLanes][k % blockLanes], i + k});
                }
        }
        const Lanes sum = (sums[0] + sums[1]) + (sums[2] + sums[3]);
        tally.above = std::size_t((count[0] + count[1]) + (count[2] + count[3]));
        tally.sumAbove = (sum[0] + sum[1]) + (sum[2] + sum[3]);
    }
};

template <class Kernel>
[[gnu::always_inline]] inline void overFixedDimension(const Kernel& kernel) {
    switch (kernel.points.dimension()) {
    case 2: return kernel.template over<2>();
    case 3: return kernel.template over<3>();
    case 4: return kernel.template over<4>();
    case 5: return kernel.template over<5>();
    case 6: return kernel.template over<6>();
    default: return kernel.template over<0>();
    }
}

template <class Kernel>
void overColumnsPlain(const Kernel& kernel) {
    overFixedDimension(kernel);
}

#if ZREGION_CHECK_WIDE_VECTORS
template <class Kernel>
__attribute__((target("avx2"))) void overColumnsWide(const Kernel& kernel) {
    overFixedDimension(kernel);
}
#endif

template <class Kernel>
void overColumns(const Kernel& kernel) {
#if ZREGION_CHECK_WIDE_VECTORS
    if (__builtin_cpu_supports("avx2")) return overColumnsWide(kernel);
#endif
    overColumnsPlain(kernel);
}

} // namespace

void projectColumns(const CoordinateColumns& points, const double* u, std::vector<double>& out) {
    out.resize(points.columnLength());
    overColumns(Projecting{points, u, out.data()});
    out.resize(points.size());
}

double largestProjectionOf(const CoordinateColumns& points, const double* u) {
    double largest = -std::numeric_limits<double>::infinity();
    overColumns(FindingLargest{points, u, largest});
    return largest;
}

void tallySplit(const CoordinateColumns& points, const double* u, double lo, double hi, SplitTally& tally) {
    overColumns(Tallying{points, u, lo, hi, tally});
}

} // namespace zregion
