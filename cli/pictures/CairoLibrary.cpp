#include "pictures/CairoLibrary.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace zregion::cli {

namespace {

// The soname of Cairo's stable interface, as its Debian package installs it.
constexpr const char* cairoName = "libcairo.so.2";

CairoLibrary load() {
    void* handle = dlopen(cairoName, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw std::runtime_error(std::string("PNG and PDF pictures need Cairo (") + cairoName +
                                 "), which cannot be loaded: " + dlerror());
    // The library stays loaded for the life of the process.
    CairoLibrary library;
#define ZREGION_CAIRO_RESOLVE(name)                                                                        \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, #name));                        \
    if (!library.name) throw std::runtime_error(std::string(cairoName) + " has no function " #name);
    ZREGION_CAIRO_FUNCTIONS(ZREGION_CAIRO_RESOLVE)
#undef ZREGION_CAIRO_RESOLVE
    return library;
}

} // namespace

const CairoLibrary& cairoLibrary() {
    static const CairoLibrary library = load();
    return library;
}

} // namespace zregion::cli
