// The progress history: one line per day, per deck and student, in the
// per-user folder.
#include "session/progress_history.h"
#include "session/deck_opening.h"

#include "session/deck_closing.h"
#include "state/program.h"
#include "util/folders.h"

#include "support/deck_text.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <dirent.h>
#include <set>

namespace {

// Lists a folder's entries without "." and "..".
std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
        ::closedir(d);
    }
    return names;
}

// A day whose numbers differ only in date and correct count, with fixed incorrect count,
// categories and boxes. Its line reads "<date> <correct> 1 3 2 1 4 1 1 0 0 0 0 0 0".
ProgressDay day(int date, int correct) {
    ProgressDay d;
    d.date = date;
    d.correct = correct;
    d.incorrect = 1;
    d.learningCategories = {3, 2, 1};
    d.boxes = {4, 1, 1, 0, 0, 0, 0, 0, 0};
    return d;
}

struct History : TestProgram {
    // A deck path with no student id; the history file's name is derived from this owner.
    HistoryOwner owner{"/decks/Spanish.KDS", ""};
    Folders folders() const { return program.folders; }
    std::string historyFile() const { return historyFilePath(program.folders, owner); }
};

}  // namespace

TEST(ProgressHistory, EachCloseWritesTheDayAndASecondCloseReplacesIt) {
    History f;
    const std::string deck = DeckText().head().pairs(3).str();
    // The deck in a folder of its own, to see what lands beside it.
    forceFolders(f.dir.file("decks"));
    f.dir.write("decks/DECK.KDS", deck);
    // Sets pair 1's counts for today and closes; closing writes today's history line.
    auto studyAndClose = [&](int correctToday) {
        f.loadOpen("decks/DECK.KDS");
        PairStudyRecord& r = f.program.deck.records.record(1);
        r.correctToday = correctToday;
        r.incorrectToday = 1;
        r.category = LearningCategory::ShortTermLearned;
        r.leitnerBox = 4;
        ASSERT_TRUE(closeDeck(f.program));
    };
    studyAndClose(2);
    studyAndClose(5);  // the same day: replaces the first line
    // Moves both the program's day and the clock to the next day, so the third close adds a line
    // instead of replacing one.
    f.program.shell.todayNumber = 20261214;
    f.clock.set(20261214, 120000);
    studyAndClose(1);

    // Nothing beside the deck but its data file; the history is in the user's folder.
    EXPECT_EQ(namesIn(f.dir.file("decks")), (std::set<std::string>{"DECK.KDS", "DECK.KDD"}));
    f.owner.deckPath = f.dir.file("decks/DECK.KDS");
    const std::string file = f.historyFile();
    EXPECT_EQ(file.rfind(f.dir.file("sys/History/"), 0), 0u) << file;
    EXPECT_EQ(namesIn(f.dir.file("sys/History")).size(), 1u);
    // Each line holds the date, correct and incorrect counts, three category counts and nine box
    // counts. Three pairs give "2 1 0", and one pair in box 4 shows as the fourth box count.
    EXPECT_EQ(f.dir.read(file.substr(f.dir.path().size() + 1)),
              f.owner.deckPath + "\n"
                  "20261213 5 1 2 1 0 2 0 0 1 0 0 0 0 0\n"
                  "20261214 1 1 2 1 0 2 0 0 1 0 0 0 0 0\n");
    const std::vector<ProgressDay> days = readProgressHistory(f.folders(), f.owner);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[1].date, 20261214);
    // Box 4 is index 3.
    EXPECT_EQ(days[1].boxes[3], 1);
}

TEST(ProgressHistory, TheQuietReopenAfterAnEditWritesNoDayTheCloseDoes) {
    History f;
    f.dir.write("DECK.KDS", DeckText().head().pairs(3).str());
    f.loadOpen("DECK.KDS");
    // The reopen after an edit makes no history folder at all.
    ASSERT_TRUE(reopenDeckKeepingPair(f.program));
    EXPECT_FALSE(folderExists(historyFolder(f.folders())));
    ASSERT_TRUE(closeDeck(f.program));
    f.owner.deckPath = f.dir.file("DECK.KDS");
    EXPECT_EQ(readProgressHistory(f.folders(), f.owner).size(), 1u);
}

TEST(ProgressHistory, EachStudentOfADeckHasAHistoryOfTheirOwn) {
    History f;
    f.loadOpen("DECK.KDS", DeckText().head().pairs(2).str());
    f.program.app.MultiUser = 1;
    f.program.studentId = "AB12";
    // With multi-user on, the owner pairs the deck path with the student id.
    const HistoryOwner owner = historyOwnerOf(f.program);
    EXPECT_EQ(owner.deckPath, f.dir.file("DECK.KDS"));
    EXPECT_EQ(owner.studentId, "AB12");
    ASSERT_TRUE(closeDeck(f.program));
    EXPECT_EQ(readProgressHistory(f.folders(), owner).size(), 1u);
    // Neither the deck without a student nor another student shares this history.
    EXPECT_TRUE(readProgressHistory(f.folders(), {owner.deckPath, ""}).empty());
    EXPECT_TRUE(readProgressHistory(f.folders(), {owner.deckPath, "ZZ99"}).empty());
    // A student's history starts with the deck path, a tab and the student id.
    EXPECT_EQ(f.dir.read(historyFilePath(f.folders(), owner).substr(f.dir.path().size() + 1)),
              f.dir.file("DECK.KDS") + "\tAB12\n20261213 0 0 2 0 0 2 0 0 0 0 0 0 0 0\n");
}

TEST(ProgressHistory, DamagedLinesAreSkippedAndDroppedAtTheNextWrite) {
    History f;
    ASSERT_TRUE(recordProgressDay(f.folders(), f.owner, day(20261201, 1)));
    const std::string file = f.historyFile();
    const std::string name = file.substr(f.dir.path().size() + 1);
    f.dir.write(name, "/decks/Spanish.KDS\n"
                      "20261205 9 1 3 2 1 4 1 1 0 0 0 0 0 0\n"
                      "20261301 9 1 3 2 1 4 1 1 0 0 0 0 0 0\n"    // no 13th month
                      "20261202 9 1 3 2 1 4 1 1 0 0 0 0 0\n"      // a number short
                      "20261203 9 1 3 2 1 4 1 1 0 0 0 0 0 0 0\n"  // a number too many
                      "20261204 9 -1 3 2 1 4 1 1 0 0 0 0 0 0\n"
                      "20261206  9 1 3 2 1 4 1 1 0 0 0 0 0 0\n"   // two blanks
                      "garbage\n"
                      "\n"
                      "20261201 1 1 3 2 1 4 1 1 0 0 0 0 0 0\r\n");  // out of order, a CR LF end
    // Only the first and last lines of the file parse; the read returns them sorted by date.
    std::vector<ProgressDay> days = readProgressHistory(f.folders(), f.owner);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0], day(20261201, 1));
    EXPECT_EQ(days[1], day(20261205, 9));

    // The next write rewrites the file from the parsed days plus the new one, in date order,
    // dropping the damaged lines.
    ASSERT_TRUE(recordProgressDay(f.folders(), f.owner, day(20261203, 4)));
    EXPECT_EQ(f.dir.read(name), "/decks/Spanish.KDS\n"
                                "20261201 1 1 3 2 1 4 1 1 0 0 0 0 0 0\n"
                                "20261203 4 1 3 2 1 4 1 1 0 0 0 0 0 0\n"
                                "20261205 9 1 3 2 1 4 1 1 0 0 0 0 0 0\n");
}

TEST(ProgressHistory, AnotherDeckUnderTheSameKeyIsNeverMixedIn) {
    History f;
    const std::string taken = f.historyFile();
    // forceFolders returns an empty string on success.
    ASSERT_EQ(forceFolders(historyFolder(f.folders())), "");
    const std::string otherName = taken.substr(f.dir.path().size() + 1);
    const std::string other = "/decks/Other.KDS\n20261201 7 0 1 0 0 1 0 0 0 0 0 0 0 0\n";
    // Another deck's history now sits at the file name this owner would get.
    f.dir.write(otherName, other);

    // The header names another deck, so that file's days are not read as this owner's.
    EXPECT_TRUE(readProgressHistory(f.folders(), f.owner).empty());
    ASSERT_TRUE(recordProgressDay(f.folders(), f.owner, day(20261213, 2)));
    EXPECT_EQ(f.dir.read(otherName), other);
    const std::string own = f.historyFile();
    // The taken name's four-character ".txt" ending is replaced by "-2.txt".
    EXPECT_EQ(own, taken.substr(0, taken.size() - 4) + "-2.txt");
    EXPECT_EQ(readProgressHistory(f.folders(), f.owner), std::vector<ProgressDay>{day(20261213, 2)});

    // When the other deck's file goes, this deck still finds its own.
    std::remove(taken.c_str());
    // The lookup still finds the "-2" file.
    EXPECT_EQ(f.historyFile(), own);
}

TEST(ProgressHistory, KeepsTheLatestDaysOnly) {
    History f;
    // The first record creates the file and fixes its name; the text written below replaces its
    // one line.
    ASSERT_TRUE(recordProgressDay(f.folders(), f.owner, day(19000101, 0)));
    const std::string name = f.historyFile().substr(f.dir.path().size() + 1);
    std::string text = "/decks/Spanish.KDS\n";
    // kMaxHistoryDays days on dates that need not follow each other.
    for (int i = 0; i < kMaxHistoryDays; ++i) {
        // The day runs 1 to 25, the month moves every 25 entries and wraps after 12, and the year
        // moves every 300. So entries rise in date, and i = 1 gives 20000102.
        const int date = (2000 + i / 300) * 10000 + (i / 25 % 12 + 1) * 100 + i % 25 + 1;
        text += std::to_string(date) + " 1 0 1 0 0 1 0 0 0 0 0 0 0 0\n";
    }
    f.dir.write(name, text);
    // One more day than the limit, so the oldest day (i = 0) is dropped.
    ASSERT_TRUE(recordProgressDay(f.folders(), f.owner, day(20261213, 3)));
    const std::vector<ProgressDay> days = readProgressHistory(f.folders(), f.owner);
    ASSERT_EQ(days.size(), std::size_t(kMaxHistoryDays));
    EXPECT_EQ(days.front().date, 20000102);  // the oldest day went
    EXPECT_EQ(days.back(), day(20261213, 3));
}

TEST(ProgressHistory, AFailedWriteNeitherDisturbsTheCloseNorShowsAnything) {
    History f;
    // A file where the history folder should be makes the history write fail.
    f.dir.write("sys/History", "a file where the folder should be");
    f.loadOpen("DECK.KDS", DeckText().head().pairs(2).str());
    // The close still succeeds, shows nothing, and writes the data file.
    EXPECT_TRUE(closeDeck(f.program));
    EXPECT_TRUE(f.ui.calls().empty());
    EXPECT_TRUE(fileExists(f.dir.file("DECK.KDD")));
}

TEST(ProgressHistory, ATestDeckOrAPathOnSeveralLinesKeepsNoHistory) {
    History f;
    f.loadOpen("DECK.KDS", DeckText().head().pairs(2).str());
    // A deck of the Test kind records no day. The kind is set back afterwards so the checks below
    // run on an ordinary deck.
    f.program.shell.deckKind = DeckKind::Test;
    recordDeckProgress(f.program);
    EXPECT_FALSE(folderExists(historyFolder(f.folders())));
    f.program.shell.deckKind = DeckKind::Source;

    // The first line of a history file holds the deck path, so a path with a newline gets no file
    // name, and recording for it fails.
    EXPECT_EQ(historyFilePath(f.folders(), {"/decks/two\nlines.KDS", ""}), "");
    EXPECT_FALSE(recordProgressDay(f.folders(), {"/decks/two\nlines.KDS", ""}, day(20261213, 1)));
}
