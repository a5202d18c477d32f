#pragma once

#include "data/OutputTarget.h"

#include <string>

namespace zregion {

// A file written beside its final place under a hidden name
// (".NAME.XXXXXX" in the same directory) and renamed over the target only
// when every byte is there, so a failed or interrupted write leaves the
// previous file as it was. Until commit, destruction removes it.
class StagedFile {
public:
    // Creates the hidden file with the permissions (and, where allowed, the
    // owner) of the file it replaces, or those of any new file. On failure
    // descriptor() is -1 and error() the reason.
    explicit StagedFile(const OutputTarget& target);
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&&) = delete;
    StagedFile(const StagedFile&) = delete;
    ~StagedFile();

    int descriptor() const { return fd_; }
    int error() const { return error_; }
    const std::string& temporaryPath() const { return temporary_; }

    // Writes every byte or returns false with error() set; retries short writes.
    bool writeAll(const char* data, std::size_t size);
    // Closes the file and renames it over the target; false with error() set
    // when either fails, and then the hidden file is gone and the target untouched.
    bool commit();

private:
    void discard();

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    int error_ = 0;
};

} // namespace zregion
