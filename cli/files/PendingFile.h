#pragma once

#include "data/OutputTarget.h"
#include "data/StagedFile.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace zregion::cli {

// An output that replaces its target only when the run succeeded. A regular
// file (or a new one) is written under a hidden name beside it and renamed
// over it at commit, keeping its mode; a symbolic link keeps pointing at the
// file it names, which is the one replaced. Devices, FIFOs, "-" and names of
// open descriptors such as /dev/stdout cannot be replaced: they get the whole
// text at commit, written in place. A pending file that is never committed
// leaves the target untouched.
class PendingFile {
public:
    // Creates the hidden file at once, so an unwritable target fails before any computation.
    explicit PendingFile(std::string target);
    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&&) = delete;
    PendingFile(const PendingFile&) = delete;
    ~PendingFile();

    void write(std::string_view text);
    // Writes the text that form puts on a stream, in large blocks as it is
    // formed, so that no output is held whole; throws the first failure.
    void writeFormed(const std::function<void(std::ostream&)>& form);
    void commit();
    const std::string& target() const { return target_; }
    // The hidden file's path while one is pending, else empty.
    std::string temporaryPath() const;

private:
    void stage();
    void requireWritableInPlace() const;
    void writeInPlace();

    std::string target_;
    OutputTarget resolved_;
    std::optional<StagedFile> staged_;
    std::string pendingText_;
    int cleanupSlot_ = -1;
};

} // namespace zregion::cli
