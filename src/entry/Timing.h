#pragma once

#include "region/PhaseHook.h"

#include <list>

namespace zregion {

// The figures of the latest computation, in seconds, newest first.
extern std::list<double> timings;
// Seconds spent so far in the candidate scans of the current computation.
extern double scantime;

void startTiming();
void stopTiming();
void startScanTiming();
void stopScanTiming();

// The hook by which the library's enumerations fill the figures above.
PhaseHook timingHook();

} // namespace zregion
