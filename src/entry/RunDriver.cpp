#include "entry/RunDriver.h"

#include "data/Cloud.h"
#include "data/TrimmedRegion.h"
#include "entry/Timing.h"
#include "geometry/WorkerPool.h"
#include "run/RegionRun.h"

#include <array>
#include <new>

namespace zregion {

namespace {

constexpr std::int32_t firstDimension = 3;
constexpr std::int32_t lastDimension = 6;
constexpr std::array<std::int32_t, 3> pointCounts = {10, 15, 20};
constexpr std::int32_t count = 10;

// The preparation allocates vectors of the header's d before the calculator
// checks anything, so a 20-byte header with a huge d would cost gigabytes for
// a cloud that has no region anyway: too few points, or fewer than announced.
bool worthPreparing(const Cloud& cloud, RegionStatus& status) {
    if (cloud.n <= cloud.d) status = RegionStatus::TooFewPoints;
    else if (std::int64_t(cloud.points.size()) != std::int64_t(cloud.n)) status = RegionStatus::ShortCloud;
    return status == RegionStatus::Ok;
}

Sample sampleOf(const Cloud& cloud) {
    Sample sample;
    sample.alphaRaw = cloud.alpha;
    sample.alpha = double(cloud.alpha);
    sample.d = cloud.d;
    sample.n = cloud.n;
    sample.rawPoints.reserve(cloud.points.size());
    for (const Point& p : cloud.points) sample.rawPoints.push_back(p.coords);
    return sample;
}

// Any failure inside the computation leaves the region without facets.
TrimmedRegion regionOrNone(const Cloud& cloud, RegionStatus& status) {
    if (!worthPreparing(cloud, status)) return {};
    try {
        return libraryRegion(cloud, status, timingHook());
    } catch (...) {
        status = RegionStatus::OutOfMemory;
        return {};
    }
}

// A file the reader rejects, or whose computation failed, leaves no result
// file and no timing line: its figures would not describe a computation.
void processNumbered(Cloud& cloud, TrimmedRegion& region, std::int32_t d, std::int32_t n, std::int32_t index) {
    if (cloud.readNumbered(d, n, index) != 0) return;
    RegionStatus status = RegionStatus::Ok;
    region = regionOrNone(cloud, status);
    if (status != RegionStatus::OutOfMemory) region.writeNumbered(d, n, index, count, timings);
    region.facets.clear();
}

} // namespace

TrimmedRegion libraryRegion(const Cloud& cloud, RegionStatus& status, const PhaseHook& phases) {
    RunOptions options;
    options.precise = false;
    options.standardise = false;
    options.libraryTextOnly = true;
    options.phases = phases;
    WorkerPool alone(1);
    RunResult result = computeRegion(sampleOf(cloud), options, alone);
    status = result.status;
    return std::move(result.region);
}

void runSingleFile(const char* fileName, const char* directory) {
    try {
        TrimmedRegion region;
        Cloud cloud;
        cloud.read(fileName, directory);
        RegionStatus status = RegionStatus::Ok;
        region = regionOrNone(cloud, status);
        region.write();
    } catch (...) {
    }
}

void runBatch() {
    try {
        TrimmedRegion region;
        Cloud cloud;
        for (std::int32_t d = firstDimension; d <= lastDimension; ++d) {
            for (std::int32_t n : pointCounts) {
                // Sums left by a group whose last file was skipped must not reach this one.
                clearBatchSums();
                for (std::int32_t index = 1; index <= count; ++index) {
                    try {
                        processNumbered(cloud, region, d, n, index);
                    } catch (...) {
                        region.facets.clear();
                    }
                }
            }
        }
    } catch (...) {
    }
}

} // namespace zregion
