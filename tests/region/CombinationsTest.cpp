/*
 * Checks the two successor functions over index lists by stepping them and comparing with
 * written-out results. nextCombination is followed along whole sequences, nextDefiningSet through
 * single steps and then a full walk, both up to a list whose first member is -1.
 */
#include "region/Combinations.h"

#include <gtest/gtest.h>

#include <vector>

namespace zregion {
namespace {

// Each neighbouring pair in the sequence is one step to check. The sentinel only has its first
// member replaced, so {2, 3, 4} is followed by {-1, 3, 4}.
struct SequenceCase {
    const char* name;
    std::int32_t N;
    std::vector<IndexList> sequence;  // from the first combination to the sentinel
};

TEST(CombinationsTest, SuccessorsRunThroughAllSubsetsInLexicographicOrder) {
    const SequenceCase cases[] = {
        {"3 of 5", 5, {{0, 1, 2}, {0, 1, 3}, {0, 1, 4}, {0, 2, 3}, {0, 2, 4}, {0, 3, 4},
                       {1, 2, 3}, {1, 2, 4}, {1, 3, 4}, {2, 3, 4}, {-1, 3, 4}}},
        {"4 of 4", 4, {{0, 1, 2, 3}, {-1, 1, 2, 3}}},
        {"1 of 4", 4, {{0}, {1}, {2}, {3}, {-1}}},
        {"2 of 3", 3, {{0, 1}, {0, 2}, {1, 2}, {-1, 2}}},
    };
    for (const SequenceCase& c : cases) {
        for (std::size_t i = 0; i + 1 < c.sequence.size(); ++i) {
            const IndexList before = c.sequence[i];
            EXPECT_EQ(nextCombination(before, c.N), c.sequence[i + 1]) << c.name << ", step " << i;
            EXPECT_EQ(before, c.sequence[i]) << c.name << ": the argument is left alone";
        }
    }
}

// With d = 3 and 6 points, {0, 4, 5} has its last two members at their largest, so the first rises
// to 1 and the others restart behind it as 2 and 3.
TEST(CombinationsTest, DefiningSetsStepTheirFirstDMembers) {
    struct Case {
        const char* name;
        IndexList list;
        IndexList next;
    } cases[] = {
        {"members after the first d are kept", {0, 1, 2, 7}, {0, 1, 3, 7}},
        {"the last combination ends with -1", {3, 4, 5}, {-1, 4, 5}},
        {"a middle combination", {0, 4, 5}, {1, 2, 3}},
    };
    for (const Case& c : cases) EXPECT_EQ(nextDefiningSet(c.list, 3, 6), c.next) << c.name;
}

// The first-facet search relies on this walk visiting every d-subset once and then stopping.
TEST(CombinationsTest, DefiningSetWalkVisitsEverySubsetOnce) {
    IndexList current = {0, 1, 2};
    std::vector<IndexList> seen;
    // The cap of 100 ends the loop even if the sentinel never comes.
    while (current.front() >= 0 && seen.size() < 100) {
        seen.push_back(current);
        current = nextDefiningSet(current, 3, 7);
    }
    EXPECT_EQ(seen.size(), 35u);  // C(7, 3)
    // Strictly rising lists cannot repeat, so 35 of them are 35 different ones.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i - 1], seen[i]) << "step " << i;
}

} // namespace
} // namespace zregion
