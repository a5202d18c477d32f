#include "data/Cloud.h"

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

// Bytes of a stored point of dimension d, its heap part included.
double pointBytes(std::int32_t d) { return double(sizeof(Point)) + double(std::max(d, 0)) * double(sizeof(float)); }

// The storage grows with the points really read, so the guard checks what
// the file holds, not what its header claims. A header that announced more
// than the machine holds fails when the points read reach that size.
void requireRoom(double bytes) {
    if (bytes > installedMemoryBytes()) throw std::bad_alloc();
}

// A short file is filled up with zero points, as the format promises, only
// while the filling costs no more than what was really read (and at least a
// generous allowance): a header announcing 10^8 points that the file does not
// hold must not fill the memory with zeros. Beyond that the reader stops as
// exhausted memory stops it.
constexpr double fillAllowanceBytes = 16.0 * 1024 * 1024;

void requireAffordableFill(double fillBytes, double readBytes) {
    if (fillBytes > std::max(readBytes, fillAllowanceBytes)) throw std::bad_alloc();
}

// The coordinates of one point, extracted until the stream fails; the rest
// stay missing, for the filling to supply.
Point readPoint(std::istream& is, std::int32_t d, double storedBytes) {
    Point p(0);
    p.dim = d;
    float value = 0.0f;
    for (std::int32_t i = 0; i < d && is >> value; ++i) {
        if (p.coords.size() == p.coords.capacity()) requireRoom(storedBytes + 2.0 * double(p.coords.size() + 1) * sizeof(float));
        p.coords.push_back(value);
    }
    return p;
}

void appendPoint(std::vector<Point>& points, Point p, double storedBytes) {
    if (points.size() == points.capacity()) requireRoom(storedBytes + double(points.size() + 1) * sizeof(Point));
    points.push_back(std::move(p));
}

// Once the stream has failed (or points have no coordinates to read), every
// remaining point is the zero point, up to the last of the header's n.
void fillRemaining(std::vector<Point>& points, Point partial, std::int32_t d, std::int64_t remaining, double readBytes) {
    const double missingInPartial = double(std::max(d, 0)) - double(partial.coords.size());
    requireAffordableFill(missingInPartial * sizeof(float) + double(remaining) * pointBytes(d), readBytes);
    if (partial.coords.size() < std::size_t(std::max(d, 0))) partial.coords.resize(std::size_t(d), 0.0f);
    points.push_back(std::move(partial));
    points.reserve(points.size() + std::size_t(remaining));
    for (std::int64_t j = 0; j < remaining; ++j) points.emplace_back(d);
}

void readPoints(std::istream& is, std::vector<Point>& points, std::int32_t d, std::int32_t n) {
    double readBytes = double(points.size()) * pointBytes(d);
    for (std::int32_t j = 0; j < n; ++j) {
        Point p = readPoint(is, d, readBytes);
        if (!is || d <= 0) {
            fillRemaining(points, std::move(p), d, std::int64_t(n) - j - 1, readBytes);
            return;
        }
        appendPoint(points, std::move(p), readBytes);
        readBytes += pointBytes(d);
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

} // namespace zregion
