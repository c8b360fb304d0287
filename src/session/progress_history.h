#pragma once
// The progress history of a deck: one line per day on which the deck was
// closed, with that day's answers and how its pairs were spread over the
// learning categories and the Leitner boxes at the close.
//
// Each deck (and, in multi-user mode, each student of a deck) has a file of
// its own in the per-user system folder, "History/<key>.txt", never beside the
// deck. The key is a hash of the deck's absolute path and the student ID; the
// file's first line holds the path (and the ID after a tab), so that two decks
// whose keys collide are told apart: the second takes "<key>-2.txt", and so on.
//
//   /home/ana/decks/Spanish.KDS<TAB>AB12        (the tab and ID only with an ID)
//   20261213 12 3 40 8 2 45 5 0 0 0 0 0 0 0
//   20261214 20 1 30 16 4 32 15 3 0 0 0 0 0 0
//
// A day line holds the date YYYYMMDD, the answers right and wrong that day,
// the pairs in learning categories 0, 1, 2 and in boxes 1 to 9, separated by
// single blanks. The history is not precious: a line that cannot be read is
// left out (and dropped at the next write), and a file that cannot be written
// is left as it was, silently.

#include "session/deck_statistics.h"

#include <array>
#include <string>
#include <vector>

struct Folders;
struct Program;

/// Days a history file keeps: the most recent ten years or so.
inline constexpr int kMaxHistoryDays = 3660;

/// One day of the history.
struct ProgressDay {
    int date = 0;       // YYYYMMDD
    int correct = 0;    // answers right that day (sum of correctToday at the close)
    int incorrect = 0;  // answers wrong that day (sum of incorrectToday at the close)
    std::array<int, 3> learningCategories{};    // pairs in category 0, 1, 2
    std::array<int, kStatisticsBoxes> boxes{};  // pairs in box 1 .. 9

    bool operator==(const ProgressDay&) const = default;
};

/// Whose history: the deck's absolute path and, in multi-user mode, the
/// student's ID (empty otherwise).
struct HistoryOwner {
    std::string deckPath;
    std::string studentId;
};

/// The folder of the history files: "<system folder>/History/".
std::string historyFolder(const Folders& folders);

/// The history file that belongs to `owner`: the first of "<key>.txt",
/// "<key>-2.txt", ... in the history folder that is either missing or starts
/// with the owner's line. Empty when the owner's path cannot be written on one
/// line (it holds a line break) or no free name is found.
std::string historyFilePath(const Folders& folders, const HistoryOwner& owner);

/// The owner's days, in date order (one per date); empty when there is no
/// history. Lines that cannot be read are left out.
std::vector<ProgressDay> readProgressHistory(const Folders& folders, const HistoryOwner& owner);

/// Puts `day` into the owner's history: it replaces a line of the same date,
/// lines that cannot be read are dropped, only the latest kMaxHistoryDays days
/// are kept, and the file is replaced in one step. Makes the history folder
/// when missing. False when it could not be written (nothing is shown).
bool recordProgressDay(const Folders& folders, const HistoryOwner& owner, const ProgressDay& day);

/// The day line of `figures` on `date`.
ProgressDay progressDayOf(const DeckFigures& figures, int date);

/// Whose history the program's open deck writes: the absolute path it was
/// opened from and, while MultiUser is 1, the student's ID.
HistoryOwner historyOwnerOf(const Program& program);

/// The owner's days as the statistics show them while the deck is open: the
/// recorded days with the program's today brought up to the deck's figures
/// now (the history is written when the deck closes, so today's answers so far
/// are not in it yet). Empty while nothing was recorded.
std::vector<ProgressDay> progressUpToNow(const Folders& folders, const Program& program);

/// At the close of a source or packaged deck: records the day (the program's
/// today) with the deck's figures. Nothing for a test deck, or when no deck
/// is loaded. A failure is silent: closing the deck goes on as if it worked.
void recordDeckProgress(const Program& program);
