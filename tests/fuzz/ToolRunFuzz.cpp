// The whole tool in-process: the first byte chooses the options (format,
// raw, joggle, check, picture, several depth levels, skipping table rows with
// missing values), the rest is the data
// file. A run ends with an exit code or one of the tool's errors, and what it
// writes has the layout of its format; a precise region passes its check.
#include "FuzzSupport.h"

#include "reading/StrictReader.h"
#include "command/ToolRun.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <new>

using namespace zregion;
using namespace zregion::cli;

namespace {

ToolOptions optionsOf(std::uint8_t bits, const std::string& dir) {
    ToolOptions o;
    o.dataFile = dir + "/cloud.dat";
    o.format = OutputFormat(bits & 3);
    o.raw = bits & 4;
    if (bits & 8) o.joggleSeed = 1;
    o.check = bits & 16;
    if (bits & 32) o.plot = dir + "/picture.svg";
    if (bits & 64) o.alphas = {DepthLevel{"0.2", 0.2, 0.2f}, DepthLevel{"0.5", 0.5, 0.5f}};
    o.dropMissing = bits & 128;
    o.quiet = true;
    o.threads = 1;  // one core per fuzzer; the raw comparison runs on two
    o.output = dir + "/out." + formatName(o.format);
    return o;
}

// The dimension of data the tool accepts, 0 for data it refuses (quickly),
// -1 for data the computation would take long on, which are not run.
std::int32_t dimensionToRun(std::string_view text) {
    try {
        const Sample s = fuzz::readStrictly(text, fuzz::readOptions(true, false, true)).sample;
        return fuzz::computable(s.n, s.d) ? s.d : -1;
    } catch (const InputError&) {
        return 0;
    }
}

void requireOutputs(const ToolOptions& o) {
    const std::vector<std::string> names = outputNames(o, std::max<std::size_t>(o.alphas.size(), 1));
    for (const std::string& name : names) {
        const std::string text = fuzz::readBytes(name);
        if (o.format == OutputFormat::Dat) fuzz::requireDatLayout(text);
        if (o.format == OutputFormat::Json && !nlohmann::json::accept(text)) fuzz::fail("output that is not JSON");
        if (o.format == OutputFormat::Off && text.rfind("OFF", 0) != 0) fuzz::fail("OFF output without its header");
        if (o.format == OutputFormat::Obj && text.find("\nv ") == std::string::npos) fuzz::fail("OBJ output without vertices");
        std::remove(name.c_str());
    }
    if (!o.plot.empty() && fuzz::readBytes(o.plot).find("</svg>") == std::string::npos)
        fuzz::fail("a picture without its end");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const bool silenced = (fuzz::silenceStandardError(), true);
    (void)silenced;
    const std::string& dir = fuzz::scratchDirectory();
    const std::string_view text = fuzz::textOf(data + 1, size - 1);
    const std::int32_t d = dimensionToRun(text);
    if (d < 0) return 0;
    fuzz::writeBytes(dir + "/cloud.dat", text);
    const ToolOptions o = optionsOf(data[0], dir);
    try {
        const int code = runTool(o);
        if (code != 0) fuzz::fail("runTool returned " + std::to_string(code) + " instead of throwing");
        requireOutputs(o);
    } catch (const InputError&) {
    } catch (const UsageError& e) {
        // The only usage error these options can meet: a polyhedron format for data with d other than 3.
        const bool mesh = o.format == OutputFormat::Off || o.format == OutputFormat::Obj;
        if (!mesh || d == 3) fuzz::fail(std::string("an unexpected usage error: ") + e.what());
    } catch (const ComputationError& e) {
        // The raw run is the library's single-precision walk, which data with
        // duplicates or near-ties can lead astray: the tool saying so is right.
        // The precise computation must not produce a region that fails.
        if (!o.raw && std::string_view(e.what()).find("the check failed") != std::string_view::npos)
            fuzz::fail(std::string("a precise region that fails its check: ") + e.what());
    }
    return 0;
}
