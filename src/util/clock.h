#pragma once
// Dates are 8-digit integers YYYYMMDD, times of day integers HHMMSS
// (hours * 10000 + minutes * 100 + seconds). The core reads both only through
// a Clock, so that tests can fix them.

class Clock {
public:
    virtual ~Clock() = default;
    /// Today's date as YYYYMMDD.
    virtual int today() const = 0;
    /// The time of day now as HHMMSS.
    virtual int now() const = 0;
};

/// The system's local date and time.
class SystemClock : public Clock {
public:
    int today() const override;
    int now() const override;
};

/// The time of day as hours * 10000 + minutes * 100 + seconds.
inline int nowTimeNumber(const Clock& clock) { return clock.now(); }

/// Whole days from (dateA, timeA) to (dateB, timeB): -1 when B lies before A;
/// otherwise the calendar days from dateA to dateB, less one when timeB is
/// earlier in the day than timeA. A date whose month or day is out of range
/// (such as the 0 of a pair never reviewed) is read with them held to 1..12
/// and 1..31, so it still orders sensibly.
int elapsedDays(int dateA, int timeA, int dateB, int timeB);

/// The number of days since 1970-01-01 of a YYYYMMDD date (proleptic Gregorian).
long long dayNumber(int date);
