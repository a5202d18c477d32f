// The tool's strict reader on any bytes: it accepts a well-formed data set
// whole or refuses with a message, and what it accepts is what it promises.
#include "FuzzSupport.h"

#include "reading/StrictReader.h"

#include <cmath>

using namespace zregion;
using namespace zregion::cli;

namespace {

// Holds an accepted sample to the reader's promises; the first broken one ends the process through
// fail.
void requireAccepted(const StrictSample& s, const StrictReadOptions& options) {
    const Sample& x = s.sample;
    // A region needs more points than dimensions: for d = 2 at least three.
    if (x.d < 2 || x.n <= x.d) fuzz::fail("accepted d = " + std::to_string(x.d) + ", n = " + std::to_string(x.n));
    // Written as a negation so that a NaN alpha, for which both comparisons are false, fails too.
    if (!options.alphaOverridden && !(x.alpha > 0 && x.alpha <= 1)) fuzz::fail("accepted an alpha outside (0, 1]");
    // Must precede the loop, which uses one index for all three containers.
    if (std::int64_t(x.points.size()) != x.n || std::int64_t(x.rawPoints.size()) != x.n ||
        std::int64_t(s.pointLines.size()) != x.n)
        fuzz::fail("accepted another number of points than n");
    for (std::size_t i = 0; i < x.points.size(); ++i) {
        if (std::int64_t(x.points[i].size()) != x.d || std::int64_t(x.rawPoints[i].size()) != x.d)
            fuzz::fail("accepted a point of another dimension than d");
        for (std::int32_t j = 0; j < x.d; ++j) {
            if (!std::isfinite(x.points[i][j])) fuzz::fail("accepted a coordinate that is not finite");
            // Only a single-precision run needs these finite: 1e39 is a valid double but exceeds
            // the largest float, about 3.4e38.
            if (options.singlePrecision && !std::isfinite(x.rawPoints[i][j]))
                fuzz::fail("accepted a coordinate beyond the float range for a single-precision run");
        }
        if (s.pointLines[i] < 1) fuzz::fail("a point without its line");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::textOf(data, size);
    // The same bytes go through each choice, and the try block sits inside the loop, so a refusal
    // under one does not skip the next.
    const StrictReadOptions choices[] = {fuzz::readOptions(false, false, false), fuzz::readOptions(true, true, false),
                                         fuzz::readOptions(false, false, true)};
    for (const StrictReadOptions& options : choices) {
        try {
            requireAccepted(fuzz::readStrictly(text, options), options);
        } catch (const InputError& e) {
            if (std::string_view(e.what()).empty()) fuzz::fail("a refusal without a message");
        }
    }
    return 0;
}
