#pragma once
// The test steps of opening a test deck (.KDT), taken once the archive is
// unpacked and its deck source file found to hold questions: the test
// options, the introductory comments, the test taker, where the results go,
// the fixed settings of a test. The opening (session/deck_opening.h) runs
// them; a false result leaves the test unopened.

#include <string>

struct Program;

/// What the Help button of the test taker dialog shows.
extern const char* const kTestTakerHelp;

/// The test steps, with the deck unpacked (Deck::unpackFolder) and
/// `sourceEntry` the name of its deck source file in the archive:
/// 1. The options file (testOptionsName) is read (a missing one gives the
///    defaults). A timed test whose TimeLimit is not a whole number of at
///    least one minute is refused with a message.
/// 2. Message, unless "No Message": "Introductory Comments" (information).
/// 3. The test taker dialog, empty at first, asked again with the values
///    typed until both names (line breaks made blanks, blanks around them
///    dropped) are given and the student ID has exactly eight characters and
///    none that cannot stand in a file name; closed without OK: refused.
/// 4. The result file: ResultDirectory when it names a folder that can be
///    written, else the test's own folder ("Changing .KDR Destination" when a
///    ResultDirectory had to be given up; "Exiting Test" and refused when the
///    test's own folder cannot be written either), named after the student ID
///    in upper case. An existing result file refuses the test ("Already
///    Exists"), except for the sample tests (isRetakableSampleTest).
/// 5. applyTestSettings (MultiUser and StoreLocal kept for
///    restoreSettingsAfterTest), the glossary keys and set; the options file
///    is deleted.
/// Sets program.test; true when the test may be given.
bool prepareTest(Program& program, const std::string& sourceEntry);

/// After a test deck's load: questions only, the start time noted on the
/// program's monotonic clock, every pair's answer unanswered.
void startTest(Program& program);

/// Puts back the application settings a test turned off (MultiUser,
/// StoreLocal); nothing when no test changed them.
void restoreSettingsAfterTest(Program& program);
