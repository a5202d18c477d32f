#pragma once

#include <string>

namespace zregion::cli {

// An output that replaces its target only when the run succeeded: the text
// goes to a temporary file beside the target, which is renamed over it at
// commit; a pending file that is never committed leaves the target untouched.
// The target "-" means standard output, written at commit.
class PendingFile {
public:
    // Creates the temporary file at once, so an unwritable target fails before any computation.
    explicit PendingFile(std::string target);
    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&&) = delete;
    PendingFile(const PendingFile&) = delete;
    ~PendingFile();

    void write(const std::string& text);
    void commit();
    const std::string& target() const { return target_; }

private:
    std::string target_;
    std::string temporary_;
    std::string pendingText_;
    int fd_ = -1;
};

} // namespace zregion::cli
