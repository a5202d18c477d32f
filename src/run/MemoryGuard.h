#pragma once

#include <chrono>
#include <cstddef>
#include <exception>

namespace zregion {

// How far a run had come when it stopped for want of memory.
struct MemoryShortfall {
    bool met = false;
    std::size_t facets = 0;      // finished and queued facets of the walk, kept or streamed
    std::size_t usedBytes = 0;   // the process's memory when it stopped
    std::size_t limitBytes = 0;  // what it was allowed
};

// Thrown from a run's checkpoint to end a run that is about to exhaust memory.
struct MemoryGuardStop : std::exception {
    MemoryShortfall shortfall;
    explicit MemoryGuardStop(const MemoryShortfall& s) : shortfall(s) { shortfall.met = true; }
    const char* what() const noexcept override { return "the run would not fit in memory"; }
};

// Ends a run before the system ends the process: on Linux an overcommitted
// allocation succeeds and the process is killed later, so allocation
// failures alone do not tell. The process's resident memory is held below a
// share of what was free when the run began (MemAvailable plus its own), and
// its address space below RLIMIT_AS when that is set; a limit given in bytes
// replaces both, which makes the guard testable on any machine.
class MemoryGuard {
public:
    explicit MemoryGuard(std::size_t limitBytes = 0);

    // Throws MemoryGuardStop when the process holds more than it may; reads
    // the process's memory at most every few milliseconds.
    void check(std::size_t facets);
    std::size_t residentLimit() const { return residentLimit_; }

private:
    std::size_t residentLimit_ = 0;  // 0: none
    std::size_t addressLimit_ = 0;   // 0: none
    std::chrono::steady_clock::time_point lastRead_{};
};

// The bytes the system could still give the process (MemAvailable), 0 when unknown.
std::size_t availableMemoryBytes();

} // namespace zregion
