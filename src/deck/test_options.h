#pragma once
// The test options file of a test deck (.KDT): an entry of the archive next
// to the deck source file, named like it with "CFG" for its extension. Its
// section "Test Options" says what the test is called, what the taker is told
// first, where the results go and how long the test may take; its section
// "Kardomat" holds the display settings (applyTestSettings).

#include <optional>
#include <string>
#include <string_view>

class ProfileFile;

struct TestOptions {
    std::string testName = "NoName Test";  // TestName, up to 1000 characters; written into the result file
    std::string message = "No Message";    // Message, up to 1000 characters; "No Message": none is shown
    std::string resultDirectory;           // ResultDirectory, up to 256 characters; empty: the test's own folder
    bool timed = false;                    // TimeLimitEnabled 1
    /// TimeLimit in minutes (1 when missing); nothing when its value is not a
    /// whole number. Only read when `timed`; a timed test needs at least 1.
    std::optional<int> timeLimitMinutes = 1;
    bool onePass = false;                  // OnePassTest 1: the test ends after one pass
};

/// The options file's name: the deck source entry's name with its last three
/// characters replaced by "CFG", upper-cased ("Capitals.KDS" gives "CAPITALS.CFG").
std::string testOptionsName(std::string_view sourceEntry);

/// The section "Test Options" of `optionsFile`, with the defaults above.
TestOptions readTestOptions(const ProfileFile& optionsFile);

/// The introductory comments as shown: every "^" becomes a line break
/// (carriage return, line feed), then every "#$%#$%" a "^".
std::string introductoryText(std::string_view message);

/// The sample tests shipped with the program (CAPITALS.KDS, COMPOUT.KDS,
/// without regard to case) may be taken again: their result file is not
/// looked for before the test.
bool isRetakableSampleTest(std::string_view sourceEntry);
