#include "data/Cloud.h"
#include "data/FileSizeSignalBlock.h"
#include "data/TrimmedRegion.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale.h>

namespace zregion {

namespace {

// Batch mode's running sums of the current group: enumeration durations,
// times per facet and facet counts. Emptied at every group's average line.
std::vector<double> averages;

constexpr std::size_t fileNameLength = 200;

// Formatted output follows the C locale, which a host may have changed; the
// timing report always uses a period as decimal point.
class ClassicNumbers {
public:
    ClassicNumbers() : classic(newlocale(LC_ALL_MASK, "C", locale_t(0))) {
        if (classic) previous = uselocale(classic);
    }
    ~ClassicNumbers() {
        if (classic) {
            uselocale(previous);
            freelocale(classic);
        }
    }
    ClassicNumbers(const ClassicNumbers&) = delete;
    ClassicNumbers& operator=(const ClassicNumbers&) = delete;

private:
    locale_t classic;
    locale_t previous = LC_GLOBAL_LOCALE;
};

// The mean facet count truncated toward zero, without the undefined
// conversion of a value that no int holds.
std::int32_t truncatedCount(double value) {
    if (!(value > -2147483648.0 && value < 2147483648.0)) return 0;
    return static_cast<std::int32_t>(value);
}

// A group's sums start at its first processed file, so a group whose first
// file was skipped still averages over what it has.
void addToAverages(std::int32_t index, double duration, double tperfacet, double facetCount) {
    if (index == 1 || averages.size() != 3) {
        averages = {duration, tperfacet, facetCount};
        return;
    }
    averages[0] += duration;
    averages[1] += tperfacet;
    averages[2] += facetCount;
}

void writeFileLine(std::FILE* tos, std::int32_t d, std::int32_t n, const std::list<double>& timings, double tperfacet,
                   std::int32_t facetCount) {
    std::fprintf(tos, "%d, %d: ", d, n);
    for (double figure : timings) std::fprintf(tos, "%f\t", figure);
    std::fprintf(tos, "- %f per facet (%d facets)\n", tperfacet, facetCount);
}

void writeAverageLine(std::FILE* tos, std::int32_t d, std::int32_t n, std::int32_t count) {
    for (double& sum : averages) sum /= count;
    std::fprintf(tos, "Average times for %d, %d: %f - %f per facet (%d facets)\n", d, n, averages[0], averages[1],
                 truncatedCount(averages[2]));
}

} // namespace

std::int32_t Cloud::readNumbered(std::int32_t fileD, std::int32_t fileN, std::int32_t index) {
    points.clear();
    char filenm[fileNameLength];
    std::snprintf(filenm, sizeof filenm, "Cloud_%d_%d_%d.dat", fileD, fileN, index);
    return readPath(filenm);
}

void TrimmedRegion::writeNumbered(std::int32_t d, std::int32_t n, std::int32_t index, std::int32_t count,
                                  const std::list<double>& timings) const {
    const FileSizeSignalBlock fileSizeSignalBlocked;
    char filenm[fileNameLength];
    std::snprintf(filenm, sizeof filenm, "Trimmed_region_%d_%d_%d.dat", d, n, index);
    writeFile(filenm);

    const ClassicNumbers classicNumbers;
    // Without an open report the line is lost, but the sums still count the file.
    std::FILE* tos = std::fopen("Timing.dat", "a");
    const std::int32_t facetCount = std::int32_t(facets.size());
    const double duration = timings.empty() ? std::numeric_limits<double>::quiet_NaN() : timings.front();
    const double tperfacet = duration / double(facetCount);
    if (tos) writeFileLine(tos, d, n, timings, tperfacet, facetCount);
    addToAverages(index, duration, tperfacet, double(facetCount));
    if (index == count) {
        if (tos) writeAverageLine(tos, d, n, count);
        averages.clear();
    }
    if (tos) std::fclose(tos);
}

void clearBatchSums() { averages.clear(); }

std::vector<double> batchSums() { return averages; }

} // namespace zregion
