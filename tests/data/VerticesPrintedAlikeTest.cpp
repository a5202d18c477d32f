#include "data/VerticesPrintedAlike.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zregion {
namespace {

// One facet per vertex, as the library's region lists a vertex in every facet that holds it.
TrimmedRegion planeRegion(std::pair<float, float> centre, const std::vector<std::pair<float, float>>& vertices) {
    TrimmedRegion region;
    region.centre = Point(2);
    region.centre.coords = {centre.first, centre.second};
    for (const auto& [x, y] : vertices) {
        Facet& f = region.facets.emplace_back(2);
        ExtremePoint& v = f.vertices.emplace_back(2);
        v[0] = x;
        v[1] = y;
    }
    return region;
}

// Distinct vertices that print alike are counted after the centre is added
// back; the float rounding of one vertex and vertices that print apart are not.
TEST(VerticesPrintedAlike, CountsDistinctVerticesWhoseTextIsTheSame) {
    struct Case {
        const char* name;
        std::pair<float, float> centre;
        std::vector<std::pair<float, float>> vertices;
        std::size_t alike;
    };
    const Case cases[] = {
        {"a million from the origin", {1e6f, 0.0f}, {{0.125f, 0.5f}, {0.375f, 0.5f}, {0.25f, 0.75f}}, 2},
        {"near the origin", {0.0f, 0.0f}, {{0.125f, 0.5f}, {0.375f, 0.5f}, {0.25f, 0.75f}}, 0},
        {"one vertex in float rounding", {0.0f, 0.0f}, {{0.5f, 0.25f}, {0.50000006f, 0.25f}}, 0},
        {"one vertex in several facets", {1e6f, 0.0f}, {{0.125f, 0.5f}, {0.125f, 0.5f}}, 0},
        {"six digits apart", {0.0f, 0.0f}, {{0.5f, 0.25f}, {0.50001f, 0.25f}}, 0},
        {"alike in six digits", {0.0f, 0.0f}, {{5.0f, 0.25f}, {5.000004f, 0.25f}}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(verticesPrintedAlike(planeRegion(c.centre, c.vertices), {1.0, 1.0}, 1e-6), c.alike) << c.name;
}

} // namespace
} // namespace zregion
