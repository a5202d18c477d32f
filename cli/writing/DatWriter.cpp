#include "writing/DatWriter.h"

#include "geometry/WorkerPool.h"

#include <algorithm>
#include <charconv>
#include <span>
#include <string>

namespace zregion::cli {
namespace {

void appendCoordinate(std::string& text, double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, result.ptr);
    text += ';';
}

void appendFacet(std::string& text, const PolytopeFacet& facet) {
    text += "( ";
    for (std::span<const double> vertex : facet.vertices) {
        text += '(';
        for (double c : vertex) appendCoordinate(text, c);
        text += ") ";
    }
    text += " )\n\n";
}

// The threads form the lines of a block of facets at a time, each thread a
// run of facets in one text, and the texts are written in order, so the
// whole text is never held.
void writePrecise(const std::vector<PolytopeFacet>& facets, WorkerPool& workers, std::ostream& os) {
    os << "The calculated trimmed region: (" << facets.size() << " facets) \n";
    constexpr std::size_t blockFacets = 16384;
    // Runs short enough that a region of thousands of facets is still shared
    // by every thread; a smaller one is formed on the calling thread.
    const std::size_t runFacets =
        facets.size() < 512 ? 512 : workers.blockFor(facets.size(), 64, 256);
    std::vector<std::string> runs;
    for (std::size_t first = 0; first < facets.size(); first += blockFacets) {
        const std::size_t count = std::min(blockFacets, facets.size() - first);
        runs.assign((count + runFacets - 1) / runFacets, std::string());
        workers.forEach(runs.size(), 1, [&](std::size_t begin, std::size_t end, unsigned) {
            for (std::size_t r = begin; r < end; ++r)
                for (std::size_t i = r * runFacets; i < std::min(count, (r + 1) * runFacets); ++i)
                    appendFacet(runs[r], facets[first + i]);
        });
        for (const std::string& text : runs) os.write(text.data(), std::streamsize(text.size()));
    }
}

} // namespace

void writeRegionAsDat(const RunResult& r, bool singlePrecision, std::ostream& os, WorkerPool& workers) {
    if (singlePrecision)
        r.region.writeTo(os);
    else
        writePrecise(r.facets, workers, os);
}

void writeRegionAsDat(const RunResult& r, bool singlePrecision, std::ostream& os, unsigned threads) {
    WorkerPool workers(singlePrecision ? 1 : threads == 0 ? availableThreads() : threads);
    writeRegionAsDat(r, singlePrecision, os, workers);
}

} // namespace zregion::cli
