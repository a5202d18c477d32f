#include "command/ProgressLine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace zregion::test {
namespace {

using cli::ProgressLine;
using cli::ProgressPace;
using namespace std::chrono_literals;

ProgressPace quickPace(bool terminal) {
    ProgressPace pace;
    pace.terminal = terminal;
    pace.redraw = 5ms;
    pace.firstDraw = 10ms;
    pace.plainInterval = 20ms;
    return pace;
}

// Off a terminal the line is a log: whole lines, no cursor moves, each naming
// the phase it is in and, during the walk only, the walk's counts.
TEST(ProgressLine, PlainLinesOffATerminalNameThePhaseAndItsCounts) {
    testing::internal::CaptureStderr();
    {
        ProgressLine line(true, quickPace(false));
        line.phase("alpha 0.25: walk");
        line.walkCallback()(120, 7);
        std::this_thread::sleep_for(300ms);
        line.phase("writing out.dat");
        std::this_thread::sleep_for(300ms);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("zregion: alpha 0.25: walk: 120 facets finished, 7 queued ("), std::string::npos) << err;
    EXPECT_NE(err.find("zregion: writing out.dat ("), std::string::npos) << err;
    EXPECT_EQ(err.find("writing out.dat: "), std::string::npos) << "counts of the walk in a later phase: " << err;
    EXPECT_EQ(err.find('\r'), std::string::npos) << err;
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.back(), '\n');
}

// On a terminal the line is redrawn in place and erased when the run ends,
// so the feedback that follows starts on a clean line.
TEST(ProgressLine, OnATerminalTheLineIsRedrawnAndErased) {
    testing::internal::CaptureStderr();
    {
        ProgressLine line(true, quickPace(true));
        line.phase("alpha 0.5: merging the vertices");
        std::this_thread::sleep_for(300ms);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("\r\033[Kzregion: alpha 0.5: merging the vertices (", 0), 0u) << err;
    EXPECT_EQ(err.find('\n'), std::string::npos) << err;
    ASSERT_GE(err.size(), 4u);
    EXPECT_EQ(err.substr(err.size() - 4), "\r\033[K");
}

// A paused line and a line that is off stay silent, and the walk pays for no callback when off.
TEST(ProgressLine, PausedOrOffItWritesNothing) {
    testing::internal::CaptureStderr();
    {
        ProgressLine off(false, quickPace(false));
        EXPECT_FALSE(off.walkCallback());
        off.phase("alpha 0.5: walk");
        ProgressLine paused(true, quickPace(false));
        paused.phase("alpha 0.5: walk");
        paused.pause();
        std::this_thread::sleep_for(200ms);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
} // namespace zregion::test
