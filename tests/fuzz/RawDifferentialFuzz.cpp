// Two promises on data the tool accepts: its raw run writes exactly the
// library's file (and fails exactly where the library writes no facet), and
// a precise run that reports a region without ties has one that passes the
// check against the support function of the data.
#include "FuzzSupport.h"

#include "StrictReader.h"
#include "check/RegionCheck.h"
#include "data/Cloud.h"
#include "data/TrimmedRegion.h"
#include "run/RegionRun.h"

#include <sstream>

using namespace zregion;
using namespace zregion::cli;

namespace {

std::string libraryText(const std::string& path) {
    Cloud cloud;
    cloud.read(path.c_str(), "");
    TrimmedRegion region;
    region.facets = cloud.computeRegion();
    region.centre = cloud.centre;
    std::ostringstream os;
    region.writeTo(os);
    return os.str();
}

std::string rawText(const Sample& sample) {
    RunOptions options;
    options.precise = false;
    options.standardise = false;
    const RunResult r = computeRegion(sample, options);
    std::ostringstream os;
    r.region.writeTo(os);
    return os.str();
}

void requirePreciseRegionPasses(const Sample& sample) {
    const RunResult r = computeRegion(sample, RunOptions{});
    if (r.status != RegionStatus::Ok || r.tiesFound) return;
    const CheckReport check = checkRegion(sample.points, r.alpha, r.facets);
    if (!check.passed)
        fuzz::fail("a precise region that fails its check: worst deviation " + std::to_string(check.worstDeviation));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::textOf(data, size);
    StrictSample input;
    try {
        input = readSampleStrictly(text, "fuzz.dat", {false, true});
    } catch (const InputError&) {
        return 0;
    }
    if (!fuzz::computable(input.sample.n, input.sample.d)) return 0;
    const std::string path = fuzz::scratchDirectory() + "/cloud.dat";
    fuzz::writeBytes(path, text);
    const std::string library = libraryText(path);
    const std::string raw = rawText(input.sample);
    if (raw != library) fuzz::fail("the raw run's text differs from the library's:\n" + raw + "\n---\n" + library);
    requirePreciseRegionPasses(input.sample);
    return 0;
}
