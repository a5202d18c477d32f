/*
 * Gives the command-line tests their ways to run the tool, handle files, make data and obtain
 * reference results. runTool starts the built program as a child with its streams redirected to
 * files, while runToolInProcess calls toolMain directly and captures the streams through
 * GoogleTest. libraryResult gets a region from the shared library instead, and gaussianCloud,
 * datFacets and qhullVolume supply input, parse output and compute a hull's volume independently.
 * File names are used as given, so relative ones depend on the working directory.
 */
#include "cli/ToolHarness.h"
#include "support/BuildPaths.h"

#include "command/ToolMain.h"
#include "support/DataGenerator.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits.h>
#include <sstream>
#include <stdexcept>

extern "C" {
#include <libqhull_r/qhull_ra.h>
}

extern char** environ;

namespace zregion::test {

ToolOutcome runTool(const std::vector<std::string>& arguments, const std::string& input) {
    // Standard streams go through files of the scratch directory's parent so
    // that the directory's listing shows only what the tool wrote.
    const std::string base = std::filesystem::temp_directory_path() / ("zregion-cli-io-" + std::to_string(::getpid()));
    // The process id keeps test processes that run side by side apart. Calls within one process
    // share these names, so they must follow one another.
    const std::string in = base + ".in", out = base + ".out", err = base + ".err";
    // The file must exist before the spawn, since it is opened without O_CREAT. With no input it
    // is empty and the tool meets end of file at once.
    writeFile(in, input);
    std::vector<std::string> argv{ZREGION_TOOL_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> raw;
    // raw points into the strings of argv, so argv must not change from here until the call is
    // over. The null pointer ends the list, as the spawn requires.
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    ToolOutcome outcome;
    // If the spawn fails, exitCode keeps its initial -1.
    if (posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child ended by a signal is reported the way shells do it: signal 9 gives 137.
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    outcome.out = readFile(out);
    outcome.err = readFile(err);
    for (const std::string& f : {in, out, err}) std::remove(f.c_str());
    return outcome;
}

ToolOutcome runToolInProcess(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{"zregion"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    ToolOutcome outcome;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    outcome.exitCode = cli::toolMain(int(argv.size()), raw.data());
    // Text still buffered in the streams has to reach the capture before it is collected below.
    std::cout.flush();
    std::cerr.flush();
    outcome.err = testing::internal::GetCapturedStderr();
    outcome.out = testing::internal::GetCapturedStdout();
    return outcome;
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream os(path, std::ios::binary);
    os << text;
}

std::string readFile(const std::string& path) {
    // A file that cannot be opened yields an empty string, not an error.
    std::ifstream is(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(is), std::istreambuf_iterator<char>());
}

bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

std::string libraryResult(const std::string& dataFile) {
    void* library = ::dlopen(ZREGION_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!library) throw std::runtime_error(std::string("dlopen: ") + ::dlerror());
    using Entry = void (*)(char**, char**);
    auto entry = reinterpret_cast<Entry>(::dlsym(library, "DoveviRO"));
    if (!entry) throw std::runtime_error("DoveviRO not exported");
    std::string name = dataFile, directory = "./";
    char* names[] = {name.data()};
    char* directories[] = {directory.data()};
    // An older file is removed first, so the text returned can only come from this call and is
    // empty if the call writes nothing.
    std::remove("Trimmed_region.dat");
    entry(names, directories);
    std::string text = readFile("Trimmed_region.dat");
    std::remove("Trimmed_region.dat");
    ::dlclose(library);
    return text;
}

CloudFile gaussianCloud(double alpha, int d, int n, std::uint64_t seed, double scale) {
    CloudFile cloud;
    std::ostringstream os;
    os << alpha << ' ' << d << ' ' << n << '\n';
    for (Coords x : mixedGaussian(d, n, seed)) {
        for (int i = 0; i < d; ++i) {
            char text[32];
            std::snprintf(text, sizeof text, "%.5g", x[i] * scale);
            // The rounded text is read back, so the stored point equals what the file says:
            // 30.864175 is written as 30.864 and kept as 30.864.
            x[i] = std::strtod(text, nullptr);
            os << text << (i + 1 < d ? " " : "\n");
        }
        cloud.points.push_back(x);
    }
    cloud.text = os.str();
    return cloud;
}

std::vector<CoordsList> datFacets(const std::string& text) {
    std::vector<CoordsList> facets;
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        CoordsList vertices;
        // The search starts at 1 to pass over a bracket that opens the whole line: in ((0;1)
        // (2;3)) the vertices open at 1 and 7, giving (0, 1) and (2, 3).
        for (std::size_t open = line.find("(", 1); open != std::string::npos; open = line.find("(", open + 1)) {
            const std::size_t close = line.find(')', open);
            Coords v;
            std::istringstream coords(line.substr(open + 1, close - open - 1));
            std::string c;
            while (std::getline(coords, c, ';')) v.push_back(std::stod(c));
            vertices.push_back(v);
        }
        facets.push_back(vertices);
    }
    return facets;
}

double qhullVolume(const CoordsList& points) {
    // The points must not be empty, or at() throws; the first one sets the dimension for all.
    const int d = int(points.at(0).size());
    std::vector<coordT> coords;
    for (const auto& p : points) coords.insert(coords.end(), p.begin(), p.end());
    qhT storage;
    qhT* qh = &storage;
    std::FILE* quiet = std::fopen("/dev/null", "w");
    qh_zero(qh, quiet);
    char flags[] = "qhull FA";
    // False leaves the coordinates owned by the vector, so qhull does not free them.
    const int code = qh_new_qhull(qh, d, int(points.size()), coords.data(), False, flags, nullptr, quiet);
    // The volume is read before qhull's memory is freed. A failed run gives NaN, which compares
    // equal to nothing.
    const double volume = code == 0 ? qh->totvol : std::nan("");
    qh_freeqhull(qh, !qh_ALL);
    int curlong = 0, totlong = 0;
    qh_memfreeshort(qh, &curlong, &totlong);
    std::fclose(quiet);
    return volume;
}

} // namespace zregion::test
