// Times the depth of M points against N data points in D dimensions, all
// drawn from a standard normal distribution with fixed seeds (the points
// scaled by the environment's SPREAD, 1.5 by default), and prints the
// time per point and the pivots per point. With a directory, it also writes
// points.csv, data.csv and depths.csv there (17 significant digits), which
// bench/depth_vs_linprog.py compares with scipy's linear programming.
// Usage: zregion-depth-timing M N D [THREADS] [DIRECTORY]
#include "depth/ZonoidDepth.h"
#include "geometry/SeededRandom.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace zregion;
using Rows = std::vector<std::vector<double>>;

// Standard normal numbers by the Box-Muller transform from the library's generator.
Rows normalRows(std::size_t count, std::size_t d, std::uint64_t seed) {
    SeededRandom rng(seed);
    Rows rows(count, std::vector<double>(d));
    for (auto& x : rows)
        for (double& c : x) {
            const double u = 1.0 - rng.uniform(), v = rng.uniform();
            c = std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * M_PI * v);
        }
    return rows;
}

// Points a little wider than the data, so that some lie outside the hull.
Rows widened(Rows rows, double factor) {
    for (auto& x : rows)
        for (double& c : x) c *= factor;
    return rows;
}

void writeRows(const std::string& path, const Rows& rows) {
    std::ofstream out(path);
    for (const auto& x : rows) {
        for (std::size_t k = 0; k < x.size(); ++k) {
            char text[32];
            std::snprintf(text, sizeof text, "%.17g", x[k]);
            out << (k ? "," : "") << text;
        }
        out << '\n';
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: zregion-depth-timing M N D [THREADS] [DIRECTORY]\n");
        return 2;
    }
    const std::size_t m = std::strtoul(argv[1], nullptr, 10), n = std::strtoul(argv[2], nullptr, 10),
                      d = std::strtoul(argv[3], nullptr, 10);
    const unsigned threads = argc > 4 ? unsigned(std::strtoul(argv[4], nullptr, 10)) : 0;
    const Rows data = normalRows(n, d, 1);
    const Rows points = widened(normalRows(m, d, 2), std::getenv("SPREAD") ? std::atof(std::getenv("SPREAD")) : 1.5);
    const auto start = std::chrono::steady_clock::now();
    const DepthResult r = zonoidDepths(points, data, d, {.threads = threads});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (r.status != DepthStatus::Ok) {
        std::fprintf(stderr, "depth computation failed with status %d\n", int(r.status));
        return 1;
    }
    std::size_t outside = 0;
    for (double depth : r.depths) outside += depth == 0;
    std::printf("m %zu, n %zu, d %zu, threads %u: %.3f s, %.1f us per point, %.1f pivots per point, %zu outside\n", m,
                n, d, threads ? threads : availableThreads(), seconds, 1e6 * seconds / double(m),
                double(r.pivots) / double(m), outside);
    if (argc > 5) {
        const std::string dir = argv[5];
        writeRows(dir + "/points.csv", points);
        writeRows(dir + "/data.csv", data);
        Rows depths;
        for (double depth : r.depths) depths.push_back({depth});
        writeRows(dir + "/depths.csv", depths);
    }
    return 0;
}
