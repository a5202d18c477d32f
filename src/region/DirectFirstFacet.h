#pragma once

#include "region/Facet.h"
#include "region/RegionState.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zregion {

// A first facet found in d - 1 turns instead of by trying combinations: the
// hyperplane through the point at position k of the all-ones order turns
// about the points it holds until it meets another, d - 1 times. A point
// joins the hyperplane from one side and no other point crosses it, so the
// block of positions the held points take in the order along the normal
// keeps position k: the d points found tie at k and nowhere else. Each turn
// is one pass over the points, in double precision whatever the state's
// number type; the caller checks the d points as it checks a combination.
template <class T>
class DirectFirstFacet {
public:
    explicit DirectFirstFacet(const RegionState<T>& state) : state(state), d(state.d), n(state.n) {}

    // The d points, or nothing when a turn meets no point or two at once.
    std::optional<IndexList> find() const;

private:
    const RegionState<T>& state;
    std::int32_t d;
    std::int32_t n;

    double along(const std::vector<double>& u, std::int32_t i, std::int32_t base) const;
    std::vector<double> turnDirection(const std::vector<double>& u, const IndexList& held) const;
    std::optional<std::int32_t> firstMet(const std::vector<double>& u, std::vector<double>& v,
                                         const IndexList& held, double& ratio) const;
};

extern template class DirectFirstFacet<float>;
extern template class DirectFirstFacet<double>;

} // namespace zregion
