/*
 * Checks that each library with a configured path exposes DoveviRO and no other defined dynamic
 * symbol. The nm tool lists the symbols through a pipe, its lines are reduced to a set of names,
 * and its exit status is checked as well, so that a failed listing is reported as such.
 */
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

// The names of the defined dynamic symbols, as nm -D --defined-only lists them.
std::set<std::string> definedDynamicSymbols(const std::string& library, int& status) {
    std::set<std::string> names;
    std::FILE* pipe = popen(("nm -D --defined-only '" + library + "'").c_str(), "r");
    if (!pipe) {
        status = -1;
        return names;
    }
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (fields >> address >> type >> name) names.insert(name);
    }
    status = pclose(pipe);
    return names;
}

TEST(ExportsTest, DoveviROIsTheOnlyDefinedDynamicSymbol) {
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"single-file library", ZREGION_LIBRARY_PATH},
        {"batch library", ZREGION_BATCH_LIBRARY_PATH},
    };
    int ran = 0;
    for (const Case& c : cases) {
        if (c.path.empty()) continue;
        int status = 0;
        const std::set<std::string> names = definedDynamicSymbols(c.path, status);
        EXPECT_EQ(status, 0) << c.name << ": nm failed";
        EXPECT_EQ(names, std::set<std::string>{"DoveviRO"}) << c.name;
        ++ran;
    }
    // Libraries with an empty path are skipped, so a count of zero must fail the test.
    EXPECT_GE(ran, 1);
}

} // namespace
