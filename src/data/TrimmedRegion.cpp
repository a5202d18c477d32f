#include "data/TrimmedRegion.h"

#include "data/DatWriter.h"
#include "data/BlockStream.h"
#include "data/StagedFile.h"

#include <cerrno>
#include <fstream>
#include <string>
#include <locale>
#include <vector>

namespace zregion {

void TrimmedRegion::writeTo(std::ostream& os) const { DatWriter::write(facets, centre, os); }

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
    BlockStream os([&staged](const char* data, std::size_t size) { return staged.writeAll(data, size); });
    region.writeTo(os);
    return os.finish() && staged.commit();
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
