/*
 * Tests FacetAudit, which judges whether a facet splits the point set the way its own fields
 * claim. The helper walk supplies facets, points and k from a double calculator; the audit must
 * accept those facets and refuse copies spoiled in one way at a time. The last test switches the
 * audit on inside a float walk through RegionSettings and looks at the status and the facets that
 * walk leaves.
 */
#include "region/FacetAudit.h"
#include "region/RegionCases.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zregion::test {
namespace {

// A region the double walk finds in full, and the points in its final order.
struct Walked {
    BasicPointSet<double> points;
    std::int32_t k = 0;
    std::list<BasicFacet<double>> facets;
};

Walked walk(int d, int n, double alpha, std::uint64_t seed) {
    const CoordsList data = makeCloud(d, n, seed, Shape::CorrelatedGauss);
    RegionCalculator<double> calc(alpha, d, n, pointsOf<double>(data, d));
    calc.enumerateFacets();
    // EXPECT is used because a failing ASSERT returns without a value, which a function returning
    // Walked does not allow.
    EXPECT_EQ(calc.status, RegionStatus::Ok);
    // The points come from the calculator after the walk, not from data, because the indices in
    // defset and scheme refer to the calculator's order.
    return {calc.points, calc.k, {calc.facets.begin(), calc.facets.end()}};
}

TEST(FacetAudit, AcceptsEveryFacetOfARightWalk) {
    int audited = 0;
    for (int d = 2; d <= 5; ++d) {
        const Walked w = walk(d, 3 * d + 5, 0.4, 11u + std::uint64_t(d));
        const FacetAudit<double> audit(w.points, w.k);
        for (const auto& f : w.facets) {
            EXPECT_TRUE(audit.accepts(f)) << "d " << d << ", facet with belowCount " << f.belowCount;
            ++audited;
        }
    }
    // Guards against a hollow pass: had the walks found few facets, the loop above would succeed
    // with little checked.
    EXPECT_GT(audited, 50);
}

// What drift does to a facet: every kind must be refused.
TEST(FacetAudit, RefusesFacetsThatDoNotSplitTheDataAsTheySay) {
    const Walked w = walk(3, 14, 0.4, 5u);
    const BasicFacet<double> good = w.facets.front();
    const std::int32_t n = std::int32_t(w.points.size());
    // Finds the lowest non-member on the wanted side of the facet, or -1 if there is none. The
    // cases use the result as an index straight away, so the facet must have a point on each side.
    auto firstOff = [&](const BasicFacet<double>& f, bool above) {
        for (std::int32_t j = 0; j < n; ++j)
            if (f.scheme.test(j) == above && std::find(f.defset.begin(), f.defset.end(), j) == f.defset.end())
                return j;
        return -1;
    };
    struct Case {
        const char* name;
        std::function<void(BasicFacet<double>&, BasicPointSet<double>&)> spoil;
    };
    // The first two cases change scheme and belowCount together, so counting the bits of scheme
    // would not reveal them. With k = 5 (from 14 * 0.4 = 5.6), a belowCount of 6 puts position 5
    // among the points below instead of among the members.
    const Case cases[] = {
        {"a point above marked below",
         [&](auto& f, auto&) { f.scheme.reset(std::size_t(firstOff(f, true))); ++f.belowCount; }},
        {"a point below marked above",
         [&](auto& f, auto&) { f.scheme.set(std::size_t(firstOff(f, false))); --f.belowCount; }},
        {"belowCount off by one", [](auto& f, auto&) { ++f.belowCount; }},
        {"position k outside the block", [&](auto& f, auto&) { f.belowCount = w.k + 1; }},
        {"normal of the opposite sense", [](auto& f, auto&) { f.normal.negate(); }},
        {"a member twice", [](auto& f, auto&) { f.defset[1] = f.defset[0]; }},
        {"a member marked above", [](auto& f, auto&) { f.scheme.set(std::size_t(f.defset[2])); }},
        {"a point on the hyperplane",
         [&](auto& f, auto& pts) {
             // The midpoint of two members lies on their hyperplane.
             const std::int32_t j = firstOff(f, true);
             for (std::size_t c = 0; c < pts[j].coords.size(); ++c)
                 pts[j][c] = 0.5 * (pts[f.defset[0]][c] + pts[f.defset[1]][c]);
         }},
    };
    for (const Case& c : cases) {
        BasicFacet<double> f = good;
        BasicPointSet<double> pts = w.points;
        c.spoil(f, pts);
        EXPECT_FALSE(FacetAudit<double>(pts, w.k).accepts(f)) << c.name;
    }
    // The unspoiled facet must still pass, which ties the refusals above to the spoiling and not
    // to the facet chosen.
    EXPECT_TRUE(FacetAudit<double>(w.points, w.k).accepts(good));
}

// The walk stops at the first facet that fails and keeps nothing; where
// every facet passes it finds the same facets as without the check.
TEST(FacetAudit, CheckedWalkStopsAtDriftAndChangesNothingElse) {
    struct Case {
        const char* name;
        int d, n;
        double spread;
        bool drifts;
    };
    // The drifts column holds for exactly the points drawn below. Changing the seed formula, n or
    // spread gives other points, and the expected outcome must then be established again.
    const Case cases[] = {
        {"plane, spread 9", 2, 60, 9.0, false},
        {"space, spread 9", 3, 30, 9.0, false},
        {"d 4, spread 1", 4, 30, 1.0, true},
    };
    for (const Case& c : cases) {
        TestRandom rng(std::uint64_t(c.d * 100 + c.n));
        std::vector<Point> points;
        for (int i = 0; i < c.n; ++i) {
            Point p(c.d);
            for (float& x : p.coords) x = float(rng.uniform(0, c.spread));
            points.push_back(p);
        }
        RegionSettings<float> checked;
        checked.auditFacets = true;
        RegionCalculator<float> withCheck(0.5f, c.d, c.n, points, checked);
        withCheck.enumerateFacets();
        if (c.drifts) {
            EXPECT_EQ(withCheck.status, RegionStatus::Drifted) << c.name;
            EXPECT_TRUE(withCheck.facets.empty()) << c.name;
        } else {
            RegionCalculator<float> without(0.5f, c.d, c.n, points);
            without.enumerateFacets();
            EXPECT_EQ(withCheck.status, RegionStatus::Ok) << c.name;
            ASSERT_EQ(withCheck.facets.size(), without.facets.size()) << c.name;
            auto a = withCheck.facets.begin();
            for (const Facet& f : without.facets) {
                EXPECT_EQ(a->defset, f.defset) << c.name;
                // Normals are compared exactly, with no tolerance, since the check may only read
                // the facets and must not alter the arithmetic.
                EXPECT_EQ(a->normal.coords, f.normal.coords) << c.name;
                ++a;
            }
        }
    }
}

} // namespace
} // namespace zregion::test
