/*
 * Counts a timed test down against a fixed end instant: the constructor adds the limit to the
 * start, and each tick subtracts the monotonic time it is given from that end, so a late or missed
 * tick never makes the display drift. Two latches keep the state: warned_ lets the warning show
 * once, and stopped_ reports expiry once and silences every later tick.
 */
#include "study/test_clock.h"

#include <cstdio>

namespace {
constexpr std::chrono::milliseconds kWarnAt = std::chrono::minutes(2);
constexpr std::chrono::milliseconds kHideWarningAt = std::chrono::seconds(105);
}  // namespace

TestClock::TestClock(std::chrono::milliseconds start, int limitMinutes)
    : end_(start + std::chrono::minutes(limitMinutes)) {}

TestClock::Tick TestClock::tick(std::chrono::milliseconds now) {
    Tick t;
    if (stopped_) return t;
    const std::chrono::milliseconds left = end_ - now;
    if (left <= std::chrono::milliseconds(0)) {
        stopped_ = true;
        t.expired = true;
        t.hideWarning = true;
        return t;
    }
    // duration_cast truncates, so 119.9 s left shows as 00:01:59.
    t.remaining = format(std::chrono::duration_cast<std::chrono::seconds>(left).count());
    if (!warned_ && left <= kWarnAt) {
        warned_ = true;
        t.showWarning = true;
    }
    // The warning stays for the 15 seconds between 2:00 and 1:45; shown
    // below 1:45 (a test of one minute) it stays until the next tick.
    else if (left <= kHideWarningAt) t.hideWarning = true;
    return t;
}

std::string TestClock::format(long long seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}
