#pragma once

#include "region/BuiltFacets.h"
#include "region/Facet.h"
#include "region/FacetStore.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zregion {

// What turning a facet's hyperplane about one of its ridges gives, before
// anything is admitted: the point met on the lower and on the higher side
// and how many points lie below each new facet. The normals of the new
// facets are kept in the TurnBatch beside it.
struct RidgeTurn {
    bool turned = false;
    // Some later candidate met the turning hyperplane at exactly the ratio taken.
    bool ratioTie = false;
    // Where the side's facet waits in its worker's built facets when it
    // covers position k and was not seen before the batch was turned; -1
    // otherwise. Only these are offered for admission.
    std::int32_t lowerBuilt = -1;
    std::int32_t higherBuilt = -1;
    unsigned worker = 0;
    std::int32_t gl = -1;
    std::int32_t gh = -1;
    std::int32_t lowerCount = 0;
    std::int32_t higherCount = 0;
};

// The turns of a batch of facets, d ridge slots per facet, with two normals
// of d coordinates per slot: lower first, then higher; and for each facet
// whether its hyperplane holds more points than its d.
template <class T>
struct TurnBatch {
    std::size_t d = 0;
    std::vector<RidgeTurn> turns;
    std::vector<T> normals;
    std::vector<char> crowded;

    void reset(std::size_t facetCount, std::size_t dim) {
        d = dim;
        turns.assign(facetCount * d, RidgeTurn{});
        normals.resize(facetCount * d * 2 * d);
        crowded.assign(facetCount, 0);
    }
    std::size_t slot(std::size_t facet, std::size_t entry) const { return facet * d + entry; }
    T* lowerNormal(std::size_t s) { return normals.data() + s * 2 * d; }
    T* higherNormal(std::size_t s) { return normals.data() + s * 2 * d + d; }
    const T* lowerNormal(std::size_t s) const { return normals.data() + s * 2 * d; }
    const T* higherNormal(std::size_t s) const { return normals.data() + s * 2 * d + d; }
};

// The working arrays of one thread's rotations, allocated once per computation.
// Every thread writes its own on every turn, so neither the structs nor the
// arrays of two threads share a cache line (or the pair the processor fetches
// together): the arrays are made one after another on the calling thread.
template <class T>
struct alignas(128) RotationScratch {
    std::vector<T> ratios;
    std::vector<T> matrix;
    std::vector<T> rhs;
    std::vector<T> rotvec;
    std::vector<T> vecp;
    std::vector<T> vecn;
    std::vector<T> fresh;
    std::vector<std::int32_t> defset;
    // Every point's offset along the current facet's normal from a base
    // point of the facet; a facet's ridges use at most two base points.
    std::array<std::vector<T>, 2> offsets;
    std::array<std::int32_t, 2> offsetBase{-1, -1};
    // Whether a double scan marked the facet's points that are never
    // candidates in the offsets, which a count of them must not read.
    std::array<bool, 2> offsetsMarked{false, false};
    // The new facets this thread built in the current batch, each facet
    // with a twin followed by its twin.
    BuiltFacets<T> built;
    // What the queue keeps of each built facet's scheme, in the same places.
    std::vector<typename FacetStore<T>::KeptScheme> builtKept;
    // A facet this thread copies out of the store to turn it; one at most.
    std::vector<BasicFacet<T>> spare;

    void reserve(std::size_t n, std::size_t d) {
        apart(ratios, n);
        apart(matrix, d * d);
        for (std::vector<T>* v : {&rhs, &rotvec, &vecp, &vecn, &fresh}) apart(*v, d);
        apart(defset, d);
        for (std::vector<T>& o : offsets) apart(o, n);
        ratios.resize(n);
        matrix.resize(d * d);
        rhs.resize(d);
        rotvec.resize(d);
        vecp.resize(d);
        vecn.resize(d);
        fresh.resize(d);
        defset.resize(d);
        for (std::vector<T>& o : offsets) o.resize(n);
    }
    // Room for 128 bytes beyond size, so that the array's used part and the next array's lie lines apart.
    template <class V>
    static void apart(std::vector<V>& v, std::size_t size) {
        v.reserve(size + 128 / sizeof(V));
    }
    // The offsets belong to one facet: the next facet computes its own.
    void forgetOffsets() { offsetBase = {-1, -1}; }
};

} // namespace zregion
