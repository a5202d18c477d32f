#include "data/TrimmedRegion.h"

#include <fstream>
#include <locale>

namespace zregion {

namespace {

// The sum is formed in double and rounded to float before printing, so the
// text shows the float a reader of the file gets back.
float shifted(float coordinate, const Point& centre, std::size_t i) {
    const double shift = i < centre.coords.size() ? double(centre.coords[i]) : 0.0;
    return float(double(coordinate) + shift);
}

void writeVertex(std::ostream& os, const ExtremePoint& vertex, const Point& centre) {
    os << "(";
    for (std::size_t i = 0; i < vertex.coords.size(); ++i) os << shifted(vertex.coords[i], centre, i) << ";";
    os << ") ";
}

} // namespace

void TrimmedRegion::writeTo(std::ostream& os) const {
    os << "The calculated trimmed region: (" << facets.size() << " facets) \n";
    for (const Facet& facet : facets) {
        os << "( ";
        for (const ExtremePoint& vertex : facet.vertices) writeVertex(os, vertex, centre);
        os << " )\n\n";
    }
}

void TrimmedRegion::writeFile(const char* path) const {
    std::ofstream os;
    // A host that changed the global locale must not change the numbers.
    os.imbue(std::locale::classic());
    os.open(path, std::ios::out | std::ios::trunc);
    writeTo(os);
}

void TrimmedRegion::write() const { writeFile("Trimmed_region.dat"); }

} // namespace zregion
