#include "data/VertexTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zregion {
namespace {

std::string cachedText(VertexTexts& texts, const std::vector<double>& vertex) {
    std::vector<char> out(VertexTexts::textRoom(vertex.size()));
    return std::string(out.data(), texts.write(vertex, out.data()));
}

std::string formedText(const std::vector<double>& vertex) {
    std::vector<char> out(VertexTexts::textRoom(vertex.size()));
    return std::string(out.data(), VertexTexts::form(vertex, out.data()));
}

// Vertices that differ in a bit only (signed zeros, neighbouring doubles, the
// NaNs) keep their own texts, whether they share one slot or many; a vertex
// met again is copied, and a change of dimension starts afresh.
TEST(VertexTexts, GivesEachVertexTheTextFormedAfresh) {
    const double tiny = std::numeric_limits<double>::denorm_min();
    const std::vector<std::vector<double>> vertices = {
        {0.0, 1.5, -2},  {-0.0, 1.5, -2}, {0.0, std::nextafter(1.5, 2.0), -2}, {1e300, -tiny, 0.1},
        {std::nan(""), std::numeric_limits<double>::infinity(), -2.2250738585072014e-308},
    };
    for (const std::size_t slots : {std::size_t(1), std::size_t(3), VertexTexts::defaultSlots}) {
        SCOPED_TRACE(std::to_string(slots) + " slots");
        VertexTexts texts(slots);
        for (int round = 0; round < 3; ++round)
            for (const std::vector<double>& v : vertices) ASSERT_EQ(cachedText(texts, v), formedText(v));
        // With a slot for each, the first round forms the texts and the later ones copy them.
        if (slots == VertexTexts::defaultSlots) {
            EXPECT_EQ(texts.formed(), vertices.size());
        }
        for (const std::vector<double>& v : {std::vector<double>{0.1, 0.2}, std::vector<double>{0.1, 0.2, 0.3, 0.4}})
            EXPECT_EQ(cachedText(texts, v), formedText(v));
        EXPECT_EQ(cachedText(texts, vertices[0]), formedText(vertices[0]));
    }
    EXPECT_EQ(formedText({-0.0, 1e-7}), "(-0;1e-07;) ");
}

} // namespace
} // namespace zregion
