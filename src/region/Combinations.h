#pragma once

#include "region/Facet.h"

#include <cstdint>

namespace zregion {

// The combination of comb.size() indices out of [0, N) that follows comb in
// lexicographic order; after the last one, the first entry is -1.
IndexList nextCombination(const IndexList& comb, std::int32_t N);

// The list with its first d entries advanced to their next combination out
// of [0, N); entries beyond d stay as they are.
IndexList nextDefiningSet(const IndexList& indexList, std::int32_t d, std::int32_t N);

} // namespace zregion
