// Three promises on data the tool accepts: its raw run, on two threads,
// writes exactly the file DoveviRO writes on one (and fails exactly where that
// file has no facet); a precise run gives the same facets on one thread and
// on two; and a precise run that the tool would report as a region, without
// ties, passes the check against the support function of the data.
#include "FuzzSupport.h"

#include "reading/StrictReader.h"
#include "command/ToolRun.h"
#include "check/RegionCheck.h"
#include "run/RegionRun.h"

#include <unistd.h>

#include <algorithm>
#include <optional>

using namespace zregion;
using namespace zregion::cli;

namespace {

constexpr std::string_view noFacetTitle = "The calculated trimmed region: (0 facets) \n";

// The tool's text of a raw run, or nothing when the tool reports no region.
std::optional<std::string> rawToolFile(const std::string& dir) {
    ToolOptions o;
    o.dataFile = dir + "/cloud.dat";
    o.output = dir + "/raw.dat";
    o.raw = true;
    o.quiet = true;
    o.threads = 2;
    ::unlink(o.output.c_str());
    try {
        if (runTool(o) != 0) fuzz::fail("runTool returned an exit code instead of throwing");
    } catch (const ComputationError&) {
        return std::nullopt;
    }
    return fuzz::readBytes(o.output);
}

void requireRawRunIsLibrary(const std::string& dir) {
    const std::string library = fuzz::libraryResult(dir);
    const std::optional<std::string> raw = rawToolFile(dir);
    if (!raw) {
        if (library != noFacetTitle) fuzz::fail("the raw run failed where the library wrote a region:\n" + library);
        return;
    }
    if (*raw != library) fuzz::fail("the raw run's text differs from the library's:\n" + *raw + "\n---\n" + library);
}

bool sameFacets(const std::vector<PolytopeFacet>& a, const std::vector<PolytopeFacet>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!std::ranges::equal(a[i].normal(), b[i].normal()) || a[i].offset != b[i].offset || a[i].vertices != b[i].vertices ||
            a[i].onePoint != b[i].onePoint)
            return false;
    return true;
}

RunResult preciseRun(const Sample& sample, unsigned threads) {
    WorkerPool workers(threads);
    return computeRegion(sample, RunOptions{}, workers);
}

void requirePreciseRegionPasses(const Sample& sample) {
    const RunResult r = preciseRun(sample, 1);
    const RunResult twoThreads = preciseRun(sample, 2);
    if (twoThreads.status != r.status || !sameFacets(twoThreads.facets, r.facets))
        fuzz::fail(std::string("two threads give another region than one: ") + statusName(twoThreads.status) +
                   " with " + std::to_string(twoThreads.facets.size()) + " facets, " + statusName(r.status) +
                   " with " + std::to_string(r.facets.size()));
    if (r.status != RegionStatus::Ok || r.tiesFound) return;
    // Tied data are joggled, and their region is right within the move.
    CheckSettings settings;
    settings.pointMove = r.joggleFraction;
    const CheckReport check = checkRegion(sample.points, r.alpha, r.facets, settings);
    if (!check.passed)
        fuzz::fail("a precise region that fails its check: worst deviation " + std::to_string(check.worstDeviation));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool silenced = (fuzz::silenceStandardError(), true);
    (void)silenced;
    const std::string_view text = fuzz::textOf(data, size);
    StrictSample input;
    try {
        input = fuzz::readStrictly(text, fuzz::readOptions(false, true, false));
    } catch (const InputError&) {
        return 0;
    }
    // The library reads only the counted layout; a table means something else to it.
    if (input.layout != FileLayout::Counted || !fuzz::computable(input.sample.n, input.sample.d)) return 0;
    const std::string& dir = fuzz::scratchDirectory();
    fuzz::writeBytes(dir + "/cloud.dat", text);
    requireRawRunIsLibrary(dir);
    requirePreciseRegionPasses(input.sample);
    return 0;
}
