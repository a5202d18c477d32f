/*
 * Counts the vertices whose six-digit text is shared by a group that spreads too far to be one
 * vertex. The facets' vertices become printed floats without duplicates, each is paired with its
 * text, and sorting the pairs brings equal texts together. Each run of equal texts is then judged
 * as a whole by its spread in every coordinate that has a range.
 */
#include "data/VerticesPrintedAlike.h"

#include "data/DatWriter.h"
#include "data/SixDigitFloat.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace zregion {

namespace {

using PrintedVertex = std::vector<float>;

std::vector<PrintedVertex> distinctPrintedVertices(const TrimmedRegion& region) {
    std::vector<PrintedVertex> vertices;
    for (const Facet& facet : region.facets)
        for (const ExtremePoint& vertex : facet.vertices) {
            PrintedVertex& v = vertices.emplace_back(vertex.coords.size());
            for (std::size_t i = 0; i < v.size(); ++i)
                v[i] = DatWriter::printedCoordinate(vertex.coords[i], region.centre, i);
        }
    // unique drops only neighbouring equals, so the sort must come first; a vertex shared by
    // several facets then counts once.
    std::sort(vertices.begin(), vertices.end());
    vertices.erase(std::unique(vertices.begin(), vertices.end()), vertices.end());
    return vertices;
}

std::string sixDigitText(const PrintedVertex& v) {
    std::string text;
    char number[sixDigitTextLength];
    for (float c : v) {
        text.append(number, writeSixDigits(number, c));
        text += ';';
    }
    return text;
}

// Whether the vertices of one text, entries begin to end, spread wider than
// share of a coordinate's range in some coordinate.
bool liesApart(const std::vector<std::pair<std::string, PrintedVertex>>& printed, std::size_t begin, std::size_t end,
               const std::vector<double>& ranges, double share) {
    const PrintedVertex& first = printed[begin].second;
    for (std::size_t i = 0; i < first.size() && i < ranges.size(); ++i) {
        double lo = first[i], hi = first[i];
        for (std::size_t k = begin + 1; k < end; ++k) {
            lo = std::min(lo, double(printed[k].second[i]));
            hi = std::max(hi, double(printed[k].second[i]));
        }
        // With share 0.01 and a range of 2, a spread of 0.03 exceeds 0.02 and one such coordinate
        // is enough.
        if (hi - lo > share * ranges[i]) return true;
    }
    return false;
}

} // namespace

std::size_t verticesPrintedAlike(const TrimmedRegion& region, const std::vector<double>& ranges, double share) {
    std::vector<std::pair<std::string, PrintedVertex>> printed;
    // std::move only casts here; the vertex is moved from when the pair is built, after its text
    // has been formed.
    for (PrintedVertex& v : distinctPrintedVertices(region)) printed.emplace_back(sixDigitText(v), std::move(v));
    std::sort(printed.begin(), printed.end());
    std::size_t alike = 0;
    for (std::size_t i = 0; i < printed.size();) {
        std::size_t j = i + 1;
        while (j < printed.size() && printed[j].first == printed[i].first) ++j;
        // A run counts entirely or not at all: three alike add 3. A run of one has no spread.
        if (liesApart(printed, i, j, ranges, share)) alike += j - i;
        i = j;
    }
    return alike;
}

} // namespace zregion
