#pragma once

#include "reading/TextSource.h"

#include <string>
#include <vector>

namespace zregion::cli {

// Rows with more fields than this are no table the tool can use; refusing
// them bounds the memory one row of a file without line ends can take.
constexpr std::size_t mostFieldsPerRow = 100000;

struct Field {
    std::string text;
    TextPlace place;
    bool quoted = false;
};

// Splits a table into rows of fields: fields in double quotes as RFC 4180
// has them (a doubled quote stands for one, separators and line ends inside
// belong to the field), blanks around unquoted fields dropped, CRLF line ends,
// and lines that are blank or start with '#' skipped.
class RecordReader {
public:
    RecordReader(TextSource& source, char separator) : source_(source), separator_(separator) {}

    // The next row's fields; false at the end of the file.
    bool next(std::vector<Field>& fields);

private:
    bool skipToRow();
    bool isBlank(int c) const;
    bool endsField(int c) const;
    void skipBlanks();
    void skipLine();
    Field readField();
    void readQuoted(Field& field);
    void readPlain(Field& field);
    void append(Field& field, int c) const;
    [[noreturn]] void refuseWideRow(TextPlace rowStart) const;

    TextSource& source_;
    char separator_;
};

} // namespace zregion::cli
