/*
 * Reads a table row by row into a StrictSample whose points hold the chosen columns. TableParser
 * takes rows from a RecordReader and settles on the first one or two whether there is a header,
 * how many fields a row has and which columns are coordinates; after that readRow treats the rows
 * one at a time. header_, width_ and chosen_ are fixed before the first point is stored, and
 * readRow and the messages rely on them. finish sets d and n from what was kept and tests them,
 * and refused input leaves as an InputError.
 */
#include "reading/TableReader.h"

#include "reading/RecordReader.h"
#include "reading/VisibleText.h"
#include "region/Preconditions.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace zregion::cli {
namespace {

bool isNumber(const Field& f) {
    DecimalValue v;
    return parseDecimal(f.text, v);
}

// An empty field, "NA" and "nan" in upper or lower case count as missing; a sign makes a
// difference, so "-nan" does not.
bool isMissing(const Field& f) {
    std::string lower;
    for (char c : f.text) lower += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower.empty() || lower == "na" || lower == "nan";
}

// The first row is a header when no field is a number and at least one is a real name: "x,,y" is
// one, while "NA,NA" and "x,1" are data.
bool isHeader(const std::vector<Field>& row) {
    const bool anyNumber = std::any_of(row.begin(), row.end(), isNumber);
    const bool anyName = std::any_of(row.begin(), row.end(), [](const Field& f) { return !isMissing(f); });
    return !anyNumber && anyName;
}

// At most eight digits pass, so std::stoul in resolveColumn cannot overflow.
bool isCount(const std::string& s) {
    return !s.empty() && s.size() < 9 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

class TableParser {
public:
    TableParser(TextSource& source, const StrictReadOptions& options)
        : source_(source), options_(options), records_(source, guessSeparator(source.head())) {
        result_.layout = FileLayout::Table;
        // Has to be asked before a row is read, since head() starts at the first unread byte and
        // would then show another part of the file.
        result_.table.separator = guessSeparator(source.head());
        result_.byteOrderMark = source.hadByteOrderMark();
    }

    StrictSample parse() {
        std::vector<Field> row;
        if (!records_.next(row)) source_.failAt(source_.place(), "the table holds no rows");
        if (isHeader(row)) {
            result_.table.header = true;
            header_ = row;
            headerLine_ = row.front().place.line;
            if (!records_.next(row)) source_.failAt(source_.place(), "the table holds a header and no rows of numbers");
        }
        // settleWidth lines the header up with the fields, and chooseColumns needs the result. The
        // loop then starts with the row already in hand.
        settleWidth(row);
        chooseColumns();
        do readRow(row);
        while (records_.next(row));
        finish();
        return std::move(result_);
    }

private:
    // The header may hold one name fewer than the rows, or an empty first name:
    // then the first column names the rows.
    void settleWidth(const std::vector<Field>& firstRow) {
        width_ = firstRow.size();
        widthLine_ = firstRow.front().place.line;
        result_.table.fieldsPerRow = width_;
        if (header_.empty()) return;
        // "x,y" above "a,1,2" has 2 names for 3 fields; the empty name put in front makes
        // header_[i] belong to field i.
        if (header_.size() + 1 == width_) {
            header_.insert(header_.begin(), Field{});
            result_.table.rowNames = true;
        } else if (header_.size() == width_ && width_ > 2 && isMissing(header_.front())) {
            // The condition on width_ keeps a two-column table whole, since without its first
            // column it would have a single coordinate.
            result_.table.rowNames = true;
        } else if (header_.size() != width_) {
            source_.failAt(firstRow.front().place, "this row has " + std::to_string(width_) +
                                                       " fields, the header on line " + std::to_string(headerLine_) +
                                                       " has " + std::to_string(header_.size()));
        }
        widthLine_ = headerLine_;
    }

    // The first of several equal names wins, and the column of row names cannot be chosen by name.
    std::optional<std::size_t> columnNamed(const std::string& name) const {
        for (std::size_t i = 0; i < header_.size(); ++i)
            if (header_[i].text == name && !(result_.table.rowNames && i == 0)) return i;
        return std::nullopt;
    }

    std::string columnList() const {
        std::string list;
        for (std::size_t i = result_.table.rowNames ? 1 : 0; i < header_.size(); ++i)
            list += (list.empty() ? "" : ", ") + visibleText(header_[i].text);
        return list.empty() ? std::to_string(width_) + " fields, counted from 1" : list;
    }

    // A column given by its header name or by its place, counted from 1.
    std::size_t resolveColumn(const std::string& wanted) const {
        if (const auto named = columnNamed(wanted)) return *named;
        // 0 stands for no such place. Places count the column of row names too, so in a table with
        // row names the first coordinate is 2.
        const std::size_t place = isCount(wanted) ? std::stoul(wanted) : 0;
        if (place >= 1 && place <= width_) return place - 1;
        throw InputError(visibleText(source_.name()) + ": --columns names " + quotedText(wanted) +
                         ", which the table does not have; its columns are " + columnList());
    }

    void chooseColumns() {
        if (options_.columns.empty()) {
            for (std::size_t i = result_.table.rowNames ? 1 : 0; i < width_; ++i) chosen_.push_back(i);
            return;
        }
        for (const std::string& wanted : options_.columns) {
            const std::size_t i = resolveColumn(wanted);
            // Compared after resolving, so a name and a number that mean the same column are
            // caught as well.
            if (std::find(chosen_.begin(), chosen_.end(), i) != chosen_.end())
                throw InputError(visibleText(source_.name()) + ": --columns names the column " + quotedText(wanted) +
                                 " twice");
            // The order of the names in the option becomes the order of the coordinates.
            chosen_.push_back(i);
        }
    }

    std::string columnWords(std::size_t i) const {
        std::string words = "field " + std::to_string(i + 1);
        if (!header_.empty()) words = "column " + quotedText(header_[i].text) + " (" + words + ")";
        return words;
    }

    [[noreturn]] void refuseCell(const Field& f, std::size_t i) const {
        const std::string where = " in " + columnWords(i);
        if (isMissing(f))
            source_.failAt(f.place, "missing value " + quotedText(f.text) + where +
                                        "; --drop-missing skips the rows that have one");
        std::string hint = "; --drop-missing skips such rows";
        // A trial reading with points for commas: "1,5" becomes "1.5" and gets the hint, "1,2,3"
        // becomes "1.2.3" and does not.
        std::string comma = f.text;
        std::replace(comma.begin(), comma.end(), ',', '.');
        DecimalValue v;
        if (parseDecimal(comma, v)) hint = " (a decimal comma? numbers take a decimal point)";
        else if (options_.columns.empty() && chosen_.size() > 2) hint += ", --columns picks the numeric columns";
        source_.failAt(f.place, "expected a number, found " + quotedText(f.text) + where + hint);
    }

    // The cell's value; nothing when the row is to be dropped.
    std::optional<DecimalValue> cellValue(const Field& f, std::size_t i) const {
        DecimalValue v;
        // "nan" is missing and may be dropped, but "inf" and "-nan" are refused even with
        // --drop-missing.
        if (namesNonFinite(f.text) && !isMissing(f))
            source_.failAt(f.place, "coordinates must be finite, found " + quotedText(f.text) + " in " + columnWords(i));
        if (!parseDecimal(f.text, v)) {
            if (options_.dropMissing) return std::nullopt;
            refuseCell(f, i);
        }
        if (!std::isfinite(v.value))
            source_.failAt(f.place, "coordinate is too large to be finite, found " + quotedText(f.text));
        if (options_.singlePrecision && !std::isfinite(v.rounded))
            source_.failAt(f.place, "coordinate is too large for single precision (--raw), found " + quotedText(f.text));
        return v;
    }

    void readRow(const std::vector<Field>& row) {
        // Tested before the cells, so a row of another width is refused even with --drop-missing.
        if (row.size() != width_)
            source_.failAt(row.front().place, "this row has " + std::to_string(row.size()) + " fields, line " +
                                                  std::to_string(widthLine_) + " has " + std::to_string(width_));
        std::vector<double> point;
        std::vector<float> raw;
        // Cells outside chosen_ are not looked at, so they may hold text.
        for (std::size_t i : chosen_) {
            const std::optional<DecimalValue> v = cellValue(row[i], i);
            // point and raw are still local here, so a dropped row leaves no values behind, and
            // pointLines, points and rawPoints stay equally long.
            if (!v) return dropRow(row);
            point.push_back(v->value);
            raw.push_back(v->rounded);
        }
        result_.pointLines.push_back(row.front().place.line);
        result_.sample.points.push_back(std::move(point));
        result_.sample.rawPoints.push_back(std::move(raw));
    }

    void dropRow(const std::vector<Field>& row) {
        // The count before the increment is compared, so only the first dropped row sets the line.
        if (result_.table.droppedRows++ == 0) result_.table.firstDroppedLine = row.front().place.line;
    }

    void finish() {
        Sample& s = result_.sample;
        s.d = std::int32_t(chosen_.size());
        s.n = std::int32_t(s.points.size());
        // The same bounds as a counted file's d and n, said in a table's terms.
        if (dimensionStatus(s.d) != RegionStatus::Ok)
            throw InputError(visibleText(source_.name()) + ": the table gives " + std::to_string(s.d) +
                             " column(s) of numbers; a region needs at least 2");
        if (options_.anyPointCount && s.n < 1)
            throw InputError(visibleText(source_.name()) + ": the table gives no rows of numbers");
        if (!options_.anyPointCount && pointCountStatus(s.n, s.d) != RegionStatus::Ok)
            throw InputError(visibleText(source_.name()) + ": the table gives " + std::to_string(s.n) +
                             " rows of numbers in d = " + std::to_string(s.d) + " columns; a region needs more rows "
                             "than columns");
        // The names follow chosen_, so columns[k] belongs to coordinate k; without a header no
        // names are added.
        if (!header_.empty())
            for (std::size_t i : chosen_) s.columns.push_back(header_[i].text);
    }

    TextSource& source_;
    const StrictReadOptions& options_;
    RecordReader records_;
    StrictSample result_;
    std::vector<Field> header_;
    std::int32_t headerLine_ = 0;
    std::size_t width_ = 0;
    std::int32_t widthLine_ = 0;
    std::vector<std::size_t> chosen_;
};

} // namespace

StrictSample readTable(TextSource& source, const StrictReadOptions& options) {
    return TableParser(source, options).parse();
}

} // namespace zregion::cli
