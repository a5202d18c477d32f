#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zregion::test {

// A fresh temporary directory that is the working directory for the
// fixture's lifetime; the previous working directory comes back and the
// directory is removed on destruction.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return dir; }
    // The directory with a trailing '/', as a host passes it to the library.
    std::string prefix() const { return dir.string() + "/"; }
    // The names of the files in the directory, sorted.
    std::vector<std::string> listing() const;

private:
    std::filesystem::path dir;
    std::filesystem::path previous;
};

// The whole file as bytes; empty when it cannot be read.
std::string readText(const std::filesystem::path& path);
void writeText(const std::filesystem::path& path, const std::string& text);

} // namespace zregion::test
