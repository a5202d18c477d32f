#pragma once

#include <string>

namespace zregion::test {

// A zregion shared library loaded as a host loads it, with its entry point.
class SharedLibrary {
public:
    using EntryPoint = void (*)(char**, char**);

    explicit SharedLibrary(const std::string& path);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Empty when the library did not load; then error() says why.
    bool loaded() const { return entry != nullptr; }
    const std::string& error() const { return message; }

    // Calls DoveviRO with one file name and one directory, in writable storage as a host has them.
    void call(const std::string& fileName, const std::string& directory) const;
    EntryPoint entryPoint() const { return entry; }

private:
    void* handle = nullptr;
    EntryPoint entry = nullptr;
    std::string message;
};

} // namespace zregion::test
