#include "data/TrimmedRegion.h"

#include "data/StagedFileBuffer.h"

#include <cerrno>
#include <charconv>
#include <fstream>
#include <string>
#include <locale>

namespace zregion {

namespace {

// The sum is formed in double and rounded to float before printing, so the
// text shows the float a reader of the file gets back.
float shifted(float coordinate, const Point& centre, std::size_t i) {
    const double shift = i < centre.coords.size() ? double(centre.coords[i]) : 0.0;
    return float(double(coordinate) + shift);
}

// The stream's default float notation is %g with 6 significant digits;
// to_chars gives the same text without a locale look-up per number.
void appendNumber(std::string& text, float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    text.append(buffer, result.ptr);
}

void appendVertex(std::string& text, const ExtremePoint& vertex, const Point& centre) {
    text += '(';
    for (std::size_t i = 0; i < vertex.coords.size(); ++i) {
        appendNumber(text, shifted(vertex.coords[i], centre, i));
        text += ';';
    }
    text += ") ";
}

} // namespace

void TrimmedRegion::writeTo(std::ostream& os) const {
    os << "The calculated trimmed region: (" << facets.size() << " facets) \n";
    std::string line;
    for (const Facet& facet : facets) {
        line = "( ";
        for (const ExtremePoint& vertex : facet.vertices) appendVertex(line, vertex, centre);
        line += " )\n\n";
        os.write(line.data(), std::streamsize(line.size()));
    }
}

namespace {

// Devices, FIFOs and descriptors take the text where they are; so does a
// writable file in a directory where no hidden file may be created.
void writeInPlace(const TrimmedRegion& region, const char* path) {
    std::ofstream os;
    // A host that changed the global locale must not change the numbers.
    os.imbue(std::locale::classic());
    os.open(path, std::ios::out | std::ios::trunc);
    region.writeTo(os);
}

// The previous result stays until the new one is completely written.
bool writeStaged(const TrimmedRegion& region, StagedFile& staged) {
    StagedFileBuffer buffer(staged);
    std::ostream os(&buffer);
    os.imbue(std::locale::classic());
    region.writeTo(os);
    os.flush();
    return !os.fail() && staged.commit();
}

} // namespace

void TrimmedRegion::writeFile(const char* path) const {
    const OutputTarget target = resolveOutputTarget(path);
    if (!target.replaceable()) {
        writeInPlace(*this, path);
        return;
    }
    StagedFile staged(target);
    if (staged.descriptor() < 0) {
        if (staged.error() == EACCES || staged.error() == EPERM) writeInPlace(*this, path);
        return;
    }
    writeStaged(*this, staged);
}

void TrimmedRegion::write() const { writeFile("Trimmed_region.dat"); }

} // namespace zregion
