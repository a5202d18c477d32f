#include "writing/DatFacetSink.h"

#include "data/DatWriter.h"
#include "support/StringFile.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace zregion {
namespace {

std::vector<PolytopeFacet> facetRun(int first, int count) {
    std::vector<PolytopeFacet> facets;
    for (int i = first; i < first + count; ++i)
        facets.push_back(PolytopeFacet{{0, 0, 1}, 1, {{double(i), 0.5, -1}, {double(i), 1.5, -1}}, false, {}});
    return facets;
}

// A walk of 7000 facets given up, as a restart after a tie leaves it, then
// the region in blocks of 8192.
void takeAfterAGivenUpWalk(cli::DatFacetSink& sink, const std::vector<PolytopeFacet>& region) {
    sink.start();
    std::vector<PolytopeFacet> abandoned = facetRun(-5000, 7000);
    sink.take(abandoned);
    sink.start();
    for (std::size_t first = 0; first < region.size(); first += 8192) {
        std::vector<PolytopeFacet> block(region.begin() + std::ptrdiff_t(first),
                                         region.begin() + std::ptrdiff_t(std::min(first + 8192, region.size())));
        sink.take(block);
    }
}

// The title counts the facets, known only at the end: the sink holds the
// facets' text aside and writes nothing before it is ended, and a start
// drops what an abandoned walk left. The text is then DatWriter's, byte for
// byte, over blocks larger than the spool's.
TEST(DatFacetSink, WritesTheTitleAndTheLastWalksFacetsOnlyWhenEnded) {
    WorkerPool workers(2);
    const std::vector<PolytopeFacet> region = facetRun(0, 30000);
    std::ostringstream expected;
    DatWriter::write(region, workers, expected);

    std::ostringstream os;
    cli::DatFacetSink sink(os, workers);
    takeAfterAGivenUpWalk(sink, region);
    EXPECT_TRUE(os.str().empty());
    sink.end(region.size());
    EXPECT_TRUE(os.str() == expected.str());
}

// Straight into a file that may still change, the text is the same for a
// guess of the right length, a short one (widened on the way) and a long one
// (narrowed at the end), after a walk that was given up. The short room
// widens at 7000 facets of that walk, then at 8192 and 16384 of the last.
TEST(DatFacetSink, WritesTheSameTextIntoARewritableFileWhateverTheGuess) {
    WorkerPool workers(3);
    const std::vector<PolytopeFacet> region = facetRun(0, 30000);
    std::ostringstream expected;
    DatWriter::write(region, workers, expected);
    struct Case {
        const char* name;
        std::size_t guess;
        std::size_t moves;
    };
    const Case cases[] = {{"right", 45678, 0}, {"short", 12, 3}, {"long", 123456789, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::StringFile file;
        cli::DatFacetSink sink(file.stream, workers, &file, c.guess);
        takeAfterAGivenUpWalk(sink, region);
        sink.end(region.size());
        ASSERT_TRUE(file.stream.finish());
        EXPECT_TRUE(file.text == expected.str());
        EXPECT_EQ(sink.moves(), c.moves);
    }
}

// A file that refuses the threads' text in the middle of a walk: the walk
// goes on, and the end tells the file's failure instead of a title.
TEST(DatFacetSink, TellsAFileThatRefusesABlockAtTheEnd) {
    struct RefusingFile : test::StringFile {
        void writeAt(std::uint64_t offset, const char* data, std::size_t count) override {
            if (offset > 1000) throw std::runtime_error("refused");
            StringFile::writeAt(offset, data, count);
        }
    };
    WorkerPool workers(3);
    RefusingFile file;
    cli::DatFacetSink sink(file.stream, workers, &file, 100);
    sink.start();
    for (int first = 0; first < 20000; first += 5000) {
        std::vector<PolytopeFacet> block = facetRun(first, 5000);
        EXPECT_NO_THROW(sink.take(block));
    }
    EXPECT_THROW(sink.end(20000), std::runtime_error);
}

} // namespace
} // namespace zregion
