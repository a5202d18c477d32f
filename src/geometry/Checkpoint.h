#pragma once

#include <cstddef>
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

// Passes a checkpoint once every so many steps of a loop, so that a loop of
// cheap steps pays a counter for each and the checkpoint's clock seldom.
class CheckpointCounter {
public:
    CheckpointCounter(const Checkpoint& checkpoint, std::size_t steps) : checkpoint(checkpoint), steps(steps) {}

    void advance(std::size_t work = 1) {
        done += work;
        if (done < steps) return;
        done = 0;
        pass(checkpoint);
    }

private:
    const Checkpoint& checkpoint;
    std::size_t steps;
    std::size_t done = 0;
};

// Frees a list of lists a few thousand at a time, with a checkpoint between:
// a million small arrays take longer to free than the checkpoint's interval.
template <class Lists>
void freeInSteps(Lists& lists, const Checkpoint& checkpoint) {
    CheckpointCounter check(checkpoint, 4096);
    for (auto& list : lists) {
        check.advance();
        typename Lists::value_type().swap(list);
    }
    Lists().swap(lists);
}

} // namespace zregion
