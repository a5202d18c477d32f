#include "data/Cloud.h"

#include "region/RegionCalculator.h"

#include <sys/sysinfo.h>

#include <algorithm>
#include <exception>
#include <fstream>
#include <limits>
#include <locale>
#include <new>

namespace zregion {

namespace {

// The standard stores 0 (or a limit) in the target of a failed numeric
// extraction; the data file's rule is that a failed field keeps its value.
template <class T>
void extract(std::istream& is, T& target) {
    T value{};
    if (is >> value) target = value;
}

double installedMemoryBytes() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return std::numeric_limits<double>::infinity();
    return (double(info.totalram) + double(info.totalswap)) * double(info.mem_unit);
}

// A header that announces more points than the machine can hold fails here,
// before the first point is stored, not after memory has been filled point by
// point. The product is formed in double, so no header can overflow it.
void reserveAnnounced(std::vector<Point>& points, std::int32_t d, std::int32_t n) {
    if (n <= 0) return;
    const double perPoint = double(sizeof(Point)) + double(std::max(d, 0)) * double(sizeof(float));
    const double wanted = (double(points.size()) + double(n)) * perPoint;
    if (wanted > installedMemoryBytes()) throw std::bad_alloc();
    points.reserve(points.size() + std::size_t(n));
}

void readPoints(std::istream& is, std::vector<Point>& points, std::int32_t d, std::int32_t n) {
    for (std::int32_t j = 0; j < n; ++j) {
        Point p(d);
        for (std::int32_t i = 0; i < d; ++i) extract(is, p.coords[i]);
        points.push_back(std::move(p));
    }
}

} // namespace

std::int32_t Cloud::readPath(const std::string& path) {
    try {
        std::ifstream is;
        is.imbue(std::locale::classic());
        is.open(path);
        extract(is, alpha);
        extract(is, d);
        extract(is, n);
        reserveAnnounced(points, d, n);
        readPoints(is, points, d, n);
        return 0;
    } catch (const std::exception&) {
        return -1;
    }
}

std::int32_t Cloud::read(const char* fileName, const char* directory) {
    try {
        const std::string path = std::string(directory ? directory : "") + (fileName ? fileName : "");
        return readPath(path);
    } catch (const std::exception&) {
        return -1;
    }
}

namespace {

void report(RegionStatus* status, RegionStatus value) {
    if (status) *status = value;
}

} // namespace

std::list<Facet> Cloud::computeRegion(RegionStatus* status, const PhaseHook& phases) {
    try {
        RegionSettings<float> settings;
        settings.phases = phases;
        RegionCalculator<float> calculator(alpha, d, n, points, settings);
        centre = calculator.centre;
        phases.startPhase();
        calculator.enumerateFacets();
        phases.endPhase();
        std::list<Facet> result = calculator.assembleFacets();
        report(status, calculator.status);
        return result;
    } catch (const std::bad_alloc&) {
        report(status, RegionStatus::OutOfMemory);
        return {};
    }
}

} // namespace zregion
