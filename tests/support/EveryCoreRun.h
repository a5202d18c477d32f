#pragma once

#include "geometry/WorkerPool.h"
#include "run/RegionRun.h"

namespace zregion::test {

// The pipeline on a pool of every core, as the tool runs it by default.
inline RunResult computeOnEveryCore(const Sample& sample, const RunOptions& options = {}) {
    WorkerPool workers(availableThreads());
    return computeRegion(sample, options, workers);
}

} // namespace zregion::test
