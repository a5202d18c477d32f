#pragma once

#include "data/OutputTarget.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zregion {

// A file written beside its final place and renamed over the target only
// when every byte is there, so a failed or interrupted write leaves the
// previous file as it was. Where the file system allows, the text goes to an
// unnamed file in the target's directory that gets a name only at commit, so
// no signal, not even SIGKILL, can leave it behind; elsewhere it is a hidden
// ".NAME.XXXXXX" created at the first write. Until commit, destruction
// removes whatever was written.
class StagedFile {
public:
    // Told each hidden name before the file takes it and "" once the name is
    // gone, so a signal handler that removes the names it was told misses none.
    using NameListener = std::function<void(const std::string&)>;
    enum class Naming { UnnamedUntilCommit, NamedAtFirstWrite };

    // Tests at once that the directory takes the file, without leaving a
    // name in it; on failure ready() is false and error() the reason. The
    // file gets the permissions (and, where allowed, the owner) of the file
    // it replaces, or those of any new file.
    explicit StagedFile(const OutputTarget& target, NameListener listener = {},
                        Naming naming = Naming::UnnamedUntilCommit);
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&&) = delete;
    StagedFile(const StagedFile&) = delete;
    ~StagedFile();

    bool ready() const { return ready_; }
    int error() const { return error_; }
    // The hidden name while the file has one, else empty.
    const std::string& temporaryPath() const { return temporary_; }

    // Writes every byte or returns false with error() set; retries short writes.
    bool writeAll(const char* data, std::size_t size);
    // The file before commit may be read and rewritten (see RewritableFile),
    // each call false with error() set on failure: the bytes written, a
    // write or read at an offset, and a new length at which writing goes on.
    bool size(std::uint64_t& bytes);
    bool writeAt(std::uint64_t offset, const char* data, std::size_t size);
    bool readAt(std::uint64_t offset, char* data, std::size_t size);
    bool resize(std::uint64_t bytes);
    // Closes the file and puts it in the target's place; false with error()
    // set when that fails, and then the file is gone and the target untouched.
    bool commit();

private:
    bool openUnnamed();
    bool createNamed();
    bool linkUnnamed();
    bool linkUnder(const std::string& name);
    bool replaceTarget();
    void setName(const std::string& name);
    bool fail(int error);
    bool openedForWriting();
    bool refused(int error);
    void discard();

    std::string target_;
    std::string temporary_;
    NameListener listener_;
    OutputTarget replaced_;
    int fd_ = -1;
    int error_ = 0;
    bool ready_ = false;
    bool unnamed_ = false;
};

} // namespace zregion
