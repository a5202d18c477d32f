#pragma once

#include "region/RegionState.h"
#include "region/RidgeTurn.h"

#include <cstdint>
#include <vector>

namespace zregion {

// The normal of the hyperplane through the d points of defset (positions in
// the state's packed points), its coordinates summing to 1, into d numbers
// at normal; s lends the matrix and right-hand side.
template <class T>
void normalInto(const RegionState<T>& state, const std::int32_t* defset, RotationScratch<T>& s, T* normal);

// The same with working arrays of its own.
template <class T>
std::vector<T> normalThrough(const RegionState<T>& state, const IndexList& defset);

// Replaces a turned normal by the one solved afresh from the defining set,
// in the sense of the turned one; left alone when the two are not comparable.
template <class T>
void refreshNormal(const RegionState<T>& state, const std::int32_t* defset, RotationScratch<T>& s, T* normal);

} // namespace zregion
