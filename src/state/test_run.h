#pragma once
// What the program knows about the test deck that is open: its options, who
// takes it, where the results go and when it started. Set when a test deck
// opens; the answers themselves are the deck's (Deck::testAnswers).

#include "deck/test_options.h"

#include <chrono>
#include <optional>
#include <string>

/// The application settings a test turns off, to be put back when it closes.
struct SettingsBeforeTest {
    int MultiUser = 0;
    int StoreLocal = 0;
};

struct TestRun {
    TestOptions options;
    std::string takerName;   // last name, ", ", first name (line breaks made blanks)
    std::string studentId;   // eight characters, as typed
    /// The result file, worked out and checked for writing before the first
    /// question: <folder>/<STUDENT ID>.KDR.
    std::string resultPath;
    /// A sample test, which may be taken again: its result file is replaced.
    bool retakable = false;
    /// When the test started, on the program's monotonic clock.
    std::chrono::milliseconds start{0};
    bool resultsStored = false;  // the result file was written and read back
    /// Put back into the application settings when the test deck is released.
    std::optional<SettingsBeforeTest> settingsBefore;
};
