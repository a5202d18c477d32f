#include "region/Combinations.h"

#include <algorithm>

namespace zregion {

// The rightmost entry that can still grow is increased and the entries to its
// right follow it consecutively.
IndexList nextCombination(const IndexList& comb, std::int32_t N) {
    IndexList new_comb = comb;
    const std::int32_t m = std::int32_t(new_comb.size());
    bool found = false;
    for (std::int32_t i = m - 1; i >= 0 && !found; --i) {
        if (new_comb[i] < N - m + i) {
            ++new_comb[i];
            for (std::int32_t j = i + 1; j < m; ++j) new_comb[j] = new_comb[i] + (j - i);
            found = true;
        }
    }
    if (!found && m > 0) new_comb[0] = -1;
    return new_comb;
}

IndexList nextDefiningSet(const IndexList& indexList, std::int32_t d, std::int32_t N) {
    IndexList result = indexList;
    const std::size_t count = std::min<std::size_t>(std::size_t(std::max(d, 0)), result.size());
    IndexList vcomb(result.begin(), result.begin() + count);
    vcomb = nextCombination(vcomb, N);
    std::copy(vcomb.begin(), vcomb.end(), result.begin());
    return result;
}

} // namespace zregion
