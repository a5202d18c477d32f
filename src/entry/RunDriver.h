#pragma once

namespace zregion {

// Single-file mode: reads directory + fileName, computes the region and
// writes "Trimmed_region.dat" in the working directory. Never throws.
void runSingleFile(const char* fileName, const char* directory);

// Batch mode: the 120 numbered data files of the working directory, one
// numbered result file and one timing line each. Never throws.
void runBatch();

} // namespace zregion
