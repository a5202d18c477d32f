#include "run/MemoryGuard.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zregion {
namespace {

// The share of the free memory a run may fill: the rest is for what follows
// the walk of a run that keeps its facets (the polytope, the conversion to a
// binding's arrays) and for others. A streamed run holds only the walk's
// front, its seen facets and the vertex table, so the walk's checkpoints see
// all it will need.
constexpr double residentShare = 0.85;
constexpr double addressShare = 0.9;
constexpr auto readInterval = std::chrono::milliseconds(5);

struct ProcessMemory {
    std::size_t addressBytes = 0;
    std::size_t residentBytes = 0;
};

ProcessMemory processMemory() {
    ProcessMemory m;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return m;
    unsigned long long size = 0, resident = 0;
    if (std::fscanf(f, "%llu %llu", &size, &resident) == 2) {
        const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
        m.addressBytes = std::size_t(size) * page;
        m.residentBytes = std::size_t(resident) * page;
    }
    std::fclose(f);
    return m;
}

std::size_t addressSpaceLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
    return std::size_t(limit.rlim_cur);
}

} // namespace

std::size_t availableMemoryBytes() {
    std::FILE* f = std::fopen("/proc/meminfo", "r");
    if (!f) return 0;
    char line[256];
    std::size_t bytes = 0;
    while (std::fgets(line, sizeof line, f)) {
        unsigned long long kb = 0;
        if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) {
            bytes = std::size_t(kb) * 1024;
            break;
        }
    }
    std::fclose(f);
    return bytes;
}

MemoryGuard::MemoryGuard(std::size_t limitBytes) {
    if (limitBytes > 0) {
        residentLimit_ = limitBytes;
        return;
    }
    const ProcessMemory now = processMemory();
    if (const std::size_t available = availableMemoryBytes(); available > 0)
        residentLimit_ = now.residentBytes + std::size_t(residentShare * double(available));
    if (const std::size_t space = addressSpaceLimit(); space > 0) addressLimit_ = std::size_t(addressShare * double(space));
}

void MemoryGuard::check(std::size_t facets) {
    if (residentLimit_ == 0 && addressLimit_ == 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (lastRead_ != std::chrono::steady_clock::time_point{} && now - lastRead_ < readInterval) return;
    lastRead_ = now;
    const ProcessMemory m = processMemory();
    if (residentLimit_ > 0 && m.residentBytes > residentLimit_)
        throw MemoryGuardStop({true, facets, m.residentBytes, residentLimit_});
    if (addressLimit_ > 0 && m.addressBytes > addressLimit_)
        throw MemoryGuardStop({true, facets, m.addressBytes, addressLimit_});
}

} // namespace zregion
