/*
 * Feeds small texts to the reader of tables and counted files and checks the points, column names
 * and layout it finds, or the start of the error it throws. readTable() wraps each text in a
 * stream under the name t.csv, so no file is touched and the expected errors begin with that name;
 * tableOptions() gives the settings of a run whose depth level comes from elsewhere. Besides the
 * table of cases, separate tests cover the recorded shape of a table, fields without end and rows
 * with too many fields.
 */
#include "reading/RecordReader.h"
#include "reading/StrictReader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace zregion::test {
namespace {

using cli::InputError;
using cli::StrictReadOptions;
using cli::StrictSample;
using Rows = std::vector<std::vector<double>>;

StrictReadOptions tableOptions(std::vector<std::string> columns = {}, bool dropMissing = false) {
    StrictReadOptions o;
    // A table carries no depth level, so without this it is refused, as the last case shows. A
    // counted file holds its own and is accepted with default options.
    o.alphaOverridden = true;
    o.columns = std::move(columns);
    o.dropMissing = dropMissing;
    return o;
}

StrictSample readTable(const std::string& text, const StrictReadOptions& options) {
    std::istringstream in{text};
    return cli::readSampleStream(in, "t.csv", options);
}

// A non-empty message marks a case that must be refused, and points and columns are then ignored.
// An accepted case needs at least one point, because the test looks at the first and last.
struct Case {
    const char* name;
    std::string text;
    StrictReadOptions options;
    Rows points;                       // expected when `message` is empty
    std::vector<std::string> columns;  // expected names
    const char* message = "";          // the start of the expected error
};

// Places count bytes from 1. A header one name shorter than its rows makes the first field a row
// name; two names short is refused. In --columns, c and 1 pick the third and first column, so
// 1,2,3 gives 3,1. Some literals are split where a digit follows a hexadecimal escape, which would
// otherwise take the digit in. The NUL case passes its length, 13, because the string would else
// end at the NUL.
const Case cases[] = {
    {"comma with header", "x,y\n1,2\n3,4\n5,7\n", tableOptions(), {{1, 2}, {3, 4}, {5, 7}}, {"x", "y"}},
    {"semicolon with decimal commas refused", "x;y\n1,5;2\n3;4\n", tableOptions(), {}, {},
     "t.csv:2:1: expected a number, found \"1,5\" in column \"x\" (field 1) (a decimal comma?"},
    {"semicolon", "a;b;c\n1;2;3\n4;5;6\n7;8;10\n2;9;4\n", tableOptions(),
     {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}, {2, 9, 4}},
     {"a", "b", "c"}},
    {"tab without header", "1\t2\n3\t4\n5\t7\n", tableOptions(), {{1, 2}, {3, 4}, {5, 7}}, {}},
    {"whitespace without header", "  5.1 3.5  1.4\n4.9 3.0 1.4\n4.7 3.2 1.3\n4.6 3.1 1.5\n", tableOptions(),
     {{5.1, 3.5, 1.4}, {4.9, 3.0, 1.4}, {4.7, 3.2, 1.3}, {4.6, 3.1, 1.5}}, {}},
    {"CRLF, comments and blank lines", "# measured 2024\r\nx,y\r\n\r\n1,2\r\n# a break\r\n3,4\r\n5,7\r\n",
     tableOptions(), {{1, 2}, {3, 4}, {5, 7}}, {"x", "y"}},
    {"quoted names with separator, quote and line end", "\"a,1\",\"say \"\"b\"\"\",\"c\nd\"\n1,2,3\n4,5,6\n7,8,9\n2,9,4\n",
     tableOptions(), {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {2, 9, 4}}, {"a,1", "say \"b\"", "c\nd"}},
    {"quoted numbers", "\"x\",\"y\"\n\"1\",\" 2\"\n3,4\n5,7\n", tableOptions(), {}, {},
     "t.csv:2:5: expected a number, found \" 2\""},
    {"byte order mark", "\xEF\xBB\xBFx,y\n1,2\n3,4\n5,7\n", tableOptions(), {{1, 2}, {3, 4}, {5, 7}}, {"x", "y"}},
    {"R write.table row names", "\"x\" \"y\"\n\"1\" 1 2\n\"2\" 3 4\n\"3\" 5 7\n", tableOptions(),
     {{1, 2}, {3, 4}, {5, 7}}, {"x", "y"}},
    {"pandas index column", ",x,y\n0,1,2\n1,3,4\n2,5,7\n", tableOptions(), {{1, 2}, {3, 4}, {5, 7}}, {"x", "y"}},
    {"columns by name and number", "a,b,c\n1,2,3\n4,5,6\n7,8,10\n", tableOptions({"c", "1"}),
     {{3, 1}, {6, 4}, {10, 7}}, {"c", "a"}},
    {"unknown column", "a,b,c\n1,2,3\n4,5,6\n", tableOptions({"d"}), {}, {},
     "t.csv: --columns names \"d\", which the table does not have; its columns are a, b, c"},
    {"text column left out", "w,h,kind\n1,2,cat\n3,4,dog\n5,7,cat\n", tableOptions({"w", "h"}),
     {{1, 2}, {3, 4}, {5, 7}}, {"w", "h"}},
    {"text column not left out", "w,h,kind\n1,2,cat\n3,4,dog\n5,7,cat\n", tableOptions(), {}, {},
     "t.csv:2:5: expected a number, found \"cat\" in column \"kind\" (field 3); --drop-missing skips such rows, "
     "--columns picks the numeric columns"},
    {"NA refused", "x,y\n1,2\n3,NA\n5,7\n", tableOptions(), {}, {},
     "t.csv:3:3: missing value \"NA\" in column \"y\" (field 2); --drop-missing"},
    {"empty field refused", "1,2\n3,\n5,7\n", tableOptions(), {}, {}, "t.csv:2:3: missing value \"\" in field 2"},
    {"nan refused as missing", "1 2\n3 NaN\n5 7\n", tableOptions(), {}, {}, "t.csv:2:3: missing value \"NaN\""},
    {"missing dropped", "x,y\n1,2\nNA,4\n5,\n5,7\n6,nan\n7,x\n8,9\n", tableOptions({}, true),
     {{1, 2}, {5, 7}, {8, 9}}, {"x", "y"}},
    {"infinity refused even with dropping", "x,y\n1,2\n3,-Inf\n5,7\n", tableOptions({}, true), {}, {},
     "t.csv:3:3: coordinates must be finite, found \"-Inf\""},
    {"ragged row", "x,y,z\n1,2,3\n4,5\n6,7,8\n", tableOptions(), {}, {},
     "t.csv:3:1: this row has 2 fields, line 1 has 3"},
    {"header shorter than the rows by two", "x,y\n1,2,3,4\n5,6,7,8\n", tableOptions(), {}, {},
     "t.csv:2:1: this row has 4 fields, the header on line 1 has 2"},
    {"unclosed quote", "x,y\n1,\"2\n3,4\n", tableOptions(), {}, {}, "t.csv:2:3: the quoted field has no closing quote"},
    {"text after a closing quote", "\"x\"y,z\n1,2\n", tableOptions(), {}, {},
     "t.csv:1:4: unexpected text after the closing quote"},
    {"header without rows", "x,y\n# nothing\n", tableOptions(), {}, {}, "t.csv:3:1: the table holds a header and no rows"},
    {"escape byte", "x,y\n1,2\n3,\x1b[2J\n", tableOptions(), {}, {}, "t.csv:3:3: unexpected byte \\x1b (ESC)"},
    {"escaped bytes in a cell", "x,y\n1,2\n3,\xc2\x9b" "2J\n", tableOptions(), {}, {},
     "t.csv:3:3: expected a number, found \"\\xc2\\x9b2J\""},
    {"NUL byte", std::string("x,y\n1,2\n3,4\0\n", 13), tableOptions(), {}, {}, "t.csv:3:4: unexpected byte \\x00 (NUL)"},
    {"counted file stays accepted", "0.5 2 3\n0 0\n1 0 0 1\n", StrictReadOptions{}, {{0, 0}, {1, 0}, {0, 1}}, {}},
    {"counted file with alpha, d and n on lines of their own", "0.5\n2\n3\n0 0\n1 0\n0 1\n", StrictReadOptions{},
     {{0, 0}, {1, 0}, {0, 1}}, {}},
    {"counted file with d and n below alpha", "0.5\n2 3\n0 0 1 0 0 1\n", StrictReadOptions{}, {{0, 0}, {1, 0}, {0, 1}}, {}},
    {"pairs starting like alpha, d and n are a table", "0.5 2\n3 4\n5 7\n", tableOptions(), {{0.5, 2}, {3, 4}, {5, 7}},
     {}},
    {"counted file of 3-D points", "0.5 3 4\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n", StrictReadOptions{},
     {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {}},
    {"counted file refuses a byte order mark", "\xEF\xBB\xBF" "0.5 2 3\n0 0\n1 0\n0 1\n", StrictReadOptions{}, {}, {},
     "t.csv:1:1: the file starts with a byte order mark (\\xef\\xbb\\xbf)"},
    {"counted file refuses --columns", "0.5 2 3\n0 0\n1 0\n0 1\n", tableOptions({"1", "2"}), {}, {},
     "t.csv: --columns applies to tables"},
    {"no more rows than columns", "x,y,z\n1,2,3\n4,5,6\n7,8,10\n", tableOptions(), {}, {},
     "t.csv: the table gives 3 rows of numbers in d = 3 columns; a region needs more rows than columns"},
    {"one column", "x\n1\n2\n3\n", tableOptions(), {}, {},
     "t.csv: the table gives 1 column(s) of numbers; a region needs at least 2"},
    {"table without alpha", "x,y\n1,2\n3,4\n5,7\n", StrictReadOptions{}, {}, {},
     "t.csv is a table, and a table holds no depth level: give it with -a"},
};

TEST(TableReader, AwkwardFilesGiveTheirPointsOrThePlaceOfTheFault) {
    for (const Case& c : cases) {
        if (*c.message) {
            try {
                // Getting past this call means the text was accepted, which is itself a failure.
                // Exceptions other than InputError are not caught and fail the test too.
                readTable(c.text, c.options);
                ADD_FAILURE() << c.name << ": accepted";
            } catch (const InputError& e) {
                EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.name << ": " << e.what();
            }
            continue;
        }
        try {
            const StrictSample s = readTable(c.text, c.options);
            EXPECT_EQ(s.sample.points, c.points) << c.name;
            EXPECT_EQ(s.sample.columns, c.columns) << c.name;
            EXPECT_EQ(s.sample.n, std::int32_t(c.points.size())) << c.name;
            EXPECT_EQ(s.sample.d, std::int32_t(c.points.front().size())) << c.name;
            // An assertion, because back() on an empty rawPoints would be undefined. It leaves the
            // test function, so the remaining cases do not run after it fails.
            ASSERT_EQ(s.sample.rawPoints.size(), c.points.size()) << c.name;
            // rawPoints holds the coordinates in single precision, so the expected double is
            // rounded to float before the comparison.
            EXPECT_EQ(s.sample.rawPoints.back().back(), float(c.points.back().back())) << c.name;
        } catch (const InputError& e) {
            ADD_FAILURE() << c.name << ": " << e.what();
        }
    }
}

TEST(TableReader, ShapeNamesSeparatorHeaderRowNamesAndDroppedRows) {
    const StrictSample s =
        readTable("\xEF\xBB\xBF\"x\";\"y\"\n\"a\";1;2\n\"b\";NA;4\n\"c\";5;7\n\"d\";6;1\n", tableOptions({}, true));
    EXPECT_EQ(s.layout, cli::FileLayout::Table);
    EXPECT_EQ(s.table.separator, ';');
    EXPECT_TRUE(s.table.header);
    EXPECT_TRUE(s.table.rowNames);
    EXPECT_TRUE(s.byteOrderMark);
    EXPECT_EQ(s.table.droppedRows, 1u);
    EXPECT_EQ(s.table.firstDroppedLine, 3);
    EXPECT_EQ(s.pointLines, (std::vector<std::int32_t>{2, 4, 5}));
}

// A table's rows are read as a stream: a field or a word without end is
// refused once it is longer than any number, not when memory runs out.
TEST(TableReader, EndlessFieldsAreRefusedAtOnce) {
    // About a million digits, 256 times the 4096 bytes allowed. They appear as the whole file,
    // after a comma and as a blank-separated word, the first and last without a line end.
    const std::string endless(1 << 20, '7');
    for (const std::string& text : {endless, "x,y\n1," + endless + "\n", "x y\n1 2\n" + endless}) {
        try {
            readTable(text, tableOptions());
            ADD_FAILURE() << "accepted " << text.size() << " bytes";
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find("longer than 4096 bytes"), std::string::npos) << e.what();
        }
    }
}

// Field i holds the last digit of i, counted from 0: three fields with a comma give 0,1,2 and the
// eleventh holds 0 again. The values tell later which column was picked.
std::string rowOf(std::size_t fields, char separator) {
    std::string row;
    for (std::size_t i = 0; i < fields; ++i) row += (i ? std::string(1, separator) : "") + std::to_string(i % 10);
    return row + "\n";
}

// A row holds at most as many fields as a table has columns: one beyond is
// refused where it stands, on the line it belongs to, whichever row it is.
TEST(TableReader, RowsWiderThanAnyTableAreRefusedWhereTheyStand) {
    // The message checked below spells out 100000, so a change of this constant needs that text
    // and the column picked at the end changed too.
    const std::size_t most = cli::mostFieldsPerRow;
    // Begins with one name and gains as many more as the limit, so it ends one beyond it.
    std::string header = "x";
    for (std::size_t i = 0; i < most; ++i) header += ",x";
    struct WideCase {
        const char* name;
        std::string text;
        const char* message;
    };
    const WideCase cases[] = {
        {"first row", rowOf(most + 1, ','), "t.csv:1:"},
        {"blank-separated third row", "1 2\n3 4\n" + rowOf(most + 1, ' '), "t.csv:3:"},
        {"header row", header + "\n1,2\n", "t.csv:1:"},
    };
    for (const WideCase& c : cases) {
        try {
            readTable(c.text, tableOptions());
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const InputError& e) {
            const std::string what = e.what();
            // Only the line is fixed here; the column at which the row became too wide is left
            // open.
            EXPECT_EQ(what.rfind(c.message, 0), 0u) << c.name << ": " << what;
            EXPECT_NE(what.find("has more than 100000 fields; a table takes at most 100000 columns"), std::string::npos)
                << c.name << ": " << what;
        }
    }
    // At the limit the table is read, and --columns picks from it.
    const std::string widest = rowOf(most, ',') + rowOf(most, ',') + rowOf(most, ',') + rowOf(most, ',');
    // Columns count from 1: the second holds 1 and the 100000th holds 99999 % 10 = 9. Four rows
    // are more than the 2 columns picked, as the reader demands, and their being equal does not
    // matter to it.
    const StrictSample s = readTable(widest, tableOptions({"2", "100000"}));
    EXPECT_EQ(s.sample.d, 2);
    EXPECT_EQ(s.sample.points, Rows(4, {1, 9}));
}

} // namespace
} // namespace zregion::test
