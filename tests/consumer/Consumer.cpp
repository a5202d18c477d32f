// Computes a region with the installed C++ interface, writes its data to the
// file named by the argument for the tool to compute, and prints what the
// test compares: the version, then the counts and the volume.
#include <zregion/region.hpp>

#include <cstdint>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    // 30 points in 3 dimensions from a fixed linear congruential sequence.
    std::vector<double> points;
    std::uint64_t state = 12345;
    for (int i = 0; i < 90; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        points.push_back(double(state >> 11) / double(1ULL << 53));
    }
    if (FILE* data = std::fopen(argv[1], "w")) {
        std::fprintf(data, "0.25 3 30\n");
        for (std::size_t i = 0; i < points.size(); ++i) std::fprintf(data, "%.17g%c", points[i], i % 3 == 2 ? '\n' : ' ');
        std::fclose(data);
    }
    const std::vector<double> alphas{0.25};
    // The options as the README sets them, which compiles without a warning.
    zregion::RegionOptions options;
    options.threads = 0;
    const zregion::Region r = zregion::trimmedRegions(points, 3, alphas, options).at(0);
    std::printf("version %s\n", zregion::version());
    if (r.status != zregion::Status::Ok) {
        std::printf("failed: %s\n", r.message.c_str());
        return 1;
    }
    std::printf("vertices %zu facets %zu volume %.9g\n", r.vertexCount(), r.facets.size(), r.volume);
    return 0;
}
