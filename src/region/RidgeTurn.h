#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zregion {

// What turning a facet's hyperplane about one of its ridges gives, before
// anything is admitted: the point met on the lower and on the higher side
// and how many points lie below each new facet. The turned normals are kept
// in the TurnBatch beside it.
struct RidgeTurn {
    bool turned = false;
    // Some later candidate met the turning hyperplane at exactly the ratio taken.
    bool ratioTie = false;
    std::int32_t gl = -1;
    std::int32_t gh = -1;
    std::int32_t lowerCount = 0;
    std::int32_t higherCount = 0;
};

// The turns of a batch of facets, d ridge slots per facet, with two normals
// of d coordinates per slot: lower first, then higher.
template <class T>
struct TurnBatch {
    std::size_t d = 0;
    std::vector<RidgeTurn> turns;
    std::vector<T> normals;

    void reset(std::size_t facetCount, std::size_t dim) {
        d = dim;
        turns.assign(facetCount * d, RidgeTurn{});
        normals.resize(facetCount * d * 2 * d);
    }
    std::size_t slot(std::size_t facet, std::size_t entry) const { return facet * d + entry; }
    T* lowerNormal(std::size_t s) { return normals.data() + s * 2 * d; }
    T* higherNormal(std::size_t s) { return normals.data() + s * 2 * d + d; }
    const T* lowerNormal(std::size_t s) const { return normals.data() + s * 2 * d; }
    const T* higherNormal(std::size_t s) const { return normals.data() + s * 2 * d + d; }
};

// The working arrays of one thread's rotations, allocated once per computation.
template <class T>
struct RotationScratch {
    std::vector<T> ratios;
    std::vector<T> matrix;
    std::vector<T> rhs;
    std::vector<T> rotvec;
    std::vector<T> vecp;
    std::vector<T> vecn;
    std::vector<std::int32_t> defset;

    void reserve(std::size_t n, std::size_t d) {
        ratios.resize(n);
        matrix.resize(d * d);
        rhs.resize(d);
        rotvec.resize(d);
        vecp.resize(d);
        vecn.resize(d);
        defset.resize(d);
    }
};

} // namespace zregion
