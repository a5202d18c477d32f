#include "data/DatWriter.h"

#include "check/PolytopeFacet.h"

#include <gtest/gtest.h>

#include <charconv>
#include <sstream>
#include <string>
#include <vector>

namespace zregion {
namespace {

// More facets than the threads form at once: each facet's line at its place,
// the same text for any thread count.
TEST(DatWriterTest, ManyFacetsAreWrittenInOrderOnAnyThreadCount) {
    std::vector<PolytopeFacet> region;
    for (int i = 0; i < 40000; ++i) region.push_back(PolytopeFacet{{0, 0, 1}, 1, {{double(i), 0.5, -1}}, false, {}});
    std::ostringstream one;
    WorkerPool alone(1);
    DatWriter::write(region, alone, one);
    const std::string text = one.str();
    // The layout of the library's text, with the shortest text of each double.
    ASSERT_EQ(text.rfind("The calculated trimmed region: (40000 facets) \n( (0;0.5;-1;)  )\n\n( (1;0.5;-1;)  )\n\n", 0), 0u);
    std::size_t at = text.find('\n') + 1;
    int facets = 0;
    for (; at < text.size(); at = text.find("\n\n", at) + 2, ++facets) {
        char number[32];
        const std::string expected = "( (" + std::string(number, std::to_chars(number, number + 32, double(facets)).ptr) + ";";
        ASSERT_EQ(text.compare(at, expected.size(), expected), 0) << "facet " << facets;
    }
    EXPECT_EQ(facets, 40000);
    for (unsigned threads : {3u, 8u}) {
        std::ostringstream many;
        WorkerPool workers(threads);
        DatWriter::write(region, workers, many);
        EXPECT_TRUE(many.str() == text) << threads << " threads";
    }
}

} // namespace
} // namespace zregion
