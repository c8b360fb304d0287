/*
 * Tests elapsedDays, which takes two dates as yyyymmdd numbers and two times as hhmmss numbers. It
 * counts the calendar days from the first to the second and subtracts one when the second time of
 * day is earlier. It also checks that SystemClock and nowTimeNumber give a date and a time in
 * plausible ranges.
 */
#include "util/clock.h"

#include <gtest/gtest.h>

TEST(ElapsedDays, CountsCalendarDaysLessOneForAnEarlierTime) {
    struct Case {
        // Example: from the 13th at 120000 to the 14th at 110000 is one calendar day, less one
        // because 110000 is before 120000, giving 0.
        int dateA, timeA, dateB, timeB, expected;
    } cases[] = {
        {20261213, 120000, 20261213, 120000, 0},
        {20261213, 120000, 20261213, 130000, 0},
        {20261213, 120000, 20261213, 115959, -1},  // earlier the same day
        {20261213, 120000, 20261212, 235959, -1},
        {20261213, 120000, 20261214, 120000, 1},
        {20261213, 120000, 20261214, 110000, 0},
        {20261213, 93000, 20261216, 100000, 3},  // a time before 10 o'clock has five digits
        {20240228, 0, 20240301, 0, 2},           // leap year
        {20230228, 0, 20230301, 0, 1},
        {20231231, 235959, 20240101, 0, 0},
        {20231231, 0, 20240101, 0, 1},
        {20000101, 0, 20261213, 0, 9843},
    };
    for (const Case& c : cases)
        EXPECT_EQ(elapsedDays(c.dateA, c.timeA, c.dateB, c.timeB), c.expected)
            << c.dateA << " " << c.timeA << " -> " << c.dateB << " " << c.timeB;
}

TEST(ElapsedDays, ANeverReviewedDateIsLongAgo) {
    // A date of 0 counts as far in the past, so the count from it is large; counting back to 0
    // gives only -1.
    EXPECT_GT(elapsedDays(0, 0, 20261213, 0), 700000);
    EXPECT_EQ(elapsedDays(20261213, 0, 0, 0), -1);
}

TEST(SystemClock, GivesPlausibleDateAndTime) {
    SystemClock clock;
    const int today = clock.today();
    EXPECT_GE(today, 20240101);
    EXPECT_LE(today % 100, 31);
    // The time number is hhmmss, so it stays below 240000 and its last two digits below 60.
    const int now = nowTimeNumber(clock);
    EXPECT_GE(now, 0);
    EXPECT_LT(now, 240000);
    EXPECT_LT(now % 100, 60);
}
