#pragma once

#include "data/BlockStream.h"

#include <memory>
#include <ostream>

namespace zregion {

// Text held aside until it can take its place in an output, as a text whose
// first line counts what follows must wait for the end: an unnamed file in
// the temporary directory ($TMPDIR, else /tmp), which goes when it is closed
// and which no exit, not even SIGKILL, leaves behind. Memory holds one block.
class SpoolFile {
public:
    SpoolFile() = default;
    SpoolFile(const SpoolFile&) = delete;
    SpoolFile& operator=(const SpoolFile&) = delete;
    ~SpoolFile();

    // Where the text goes; the file is made at the first call. Throws
    // std::runtime_error when no temporary file can be made.
    std::ostream& stream();
    // Drops the text held so far.
    void clear();
    // Writes the text held to os and frees the disk it took as it goes, so
    // that the text is on disk about once, not twice; the spool is then
    // empty. Throws std::runtime_error when the file could not take or
    // give back the text.
    void moveTo(std::ostream& os);

private:
    void open();
    bool writeAll(const char* data, std::size_t size);
    void restartStream();

    int fd_ = -1;
    int error_ = 0;
    std::unique_ptr<BlockStream> stream_;
};

} // namespace zregion
