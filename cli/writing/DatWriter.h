#pragma once

#include "geometry/WorkerPool.h"
#include "run/RegionRun.h"

#include <ostream>

namespace zregion::cli {

// The region in the library's result layout. A single-precision run gives the
// library's bytes; a precise run writes each coordinate as the shortest text
// that reads back to the same double, so the layout stays and no digit of the
// result is lost. The threads (0: every core) form the precise text, which is
// the same for any count.
void writeRegionAsDat(const RunResult& r, bool singlePrecision, std::ostream& os, unsigned threads = 1);
void writeRegionAsDat(const RunResult& r, bool singlePrecision, std::ostream& os, WorkerPool& workers);

} // namespace zregion::cli
