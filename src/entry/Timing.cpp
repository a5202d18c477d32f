#include "entry/Timing.h"

#include <chrono>
#include <cstdint>

namespace zregion {

std::list<double> timings;
double scantime = 0.0;

namespace {

std::int32_t phasestart = 0;
std::int32_t phasestop = 0;
std::int32_t scanstart = 0;
std::int32_t scanstop = 0;

// Milliseconds of real time since the first reading, as a 32-bit count that
// wraps like the runtime clock it stands for; only differences are used.
std::int32_t clockReading() {
    using namespace std::chrono;
    static const steady_clock::time_point origin = steady_clock::now();
    const auto elapsed = duration_cast<milliseconds>(steady_clock::now() - origin).count();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(elapsed));
}

// The difference is taken modulo 2^32, as a 32-bit subtraction would give it,
// without the undefined overflow of signed arithmetic.
double secondsBetween(std::int32_t from, std::int32_t to) {
    const auto ticks = static_cast<std::int32_t>(static_cast<std::uint32_t>(to) - static_cast<std::uint32_t>(from));
    return double(ticks) / 1000.0;
}

} // namespace

void startTiming() {
    timings.clear();
    phasestart = clockReading();
    scantime = 0.0;
}

// Both figures go to the front, so a later stop stands before an earlier one.
void stopTiming() {
    phasestop = clockReading();
    const double durationtimer = secondsBetween(phasestart, phasestop);
    timings.push_front(scantime);
    timings.push_front(durationtimer);
}

void startScanTiming() { scanstart = clockReading(); }

void stopScanTiming() {
    scanstop = clockReading();
    scantime = secondsBetween(scanstart, scanstop) + scantime;
}

PhaseHook timingHook() { return PhaseHook{startTiming, stopTiming, startScanTiming, stopScanTiming}; }

} // namespace zregion
