#pragma once

#include <functional>

namespace zregion {

// What the enumeration tells whoever times it: the end of its phase (also
// when no first facet is found) and the bounds of every candidate scan.
// Empty members are skipped, so an untimed computation pays for nothing.
struct PhaseHook {
    std::function<void()> phaseStarted;
    std::function<void()> phaseEnded;
    std::function<void()> scanStarted;
    std::function<void()> scanEnded;

    void startPhase() const { call(phaseStarted); }
    void endPhase() const { call(phaseEnded); }
    void startScan() const { call(scanStarted); }
    void endScan() const { call(scanEnded); }

private:
    static void call(const std::function<void()>& f) {
        if (f) f();
    }
};

} // namespace zregion
