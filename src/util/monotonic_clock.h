#pragma once
// A clock that only runs forward, for measuring how long something lasts (the
// time limit of a test): unlike the time of day it does not jump at midnight
// or when the system's clock is set.

#include <chrono>

class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    /// Time since an arbitrary fixed point; never decreases.
    virtual std::chrono::milliseconds now() const = 0;
};

/// The system's steady clock.
class SteadyClock : public MonotonicClock {
public:
    std::chrono::milliseconds now() const override;
};
