// The library's road: the lenient reader on any bytes, then the exported
// DoveviRO on the same file (reading, computation and result file) when the
// computation is small enough or the library refuses the cloud before it.
#include "FuzzSupport.h"

#include "data/Cloud.h"

#include <algorithm>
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

// Clouds without a region (too few points, fewer than announced) cost the
// library nothing, so only the ones it computes are held to the size cap.
bool worthRunning(const Cloud& cloud) {
    const bool refused = cloud.n <= cloud.d || std::int64_t(cloud.points.size()) != cloud.n;
    return refused || fuzz::computable(cloud.n, cloud.d);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& dir = fuzz::scratchDirectory();
    fuzz::writeBytes(dir + "/cloud.dat", fuzz::textOf(data, size));
    Cloud cloud;
    requireReadInvariants(cloud, cloud.read("cloud.dat", (dir + "/").c_str()));
    if (!worthRunning(cloud)) return 0;
    fuzz::requireDatLayout(fuzz::libraryResult(dir));
    return 0;
}
