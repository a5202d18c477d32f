#include "data/TrimmedRegion.h"

#include "data/SixDigitFloat.h"
#include "data/StagedFileBuffer.h"

#include <cerrno>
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

// The text goes to the stream in blocks of about this size.
constexpr std::size_t blockSize = 1 << 16;

// The stream's default float notation is %g with 6 significant digits,
// written here without a locale look-up per number.
void appendVertex(std::string& text, const ExtremePoint& vertex, const Point& centre) {
    const std::size_t d = vertex.coords.size();
    const std::size_t start = text.size();
    text.resize(start + d * (sixDigitTextLength + 1) + 3);
    char* out = text.data() + start;
    *out++ = '(';
    for (std::size_t i = 0; i < d; ++i) {
        out = writeSixDigits(out, shifted(vertex.coords[i], centre, i));
        *out++ = ';';
    }
    *out++ = ')';
    *out++ = ' ';
    text.resize(std::size_t(out - text.data()));
}

} // namespace

void TrimmedRegion::writeTo(std::ostream& os) const {
    os << "The calculated trimmed region: (" << facets.size() << " facets) \n";
    std::string text;
    text.reserve(blockSize + blockSize / 8);
    for (const Facet& facet : facets) {
        text += "( ";
        for (const ExtremePoint& vertex : facet.vertices) appendVertex(text, vertex, centre);
        text += " )\n\n";
        if (text.size() >= blockSize) {
            os.write(text.data(), std::streamsize(text.size()));
            text.clear();
        }
    }
    os.write(text.data(), std::streamsize(text.size()));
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
