/*
 * Writes a region as text, either through the region's own writeTo in single precision or from the
 * double-precision facets, one line per facet.
 */
#include "DatWriter.h"

#include <charconv>

namespace zregion::cli {
namespace {

void appendCoordinate(std::string& text, double value) {
    // The shortest exact form of a double takes at most 24 characters, so the conversion cannot
    // run out of room and its error code is not tested.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, result.ptr);
    // The separator follows the last coordinate too: (1, 2.5) becomes "1;2.5;".
    text += ';';
}

// One facet's line at a time, so the text is never held whole.
void writePrecise(const std::vector<PolytopeFacet>& facets, std::ostream& os) {
    os << "The calculated trimmed region: (" << facets.size() << " facets) \n";
    std::string line;
    for (const PolytopeFacet& facet : facets) {
        line = "( ";
        for (const std::vector<double>& vertex : facet.vertices) {
            line += '(';
            for (double c : vertex) appendCoordinate(line, c);
            line += ") ";
        }
        line += " )\n\n";
        os.write(line.data(), std::streamsize(line.size()));
    }
}

} // namespace

void writeRegionAsDat(const RunResult& r, bool singlePrecision, std::ostream& os) {
    if (singlePrecision)
        r.region.writeTo(os);
    else
        writePrecise(r.facets, os);
}

} // namespace zregion::cli
