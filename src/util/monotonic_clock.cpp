/*
 * Truncates steady_clock's time since its epoch to whole milliseconds.
 */
#include "util/monotonic_clock.h"

std::chrono::milliseconds SteadyClock::now() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}
