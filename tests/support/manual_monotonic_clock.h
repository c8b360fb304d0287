#pragma once
#include "util/monotonic_clock.h"

/// A monotonic clock that moves only when the test moves it.
class ManualMonotonicClock : public MonotonicClock {
public:
    std::chrono::milliseconds now() const override { return now_; }
    void advance(std::chrono::milliseconds by) { now_ += by; }

private:
    std::chrono::milliseconds now_{1'000'000};
};
