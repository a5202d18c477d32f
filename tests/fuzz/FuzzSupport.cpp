/*
 * Gives the fuzz targets their scratch directory, file access, reader and library calls, and
 * layout checks. A broken expectation ends in fail, which reports it, removes the scratch
 * directory and aborts. The directory is created on the first request and otherwise removed by an
 * exit handler. libraryResult changes the working directory of the whole process while the library
 * runs, so nothing else may depend on relative paths meanwhile.
 */
#include "FuzzSupport.h"

#include "zregion/DoveviRO.h"

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <unistd.h>

namespace zregion::fuzz {

// The index into maxPoints is the dimension, and d is tested against the table's bounds before it
// is used. For d = 3, n = 14 is computed and n = 15 is not.
bool computable(std::int64_t n, std::int64_t d) {
    constexpr std::int64_t maxPoints[] = {0, 24, 24, 14, 9, 8, 8};
    return d > 0 && d < std::int64_t(std::size(maxPoints)) && n > 0 && n <= maxPoints[d];
}

namespace {

// Set once the scratch directory exists, so that a finding can remove it too.
const std::string* createdScratch = nullptr;

// Runs from the exit handler and from fail, which may be called before any directory exists, hence
// the null test. The error code overload keeps a failed removal from throwing during exit.
void removeScratch() {
    std::error_code ignored;
    if (createdScratch) std::filesystem::remove_all(*createdScratch, ignored);
}

// mkdtemp replaces the six X in place, so the pattern must be a writable string; afterwards it
// holds the name of the new directory.
std::string makeScratch() {
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/zregion-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) fail("cannot create a scratch directory");
    return pattern;
}

// Reports success for whatever it is given, so a stream writing to it never enters a failed state:
// not_eof turns even an end-of-file argument into another value.
class NullBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

} // namespace

const std::string& scratchDirectory() {
    static const std::string dir = makeScratch();
    // Initialised after dir on purpose: exit handlers and static destructors run in reverse order,
    // so removeScratch still finds the string behind createdScratch alive.
    static const bool registered = [] {
        createdScratch = &dir;
        std::atexit(removeScratch);
        return true;
    }();
    (void)registered;
    return dir;
}

cli::StrictReadOptions readOptions(bool alphaOverridden, bool singlePrecision, bool dropMissing) {
    cli::StrictReadOptions o;
    o.alphaOverridden = alphaOverridden;
    o.singlePrecision = singlePrecision;
    o.dropMissing = dropMissing;
    return o;
}

cli::StrictSample readStrictly(std::string_view text, const cli::StrictReadOptions& options) {
    std::istringstream in{std::string(text)};
    return cli::readSampleStream(in, "fuzz.dat", options);
}

// The view does not own the bytes and is valid only as long as data is.
std::string_view textOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Truncation matters because the targets reuse one path: a shorter input must not keep the tail of
// the previous one.
void writeBytes(const std::string& path, std::string_view bytes) {
    std::ofstream os(path, std::ios::binary | std::ios::trunc);
    os.write(bytes.data(), std::streamsize(bytes.size()));
    if (!os) fail("cannot write " + path);
}

// A file that cannot be opened reads as an empty string, which is how libraryResult reports that
// no result was written.
std::string readBytes(const std::string& path) {
    std::ifstream is(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(is), std::istreambuf_iterator<char>());
}

// Keeps the old working directory as a descriptor, so the way back does not depend on its path. A
// result left by an earlier input is deleted first, so the bytes returned can only come from this
// call.
std::string libraryResult(const std::string& dir) {
    const int home = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (home < 0 || ::chdir(dir.c_str()) != 0) fail("cannot enter the scratch directory");
    ::unlink("Trimmed_region.dat");
    // DoveviRO takes pointers to non-const characters, so the names live in writable strings that
    // last through the call.
    std::string fileName = "cloud.dat";
    std::string directory = dir + "/";
    char* fileNames[] = {fileName.data()};
    char* directories[] = {directory.data()};
    DoveviRO(fileNames, directories);
    const bool back = ::fchdir(home) == 0;
    ::close(home);
    if (!back) fail("cannot return to the working directory");
    return readBytes(dir + "/Trimmed_region.dat");
}

void fail(const std::string& what) {
    std::fprintf(::stdout, "fuzz finding: %s\n", what.c_str());
    // abort() need not flush stdio buffers, so the message could be lost without this.
    std::fflush(::stdout);
    // abort() skips the exit handlers; libFuzzer keeps the input from memory.
    removeScratch();
    std::abort();
}

namespace {

constexpr std::string_view titleStart = "The calculated trimmed region: (";
constexpr std::string_view titleEnd = " facets) \n";

std::size_t facetCountOf(std::string_view text) {
    if (text.substr(0, titleStart.size()) != titleStart) fail("result without its title line");
    const std::size_t end = text.find(titleEnd);
    if (end == std::string_view::npos) fail("title line without its end");
    const std::string_view digits = text.substr(titleStart.size(), end - titleStart.size());
    // Checked before the conversion, because stoull would also take leading blanks or a sign.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        fail("facet count is not a number: " + std::string(digits));
    return std::stoull(std::string(digits));
}

void requireFacetLine(std::string_view line) {
    // The length test comes before the last substr, whose start would otherwise wrap below zero.
    // Four characters suffice: in "(  )" the two brackets share a blank.
    if (line.substr(0, 2) != "( " || line.size() < 4 || line.substr(line.size() - 3) != "  )")
        fail("facet line without its brackets: " + std::string(line.substr(0, 80)));
}

} // namespace

void requireDatLayout(std::string_view text) {
    const std::size_t facets = facetCountOf(text);
    // facetCountOf has already failed if the title's end is absent, so this find succeeds. With 0
    // facets the loop is skipped and the text must end right here.
    std::size_t at = text.find(titleEnd) + titleEnd.size();
    for (std::size_t f = 0; f < facets; ++f) {
        const std::size_t end = text.find("\n\n", at);
        if (end == std::string_view::npos) fail("fewer facet lines than the title says");
        requireFacetLine(text.substr(at, end - at));
        at = end + 2;
    }
    if (at != text.size()) fail("text after the last facet the title counts");
}

// Only the buffer of std::cerr is replaced; what is written through stdio's stderr still appears.
void silenceStandardError() {
    // Never destroyed: the standard streams flush at exit, after static objects are gone.
    static NullBuffer* const null = new NullBuffer;
    std::cerr.rdbuf(null);
}

} // namespace zregion::fuzz
