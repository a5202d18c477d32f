/*
 * Tests trimmedRegions through its returned Region values: one per requested level, carrying
 * either a polytope or a status with a message. The polytope's tables are checked against each
 * other and against support values computed directly from the data. Further tests compare exact
 * results across thread counts, with thread creation refused, and with joggled ties. The refusal
 * changes a process-wide thread default, so it is confined to a scope that restores it.
 */
#include "support/DataGenerator.h"

#include "check/SupportFunction.h"
#include "zregion/region.hpp"

#include <gtest/gtest.h>

#include <pthread.h>

#include <cmath>
#include <limits>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace zregion {
namespace {

RegionOptions optionsOnThreads(unsigned threads) {
    RegionOptions options;
    options.threads = threads;
    return options;
}

using Rows = std::vector<std::vector<double>>;

// Cuts the flat coordinates into rows of d and leaves out an incomplete last row: 7 values with d
// = 3 give rows starting at 0 and 3, and the seventh value is dropped. d must be positive, since
// it is also the loop's step.
Rows rowsOf(const std::vector<double>& values, std::size_t d) {
    Rows rows;
    for (std::size_t i = 0; i + d <= values.size(); i += d) rows.emplace_back(values.begin() + i, values.begin() + i + d);
    return rows;
}

std::vector<double> flatPoints() {
    std::vector<double> values = test::normalPoints(20, 3, 9);
    // The third coordinate becomes x - 2y, so all 20 points lie in one plane and span 2 of the 3
    // dimensions, as the flat case expects in its message.
    for (std::size_t i = 0; i < 20; ++i) values[3 * i + 2] = values[3 * i] - 2 * values[3 * i + 1];
    return values;
}

std::vector<double> tiedPoints() {
    std::vector<double> values = test::normalPoints(40, 3, 2);
    // Rounding to whole numbers leaves few distinct values per coordinate, which yields equal
    // projections and repeated rows; the joggle tests rely on at least one repeated row.
    for (double& v : values) v = std::round(v);
    return values;
}

TEST(TrimmedRegionsTest, EveryFailureIsAStatusWithTheToolsSentence) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> withNan = test::normalPoints(20, 3, 1);
    // Index 7 is the second coordinate of the third point (7 = 3 * 2 + 1), so the bad value sits
    // in the middle of otherwise usable data.
    withNan[7] = nan;
    struct Case {
        const char* name;
        std::vector<double> points;
        std::size_t d;
        double alpha;
        Status status;
        const char* words;
    };
    // Each case has one reason to fail and words its message must contain. Alpha 1 is inside the
    // allowed range but still gives no polytope: the region shrinks to the mean and is reported as
    // SinglePoint.
    const Case cases[] = {
        {"not whole points", std::vector<double>(7, 1.0), 3, 0.5, Status::ShapeMismatch, "fewer or other points"},
        {"no dimension", std::vector<double>(6, 1.0), 0, 0.5, Status::DimensionTooSmall, "at least 2"},
        {"one dimension", test::normalPoints(10, 1, 1), 1, 0.5, Status::DimensionTooSmall, "at least 2"},
        {"too few points", test::normalPoints(3, 3, 1), 3, 0.5, Status::TooFewPoints, "too few points"},
        {"no points", {}, 3, 0.5, Status::TooFewPoints, "too few points"},
        {"not a number", withNan, 3, 0.5, Status::NotFinite, "infinite or not a number"},
        {"alpha zero", test::normalPoints(20, 3, 1), 3, 0.0, Status::DepthOutOfRange, "(0, 1]"},
        {"alpha not a number", test::normalPoints(20, 3, 1), 3, nan, Status::DepthOutOfRange, "(0, 1]"},
        {"alpha one", test::normalPoints(20, 3, 1), 3, 1.0, Status::SinglePoint, "the mean of the data"},
        {"flat", flatPoints(), 3, 0.5, Status::Flat, "they span 2 of the d = 3"},
    };
    for (const Case& c : cases) {
        // A single level is asked for, so exactly one Region must come back even when the points
        // themselves are unusable.
        const std::vector<Region> regions = trimmedRegions(c.points, c.d, std::vector<double>{c.alpha});
        ASSERT_EQ(regions.size(), 1u) << c.name;
        const Region& r = regions[0];
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.message;
        EXPECT_EQ(r.message.rfind("alpha ", 0), 0u) << c.name << ": " << r.message;
        EXPECT_NE(r.message.find(c.words), std::string::npos) << c.name << ": " << r.message;
        // A failed level carries no partial geometry, so callers cannot mistake leftovers for a
        // result.
        EXPECT_TRUE(r.vertices.empty() && r.facets.empty() && !r.volumeKnown) << c.name;
    }
}

TEST(TrimmedRegionsTest, AFailingLevelLeavesTheOthers) {
    const std::vector<double> points = test::normalPoints(25, 3, 3);
    // The bad level stands between two good ones, which shows that results keep the order of the
    // levels and that a failure does not stop those after it.
    const std::vector<Region> regions = trimmedRegions(points, 3, std::vector<double>{0.3, 2.0, 0.6});
    ASSERT_EQ(regions.size(), 3u);
    EXPECT_EQ(regions[0].status, Status::Ok);
    EXPECT_EQ(regions[1].status, Status::DepthOutOfRange);
    EXPECT_EQ(regions[1].message, "alpha 2: the depth level alpha must lie in (0, 1]");
    EXPECT_EQ(regions[2].status, Status::Ok);
    // Regions shrink as alpha grows, so the one at 0.3 must have more volume than the one at 0.6.
    EXPECT_GT(regions[0].volume, regions[2].volume);
}

// The vertex table, the facets' indices, normals and offsets describe one
// polytope, and it touches the support function of the data in every direction.
TEST(TrimmedRegionsTest, TheRegionIsThePolytopeOfTheSupportFunction) {
    for (std::size_t d : {2u, 3u, 4u}) {
        const std::vector<double> points = test::normalPoints(8 + 4 * d, d, 20 + d);
        const Rows data = rowsOf(points, d);
        const double alpha = 0.35;
        const Region r = trimmedRegions(points, d, std::vector<double>{alpha}).at(0);
        ASSERT_EQ(r.status, Status::Ok) << "d = " << d << ": " << r.message;
        ASSERT_EQ(r.d, d);
        ASSERT_EQ(r.normals.size(), r.facets.size() * d);
        ASSERT_EQ(r.offsets.size(), r.facets.size());
        const Rows vertices = rowsOf(r.vertices, d);
        for (std::size_t f = 0; f < r.facets.size(); ++f) {
            // Normals are stored flat, d numbers per facet: with d = 3, facet 2 owns entries 6 to
            // 8.
            const std::vector<double> normal(r.normals.begin() + f * d, r.normals.begin() + (f + 1) * d);
            double length = 0;
            for (double c : normal) length += c * c;
            EXPECT_NEAR(length, 1.0, 1e-12) << "d = " << d << ", facet " << f;
            // A facet of a d-dimensional polytope is itself (d - 1)-dimensional and so needs at
            // least d vertices.
            EXPECT_GE(r.facets[f].size(), d) << "d = " << d << ", facet " << f;
            for (std::size_t v : r.facets[f]) {
                // This has to be an assertion that ends the test, because v indexes the vertex
                // table just below.
                ASSERT_LT(v, vertices.size()) << "d = " << d << ", facet " << f;
                double s = 0;
                for (std::size_t j = 0; j < d; ++j) s += normal[j] * vertices[v][j];
                EXPECT_NEAR(s, r.offsets[f], 1e-9) << "d = " << d << ", facet " << f;
            }
            // The loop above only shows that the facet agrees with its own vertices. This compares
            // the offset with the support value of the data along the same normal, which ties the
            // polytope to the input.
            EXPECT_NEAR(supportValue(data, alpha, normal), r.offsets[f], 1e-9) << "d = " << d << ", facet " << f;
        }
        EXPECT_TRUE(r.volumeKnown && r.volume > 0) << "d = " << d;
        EXPECT_EQ(r.barycentre.size(), d);
    }
}

// Threads go to levels first and the rest into each level's computation:
// 3 threads on 5 levels run them side by side, 7 threads on 2 levels give
// each level 3 of its own.
TEST(TrimmedRegionsTest, ResultsDoNotDependOnTheThreads) {
    const std::vector<double> points = test::normalPoints(40, 3, 5);
    for (const std::vector<double>& alphas : {std::vector<double>{0.1, 0.3, 0.5, 0.7, 0.9}, std::vector<double>{0.2, 0.6}}) {
        // The single-threaded run is the reference. Vertices and facets are then compared with
        // exact equality, so their order and every bit of rounding that affects a value must not
        // depend on how the work is split.
        const std::vector<Region> one = trimmedRegions(points, 3, alphas, optionsOnThreads(1));
        ASSERT_EQ(one.size(), alphas.size());
        for (unsigned threads : {3u, 7u}) {
            const std::vector<Region> many = trimmedRegions(points, 3, alphas, optionsOnThreads(threads));
            ASSERT_EQ(many.size(), alphas.size());
            for (std::size_t i = 0; i < alphas.size(); ++i) {
                EXPECT_EQ(many[i].alpha, alphas[i]);
                EXPECT_EQ(one[i].status, Status::Ok) << one[i].message;
                EXPECT_EQ(one[i].vertices, many[i].vertices) << "alpha " << alphas[i] << ", " << threads << " threads";
                EXPECT_EQ(one[i].facets, many[i].facets) << "alpha " << alphas[i] << ", " << threads << " threads";
            }
        }
    }
}

// While it is set, every new thread's default stack is larger than any
// address space, so the system refuses to start one.
class RefusedThreads {
public:
    // Keeps the current default stack size before replacing it with 2^50 bytes. The default
    // belongs to the whole process, so threads started elsewhere during this object's life are
    // affected as well.
    RefusedThreads() {
        pthread_attr_t attr;
        pthread_getattr_default_np(&attr);
        pthread_attr_getstacksize(&attr, &saved_);
        pthread_attr_setstacksize(&attr, std::size_t(1) << 50);
        pthread_setattr_default_np(&attr);
        pthread_attr_destroy(&attr);
    }
    // Reads the defaults afresh and changes only the stack size, so other default attributes keep
    // the values they have by then.
    ~RefusedThreads() {
        pthread_attr_t attr;
        pthread_getattr_default_np(&attr);
        pthread_attr_setstacksize(&attr, saved_);
        pthread_setattr_default_np(&attr);
        pthread_attr_destroy(&attr);
    }
    // Finds out by trying whether the system really refuses. The std::thread constructor reports a
    // refusal as std::system_error; a thread that does start is joined at once, since destroying a
    // joinable thread would end the program.
    static bool threadStarts() {
        try {
            std::thread([] {}).join();
            return true;
        } catch (const std::system_error&) {
            return false;
        }
    }

private:
    std::size_t saved_ = 0;
};

// Levels and their stages run on the threads there are: with none to be
// had, the calling thread computes every level, and the same regions.
TEST(TrimmedRegionsTest, RefusedThreadsGiveTheSameRegions) {
    const std::vector<double> points = test::normalPoints(30, 3, 8);
    const std::vector<double> alphas{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8};
    // Computed before the limit is in force, so the reference does not depend on how refused
    // threads are handled.
    const std::vector<Region> expected = trimmedRegions(points, 3, alphas, optionsOnThreads(1));
    std::vector<Region> refused;
    {
        // The scope ends the limit before the comparisons. GTEST_SKIP returns from the test, and
        // the destructor restores the default on that path too.
        const RefusedThreads limit;
        if (RefusedThreads::threadStarts()) GTEST_SKIP() << "the system starts threads of any stack size";
        // Asks for 8 threads on 8 levels so that the call has reason to start threads and meet the
        // refusal.
        refused = trimmedRegions(points, 3, alphas, optionsOnThreads(8));
    }
    ASSERT_EQ(refused.size(), alphas.size());
    for (std::size_t i = 0; i < alphas.size(); ++i) {
        ASSERT_EQ(refused[i].status, Status::Ok) << refused[i].message;
        EXPECT_EQ(refused[i].vertices, expected[i].vertices) << "alpha " << alphas[i];
        EXPECT_EQ(refused[i].facets, expected[i].facets) << "alpha " << alphas[i];
    }
}

bool anyWarning(const Region& r, const std::string& words) {
    for (const std::string& w : r.warnings)
        if (w.find(words) != std::string::npos) return true;
    return false;
}

// Without a seed, the rounded points are joggled from seed 1 before the
// computation, and the warning and the facts say why and by how much.
TEST(TrimmedRegionsTest, TiesAreJoggledByDefaultAndReported) {
    const std::vector<double> points = tiedPoints();
    const Region plain = trimmedRegions(points, 3, std::vector<double>{0.5}).at(0);
    ASSERT_EQ(plain.status, Status::Ok) << plain.message;
    EXPECT_GT(plain.facts.largestJoggle, 0);
    EXPECT_FALSE(plain.facts.duplicates.empty());
    RegionOptions seedOne;
    seedOne.joggleSeed = 1;
    // Exact equality of the vertices shows that leaving the seed out gives the same joggle as seed
    // 1, not merely a similar one.
    EXPECT_EQ(plain.vertices, trimmedRegions(points, 3, std::vector<double>{0.5}, seedOne).at(0).vertices);
    EXPECT_TRUE(anyWarning(plain, "joggled before the computation"));
    EXPECT_TRUE(anyWarning(plain, "largest move of a coordinate is"));
}

// A seed joggles before the computation, repeatably, and reports its move
// and the repeated rows as numbers and words.
TEST(TrimmedRegionsTest, AJoggleSeedBreaksTiesRepeatablyAndIsReported) {
    const std::vector<double> points = tiedPoints();
    RegionOptions options;
    options.joggleSeed = 4;
    const Region a = trimmedRegions(points, 3, std::vector<double>{0.5}, options).at(0);
    const Region b = trimmedRegions(points, 3, std::vector<double>{0.5}, options).at(0);
    ASSERT_EQ(a.status, Status::Ok) << a.message;
    EXPECT_EQ(a.vertices, b.vertices);
    EXPECT_GT(a.facts.largestJoggle, 0);
    EXPECT_TRUE(anyWarning(a, "joggled: "));
    ASSERT_FALSE(a.facts.duplicates.empty());
    for (const auto& [first, copy] : a.facts.duplicates) {
        // Each pair holds zero-based row numbers, the earlier row first. The rows are compared in
        // the caller's points, where copies are still exactly equal, not in joggled coordinates.
        ASSERT_LT(first, copy);
        for (std::size_t j = 0; j < 3; ++j) EXPECT_EQ(points[3 * first + j], points[3 * copy + j]) << first << ", " << copy;
    }
    const auto [first, copy] = a.facts.duplicates.front();
    // Messages count points from 1 while the facts count from 0: the pair (0, 4) reads "point 5
    // repeats point 1".
    EXPECT_TRUE(anyWarning(a, "point " + std::to_string(copy + 1) + " repeats point " + std::to_string(first + 1)));
}

} // namespace
} // namespace zregion
