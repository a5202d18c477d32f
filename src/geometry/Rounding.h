#pragma once

namespace zregion {

// Every arithmetic step is formed in double precision and rounded to the
// coordinate type when it is stored; for float that is the library's rule,
// for double it is plain double arithmetic.
template <class T>
inline T stored(double value) { return static_cast<T>(value); }

} // namespace zregion
