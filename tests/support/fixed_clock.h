#pragma once
#include "util/clock.h"

/// A clock that says what the test sets.
class FixedClock : public Clock {
public:
    FixedClock(int today = 20261213, int now = 120000) : today_(today), now_(now) {}
    int today() const override { return today_; }
    int now() const override { return now_; }
    void set(int today, int now) {
        today_ = today;
        now_ = now;
    }

private:
    int today_;
    int now_;
};
