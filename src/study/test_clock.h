#pragma once
// The time limit of a timed test. The windows own a one-second timer and hand
// each of its ticks to TestClock::tick with the monotonic time; what comes
// back says what to show. Measured on a monotonic clock, so that midnight or
// a change of the system's clock neither shortens nor lengthens a test.

#include <chrono>
#include <string>

class TestClock {
public:
    /// A test that started at `start` (monotonic time) with a limit of
    /// `limitMinutes` minutes (at least 1).
    TestClock(std::chrono::milliseconds start, int limitMinutes);

    /// What one tick shows.
    struct Tick {
        /// The time left as "hh:mm:ss" (whole seconds, rounded down); empty
        /// once the time has run out.
        std::string remaining;
        /// Show the "Two Minute Warning!" window now: the first tick with
        /// 2:00 or less left; once per test.
        bool showWarning = false;
        /// Hide that window now: 1:45 or less left, except on the tick that
        /// shows it; also at expiry. Repeated on every later tick; hiding a
        /// hidden window does nothing.
        bool hideWarning = false;
        /// The time has just run out: the clock stops (later ticks report
        /// nothing). Given once; the caller ends the test (TestSession::expire).
        bool expired = false;
    };
    Tick tick(std::chrono::milliseconds now);

    /// The clock has stopped: the time ran out.
    bool stopped() const { return stopped_; }

    /// "hh:mm:ss" of a number of seconds (0 or more; hours beyond 99 are written whole).
    static std::string format(long long seconds);

private:
    std::chrono::milliseconds end_;
    bool warned_ = false;
    bool stopped_ = false;
};
