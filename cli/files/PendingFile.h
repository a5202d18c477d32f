#pragma once

#include "data/OutputTarget.h"
#include "data/RewritableFile.h"
#include "data/StagedFile.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace zregion::cli {

// An output that replaces its target only when the run succeeded. A regular
// file (or a new one) is staged beside it (see StagedFile) and put in its
// place at commit, keeping its mode; a symbolic link keeps pointing at the
// file it names, which is the one replaced. Devices, FIFOs, "-" and names of
// open descriptors such as /dev/stdout cannot be replaced: they get the whole
// text at commit, written in place. A pending file that is never committed
// leaves the target untouched. A staged file can be rewritten before commit.
class PendingFile : private RewritableFile {
public:
    // Tests the target at once, so an unwritable one fails before any computation.
    // The naming is the staged file's (see StagedFile); the named way is the
    // one file systems without unnamed files take.
    explicit PendingFile(std::string target,
                         StagedFile::Naming naming = StagedFile::Naming::UnnamedUntilCommit);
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
    // Where the text really goes.
    const OutputTarget& resolved() const { return resolved_; }
    // The staged file's hidden name while it has one, else empty.
    std::string temporaryPath() const;
    // The staged file as text that may still change, null for a target written in place.
    RewritableFile* rewritable() { return staged_ ? this : nullptr; }

private:
    void stage(StagedFile::Naming naming);
    void requireWritableInPlace() const;
    void writeInPlace();
    std::uint64_t size() override;
    void writeAt(std::uint64_t offset, const char* data, std::size_t count) override;
    void readAt(std::uint64_t offset, char* data, std::size_t count) override;
    void resize(std::uint64_t size) override;
    void rewritten(bool done) const;

    std::string target_;
    OutputTarget resolved_;
    std::optional<StagedFile> staged_;
    std::string pendingText_;
};

} // namespace zregion::cli
