// Loads a zregion shared library and calls DoveviRO as an application that
// embeds the library does: with the data file's directory and name.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using EntryPoint = void (*)(char**, char**);

// Returned only for a wrong number of arguments; a library that fails to load, lacks the entry
// point or leaves no result gives failure instead.
constexpr int usageError = 2;
constexpr int failure = 1;

void printUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: zregion-host LIBRARY [DATAFILE]\n"
                 "  Loads LIBRARY (libzregion.so or libzregion-batch.so) and calls DoveviRO with the\n"
                 "  directory and the file name of DATAFILE. The single-file library writes\n"
                 "  Trimmed_region.dat in the current directory; the batch library ignores DATAFILE,\n"
                 "  reads Cloud_<d>_<n>_<index>.dat from the current directory and writes its\n"
                 "  results and Timing.dat there.\n");
}

// The directory keeps its trailing '/', as the library joins the two strings without a separator.
std::pair<std::string, std::string> splitPath(const std::string& path) {
    // "data/square.dat" becomes "data/" and "square.dat"; "square.dat" becomes "" and
    // "square.dat".
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {"", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// dlopen searches the library path for a bare name; a file given on the command line is meant as is.
std::string loadableName(const std::string& library) {
    // A bare name with no such file here, such as "libc.so.6", stays unchanged and is left to the
    // dlopen search.
    if (library.find('/') == std::string::npos && std::filesystem::exists(library)) return "./" + library;
    return library;
}

// What is compared before and after the call to detect a write. A missing file keeps the defaults,
// so a file missing both times counts as unchanged.
struct FileState {
    bool exists = false;
    off_t size = 0;
    timespec modified{};

    bool operator==(const FileState& o) const {
        // Nanoseconds matter: a rewrite of the same length within the same second differs in
        // nothing else.
        return exists == o.exists && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};

FileState stateOf(const char* path) {
    struct stat st {};
    // Any stat failure counts as a missing file.
    if (stat(path, &st) != 0) return {};
    return {true, st.st_size, st.st_mtim};
}

// The library reports nothing, so the host tells what the call left behind.
int reportResult(const FileState& singleBefore, const FileState& timingBefore) {
    const std::filesystem::path cwd = std::filesystem::current_path();
    // The single-file result is checked first, so if both files changed only this one is reported.
    if (!(stateOf("Trimmed_region.dat") == singleBefore)) {
        std::printf("result written to %s\n", (cwd / "Trimmed_region.dat").c_str());
        return 0;
    }
    if (!(stateOf("Timing.dat") == timingBefore)) {
        std::printf("batch results written to %s (Trimmed_region_<d>_<n>_<index>.dat), timing lines appended to %s\n",
                    cwd.c_str(), (cwd / "Timing.dat").c_str());
        return 0;
    }
    std::printf("no result file was written in %s\n", cwd.c_str());
    return failure;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        printUsage(stdout);
        return 0;
    }
    if (argc < 2 || argc > 3) {
        printUsage(stderr);
        return usageError;
    }
    // RTLD_NOW makes an unresolved function fail here, with a message from dlerror, instead of in
    // the middle of the call.
    void* library = dlopen(loadableName(argv[1]).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "zregion-host: cannot load %s: %s\n", argv[1], dlerror());
        return failure;
    }
    auto entry = reinterpret_cast<EntryPoint>(dlsym(library, "DoveviRO"));
    if (!entry) {
        std::fprintf(stderr, "zregion-host: %s has no function DoveviRO\n", argv[1]);
        return failure;
    }

    // Only a note: the call still goes ahead, and the exit code depends on the result files alone.
    if (argc == 3 && !std::filesystem::exists(argv[2]))
        std::fprintf(stderr, "zregion-host: note: %s does not exist; the single-file library reads it as an empty data set\n",
                     argv[2]);
    auto [directory, fileName] = splitPath(argc == 3 ? argv[2] : "");
    // The entry point takes char**, so each string is copied into a writable, null-terminated
    // buffer that lives until main returns.
    std::vector<char> directoryText(directory.begin(), directory.end());
    directoryText.push_back('\0');
    std::vector<char> fileNameText(fileName.begin(), fileName.end());
    fileNameText.push_back('\0');
    char* directories[] = {directoryText.data()};
    char* fileNames[] = {fileNameText.data()};

    // Both states must be taken before the call, since an earlier run may have left the same files
    // here.
    const FileState singleBefore = stateOf("Trimmed_region.dat");
    const FileState timingBefore = stateOf("Timing.dat");
    // File names come first and directories second, the reverse of the order splitPath returns.
    entry(fileNames, directories);
    const int result = reportResult(singleBefore, timingBefore);
    // Unloading comes after the last use of entry, which points into the library.
    dlclose(library);
    return result;
}
