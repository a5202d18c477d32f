/*
 * Sends an output's text along one of two routes chosen in the constructor. With a staged file,
 * write puts text into it at once and commit moves it into place; without one, text gathers in
 * pendingText_ until commit writes it into the target. Whether staged_ holds a value is what write
 * and commit test. StagedFile answers with false and an error number, which become exceptions
 * naming the target as the user gave it.
 */
#include "files/PendingFile.h"

#include "data/BlockStream.h"
#include "files/InterruptCleanup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <stdexcept>

namespace zregion::cli {
namespace {

std::string failure(const std::string& what, const std::string& path, int error) {
    return what + " \"" + path + "\": " + std::strerror(error);
}

// Keeps the interrupt handlers told of the hidden name the staged file has
// or is about to take; the slot travels with the file when it is moved.
StagedFile::NameListener cleanupListener() {
    // The slot starts at -1, so the first call forgets nothing; an empty path means the hidden
    // name is gone.
    return [slot = -1](const std::string& path) mutable {
        InterruptCleanup::remove(slot);
        slot = path.empty() ? -1 : InterruptCleanup::add(path);
    };
}

// A write may take only part of the text: if 4 of 10 bytes go out, the next round sends 6 from
// offset 4.
void writeAll(int fd, const std::string& text, const std::string& target) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
        if (w < 0 && errno == EINTR) continue;
        // A result of 0 sets no errno, so EIO stands in; going round again could loop forever.
        if (w <= 0) throw std::runtime_error(failure("cannot write the output file", target, w < 0 ? errno : EIO));
        done += std::size_t(w);
    }
}

} // namespace

PendingFile::PendingFile(std::string target, StagedFile::Naming naming) : target_(std::move(target)) {
    if (target_ == "-")
        resolved_ = OutputTarget{OutputTarget::Kind::Descriptor, "-", STDOUT_FILENO};
    else
        resolved_ = resolveOutputTarget(target_);
    if (resolved_.replaceable())
        stage(naming);
    else
        requireWritableInPlace();
}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : target_(std::move(other.target_)), resolved_(std::move(other.resolved_)), staged_(std::move(other.staged_)),
      pendingText_(std::move(other.pendingText_)) {
    // A moved-from optional still holds a value, so it is emptied here to keep the source from
    // looking staged. A pointer taken earlier from rewritable() still means the source object.
    other.staged_.reset();
}

PendingFile::~PendingFile() = default;

std::string PendingFile::temporaryPath() const { return staged_ ? staged_->temporaryPath() : std::string(); }

void PendingFile::stage(StagedFile::Naming naming) {
    staged_.emplace(resolved_, cleanupListener(), naming);
    if (!staged_->ready()) {
        // The error is copied first, because reset destroys the object that holds it.
        const int error = staged_->error();
        staged_.reset();
        throw std::runtime_error(failure("cannot create the output file", target_, error));
    }
}

// Fails before the computation what would fail at commit; a FIFO is not
// opened here, since opening it waits for its reader.
void PendingFile::requireWritableInPlace() const {
    if (resolved_.kind == OutputTarget::Kind::Descriptor) {
        const int flags = ::fcntl(resolved_.descriptor, F_GETFL);
        // The access mode is a field, not a set of bits, so it is masked before comparing. EBADF
        // is what a write to a read-only descriptor would give.
        if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
            throw std::runtime_error(failure("cannot write the output file", target_, flags < 0 ? errno : EBADF));
        return;
    }
    // Write permission on a directory passes the access test below, yet a directory cannot be
    // opened for writing.
    if (S_ISDIR(resolved_.mode)) throw std::runtime_error(failure("cannot write the output file", target_, EISDIR));
    if (::access(resolved_.path.c_str(), W_OK) != 0)
        throw std::runtime_error(failure("cannot write the output file", target_, errno));
}

void PendingFile::write(std::string_view text) {
    if (!staged_) {
        pendingText_ += text;
        return;
    }
    if (!staged_->writeAll(text.data(), text.size()))
        throw std::runtime_error(failure("cannot write the output file", target_, staged_->error()));
}

void PendingFile::writeFormed(const std::function<void(std::ostream&)>& form) {
    constexpr std::size_t blockSize = std::size_t(1) << 20;
    std::exception_ptr failure;
    BlockStream os(
        [&](const char* data, std::size_t size) {
            try {
                write(std::string_view(data, size));
                return true;
            } catch (...) {
                // The exception is kept and false returned, so the stream stops and the cause can
                // be rethrown after form returns.
                failure = std::current_exception();
                return false;
            }
        },
        blockSize);
    form(os);
    const bool finished = os.finish();
    // The stored cause goes first, since the message below would hide it.
    if (failure) std::rethrow_exception(failure);
    if (!finished) throw std::ios_base::failure("the output text could not be formed");
}

// Precondition of this and the four calls below: staged_ holds a value. Outside callers reach them
// only through rewritable(), which gives null otherwise; its pointer must not be used after
// commit.
void PendingFile::rewritten(bool done) const {
    if (!done) throw std::runtime_error(failure("cannot write the output file", target_, staged_->error()));
}

std::uint64_t PendingFile::size() {
    std::uint64_t bytes = 0;
    rewritten(staged_->size(bytes));
    return bytes;
}

void PendingFile::writeAt(std::uint64_t offset, const char* data, std::size_t count) {
    rewritten(staged_->writeAt(offset, data, count));
}

void PendingFile::readAt(std::uint64_t offset, char* data, std::size_t count) {
    rewritten(staged_->readAt(offset, data, count));
}

void PendingFile::resize(std::uint64_t size) { rewritten(staged_->resize(size)); }

void PendingFile::writeInPlace() {
    if (resolved_.kind == OutputTarget::Kind::Descriptor) {
        // Text already printed through std::cout must come out before the bytes written straight
        // to the descriptor.
        std::cout.flush();
        writeAll(resolved_.descriptor, pendingText_, target_);
        return;
    }
    // Without O_CREAT a target that has vanished is an error, not a new file. Opening a FIFO waits
    // here for its reader.
    const int fd = ::open(resolved_.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error(failure("cannot open the output file", target_, errno));
    try {
        writeAll(fd, pendingText_, target_);
    } catch (...) {
        ::close(fd);
        throw;
    }
    // Some file systems report a failed write only at close, so its result counts too.
    if (::close(fd) != 0) throw std::runtime_error(failure("cannot write the output file", target_, errno));
}

void PendingFile::commit() {
    if (!staged_) {
        writeInPlace();
        pendingText_.clear();
        return;
    }
    const bool replaced = staged_->commit();
    const int error = staged_->error();
    // The staged file is dropped whether or not the replacement worked, so commit must be the last
    // call.
    staged_.reset();
    if (!replaced) throw std::runtime_error(failure("cannot replace the output file", target_, error));
}

} // namespace zregion::cli
