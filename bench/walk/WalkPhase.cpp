// Times the enumeration alone, as the tool runs it on a data file, and
// prints its facet count and a fingerprint of the facet list (defining sets,
// counts, sides and normals in list order), so that two builds can be shown
// to walk the same facets.
// Usage: zregion-walk-phase DATAFILE [THREADS] [precise|raw] [joggle]
#include "geometry/Standardisation.h"
#include "geometry/Tolerances.h"
#include "run/CrowdedFacets.h"
#include "run/Joggle.h"
#include "region/RegionCalculator.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace zregion;
using Clock = std::chrono::steady_clock;

struct DataFile {
    double alpha = 0;
    int d = 0;
    int n = 0;
    std::vector<std::vector<double>> points;
};

// Expects alpha, d and n, then n rows of d numbers, all separated by whitespace: "0.3 2 3" must be
// followed by six numbers. A file that cannot be opened fails at the first extraction. On false,
// data may already be partly filled; numbers after the last row are ignored.
bool readDataFile(const char* path, DataFile& data) {
    std::ifstream in(path);
    if (!(in >> data.alpha >> data.d >> data.n) || data.d <= 0 || data.n <= 0) return false;
    data.points.assign(std::size_t(data.n), std::vector<double>(std::size_t(data.d)));
    for (auto& p : data.points)
        for (double& c : p)
            if (!(in >> c)) return false;
    return true;
}

// Running hash: each byte is xored in, then the state is multiplied modulo 2^64, so the order of
// the add calls affects the result.
struct Fingerprint {
    std::uint64_t h = 1469598103934665603ull;
    void add(const void* bytes, std::size_t size) {
        const auto* b = static_cast<const unsigned char*>(bytes);
        for (std::size_t i = 0; i < size; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
};

// Hashes the raw bytes of the normals, so a change in the last bit of one coordinate counts as a
// difference. Float and double walks feed different widths; compare fingerprints from the same
// mode only.
template <class T>
std::uint64_t fingerprintOf(const FacetStore<T>& facets) {
    Fingerprint f;
    for (const auto& facet : facets) {
        f.add(facet.defset.data(), facet.defset.size() * sizeof(std::int32_t));
        f.add(&facet.belowCount, sizeof facet.belowCount);
        f.add(&facet.mirrored, sizeof facet.mirrored);
        f.add(facet.normal.coords.data(), facet.normal.coords.size() * sizeof(T));
    }
    return f.h;
}

template <class T>
void walkAndReport(T alpha, int d, int n, std::vector<BasicPoint<T>> points, RegionSettings<T> settings) {
    // With several threads the scan bounds enclose the batches the threads
    // share, so the rest of the walk is what one thread does alone.
    double scanning = 0;
    Clock::time_point scanStart;
    // Both hooks must be set before settings is moved into the calculator. They refer to locals of
    // this function, which outlive the calculator.
    settings.phases.scanStarted = [&] { scanStart = Clock::now(); };
    settings.phases.scanEnded = [&] { scanning += std::chrono::duration<double>(Clock::now() - scanStart).count(); };
    RegionCalculator<T> calculator(alpha, d, n, std::move(points), std::move(settings));
    // The clock starts after construction, so the calculator's setup is left out of the walk time,
    // while the scans are part of it.
    const auto start = Clock::now();
    calculator.enumerateFacets();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::size_t twins = 0;
    for (const auto& f : calculator.facets) twins += f.mirrored ? 1 : 0;
    std::printf("status %s facets %zu (twins %zu) walk %.3f s (scans %.3f s) fingerprint %016llx\n",
                statusName(calculator.status), calculator.facets.size(), twins, seconds, scanning,
                static_cast<unsigned long long>(fingerprintOf(calculator.facets)));
}

template <class T>
std::vector<BasicPoint<T>> pointsOf(const std::vector<std::vector<double>>& data, int d) {
    std::vector<BasicPoint<T>> points;
    for (const auto& x : data) {
        BasicPoint<T> p(d);
        for (int i = 0; i < d; ++i) p[i] = T(x[std::size_t(i)]);
        points.push_back(std::move(p));
    }
    return points;
}

} // namespace

// Exits with 2 on a missing or unreadable file. A walk that ends with another status than Ok still
// exits with 0, so read the printed status.
int main(int argc, char** argv) {
    DataFile data;
    if (argc < 2 || !readDataFile(argv[1], data)) {
        std::fprintf(stderr, "usage: zregion-walk-phase DATAFILE [THREADS] [precise|raw] [joggle]\n");
        return 2;
    }
    // 0 threads means availableThreads(); without the argument the walk uses one.
    const unsigned threads = argc > 2 ? unsigned(std::atoi(argv[2])) : 1u;
    // The options are positional: joggle is seen only after a mode word, and a mode word other
    // than raw selects the double-precision walk.
    const bool raw = argc > 3 && std::strcmp(argv[3], "raw") == 0;
    const bool joggled = argc > 4 && std::strcmp(argv[4], "joggle") == 0;
    // Done before the modes part, so both walk the same moved points.
    if (joggled) data.points = joggle(data.points, 1, joggleLimit).points;
    if (raw) {
        // The settings hold only a pointer to the pool, so it must live until walkAndReport
        // returns.
        WorkerPool workers(threads == 0 ? availableThreads() : threads);
        RegionSettings<float> settings;
        settings.auditFacets = true;
        settings.workers = &workers;
        walkAndReport<float>(float(data.alpha), data.d, data.n, pointsOf<float>(data.points, data.d), settings);
        return 0;
    }
    // The precise walk runs on mapped coordinates, so its fingerprint covers normals of the mapped
    // cloud, not of the file's points.
    const Standardisation map = Standardisation::of(data.points, Standardisation::standardRange);
    std::vector<std::vector<double>> mapped;
    for (const auto& x : data.points) mapped.push_back(map.apply(x));
    RegionSettings<double> settings;
    settings.searchFromDepth = true;
    WorkerPool workers(threads == 0 ? availableThreads() : threads);
    settings.workers = &workers;
    settings.tieTolerance = [](const BasicPointSet<double>& points) { return crowdingTolerance(points); };
    walkAndReport<double>(data.alpha, data.d, data.n, pointsOf<double>(mapped, data.d), settings);
    return 0;
}
