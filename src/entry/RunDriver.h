#pragma once

#include "data/Cloud.h"
#include "data/TrimmedRegion.h"
#include "region/PhaseHook.h"
#include "region/RegionStatus.h"

namespace zregion {

// The library's computation of a cloud: the pipeline's raw run on the
// calling thread alone, with its walk timed through phases. Its status goes
// to status; exhausted memory gives OutOfMemory and no facets.
TrimmedRegion libraryRegion(const Cloud& cloud, RegionStatus& status, const PhaseHook& phases = {});

// Single-file mode: reads directory + fileName, computes the region and
// writes "Trimmed_region.dat" in the working directory. Never throws.
void runSingleFile(const char* fileName, const char* directory);

// Batch mode: the 120 numbered data files of the working directory, one
// numbered result file and one timing line each. Never throws.
void runBatch();

} // namespace zregion
