/*
 * Splits a character source into rows of text fields, one row per call to next, leaving their
 * meaning to the caller. The field readers stop in front of a separator or line end, and next
 * consumes it. The separator set for whitespace tables changes what ends a field and what is
 * skipped between fields.
 */
#include "reading/RecordReader.h"

#include "reading/TableDialect.h"

namespace zregion::cli {

bool RecordReader::isBlank(int c) const {
    // A tab is not blank when it is the separator, or empty fields between tabs would vanish.
    return c == ' ' || c == '\r' || c == '\v' || c == '\f' || (c == '\t' && separator_ != '\t');
}

bool RecordReader::endsField(int c) const {
    if (c < 0 || c == '\n') return true;
    return separator_ == whitespaceSeparator ? isBlank(c) : c == separator_;
}

void RecordReader::skipBlanks() {
    while (isBlank(source_.peek())) source_.get();
}

void RecordReader::skipLine() {
    for (int c = source_.get(); c >= 0 && c != '\n'; c = source_.get()) {
    }
}

// Leaves the source at the first field of the next row that holds any.
bool RecordReader::skipToRow() {
    for (;;) {
        skipBlanks();
        const int c = source_.peek();
        if (c < 0) return false;
        if (c == '\n' || c == '#') skipLine();
        else return true;
    }
}

void RecordReader::append(Field& field, int c) const {
    // The limit counts trailing blanks too, as readPlain trims them only at the end.
    if (field.text.size() >= longestField)
        source_.failAt(field.place, "a field longer than " + std::to_string(longestField) +
                                        " bytes: this is not a table of numbers");
    field.text += char(c);
}

void RecordReader::readQuoted(Field& field) {
    field.quoted = true;
    source_.get();
    for (;;) {
        const int c = source_.get();
        if (c < 0) source_.failAt(field.place, "the quoted field has no closing quote");
        if (c == '"') {
            // A doubled quote stands for one quote in the text: "a""b" reads as a"b. Line ends
            // inside the quotes are kept.
            if (source_.peek() != '"') break;
            source_.get();
        }
        append(field, c);
    }
    // Between blank-separated fields the blanks after the quote are the separator.
    if (separator_ != whitespaceSeparator) skipBlanks();
    if (!endsField(source_.peek()))
        source_.failAt(source_.place(), "unexpected text after the closing quote of a field");
}

void RecordReader::readPlain(Field& field) {
    std::size_t kept = 0;
    while (!endsField(source_.peek())) {
        const int c = source_.get();
        append(field, c);
        // Remembers the length up to the last non-blank, so "a b  ," yields "a b" with its inner
        // blank intact.
        if (!isBlank(c)) kept = field.text.size();
    }
    field.text.resize(kept);
}

Field RecordReader::readField() {
    skipBlanks();
    Field field;
    field.place = source_.place();
    if (source_.peek() == '"') readQuoted(field);
    else readPlain(field);
    return field;
}

void RecordReader::refuseWideRow(TextPlace rowStart) const {
    // The row's first line is named separately because quoted fields may carry the row over
    // several lines.
    source_.failAt(source_.place(), "line " + std::to_string(rowStart.line) + " has more than " +
                                        std::to_string(mostFieldsPerRow) + " fields; a table takes at most " +
                                        std::to_string(mostFieldsPerRow) + " columns");
}

bool RecordReader::next(std::vector<Field>& fields) {
    fields.clear();
    if (!skipToRow()) return false;
    for (;;) {
        if (fields.size() == mostFieldsPerRow) refuseWideRow(fields.front().place);
        fields.push_back(readField());
        if (separator_ == whitespaceSeparator) skipBlanks();
        const int c = source_.peek();
        // Whitespace separators are already skipped here. With any other separator, "1,2," reads
        // one more, empty field after the last comma.
        if (c < 0 || c == '\n' || separator_ != whitespaceSeparator) source_.get();
        if (c < 0 || c == '\n') return true;
    }
}

} // namespace zregion::cli
