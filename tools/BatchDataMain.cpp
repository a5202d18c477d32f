// Writes the 120 data files that the batch library reads, from fixed seeds,
// so that a timing study can be repeated on any machine.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

namespace {

constexpr int usageError = 2;
constexpr int failure = 1;
constexpr const char* defaultAlpha = "0.3";
constexpr std::int32_t count = 10;

// The engine's output is fixed by the standard, the distributions' is not:
// a coordinate is a whole number of millionths in [-1, 1], formed and printed
// with integer arithmetic only, so the files are the same everywhere.
std::string coordinateText(std::mt19937& engine) {
    const std::int64_t millionths = std::int64_t(engine() % 2000001u) - 1000000;
    const std::int64_t magnitude = millionths < 0 ? -millionths : millionths;
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld.%06lld", millionths < 0 ? "-" : "", (long long)(magnitude / 1000000),
                  (long long)(magnitude % 1000000));
    return text;
}

std::string cloudText(const std::string& alpha, std::int32_t d, std::int32_t n, std::int32_t index) {
    std::mt19937 engine(std::uint32_t(d * 10000 + n * 100 + index));
    std::string text = alpha + " " + std::to_string(d) + " " + std::to_string(n) + "\n";
    for (std::int32_t j = 0; j < n; ++j) {
        for (std::int32_t i = 0; i < d; ++i) text += (i ? " " : "") + coordinateText(engine);
        text += "\n";
    }
    return text;
}

// The text goes into the files verbatim, so it must be one plain number.
bool validAlpha(const std::string& text) {
    std::size_t used = 0;
    try {
        const double value = std::stod(text, &used);
        return used == text.size() && value > 0 && value <= 1;
    } catch (const std::exception&) {
        return false;
    }
}

bool writeSeries(const std::filesystem::path& directory, const std::string& alpha) {
    for (std::int32_t d = 3; d <= 6; ++d)
        for (std::int32_t n : {10, 15, 20})
            for (std::int32_t index = 1; index <= count; ++index) {
                const std::filesystem::path path =
                    directory / ("Cloud_" + std::to_string(d) + "_" + std::to_string(n) + "_" + std::to_string(index) + ".dat");
                std::ofstream os(path, std::ios::out | std::ios::trunc);
                os << cloudText(alpha, d, n, index);
                if (!os.flush()) {
                    std::fprintf(stderr, "zregion-batchdata: cannot write %s\n", path.c_str());
                    return false;
                }
            }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr,
                     "usage: zregion-batchdata DIRECTORY [ALPHA]\n"
                     "  Writes Cloud_<d>_<n>_<index>.dat for d = 3..6, n = 10, 15, 20 and index = 1..10\n"
                     "  into DIRECTORY: coordinates uniform in [-1, 1] from fixed seeds, the depth level\n"
                     "  ALPHA (default %s) written into every header as given.\n",
                     defaultAlpha);
        return usageError;
    }
    const std::string alpha = argc == 3 ? argv[2] : defaultAlpha;
    if (!validAlpha(alpha)) {
        std::fprintf(stderr, "zregion-batchdata: ALPHA must be a number in (0, 1], not '%s'\n", alpha.c_str());
        return usageError;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    if (error) {
        std::fprintf(stderr, "zregion-batchdata: cannot create %s: %s\n", argv[1], error.message().c_str());
        return failure;
    }
    if (!writeSeries(argv[1], alpha)) return failure;
    std::printf("120 data files written to %s\n", std::filesystem::absolute(argv[1]).c_str());
    return 0;
}
