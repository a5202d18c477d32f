#pragma once

#include "geometry/Point.h"

namespace zregion {

// One vertex of the region, in the calculator's centred frame.
template <class T>
class BasicExtremePoint : public BasicPoint<T> {
public:
    using BasicPoint<T>::BasicPoint;
};

using ExtremePoint = BasicExtremePoint<float>;

} // namespace zregion
