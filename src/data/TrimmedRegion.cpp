#include "data/TrimmedRegion.h"

#include "data/BlockStream.h"
#include "data/DatWriter.h"
#include "data/FileSizeSignalBlock.h"
#include "data/InPlaceRewrite.h"
#include "data/StagedFile.h"

#include <cerrno>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace zregion {

void TrimmedRegion::writeTo(std::ostream& os) const { DatWriter::write(facets, centre, os); }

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
    BlockStream os([&staged](const char* data, std::size_t size) { return staged.writeAll(data, size); });
    region.writeTo(os);
    return os.finish() && staged.commit();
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
