#pragma once

#include "reading/StrictReader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zregion::fuzz {

// Inputs whose computation would take long under the sanitizers are read but
// not computed, so the fuzzers keep some hundred executions a second: at most
// 24 points on the line or in the plane, 14 in three dimensions, 9 in four, 8
// in five or six, none beyond. The fuzzers get at most 4 KiB per input
// (-max_len); the readers see every byte.
bool computable(std::int64_t n, std::int64_t d);

// A directory of the process's own for the files the targets read and write,
// removed when the process ends.
const std::string& scratchDirectory();

cli::StrictReadOptions readOptions(bool alphaOverridden, bool singlePrecision, bool dropMissing);
// The tool's strict reader on the input, named fuzz.dat in its messages.
cli::StrictSample readStrictly(std::string_view text, const cli::StrictReadOptions& options);

std::string_view textOf(const std::uint8_t* data, std::size_t size);
void writeBytes(const std::string& path, std::string_view bytes);
std::string readBytes(const std::string& path);

// DoveviRO on dir/cloud.dat, run in dir, where it writes its result: returns
// the bytes of dir/Trimmed_region.dat (empty when it wrote none). The working
// directory is restored, since libFuzzer's paths may be relative to it.
std::string libraryResult(const std::string& dir);

// Ends the process with the finding, so the fuzzer keeps the input.
[[noreturn]] void fail(const std::string& what);

// A result file's layout: the title line with K facets, then K facet lines
// of vertices, each followed by an empty line. Fails otherwise.
void requireDatLayout(std::string_view text);

// Standard error swallowed, so the tool's warnings do not flood the fuzzer's log.
void silenceStandardError();

} // namespace zregion::fuzz
