#include "region/RegionCalculator.h"
#include "support/DataGenerator.h"
#include "RegionCases.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <list>

namespace zregion {
namespace {

using test::CoordsList;

// The walk asks about every facet it admits; the first refusal ends it with
// status TiesMet and no facets, and nothing is asked after it. An answer
// that never refuses leaves the walk as it is without the question.
TEST(FacetAdmission, TheFirstRefusedFacetEndsTheWalk) {
    const CoordsList data = test::mixedGaussian(3, 24, 41);
    const auto run = [&](std::size_t refuseAt, std::size_t& asked) {
        RegionSettings<double> settings;
        settings.freeOfTies = [&asked, refuseAt](const BasicPointSet<double>&, const BasicFacet<double>&) {
            return ++asked != refuseAt;
        };
        RegionCalculator<double> calculator(0.4, 3, int(data.size()), test::pointsOf<double>(data, 3), settings);
        calculator.enumerateFacets();
        const std::list<BasicFacet<double>> facets = calculator.assembleFacets();
        return std::make_pair(calculator.status, facets);
    };
    std::size_t askedOfAll = 0;
    const auto all = run(0, askedOfAll);
    ASSERT_EQ(all.first, RegionStatus::Ok);
    const CalculatorRun<double> plain = test::runCalculator<double>(data, 0.4);
    ASSERT_EQ(all.second.size(), plain.facets.size());
    auto facet = plain.facets.begin();
    for (const BasicFacet<double>& f : all.second) EXPECT_EQ(f.defset, (facet++)->defset);
    ASSERT_GT(askedOfAll, 20u);

    for (const std::size_t refuseAt : {std::size_t(1), std::size_t(5), askedOfAll}) {
        std::size_t asked = 0;
        const auto stopped = run(refuseAt, asked);
        EXPECT_EQ(stopped.first, RegionStatus::TiesMet) << "refused at " << refuseAt;
        EXPECT_TRUE(stopped.second.empty()) << "refused at " << refuseAt;
        EXPECT_EQ(asked, refuseAt);
    }
}

} // namespace
} // namespace zregion
