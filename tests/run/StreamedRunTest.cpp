/*
 * Checks that a run which hands its facets to a sink agrees with one that keeps them in its
 * result. The tests compute a sample once with default options as the reference, then again with a
 * sink set in RunOptions, and compare facets, counts and, where asked for, volume and barycentre.
 * Facets are compared by position and without tolerance, so their order of arrival is tested too.
 * The last tests cover the memory limit, met at once or far out of reach.
 */
#include "support/SampleAt.h"
#include "support/DataGenerator.h"
#include "run/Polytope.h"
#include "run/RegionRun.h"
#include "run/VertexCounter.h"
#include "wording/RunMessages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zregion {
namespace {

using test::CoordsList;

// Keeps copies of the facets it is handed, with the order of their arrival.
class CollectingSink : public FacetSink {
public:
    // The size is added before the clear, or the dropped facets would go uncounted. A first start
    // adds 0.
    void start() override {
        ++starts;
        dropped += facets.size();
        facets.clear();
    }
    // Appends a copy and leaves the block as it was, so successive blocks stay in the order they
    // came.
    void take(std::vector<PolytopeFacet>& block) override { facets.insert(facets.end(), block.begin(), block.end()); }
    void end(std::size_t count) override {
        ++ends;
        announced = count;
    }

    int starts = 0;
    int ends = 0;
    std::size_t announced = 0;
    // Facets a later start dropped.
    std::size_t dropped = 0;
    std::vector<PolytopeFacet> facets;
};

// Exact equality of doubles is meant: both runs must arrive at the same bits in the same order.
// The size checks are ASSERTs because the loops index both sides by the kept sizes. A failed
// ASSERT leaves only this function, and the calling test goes on.
void expectSameFacets(const std::vector<PolytopeFacet>& streamed, const std::vector<PolytopeFacet>& kept) {
    ASSERT_EQ(streamed.size(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        ASSERT_EQ(streamed[i].vertices.size(), kept[i].vertices.size()) << "facet " << i;
        EXPECT_EQ(streamed[i].offset, kept[i].offset) << "facet " << i;
        for (std::size_t v = 0; v < kept[i].vertices.size(); ++v)
            for (std::size_t j = 0; j < kept[i].vertices[v].size(); ++j)
                ASSERT_EQ(streamed[i].vertices[v][j], kept[i].vertices[v][j]) << "facet " << i << " vertex " << v;
    }
}

struct StreamCase {
    const char* name;
    CoordsList points;
    double alpha;
    // The value expected of the result's joggled flag, not an instruction to the run.
    bool joggled = false;
};

// Smooth clouds in d = 2..5; data of extreme magnitude, computed at another
// power of two; rounded data, whose repeated values are joggled first.
std::vector<StreamCase> streamCases() {
    // In three dimensions a volume grows with the cube of the scale, to about 1e270 here, which a
    // double still holds.
    CoordsList huge = test::makeCloud(3, 40, 5, test::Shape::CorrelatedGauss);
    for (auto& x : huge)
        for (double& c : x) c *= 1e90;
    // Rounding to halves makes values coincide: 3.3 and 3.6 both become 3.5, as 6.6 and 7.2 round
    // to 7.
    CoordsList rounded = test::makeCloud(3, 40, 6, test::Shape::CorrelatedGauss);
    for (auto& x : rounded)
        for (double& c : x) c = std::round(2 * c) / 2;
    return {
        {"plane", test::makeCloud(2, 30, 1, test::Shape::CorrelatedGauss), 0.2},
        {"d3 heavy tails", test::makeCloud(3, 60, 2, test::Shape::HeavyTails), 0.3},
        {"d4 box", test::makeCloud(4, 30, 3, test::Shape::Box), 0.25},
        {"d5", test::makeCloud(5, 20, 4, test::Shape::CorrelatedGauss), 0.4},
        {"magnitude 1e90", huge, 0.3},
        {"rounded, joggled", rounded, 0.3, true},
    };
}

TEST(StreamedRun, TheSinkGetsTheKeptRunsFacetsAndTheSumsMatchThePolytopesMeasure) {
    WorkerPool workers(3);
    for (const StreamCase& c : streamCases()) {
        SCOPED_TRACE(c.name);
        const Sample sample = test::sampleAt(c.points, c.alpha);
        RunOptions keep;
        const RunResult kept = computeRegion(sample, keep, workers);
        // The polytope below is built from this result, so a failed run ends the test here.
        ASSERT_EQ(kept.status, RegionStatus::Ok) << failureText(kept);
        const Polytope polytope = buildPolytope(kept);
        const PolytopeMeasure measured = measurePolytope(polytope, workers);

        // A new sink for each case, so that its counts start from zero. The options hold only its
        // address, so it has to outlive the run.
        CollectingSink sink;
        RunOptions stream;
        stream.sink = &sink;
        stream.measure = true;
        const RunResult streamed = computeRegion(sample, stream, workers);
        ASSERT_EQ(streamed.status, RegionStatus::Ok) << failureText(streamed);
        // With a sink the result carries no facets, only their count, so the comparison below
        // reads them from the sink.
        EXPECT_TRUE(streamed.facets.empty());
        EXPECT_EQ(sink.starts, 1);
        EXPECT_EQ(sink.ends, 1);
        EXPECT_EQ(sink.announced, kept.facets.size());
        EXPECT_EQ(streamed.facetCount, kept.facetCount);
        EXPECT_EQ(streamed.onePointCount, kept.onePointCount);
        EXPECT_EQ(kept.joggled, c.joggled);
        EXPECT_EQ(streamed.joggled, c.joggled);
        expectSameFacets(sink.facets, kept.facets);

        ASSERT_TRUE(measured.known);
        ASSERT_TRUE(streamed.measure.known);
        // The tolerance is relative, since the volumes of the cases differ by hundreds of powers
        // of ten.
        EXPECT_NEAR(streamed.measure.volume, measured.volume, 1e-9 * measured.volume);
        ASSERT_EQ(streamed.measure.barycentre.size(), measured.barycentre.size());
        for (std::size_t j = 0; j < measured.barycentre.size(); ++j) {
            // The largest distance from barycentre to vertex along this coordinate sets the
            // tolerance: a reach of 10 allows 1e-8. Scaling by the barycentre itself would allow
            // almost nothing when it lies near zero.
            double range = 0;
            for (const auto& v : polytope.vertices) range = std::max(range, std::fabs(v[j] - measured.barycentre[j]));
            EXPECT_NEAR(streamed.measure.barycentre[j], measured.barycentre[j], 1e-9 * range) << "coordinate " << j;
        }
    }
}

TEST(StreamedRun, TheVertexCounterCountsThePolytopesVertices) {
    WorkerPool workers(2);
    for (const StreamCase& c : streamCases()) {
        SCOPED_TRACE(c.name);
        const Sample sample = test::sampleAt(c.points, c.alpha);
        const RunResult kept = computeRegion(sample, RunOptions{}, workers);
        ASSERT_EQ(kept.status, RegionStatus::Ok);
        const Polytope polytope = buildPolytope(kept);
        // Takes the place of the collecting sink; the number it reaches is held against the
        // vertices of the polytope built from the kept facets.
        VertexCounter counter;
        RunOptions stream;
        stream.sink = &counter;
        ASSERT_EQ(computeRegion(sample, stream, workers).status, RegionStatus::Ok);
        EXPECT_EQ(counter.vertices(), polytope.vertices.size());
    }
}

// The walk streams before it knows that it will meet a tie; the run then
// starts it again on joggled data, and the sink keeps only the second walk's
// facets, which are the kept run's, and is ended once.
TEST(StreamedRun, AWalkRestartedAtATieLeavesTheSinkOnlyTheLastWalksFacets) {
    CoordsList points = test::mixedGaussian(3, 30, 41);
    // The last point becomes the mean of the first three and so lies, up to rounding, in their
    // plane: coordinates 1, 2 and 6 give 3.
    for (std::size_t c = 0; c < 3; ++c) points.back()[c] = (points[0][c] + points[1][c] + points[2][c]) / 3;
    const Sample sample = test::sampleAt(points, 0.3);
    WorkerPool workers(3);
    const RunResult kept = computeRegion(sample, RunOptions{}, workers);
    ASSERT_EQ(kept.status, RegionStatus::Ok) << failureText(kept);
    // These two checks secure the premise: a tie was met, and after some facets had been found.
    // Otherwise there would be nothing for the sink to drop.
    ASSERT_EQ(kept.joggleCause, JoggleCause::TieMet);
    ASSERT_GT(kept.facetsBeforeTie, 0u);

    CollectingSink sink;
    RunOptions stream;
    stream.sink = &sink;
    const RunResult streamed = computeRegion(sample, stream, workers);
    ASSERT_EQ(streamed.status, RegionStatus::Ok) << failureText(streamed);
    // One start for each walk; the second clears what the first had delivered.
    EXPECT_EQ(sink.starts, 2);
    EXPECT_GT(sink.dropped, 0u);
    EXPECT_EQ(sink.ends, 1);
    EXPECT_EQ(sink.announced, kept.facets.size());
    EXPECT_EQ(streamed.facetCount, kept.facetCount);
    expectSameFacets(sink.facets, kept.facets);

    // Refused instead, the tie leaves the sink unended.
    CollectingSink refusing;
    // The copy still points to the first sink, so the pointer must be replaced before the run.
    RunOptions refuse = stream;
    refuse.sink = &refusing;
    refuse.joggleTies = false;
    EXPECT_EQ(computeRegion(sample, refuse, workers).status, RegionStatus::TiesMet);
    EXPECT_EQ(refusing.ends, 0);
}

// Floating-point sums depend on the order of their terms, so exact equality here demands that the
// thread count does not change how they are added up.
TEST(StreamedRun, SumsAreTheSameForEveryThreadCount) {
    const Sample sample = test::sampleAt(test::makeCloud(4, 40, 8, test::Shape::HeavyTails), 0.2);
    std::vector<PolytopeMeasure> measures;
    for (unsigned threads : {1u, 4u}) {
        WorkerPool workers(threads);
        CollectingSink sink;
        RunOptions stream;
        stream.sink = &sink;
        stream.measure = true;
        // Only the sums are kept, at index 0 for one thread and index 1 for four.
        measures.push_back(computeRegion(sample, stream, workers).measure);
    }
    ASSERT_TRUE(measures[0].known);
    EXPECT_EQ(measures[0].volume, measures[1].volume);
    EXPECT_EQ(measures[0].barycentre, measures[1].barycentre);
}

TEST(MemoryGuardRun, ARunOverItsLimitStopsWithASentenceAndFreesItsFacets) {
    const Sample sample = test::sampleAt(test::makeCloud(3, 200, 9, test::Shape::CorrelatedGauss), 0.3);
    WorkerPool workers(2);
    for (const bool streamed : {false, true}) {
        SCOPED_TRACE(streamed ? "streamed" : "kept");
        CollectingSink sink;
        RunOptions options;
        options.memoryLimit = 1;
        // The kept pass leaves the sink unattached, so its count of ends tells something only in
        // the streamed pass.
        if (streamed) options.sink = &sink;
        const RunResult r = computeRegion(sample, options, workers);
        EXPECT_EQ(r.status, RegionStatus::OutOfMemory);
        EXPECT_TRUE(r.memory.met);
        EXPECT_TRUE(r.facets.empty());
        EXPECT_EQ(sink.ends, 0);
        // Fragments are looked for instead of the whole sentence, so other wording may change. The
        // singular " facet" matches "1 facet" as well as "12 facets".
        const std::string text = failureText(r);
        EXPECT_NE(text.find("does not fit in memory"), std::string::npos) << text;
        EXPECT_NE(text.find(std::to_string(r.memory.facets) + " facet"), std::string::npos) << text;
        EXPECT_NE(text.find("fewer columns"), std::string::npos) << text;
    }
}

TEST(MemoryGuardRun, AmpleLimitsAndTheMachinesOwnLeaveTheRegionAlone) {
    const Sample sample = test::sampleAt(test::makeCloud(3, 50, 10, test::Shape::CorrelatedGauss), 0.3);
    WorkerPool workers(2);
    const RunResult free = computeRegion(sample, RunOptions{}, workers);
    RunOptions ample;
    // The cast comes before the shift, because a plain int cannot be shifted by 50 bits.
    ample.memoryLimit = std::size_t(1) << 50;
    const RunResult limited = computeRegion(sample, ample, workers);
    ASSERT_EQ(free.status, RegionStatus::Ok);
    ASSERT_EQ(limited.status, RegionStatus::Ok);
    // A limit that is not reached must not alter the facets or their order.
    expectSameFacets(limited.facets, free.facets);
    EXPECT_GT(availableMemoryBytes(), 0u);
}

} // namespace
} // namespace zregion
