#pragma once

#include "geometry/Checkpoint.h"
#include "geometry/PointSet.h"
#include "geometry/Tolerances.h"
#include "geometry/WorkerPool.h"
#include "region/PhaseHook.h"

#include <cstddef>
#include <functional>

namespace zregion {

// What the enumeration reports as it goes: facets finished and still queued.
using ProgressCallback = std::function<void(std::size_t finished, std::size_t queued)>;

template <class T>
struct RegionSettings {
    // Two points tie along a normal, and a pivot is too small, below this bound.
    T tieBound = defaultTieBound<T>();
    // Called after every finished facet when set; nothing is done when empty.
    ProgressCallback progress;
    // Starts the first-facet search at the points around position k of the
    // all-ones order instead of at the first d points, and wraps around. The
    // region is the same, its facets come in another order; for alpha near 1
    // the lexicographic search from the start tries nearly every combination.
    bool searchFromDepth = false;
    // With searchFromDepth, a search that has tried many combinations turns
    // a hyperplane onto a first facet instead (the facets then come in the
    // order that first facet gives); off, the combinations alone decide.
    bool turnToFirstFacet = true;
    // In double precision, each facet carries the sum of its points below
    // from the facet it was turned from, and its vertices start from that sum
    // instead of adding its points below in index order; their last digits
    // differ. Float computations never carry it.
    bool carryBelowSums = true;
    // From this many points on, the two-phase double walk's stored facets keep only the
    // points where their scheme and the sign along their normal disagree,
    // instead of n bits each: memory per facet then stops growing with n, at
    // the cost of passes over the points when a facet is stored and taken. Below
    // it the n bits are no larger than the rest of a stored facet. The facets
    // are the same either way. The streamed walk, which stores only its
    // front, keeps the n bits.
    std::int32_t compactSchemesFrom = 1025;
    // Told where the enumeration's phase and its candidate scans begin and end.
    // With several threads the scan bounds enclose each batch of rotations
    // that the threads share, and are told on the calling thread only.
    PhaseHook phases;
    // Checks every facet in double precision as it is admitted; the first
    // that is none ends the walk with status Drifted and no facets.
    bool auditFacets = false;
    // The caller's threads for the rotations and the assembly, one of its own
    // when unset; it must outlive the calculator. The facets and every number
    // in them are the same for any count.
    WorkerPool* workers = nullptr;
    // Gives, from the points in their final order, the distance within which
    // a point lies on a facet's hyperplane (times the length of its normal).
    // The first facet in the walk's order whose hyperplane holds more than its
    // d points then ends the walk with status TiesMet and no facets, instead
    // of enumerating across the tie. Unset, nothing is tested.
    std::function<double(const BasicPointSet<T>&)> tieTolerance;
    // Passed before every batch of turns of the walk and every block of the
    // assembly; when it throws, the computation ends with its exception.
    Checkpoint checkpoint;
};

} // namespace zregion
