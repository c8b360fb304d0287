#pragma once
// The options file of a test deck (.KDT): the text file beside the deck
// source file in the archive, named after it with "CFG" for its extension. Its
// section "[Test Options]" holds what the test is (name, introductory message,
// where the results go, time limit, one pass); its section "[Kardomat]" the
// display settings the test is taken with and the glossary keys.

#include "deck/test_options.h"

#include <optional>
#include <string>
#include <string_view>

class ProfileFile;

/// The most bytes the program reads of these values.
inline constexpr std::size_t kTestNameLimit = 1000;
inline constexpr std::size_t kTestMessageLimit = 1000;  // as written, after encodeTestMessage
inline constexpr std::size_t kResultDirectoryLimit = 256;

struct TestOptionsToWrite {
    std::string testName;          // one line
    std::string message;           // as the teacher typed it, line breaks and "^" included; empty: none
    std::string resultDirectory;   // one line; empty: the results go beside the test
    std::optional<int> timeLimit;  // minutes, 1 and up; nothing: the test is not timed
    bool onePass = false;          // the test ends after one pass over the pairs
    int glossarySet = 1;           // the glossary set the test starts with, 1..9
};

/// The message as the options file holds it: each "^" written as "#$%#$%",
/// then each line break (CR LF, CR or LF) as "^".
std::string encodeTestMessage(std::string_view message);

/// The options file's text, lines ended by CR LF. "[Test Options]": TestName,
/// Message ("No Message" when there is none), ResultDirectory,
/// TimeLimitEnabled, TimeLimit (1 when not timed), OnePassTest.
/// "[Kardomat]": each of the test display keys (deck_settings.h) that the
/// deck's data file `deckData` has in its own "[Kardomat]" section, with its
/// value as written there (none without a data file: the program's defaults
/// hold), then ShowGlossary 1 and UseGlossarySet.
std::string testOptionsText(const TestOptionsToWrite& options, const ProfileFile* deckData);
