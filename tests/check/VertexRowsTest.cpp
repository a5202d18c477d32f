#include "check/VertexRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zregion {
namespace {

using Rows = std::vector<std::vector<double>>;

Rows rowsOf(const VertexRows& v) {
    Rows rows;
    for (std::span<const double> r : v) rows.emplace_back(r.begin(), r.end());
    return rows;
}

// Rows read back as they went in, whichever way they were built.
TEST(VertexRows, RowsReadBackInOrder) {
    const Rows three{{1, 2, 3}, {4, 5, 6}, {-7, 8.5, 0}};
    VertexRows pushed;
    for (const auto& r : three) pushed.push_back(r);
    const VertexRows listed{{1, 2, 3}, {4, 5, 6}, {-7, 8.5, 0}};
    for (const VertexRows& rows : {pushed, listed, VertexRows(three)}) {
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows.dimension(), 3u);
        EXPECT_EQ(rowsOf(rows), three);
        EXPECT_EQ(rows[1][2], 6.0);
        EXPECT_EQ(rows.back()[0], -7.0);
        EXPECT_EQ(rows.end() - rows.begin(), 3);
        EXPECT_EQ(rows.coordinates().size(), 9u);
    }
    EXPECT_EQ(pushed, listed);
}

// A row written through its span changes that row only; resizing keeps the
// leading rows and equality sees every coordinate.
TEST(VertexRows, RowsWriteInPlace) {
    VertexRows rows(2, 3);
    EXPECT_EQ(rowsOf(rows), (Rows{{0, 0}, {0, 0}, {0, 0}}));
    for (std::span<double> r : rows) r[1] = double(&r[0] - rows.data());
    rows[0][0] = 9;
    EXPECT_EQ(rowsOf(rows), (Rows{{9, 0}, {0, 2}, {0, 4}}));
    VertexRows copy = rows;
    EXPECT_EQ(copy, rows);
    copy[2][0] = 1;
    EXPECT_NE(copy, rows);
    rows.resize(2, 2);
    EXPECT_EQ(rowsOf(rows), (Rows{{9, 0}, {0, 2}}));
    auto found = std::find_if(rows.begin(), rows.end(), [](std::span<const double> r) { return r[1] == 2; });
    EXPECT_EQ(found - rows.begin(), 1);
    rows.clear();
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(rows.size(), 0u);
    EXPECT_EQ(rows.begin(), rows.end());
    // A set of rows without any row has no dimension to compare.
    EXPECT_EQ(VertexRows(), VertexRows(3, 0));
}

} // namespace
} // namespace zregion
