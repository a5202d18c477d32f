// The library's road: the lenient reader on any bytes, then for a small
// enough cloud the run of one DoveviRO call (computation and result file).
#include "FuzzSupport.h"

#include "data/Cloud.h"
#include "entry/RunDriver.h"

#include <unistd.h>

#include <string>

using namespace zregion;

namespace {

void requireReadInvariants(const Cloud& cloud, std::int32_t result) {
    if (result != 0 && result != -1) fuzz::fail("reader result " + std::to_string(result));
    if (result == 0 && cloud.n > 0 && std::int64_t(cloud.points.size()) != cloud.n)
        fuzz::fail("a complete read holds " + std::to_string(cloud.points.size()) + " points of " +
                   std::to_string(cloud.n));
    if (cloud.n > 0 && std::int64_t(cloud.points.size()) > cloud.n) fuzz::fail("more points than announced");
    for (const Point& p : cloud.points)
        if (p.dim != cloud.d || std::int64_t(p.coords.size()) != std::max(cloud.d, 0))
            fuzz::fail("a point of another dimension than d");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& dir = fuzz::scratchDirectory();
    fuzz::writeBytes(dir + "/cloud.dat", fuzz::textOf(data, size));
    Cloud cloud;
    requireReadInvariants(cloud, cloud.read("cloud.dat", (dir + "/").c_str()));
    if (!fuzz::computable(cloud.n, cloud.d)) return 0;
    if (::chdir(dir.c_str()) != 0) fuzz::fail("cannot enter the scratch directory");
    ::unlink("Trimmed_region.dat");
    runSingleFile("cloud.dat", (dir + "/").c_str());
    fuzz::requireDatLayout(fuzz::readBytes("Trimmed_region.dat"));
    return 0;
}
