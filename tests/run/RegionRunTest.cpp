#include "entry/RunDriver.h"
#include "support/EveryCoreRun.h"
#include "run/RegionRun.h"

#include "data/Cloud.h"
#include "check/FacetOffsetCheck.h"
#include "check/FacetOffsetCheck.h"
#include "check/RegionCheck.h"
#include "check/SupportFunction.h"
#include "geometry/SeededRandom.h"
#include "geometry/Tolerances.h"
#include "support/DataGenerator.h"
#include "support/RegionOracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace zregion {
namespace {

using test::Coords;
using test::CoordsList;

// The oracle's bounds for a region computed in double precision, and for one
// computed in single precision on standardised data and mapped back.
test::OracleOptions preciseJudgement() {
    test::OracleOptions options;
    options.tolerance = 1e-7;
    options.normalWindow = 1e-4;
    return options;
}

test::OracleOptions singleJudgement() {
    test::OracleOptions options;
    options.tolerance = 1e-4;
    options.hullMergeRadius = 1e-7;
    options.hyperplaneWindow = 1e-3;
    return options;
}

Sample sampleOf(const CoordsList& points, double alpha) {
    Sample s;
    s.alpha = alpha;
    s.alphaRaw = float(alpha);
    s.d = points.empty() ? 3 : std::int32_t(points.front().size());
    s.n = std::int32_t(points.size());
    s.points = points;
    for (const Coords& x : points) s.rawPoints.emplace_back(x.begin(), x.end());
    return s;
}

double largestRange(const CoordsList& points) {
    double largest = 0;
    for (std::size_t j = 0; j < points.front().size(); ++j) {
        double lo = points.front()[j], hi = lo;
        for (const Coords& x : points) {
            lo = std::min(lo, x[j]);
            hi = std::max(hi, x[j]);
        }
        largest = std::max(largest, hi - lo);
    }
    return largest;
}

// Mixed, correlated coordinates, so that no facet is parallel to an axis;
// the largest coordinate range is spread, and the data lie offset spreads
// away from the origin.
CoordsList cloud(int d, int n, std::uint64_t seed, double spread = 1, double offset = 0) {
    CoordsList points = test::mixedGaussian(d, n, seed);
    const double range = largestRange(points);
    for (Coords& x : points)
        for (int r = 0; r < d; ++r) x[r] = spread * (x[r] / range + offset * (r + 1));
    return points;
}

CoordsList grid(int d, int m) { return test::gridPoints(d, m); }

CoordsList roundedGauss(int d, int n, std::uint64_t seed, double sigma) {
    test::TestRandom random(seed);
    CoordsList points(std::size_t(n), Coords(std::size_t(d), 0.0));
    for (Coords& x : points)
        for (double& c : x) c = std::round(sigma * random.normal());
    return points;
}

std::string textOf(const TrimmedRegion& region) {
    std::ostringstream os;
    region.writeTo(os);
    return os.str();
}

RunOptions rawOptions() {
    RunOptions o;
    o.precise = false;
    o.standardise = false;
    return o;
}

// The same data at spreads from 1e-3 to 1e6: standardised, every region
// passes the check and has the facet count of all the others.
TEST(RegionRun, StandardisedRegionsAreRightAtEverySpread) {
    struct Case {
        const char* name;
        int d;
        int n;
        double alpha;
        std::uint64_t seed;
    };
    const Case cases[] = {
        {"d 3, n 15", 3, 15, 0.3, 11}, {"d 3, n 40", 3, 40, 0.55, 12}, {"d 3, n 60", 3, 60, 0.2, 13},
        {"d 4, n 20", 4, 20, 0.4, 14}, {"d 4, n 30", 4, 30, 0.75, 15},
    };
    const double spreads[] = {1e-3, 1e-1, 1, 9, 1e3, 1e5, 1e6};
    for (const Case& c : cases) {
        std::size_t facetCount = 0;
        for (double spread : spreads) {
            const std::string name = std::string(c.name) + ", spread " + std::to_string(spread);
            const Sample sample = sampleOf(cloud(c.d, c.n, c.seed, spread, 3.0), c.alpha);
            const RunResult result = test::computeOnEveryCore(sample, RunOptions{});
            ASSERT_EQ(result.status, RegionStatus::Ok) << name;
            EXPECT_FALSE(result.tiesFound) << name;
            const test::OracleReport report = test::checkRegion(name, sample.points, result.alpha,
                                                               test::judgedFacets(result.facets), preciseJudgement());
            EXPECT_TRUE(report.ok) << report.message;
            if (facetCount == 0) facetCount = result.facets.size();
            EXPECT_EQ(result.facets.size(), facetCount) << name;
        }
    }
}

// Data near the limits of a double are computed at a power of two nearer 1:
// scaled by a power of two, the region is the same bits scaled; scaled by a
// power of ten, it has as many facets and passes the check.
TEST(RegionRun, ExtremeMagnitudesGiveTheRegionOfTheSameDataNearOne) {
    const CoordsList unit = cloud(3, 14, 17, 1.0, 0.5);
    const RunResult reference = test::computeOnEveryCore(sampleOf(unit, 0.3), RunOptions{});
    ASSERT_EQ(reference.status, RegionStatus::Ok);
    for (const double factor : {0x1p-700, 0x1p-1000, 0x1p900, 1e-200, 1e-300, 1e200, 1e290}) {
        const std::string name = "scaled by " + std::to_string(std::log10(factor));
        CoordsList scaled = unit;
        for (Coords& x : scaled)
            for (double& c : x) c *= factor;
        const Sample sample = sampleOf(scaled, 0.3);
        const RunResult result = test::computeOnEveryCore(sample, RunOptions{});
        ASSERT_EQ(result.status, RegionStatus::Ok) << name << ": " << statusName(result.status);
        ASSERT_EQ(result.facets.size(), reference.facets.size()) << name;
        const bool exact = std::ilogb(factor) == std::log2(factor);
        for (std::size_t f = 0; exact && f < result.facets.size(); ++f) {
            EXPECT_EQ(result.facets[f].offset, reference.facets[f].offset * factor) << name;
            for (std::size_t v = 0; v < result.facets[f].vertices.size(); ++v)
                for (int j = 0; j < 3; ++j)
                    EXPECT_EQ(result.facets[f].vertices[v][j], reference.facets[f].vertices[v][j] * factor) << name;
        }
        // The test oracle's own arithmetic does not reach these magnitudes; the tool's check does.
        const CheckReport check = zregion::checkRegion(sample.points, result.alpha, result.facets);
        EXPECT_TRUE(check.passed) << name << ": worst deviation " << check.worstDeviation;
    }
}

// Standardised, the single-precision computation sees the same numbers at
// every spread, and its region is right within the single-precision bound.
TEST(RegionRun, StandardisedSinglePrecisionIsRightAtEverySpread) {
    std::size_t facetCount = 0;
    for (double spread : {1e-3, 1.0, 1e6}) {
        const std::string name = "spread " + std::to_string(spread);
        const Sample sample = sampleOf(cloud(3, 25, 21, spread, 1.0), 0.35);
        RunOptions single;
        single.precise = false;
        const RunResult result = test::computeOnEveryCore(sample, single);
        ASSERT_EQ(result.status, RegionStatus::Ok) << name;
        EXPECT_EQ(result.alpha, double(0.35f)) << name;
        const test::OracleReport report = test::checkRegion(name, sample.points, result.alpha,
                                                           test::judgedFacets(result.facets), singleJudgement());
        EXPECT_TRUE(report.ok) << report.message;
        if (facetCount == 0) facetCount = result.facets.size();
        EXPECT_EQ(result.facets.size(), facetCount) << name;
    }
}

// The facet's vertices minimise the computation's normal; the result's
// normal is the other one and supports the region from outside.
TEST(RegionRun, NormalsPointOutward) {
    const Sample sample = sampleOf(cloud(3, 30, 31, 5.0, 2.0), 0.45);
    const RunResult result = test::computeOnEveryCore(sample, RunOptions{});
    ASSERT_EQ(result.status, RegionStatus::Ok);
    std::size_t proper = 0;
    for (const PolytopeFacet& f : result.facets) {
        if (f.onePoint) continue;
        double length = 0;
        const Coords normal(f.normal().begin(), f.normal().end());
        for (double c : normal) length += c * c;
        ASSERT_NEAR(length, 1.0, 1e-12);
        ASSERT_NEAR(supportValue(sample.points, sample.alpha, normal), f.offset, 1e-9);
        Coords inward = normal;
        for (double& c : inward) c = -c;
        ASSERT_GT(supportValue(sample.points, sample.alpha, inward) + f.offset, 0.1);
        ++proper;
    }
    EXPECT_GT(proper, 50u);
}

// With standardisation and joggle off, single precision is the library's
// computation: the same TrimmedRegion and so the same file, byte for byte.
// Without ids the facets are the same numbers; only the ids are left out.
TEST(RegionRun, VertexIdsCanBeLeftOut) {
    const Sample s = sampleOf(cloud(3, 60, 81, 2.0, 1.0), 0.35);
    RunOptions without;
    without.vertexIds = false;
    const RunResult a = test::computeOnEveryCore(s, RunOptions{});
    const RunResult b = test::computeOnEveryCore(s, without);
    ASSERT_EQ(a.status, RegionStatus::Ok);
    ASSERT_EQ(b.status, RegionStatus::Ok);
    ASSERT_EQ(a.facets.size(), b.facets.size());
    for (std::size_t i = 0; i < a.facets.size(); ++i) {
        EXPECT_EQ(a.facets[i].vertexIds.size(), a.facets[i].vertices.size()) << "facet " << i;
        EXPECT_TRUE(b.facets[i].vertexIds.empty()) << "facet " << i;
        EXPECT_EQ(a.facets[i].vertices, b.facets[i].vertices) << "facet " << i;
        EXPECT_TRUE(std::ranges::equal(a.facets[i].normal(), b.facets[i].normal())) << "facet " << i;
        EXPECT_EQ(a.facets[i].offset, b.facets[i].offset) << "facet " << i;
    }
}

// A one-point facet may hold its point once: the same first vertex and id,
// the same normal and the offset of all its repeats; other facets are untouched.
TEST(RegionRun, OnePointFacetsCanHoldTheirPointOnce) {
    const Sample s = sampleOf(cloud(3, 40, 83, 2.0, 1.0), 0.25);
    RunOptions once;
    once.onePointRepeats = false;
    const RunResult a = test::computeOnEveryCore(s, RunOptions{});
    const RunResult b = test::computeOnEveryCore(s, once);
    ASSERT_EQ(a.status, RegionStatus::Ok);
    ASSERT_EQ(b.status, RegionStatus::Ok);
    ASSERT_EQ(a.facets.size(), b.facets.size());
    std::size_t onePoint = 0, repeated = 0;
    for (std::size_t i = 0; i < a.facets.size(); ++i) {
        const PolytopeFacet& all = a.facets[i];
        const PolytopeFacet& one = b.facets[i];
        ASSERT_EQ(one.onePoint, all.onePoint) << "facet " << i;
        EXPECT_TRUE(std::ranges::equal(one.normal(), all.normal())) << "facet " << i;
        EXPECT_EQ(one.offset, all.offset) << "facet " << i;
        if (!all.onePoint) {
            EXPECT_EQ(one.vertices, all.vertices) << "facet " << i;
            EXPECT_EQ(one.vertexIds, all.vertexIds) << "facet " << i;
            continue;
        }
        ++onePoint;
        repeated += all.vertices.size() > 1 ? 1 : 0;
        ASSERT_EQ(one.vertices.size(), 1u) << "facet " << i;
        EXPECT_TRUE(std::ranges::equal(one.vertices[0], all.vertices[0])) << "facet " << i;
        ASSERT_EQ(one.vertexIds.size(), 1u) << "facet " << i;
        EXPECT_EQ(one.vertexIds[0], all.vertexIds[0]) << "facet " << i;
    }
    EXPECT_GT(onePoint, 0u);
    EXPECT_GT(repeated, 0u);
}

TEST(RegionRun, RawRunHoldsTheLibrarysRegion) {
    struct Case {
        const char* name;
        CoordsList points;
        double alpha;
    };
    CoordsList flat = cloud(3, 12, 41);
    for (Coords& x : flat) x[2] = x[0] - x[1];
    const Case cases[] = {
        {"d 3, n 20", cloud(3, 20, 42, 2.0, 1.0), 0.4},
        {"d 2, whole weight", cloud(2, 10, 43), 0.5},
        {"d 4, n 12", cloud(4, 12, 44), 0.6},
        {"spread 1e6", cloud(3, 25, 21, 1e6, 1.0), 0.35},
        {"grid", grid(3, 3), 0.3},
        {"flat", flat, 0.4},
        {"alpha 1", cloud(3, 8, 45), 1.0},
        {"n = d", cloud(3, 3, 46), 0.5},
    };
    for (const Case& c : cases) {
        const Sample sample = sampleOf(c.points, c.alpha);
        const RunResult result = test::computeOnEveryCore(sample, rawOptions());

        Cloud library;
        library.d = sample.d;
        library.n = sample.n;
        library.alpha = sample.alphaRaw;
        for (const auto& x : sample.rawPoints) {
            Point p(sample.d);
            p.coords = x;
            library.points.push_back(p);
        }
        RegionStatus status = RegionStatus::Ok;
        const TrimmedRegion expected = libraryRegion(library, status);

        EXPECT_EQ(result.status, status) << c.name;
        EXPECT_EQ(result.region.facets.size(), expected.facets.size()) << c.name;
        EXPECT_EQ(textOf(result.region), textOf(expected)) << c.name;
    }
}

// A single-precision region of standardised data is written as absolute
// coordinates rounded to float beside a centre of -0.0, whose addition leaves
// every value as it is. A precise region's text comes from its facets alone.
TEST(RegionRun, SinglePrecisionRegionHoldsAbsoluteCoordinates) {
    const Sample sample = sampleOf(cloud(3, 20, 51, 3.0, 100.0), 0.3);
    RunOptions single;
    single.precise = false;
    const RunResult result = test::computeOnEveryCore(sample, single);
    ASSERT_EQ(result.status, RegionStatus::Ok);
    EXPECT_TRUE(test::computeOnEveryCore(sample, RunOptions{}).region.facets.empty());
    for (float c : result.region.centre.coords) {
        EXPECT_EQ(c, 0.0f);
        EXPECT_TRUE(std::signbit(c));
    }
    ASSERT_EQ(result.region.facets.size(), result.facets.size());
    auto facet = result.region.facets.begin();
    for (const PolytopeFacet& f : result.facets) {
        ASSERT_EQ(facet->vertices.size(), f.vertices.size());
        EXPECT_EQ(facet->onePoint, f.onePoint);
        auto vertex = facet->vertices.begin();
        for (std::span<const double> v : f.vertices) {
            for (int j = 0; j < 3; ++j) ASSERT_EQ((*vertex)[j], float(v[j]));
            ++vertex;
        }
        ++facet;
    }
}

// Integer counts: small values drawn from a fixed seed, with repeated
// points among them.
CoordsList counts(int d, int n, std::uint64_t seed) {
    test::TestRandom random(seed);
    CoordsList points(static_cast<std::size_t>(n), Coords(static_cast<std::size_t>(d), 0.0));
    for (Coords& x : points)
        for (double& c : x) c = random.integer(0, 6);
    return points;
}

// A grid turned by a rotation with irrational entries: no coordinate value
// repeats, yet every line or plane of the grid holds more than d points, so
// only the walk can meet the ties.
CoordsList turnedGrid(int d, int m) {
    CoordsList points = grid(d, m);
    const double a = 0.3, b = 0.7;
    for (Coords& x : points) {
        const double u = std::cos(a) * x[0] - std::sin(a) * x[1];
        const double v = std::sin(a) * x[0] + std::cos(a) * x[1];
        x[0] = u;
        x[1] = v;
        if (d == 3) {
            const double w = std::sin(b) * x[1] + std::cos(b) * x[2];
            x[1] = std::cos(b) * x[1] - std::sin(b) * x[2];
            const double t = std::cos(b) * x[0] - std::sin(b) * w;
            x[2] = std::sin(b) * x[0] + std::cos(b) * w;
            x[0] = t;
        }
    }
    return points;
}

// A region computed from joggled points is right within the move: a
// coordinate moved by f of its range moves a support value by at most
// sqrt(d) f of the largest range, which is at most twice the spread.
void expectRightWithinTheMove(const std::string& name, const Sample& sample, const RunResult& result) {
    ASSERT_EQ(result.status, RegionStatus::Ok) << name << ": " << statusName(result.status);
    EXPECT_GT(result.joggleFraction, 0) << name;
    EXPECT_LT(result.joggleFraction, 1e-3) << name;
    EXPECT_TRUE(result.facetCheck.passed) << name;
    test::OracleOptions joggleBound = preciseJudgement();
    joggleBound.tolerance = 2 * std::sqrt(double(sample.d)) * result.joggleFraction + 1e-7;
    // The joggle splits each tied face into nearly coplanar facets, so the
    // facets match neither the hull's nor the d-point hyperplanes of the tied data.
    joggleBound.hyperplaneLimit = 0;
    joggleBound.checkHull = false;
    const test::OracleReport report =
        test::checkRegion(name, sample.points, result.alpha, test::judgedFacets(result.facets), joggleBound);
    EXPECT_TRUE(report.ok) << report.message;
}

// Grids, rounded measurements and counts hold exact ties. By default the run
// joggles them: before the walk when the data show them, after the first
// tie the walk meets otherwise. Told not to, it refuses them.
TEST(RegionRun, TiedDataAreJoggledUnlessRefused) {
    struct Case {
        const char* name;
        CoordsList points;
        double alpha;
        JoggleCause cause;
    };
    const Case cases[] = {
        {"grid 4^3, alpha 0.25", grid(3, 4), 0.25, JoggleCause::RepeatedValues},
        {"grid 3^3, alpha 0.7", grid(3, 3), 0.7, JoggleCause::RepeatedValues},
        {"rounded gauss d 3", roundedGauss(3, 40, 61, 2.0), 0.3, JoggleCause::Duplicates},
        {"rounded gauss d 4", roundedGauss(4, 24, 62, 1.5), 0.5, JoggleCause::RepeatedValues},
        {"counts d 3", counts(3, 60, 63), 0.3, JoggleCause::Duplicates},
        {"turned grid 6^2", turnedGrid(2, 6), 0.4, JoggleCause::SearchTieMet},
        {"turned grid 4^3", turnedGrid(3, 4), 0.3, JoggleCause::SearchTieMet},
    };
    for (const Case& c : cases) {
        const Sample sample = sampleOf(c.points, c.alpha);
        const RunResult result = test::computeOnEveryCore(sample, RunOptions{});
        EXPECT_EQ(int(result.joggleCause), int(c.cause)) << c.name;
        expectRightWithinTheMove(c.name, sample, result);
        // The first-facet search stopped at the tie, before the walk admitted anything.
        if (c.cause == JoggleCause::SearchTieMet) {
            EXPECT_EQ(result.facetsBeforeTie, 0u) << c.name;
        }

        RunOptions refuse;
        refuse.joggleTies = false;
        const RunResult refused = test::computeOnEveryCore(sample, refuse);
        EXPECT_EQ(refused.largestJoggle, 0.0) << c.name;
        EXPECT_TRUE(refused.tiesFound) << c.name << ": " << statusName(refused.status);
        EXPECT_NE(refused.status, RegionStatus::FacetCheckFailed) << c.name;

        RunOptions asked;
        asked.joggleSeed = 7;
        const RunResult seeded = test::computeOnEveryCore(sample, asked);
        EXPECT_EQ(seeded.joggleCause, JoggleCause::Asked) << c.name;
        expectRightWithinTheMove(c.name, sample, seeded);
    }
}

std::vector<WarningKind> kindsOf(const RunResult& r) {
    std::vector<WarningKind> kinds;
    for (const RunWarning& w : r.warnings) kinds.push_back(w.kind);
    return kinds;
}

// A turned grid moved off its ties by a millionth of the tie bound: its
// hyperplanes at the depth hold more than d points within the tie bound, so
// the search accepts none, yet none within the distance of an exact tie.
CoordsList nearlyTurnedGrid(int d, int m) {
    CoordsList points = turnedGrid(d, m);
    test::TestRandom random(17);
    for (Coords& x : points)
        for (double& c : x) c += random.uniform(-1e-9, 1e-9);
    return points;
}

// The first-facet search of a turned grid meets hyperplanes at the region's
// depth that hold more than d points: an exact tie ends the search at once,
// a near one leaves it without a first facet after every combination. The
// run joggles and retries once either way, as for a tie met during the walk.
TEST(RegionRun, FirstFacetSearchTiesAreJoggledAndRetried) {
    struct Case {
        const char* name;
        CoordsList points;
        RegionStatus refusal;
        JoggleCause cause;
    };
    const Case cases[] = {
        {"turned grid 3^2", turnedGrid(2, 3), RegionStatus::TiesMet, JoggleCause::SearchTieMet},
        {"turned grid 3^2 off its ties", nearlyTurnedGrid(2, 3), RegionStatus::NoFirstFacet, JoggleCause::NoFirstFacet},
    };
    for (const Case& c : cases) {
        const Sample sample = sampleOf(c.points, 0.5);
        RunOptions refuse;
        refuse.joggleTies = false;
        const RunResult refused = test::computeOnEveryCore(sample, refuse);
        EXPECT_EQ(refused.status, c.refusal) << c.name << ": " << statusName(refused.status);
        EXPECT_EQ(refused.tieBeforeFirstFacet, c.refusal == RegionStatus::TiesMet) << c.name;

        const RunResult result = test::computeOnEveryCore(sample, RunOptions{});
        EXPECT_EQ(int(result.joggleCause), int(c.cause)) << c.name;
        EXPECT_EQ(result.facetsBeforeTie, 0u) << c.name;
        expectRightWithinTheMove(c.name, sample, result);
    }
}

// What becomes of ties and of a drifted walk is the pipeline's decision, and
// its warnings come in the order the front ends tell them: double precision
// refuses a region built across ties it did not joggle, the library's single
// precision takes its way out in double precision on joggled data, and a
// region in double precision instead of the single-precision walk is the
// last thing said.
TEST(RegionRun, ThePipelineDecidesTiesJoggleAndFallback) {
    using K = WarningKind;
    RunOptions strict;
    strict.joggleTies = false;
    CoordsList flatCopies = cloud(3, 12, 41);
    for (Coords& x : flatCopies) x[2] = x[0] - x[1];
    flatCopies.push_back(flatCopies.front());
    struct Case {
        const char* name;
        CoordsList points;
        RunOptions options;
        RegionStatus status;
        std::vector<WarningKind> kinds;
    };
    const Case cases[] = {
        {"general position", cloud(3, 20, 71), RunOptions{}, RegionStatus::Ok, {}},
        {"counts, joggled", counts(3, 60, 63), RunOptions{}, RegionStatus::Ok, {K::Duplicates, K::Joggled}},
        // The first-facet search meets the grid's tie before any rotation could.
        {"grid, refused", grid(3, 3), strict, RegionStatus::TiesMet, {}},
        {"turned grid, refused", turnedGrid(3, 4), strict, RegionStatus::TiesMet, {}},
        {"counts, raw", counts(3, 60, 63), rawOptions(), RegionStatus::Ok,
         {K::Duplicates, K::ComputedInDouble}},
        {"flat with a copy", flatCopies, RunOptions{}, RegionStatus::Flat, {}},
    };
    for (const Case& c : cases) {
        const RunResult r = test::computeOnEveryCore(sampleOf(c.points, 0.3), c.options);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << statusName(r.status);
        EXPECT_EQ(r.joggled, r.largestJoggle > 0) << c.name;
        EXPECT_TRUE(kindsOf(r) == c.kinds) << c.name << ": " << r.warnings.size() << " warnings";
        if (r.status != RegionStatus::Ok) {
            EXPECT_TRUE(r.facets.empty()) << c.name;
        }
        for (const RunWarning& w : r.warnings) {
            if (w.kind == K::Duplicates) {
                EXPECT_EQ(w.count, r.duplicates.size()) << c.name;
            }
            if (w.kind == K::TiedRotations) {
                EXPECT_EQ(w.count, r.ratioTies) << c.name;
            }
        }
    }
}

// Data in general position are never joggled, and the tie test of the walk
// changes nothing in their region.
TEST(RegionRun, DataWithoutTiesAreNotJoggled) {
    for (int d = 2; d <= 4; ++d) {
        const Sample sample = sampleOf(cloud(d, 12 + 4 * d, 90 + std::uint64_t(d)), 0.35);
        const RunResult plain = test::computeOnEveryCore(sample, RunOptions{});
        RunOptions refuse;
        refuse.joggleTies = false;
        const RunResult strict = test::computeOnEveryCore(sample, refuse);
        ASSERT_EQ(plain.status, RegionStatus::Ok) << "d " << d;
        EXPECT_EQ(plain.joggleCause, JoggleCause::None) << "d " << d;
        EXPECT_EQ(plain.largestJoggle, 0.0) << "d " << d;
        EXPECT_EQ(textOf(plain.region), textOf(strict.region)) << "d " << d;
    }
}

TEST(RegionRun, JoggleIsReproducibleAndSmall) {
    const Sample sample = sampleOf(grid(3, 3), 0.4);
    RunOptions options;
    options.joggleSeed = 3;
    const RunResult first = test::computeOnEveryCore(sample, options);
    const RunResult again = test::computeOnEveryCore(sample, options);
    options.joggleSeed = 4;
    const RunResult other = test::computeOnEveryCore(sample, options);
    ASSERT_EQ(first.status, RegionStatus::Ok);
    EXPECT_EQ(textOf(first.region), textOf(again.region));
    EXPECT_EQ(first.largestJoggle, again.largestJoggle);
    EXPECT_NE(first.largestJoggle, other.largestJoggle);
    // Every coordinate ranges over 2, so the largest move is twice the largest fraction.
    EXPECT_DOUBLE_EQ(first.largestJoggle, 2 * first.joggleFraction);
    // The run's own joggle is the one of seed 1.
    options.joggleSeed = 1;
    EXPECT_EQ(textOf(test::computeOnEveryCore(sample, RunOptions{}).region), textOf(test::computeOnEveryCore(sample, options).region));
}

// Small counts tie at every turn and are joggled; the region of the joggled
// points lies within sqrt(d) times the largest share of a move of the data's
// own support function, in units of each coordinate's range, and can lie
// further than the share alone.
TEST(RegionRun, JoggledRegionsLieWithinSqrtDTimesTheLargestShare) {
    double furthest = 0;  // the largest deviation as a multiple of the share
    std::size_t runs = 0;
    for (int d = 2; d <= 5; ++d)
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            test::TestRandom random(seed * 31 + std::uint64_t(d));
            CoordsList counts(std::size_t(d + 1 + int(seed % 3)), Coords(std::size_t(d), 0.0));
            for (Coords& x : counts)
                for (double& c : x) c = std::floor(6 * random.uniform());
            const RunResult r = test::computeOnEveryCore(sampleOf(counts, 0.35), RunOptions{});
            if (r.status != RegionStatus::Ok) continue;
            ASSERT_GT(r.joggleFraction, 0) << "d " << d << ", seed " << seed;
            CheckSettings exact;
            exact.bound = 0;
            const CheckReport check = checkRegion(counts, r.alpha, r.facets, exact);
            const std::string name = "d " + std::to_string(d) + ", seed " + std::to_string(seed);
            EXPECT_LE(check.worstDeviation, std::sqrt(double(d)) * r.joggleFraction + 1e-12) << name;
            furthest = std::max(furthest, check.worstDeviation / r.joggleFraction);
            ++runs;
        }
    EXPECT_GE(runs, 12u);
    EXPECT_GT(furthest, 1) << "no case where the region lies further than the share itself";
}

// Every later copy is paired with the first occurrence of its point, in the
// order of the later copies.
TEST(RegionRun, DuplicatesArePairedWithTheirFirstOccurrence) {
    CoordsList points = cloud(3, 12, 71);
    points[5] = points[2];
    points[9] = points[2];
    points[11] = points[7];
    for (const bool raw : {false, true}) {
        const RunResult result = test::computeOnEveryCore(sampleOf(points, 0.4), raw ? rawOptions() : RunOptions{});
        const std::vector<std::pair<std::int32_t, std::int32_t>> expected{{2, 5}, {2, 9}, {7, 11}};
        EXPECT_EQ(result.duplicates, expected) << (raw ? "raw" : "precise");
    }

    CoordsList copies = cloud(3, 30, 72);
    for (int i = 10; i < 30; ++i) copies[i] = copies[i % 10];
    const RunResult many = test::computeOnEveryCore(sampleOf(copies, 0.4), RunOptions{});
    ASSERT_EQ(many.duplicates.size(), 20u);
    for (std::size_t i = 0; i < many.duplicates.size(); ++i)
        EXPECT_EQ(many.duplicates[i], std::make_pair(std::int32_t(i % 10), std::int32_t(i + 10)));
}

TEST(RegionRun, FlatDataNameTheDimensionTheySpan) {
    struct Case {
        const char* name;
        CoordsList points;
        std::int32_t spanned;
    };
    CoordsList plane = cloud(3, 15, 81, 1e4);
    for (Coords& x : plane) x[2] = 2 * x[0] - x[1] + 7;
    CoordsList line = cloud(3, 10, 82);
    for (Coords& x : line) x = {x[0], 3 * x[0], -x[0] + 1};
    CoordsList constant = cloud(4, 12, 83, 1e-3);
    for (Coords& x : constant) x[1] = 0.25;
    const Case cases[] = {
        {"plane in 3 dimensions", plane, 2},
        {"line in 3 dimensions", line, 1},
        {"constant coordinate in 4 dimensions", constant, 3},
        {"one point repeated", CoordsList(6, Coords{1, 2, 3}), 0},
    };
    for (const Case& c : cases) {
        for (const bool raw : {false, true}) {
            const std::string name = std::string(c.name) + (raw ? ", raw" : ", precise");
            const RunResult result = test::computeOnEveryCore(sampleOf(c.points, 0.4), raw ? rawOptions() : RunOptions{});
            EXPECT_EQ(result.status, RegionStatus::Flat) << name;
            EXPECT_EQ(result.spannedDimension, c.spanned) << name;
            EXPECT_TRUE(result.facets.empty()) << name;
        }
    }
}

// Flat means flat in every scaling of the coordinates: data in mixed units
// and data thin along one coordinate are not, in the raw run and the precise one.
TEST(RegionRun, MixedUnitsAndThinCoordinatesAreNotFlat) {
    CoordsList mixed = cloud(2, 30, 85);
    for (Coords& x : mixed) x[1] *= 1e6;
    CoordsList thin = cloud(3, 30, 86);
    for (Coords& x : thin) x[2] *= 1e-6;
    for (const bool raw : {false, true}) {
        const RunResult wide = test::computeOnEveryCore(sampleOf(mixed, 0.4), raw ? rawOptions() : RunOptions{});
        EXPECT_EQ(wide.status, RegionStatus::Ok) << (raw ? "raw" : "precise") << ": " << statusName(wide.status);
        EXPECT_EQ(wide.spannedDimension, 2);
        const RunResult narrow = test::computeOnEveryCore(sampleOf(thin, 0.4), raw ? rawOptions() : RunOptions{});
        EXPECT_NE(narrow.status, RegionStatus::Flat) << (raw ? "raw" : "precise");
        EXPECT_EQ(narrow.spannedDimension, 3);
    }
}

// Inputs outside the computation's preconditions end with their status and
// no facets, in the raw run and the precise one alike.
TEST(RegionRun, InvalidInputGivesItsStatus) {
    struct Case {
        const char* name;
        void (*change)(Sample&);
        RegionStatus status;
    };
    const Case cases[] = {
        {"d = 1", [](Sample& s) { s.d = 1; }, RegionStatus::DimensionTooSmall},
        {"alpha 0", [](Sample& s) { s.alpha = 0, s.alphaRaw = 0; }, RegionStatus::DepthOutOfRange},
        {"alpha 1.2", [](Sample& s) { s.alpha = 1.2, s.alphaRaw = 1.2f; }, RegionStatus::DepthOutOfRange},
        {"alpha not a number", [](Sample& s) { s.alpha = std::nan(""), s.alphaRaw = std::nanf(""); },
         RegionStatus::DepthOutOfRange},
        {"n = d", [](Sample& s) { s.n = 3; }, RegionStatus::TooFewPoints},
        {"a point missing",
         [](Sample& s) {
             s.points.pop_back();
             s.rawPoints.pop_back();
         },
         RegionStatus::ShortCloud},
        {"a coordinate missing",
         [](Sample& s) {
             s.points[4].pop_back();
             s.rawPoints[4].pop_back();
         },
         RegionStatus::ShortCloud},
        {"not a number",
         [](Sample& s) {
             s.points[2][1] = std::nan("");
             s.rawPoints[2][1] = std::nanf("");
         },
         RegionStatus::NotFinite},
        {"infinite",
         [](Sample& s) {
             s.points[0][0] = -std::numeric_limits<double>::infinity();
             s.rawPoints[0][0] = -std::numeric_limits<float>::infinity();
         },
         RegionStatus::NotFinite},
        {"alpha 1", [](Sample& s) { s.alpha = 1, s.alphaRaw = 1; }, RegionStatus::SinglePoint},
        {"a coordinate of -1.8e308, finite but beyond 1e300",
         [](Sample& s) {
             s.points[3][2] = -std::numeric_limits<double>::max();
             s.rawPoints[3][2] = -std::numeric_limits<float>::infinity();
         },
         RegionStatus::NotFinite},
        {"alpha 5e-324, whose n * alpha is no normal double",
         [](Sample& s) { s.alpha = std::numeric_limits<double>::denorm_min(), s.alphaRaw = 0; },
         RegionStatus::DepthOutOfRange},
    };
    for (const Case& c : cases) {
        for (const bool raw : {false, true}) {
            Sample sample = sampleOf(cloud(3, 10, 91), 0.5);
            c.change(sample);
            const RunResult result = test::computeOnEveryCore(sample, raw ? rawOptions() : RunOptions{});
            const std::string name = std::string(c.name) + (raw ? ", raw" : ", precise");
            EXPECT_EQ(result.status, c.status) << name << ": " << statusName(result.status);
            EXPECT_TRUE(result.facets.empty()) << name;
            EXPECT_TRUE(result.region.facets.empty()) << name;
        }
    }
}

} // namespace
} // namespace zregion

namespace zregion {
namespace {

// One point lowest and another highest in every coordinate: standardised,
// their difference lies along the all-ones direction, a false tie that once
// gave facets without finite normals and chords through the interior. Every
// region the run returns must pass the full check; a run that cannot vouch
// for its region refuses it; standardised with a different range for every
// coordinate, every run vouches for its region.
TEST(RegionRun, CornerPointsNeverGiveAWrongRegion) {
    std::vector<std::pair<std::string, Sample>> cases;
    cases.emplace_back("plane, four points",
                       sampleOf({{0.32981, -0.20923}, {0.13315, -0.06561}, {-0.69933, -1.04611}, {2.30064, 0.61917}},
                                0.4));
    for (int d = 2; d <= 3; ++d) {
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            SeededRandom random(seed * 10 + std::uint64_t(d));
            const int n = d + 3 + int(seed % 6);
            CoordsList points(static_cast<std::size_t>(n), Coords(static_cast<std::size_t>(d)));
            for (Coords& x : points)
                for (double& c : x) c = random.uniform();
            for (int j = 0; j < d; ++j) {
                points[0][j] = -0.3 * random.uniform();
                points[1][j] = 1.0 + 0.3 * random.uniform();
            }
            const double alpha = 0.2 + 0.1 * double(seed % 5);
            cases.emplace_back("d " + std::to_string(d) + ", seed " + std::to_string(seed), sampleOf(points, alpha));
        }
    }
    for (const auto& [name, sample] : cases) {
        const RunResult r = test::computeOnEveryCore(sample, RunOptions{});
        ASSERT_EQ(r.status, RegionStatus::Ok) << name << ": " << statusName(r.status);
        EXPECT_TRUE(r.facetCheck.passed) << name;
        const test::OracleReport report =
            test::checkRegion(name, sample.points, r.alpha, test::judgedFacets(r.facets), preciseJudgement());
        EXPECT_TRUE(report.ok) << report.message;
    }
    EXPECT_EQ(cases.size(), 25u);
}

// Every facet of a precise run names one of its defining points, by its
// place in the data, for the check to start from: each facet's check then
// settles in the pass about that point, with the full selection never
// needed, whether the data were standardised, joggled or computed at another
// power of two. The naming only speeds the check: without it, or with a
// wrong point, the report is the same up to the rounding of its sums, and
// with it the same on any number of threads.
TEST(RegionRun, FacetsNameAPointOfTheirLevel) {
    CoordsList rounded = test::makeCloud(3, 50, 6, test::Shape::CorrelatedGauss);
    for (Coords& x : rounded)
        for (double& c : x) c = std::round(2 * c) / 2;
    CoordsList huge = test::makeCloud(3, 40, 5, test::Shape::HeavyTails);
    for (Coords& x : huge)
        for (double& c : x) c *= 1e90;
    struct Case {
        const char* name;
        CoordsList points;
        double alpha;
    };
    const Case cases[] = {
        {"d3 at the median", test::makeCloud(3, 60, 31, test::Shape::CorrelatedGauss), 0.5},
        {"d3 with a fraction", test::makeCloud(3, 60, 32, test::Shape::Sphere), 0.27},
        {"d2", test::makeCloud(2, 40, 33, test::Shape::Box), 0.2},
        {"d4", test::makeCloud(4, 30, 34, test::Shape::CorrelatedGauss), 0.4},
        {"joggled", rounded, 0.3},
        {"extreme magnitude", huge, 0.35},
    };
    for (const Case& c : cases) {
        const RunResult r = test::computeOnEveryCore(sampleOf(c.points, c.alpha));
        ASSERT_EQ(r.status, RegionStatus::Ok) << c.name;
        EXPECT_TRUE(r.facetCheck.passed) << c.name;
        EXPECT_GT(r.facetCheck.facetsChecked, 0u) << c.name;
        EXPECT_EQ(r.facetCheck.fullSelections, 0u) << c.name;
        if (r.joggled) continue;
        std::vector<PolytopeFacet> unnamed = r.facets, misnamed = r.facets;
        for (std::size_t i = 0; i < r.facets.size(); ++i) {
            unnamed[i].levelPoint = -1;
            misnamed[i].levelPoint = std::int32_t((i * 7) % c.points.size());
        }
        WorkerPool one(1), three(3);
        const FacetOffsetReport named = checkFacetOffsets(c.points, c.alpha, r.facets, doubleCheckBound, one);
        EXPECT_EQ(named.fullSelections, 0u) << c.name;
        EXPECT_EQ(checkFacetOffsets(c.points, c.alpha, r.facets, doubleCheckBound, three).worstDeviation,
                  named.worstDeviation) << c.name;
        for (const auto* facets : {&unnamed, &misnamed}) {
            const FacetOffsetReport other = checkFacetOffsets(c.points, c.alpha, *facets, doubleCheckBound, one);
            EXPECT_EQ(other.passed, named.passed) << c.name;
            EXPECT_EQ(other.facetsChecked, named.facetsChecked) << c.name;
            EXPECT_NEAR(other.worstDeviation, named.worstDeviation, 1e-14) << c.name;
        }
    }
}

} // namespace
} // namespace zregion
