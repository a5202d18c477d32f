#include "data/TrimmedRegion.h"

#include "data/FileSizeSignalBlock.h"
#include "data/InPlaceRewrite.h"
#include "data/SixDigitFloat.h"
#include "data/StagedFileBuffer.h"

#include <cerrno>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace zregion {

namespace {

// The sum is formed in double and rounded to float before printing, so the
// text shows the float a reader of the file gets back.
float shifted(float coordinate, const Point& centre, std::size_t i) {
    const double shift = i < centre.coords.size() ? double(centre.coords[i]) : 0.0;
    return float(double(coordinate) + shift);
}

// The text goes to the stream in blocks of this size; a vertex longer than
// the rest of a block starts the next one.
constexpr std::size_t blockSize = 1 << 16;

// Room for `size` more characters at out in block, which is handed to the
// stream first when too full; returns where the characters go.
char* roomFor(std::size_t size, char* out, std::vector<char>& block, std::ostream& os) {
    if (std::size_t(block.data() + block.size() - out) >= size) return out;
    os.write(block.data(), out - block.data());
    if (block.size() < size) block.resize(size);
    return block.data();
}

// The stream's default float notation is %g with 6 significant digits,
// written here without a locale look-up per number.
char* writeVertex(char* out, const ExtremePoint& vertex, const Point& centre) {
    *out++ = '(';
    for (std::size_t i = 0; i < vertex.coords.size(); ++i) {
        out = writeSixDigits(out, shifted(vertex.coords[i], centre, i));
        *out++ = ';';
    }
    *out++ = ')';
    *out++ = ' ';
    return out;
}

} // namespace

void TrimmedRegion::writeTo(std::ostream& os) const {
    os << "The calculated trimmed region: (" << facets.size() << " facets) \n";
    std::vector<char> block(blockSize);
    char* out = block.data();
    for (const Facet& facet : facets) {
        out = roomFor(2, out, block, os);
        *out++ = '(';
        *out++ = ' ';
        for (const ExtremePoint& vertex : facet.vertices) {
            out = roomFor(vertex.coords.size() * (sixDigitTextLength + 1) + 3, out, block, os);
            out = writeVertex(out, vertex, centre);
        }
        out = roomFor(4, out, block, os);
        for (const char c : {' ', ')', '\n', '\n'}) *out++ = c;
    }
    os.write(block.data(), out - block.data());
}

namespace {

// Devices, FIFOs and descriptors take the text where they are.
void writeInPlace(const TrimmedRegion& region, const char* path) {
    std::ofstream os;
    // A host that changed the global locale must not change the numbers.
    os.imbue(std::locale::classic());
    os.open(path, std::ios::out | std::ios::trunc);
    region.writeTo(os);
}

// A writable file in a directory where no file may be created beside it is
// overwritten only with a complete text, so the text is formed first.
void rewriteWhole(const TrimmedRegion& region, const std::string& path) {
    std::ostringstream os;
    os.imbue(std::locale::classic());
    region.writeTo(os);
    rewriteInPlace(path, std::move(os).str());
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
    const FileSizeSignalBlock fileSizeSignalBlocked;
    const OutputTarget target = resolveOutputTarget(path);
    if (!target.replaceable()) {
        writeInPlace(*this, path);
        return;
    }
    StagedFile staged(target);
    if (staged.ready()) {
        writeStaged(*this, staged);
        return;
    }
    const bool refused = staged.error() == EACCES || staged.error() == EPERM;
    if (refused && target.kind == OutputTarget::Kind::RegularFile) rewriteWhole(*this, target.path);
}

void TrimmedRegion::write() const { writeFile("Trimmed_region.dat"); }

} // namespace zregion
