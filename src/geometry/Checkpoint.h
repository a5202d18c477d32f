#pragma once

#include <functional>

namespace zregion {

// A caller's chance to end a long computation. The computation passes it on
// its calling thread between blocks of work, never while its threads share
// out a range, so it may throw: what the computation holds is then freed as
// the exception unwinds. Empty, it costs a test.
using Checkpoint = std::function<void()>;

inline void pass(const Checkpoint& checkpoint) {
    if (checkpoint) checkpoint();
}

} // namespace zregion
