/*
 * Reads the local date and time from the C library and packs them into YYYYMMDD and HHMMSS
 * integers. It also converts packed dates to day counts so that elapsed whole days can be
 * compared.
 */
#include "util/clock.h"

#include <algorithm>
#include <ctime>

namespace {
std::tm localNow() {
    const std::time_t t = std::time(nullptr);
    std::tm parts{};
    localtime_r(&t, &parts);
    return parts;
}
}  // namespace

int SystemClock::today() const {
    const std::tm t = localNow();
    return (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
}

int SystemClock::now() const {
    const std::tm t = localNow();
    return t.tm_hour * 10000 + t.tm_min * 100 + t.tm_sec;
}

long long dayNumber(int date) {
    // Howard Hinnant's days_from_civil.
    long long y = date / 10000;
    const int m = std::clamp((date / 100) % 100, 1, 12);
    const int d = std::clamp(date % 100, 1, 31);
    // January and February count as months of the previous year, so the leap day falls at the end
    // of the counted year.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 19700101, y becomes 1969, era is 4, yoe is 369, doy is 306 and doe is 135080, so the
    // result is 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

int elapsedDays(int dateA, int timeA, int dateB, int timeB) {
    const long long a = dayNumber(dateA);
    const long long b = dayNumber(dateB);
    if (b < a || (b == a && timeB < timeA)) return -1;
    long long days = b - a;
    // From 20240101 at 120000 to 20240103 at 110000, the dates are 2 days apart, but the earlier
    // time of day leaves 1.
    if (timeB < timeA) --days;
    return int(std::min<long long>(days, 1LL << 30));
}
