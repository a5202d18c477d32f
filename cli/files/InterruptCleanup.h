#pragma once

#include <string>

namespace zregion::cli {

// The hidden files of the tool's pending outputs, removed when a signal
// (interrupt, termination, hang-up, broken pipe) ends the run before the
// signal takes its usual effect, so an interrupted run leaves the old outputs
// as they were and nothing beside them. A file-size limit does not end the
// run: the write that crosses it fails and the run reports it.
namespace InterruptCleanup {

// Installs the handlers; called once by the tool's main.
void install();
// Remembers a path for removal; returns its slot, or -1 when it cannot be kept.
int add(const std::string& path);
// Forgets a slot (a committed or removed file); -1 is ignored.
void remove(int slot);
// Whether the path is remembered, for tests.
bool holds(const std::string& path);

} // namespace InterruptCleanup

} // namespace zregion::cli
