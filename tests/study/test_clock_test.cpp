// The time limit of a timed test, on a monotonic clock the test moves.
#include "study/test_clock.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
// Every tick is taken at this fixed start plus an elapsed time, so only the difference from the
// start the clock was given matters.
constexpr milliseconds kStart{5'000'000};

// A five-minute test expires at 300 s. The table shows the remaining time cut down to whole
// seconds: 120.5 s left reads "00:02:00". The warning comes only at 180 s, when exactly 120 s are
// left, and only on that tick. After the last tick nothing more is reported.
TEST(TestClock, CountsDownWarnsOnceHidesTheWarningAndExpiresOnce) {
    TestClock clock(kStart, 5);
    const struct {
        milliseconds elapsed;
        std::string remaining;
        bool show, hide, expired;
    } ticks[] = {
        {seconds(1), "00:04:59", false, false, false},
        {milliseconds(179'500), "00:02:00", false, false, false},  // 2:00.5 left
        {seconds(180), "00:02:00", true, false, false},
        {seconds(181), "00:01:59", false, false, false},  // shown once
        {seconds(195), "00:01:45", false, true, false},
        {seconds(299), "00:00:01", false, true, false},
        {seconds(300), "", false, true, true},
        {seconds(301), "", false, false, false},  // stopped: nothing more
    };
    // Each check streams the elapsed milliseconds so that a failure names the row it came from.
    for (const auto& t : ticks) {
        const TestClock::Tick tick = clock.tick(kStart + t.elapsed);
        EXPECT_EQ(tick.remaining, t.remaining) << t.elapsed.count();
        EXPECT_EQ(tick.showWarning, t.show) << t.elapsed.count();
        EXPECT_EQ(tick.hideWarning, t.hide) << t.elapsed.count();
        EXPECT_EQ(tick.expired, t.expired) << t.elapsed.count();
    }
    // Expiry stops the clock, which is why the tick at 301 s reports nothing.
    EXPECT_TRUE(clock.stopped());
}

// One minute starts under the warning's two minutes, so the first tick shows the warning and the
// next tick hides it again.
TEST(TestClock, AOneMinuteTestShowsTheWarningUntilTheNextTick) {
    TestClock clock(kStart, 1);
    EXPECT_TRUE(clock.tick(kStart + seconds(1)).showWarning);
    const TestClock::Tick next = clock.tick(kStart + seconds(2));
    EXPECT_FALSE(next.showWarning);
    EXPECT_TRUE(next.hideWarning);
}

// Hours are neither wrapped nor held to two digits: 120 hours format as "120:00:00".
TEST(TestClock, Formats) {
    EXPECT_EQ(TestClock::format(0), "00:00:00");
    EXPECT_EQ(TestClock::format(3 * 3600 + 7 * 60 + 9), "03:07:09");
    EXPECT_EQ(TestClock::format(120 * 3600), "120:00:00");
}

}  // namespace
