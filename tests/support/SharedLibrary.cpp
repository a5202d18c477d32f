/*
 * Loads a library, looks up DoveviRO in it and calls that function; call() requires loaded() to be
 * true.
 */
#include "support/SharedLibrary.h"

#include <dlfcn.h>

#include <vector>

namespace zregion::test {

SharedLibrary::SharedLibrary(const std::string& path) {
    // RTLD_NOW makes unresolved functions fail here, not at first use.
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        message = dlerror();
        return;
    }
    entry = reinterpret_cast<EntryPoint>(dlsym(handle, "DoveviRO"));
    if (!entry) message = "no symbol DoveviRO in " + path;
}

SharedLibrary::~SharedLibrary() {
    if (handle) dlclose(handle);
}

void SharedLibrary::call(const std::string& fileName, const std::string& directory) const {
    // These buffers die when call() returns, so the library must not keep the pointers.
    std::vector<char> name(fileName.begin(), fileName.end());
    name.push_back('\0');
    std::vector<char> dir(directory.begin(), directory.end());
    dir.push_back('\0');
    char* fileNames[] = {name.data()};
    char* directories[] = {dir.data()};
    entry(fileNames, directories);
}

} // namespace zregion::test
