// Storing edits through the reopen cycle: replace, insert, delete, undo, redo.
#include "session/pair_storing.h"
#include "session/deck_closing.h"
#include "state/program.h"
#include "util/atomic_file.h"
#include "util/folders.h"

#include "support/deck_text.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace {

// A comment line before four pairs; the rewrite after a store drops it, but undo brings it back.
const std::string kDeck = DeckText().line("; made by hand").pairs(4).str();

struct Fixture : TestProgram {
    // The fixed time of day, 101500, comes back as the edit time of changed records; a fixed
    // shuffle seed keeps openings repeatable.
    explicit Fixture(const std::string& deck = kDeck) : TestProgram({.now = 101500, .shuffleSeed = 1}) {
        dir.write("DECK.KDS", deck);
        open();
    }
    void open() {
        // Opens on the first pair and then clears the UI log, so tests see only the calls their
        // own edits cause.
        ASSERT_TRUE(TestProgram::open(dir.file("DECK.KDS"), FirstPair::FirstInDeck));
        ASSERT_TRUE(program.shell.deckOpen);
        ui.clearCalls();
    }
    std::string source() const { return dir.read("DECK.KDS"); }
    std::string data() const { return dir.read("DECK.KDD"); }
    // The eight-digit id kept in the pair's study record; ids follow pairs when they move.
    int pairId(int n) { return program.deck.records.record(n).pairId; }
    std::vector<int> pairIds() {
        std::vector<int> ids;
        for (int n = 1; n <= program.deck.pairCount; ++n) ids.push_back(pairId(n));
        return ids;
    }
    // The pair files in the folder (names beginning "DECK" and ending in a
    // pair file's extension), sorted.
    std::vector<std::string> pairFiles() const {
        std::vector<std::string> names;
        if (DIR* d = ::opendir(dir.path().c_str())) {
            while (const dirent* e = ::readdir(d)) {
                const std::string name = e->d_name;
                // Takes names starting with "DECK" whose first dot is four characters from the
                // end: "DECKQ3.JPG" has length 10 and its dot at 6. The deck and data files would
                // match too, so they are left out by name.
                if (name.rfind("DECK", 0) == 0 && name != "DECK.KDS" && name != "DECK.KDD" && name.find('.') == name.size() - 4)
                    names.push_back(name);
            }
            ::closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    StoreResult replace(int n, const std::string& q, const std::string& a, StoredChange* change = nullptr) {
        const std::string number = std::to_string(n);
        // Builds the edited pair text as the store expects it; replace(2, "x", "y") sends
        // "Q2=x$#$!A2=y".
        return replacePair(program, {n, "Q" + number + "=" + q + "$#$!A" + number + "=" + a}, change);
    }
};

const char* const kNotWritten = "The File ";

}  // namespace

TEST(ReplacePair, StoresThePairAndOpensTheDeckAgainOnIt) {
    Fixture f;
    const std::vector<int> ids = f.pairIds();
    const std::string dataBefore = f.data();
    // Sets the shown pair to the edited one, to check that the reopen keeps showing it.
    f.program.currentPair = 2;
    ASSERT_EQ(f.replace(2, "new question", "new answer"), StoreResult::Stored);
    // The whole file is rewritten: numbered afresh, comments dropped.
    EXPECT_EQ(f.source(), "[Kardomat]\r\nIntroAudio=\r\nQ1=q1\r\nA1=a1\r\nQ2=new question\r\nA2=new answer\r\n"
                          "Q3=q3\r\nA3=a3\r\nQ4=q4\r\nA4=a4\r\n");
    EXPECT_TRUE(f.program.shell.deckOpen);
    EXPECT_FALSE(f.program.reopenAfterEdit);
    EXPECT_FALSE(f.program.shell.editorHoldsDeck);  // the next close leaves the source alone again
    EXPECT_EQ(f.program.currentPair, 2);
    EXPECT_EQ(f.pair(2), "Q2=new question$#$!A2=new answer");
    // Replacing a pair keeps every pair's id.
    EXPECT_EQ(f.pairIds(), ids);
    // The edit date comes from the test clock.
    EXPECT_EQ(f.program.deck.records.record(2).editDate, 20261213);
    EXPECT_EQ(f.program.deck.records.record(2).editTime, 101500);
    EXPECT_NE(f.data(), dataBefore);
    EXPECT_TRUE(f.ui.calls().empty());
}

TEST(ReplacePair, AddsANewPairPastTheEndWithAFreshRecord) {
    Fixture f;
    // Pair 5 is one past the last of four, so storing it appends a pair with a fresh record.
    ASSERT_EQ(f.replace(5, "five", "5"), StoreResult::Stored);
    EXPECT_EQ(f.program.deck.pairCount, 5);
    EXPECT_EQ(f.program.currentPair, 5);
    EXPECT_EQ(f.pair(5), "Q5=five$#$!A5=5");
    const PairStudyRecord& fresh = f.program.deck.records.record(5);
    EXPECT_EQ(fresh.lastReviewDate, 20261213);
    EXPECT_EQ(fresh.editDate, 20261213);
    EXPECT_EQ(fresh.correctTotal + fresh.incorrectTotal, 0);
    // A fresh record gets an id of at least eight digits.
    EXPECT_GE(fresh.pairId, 10000000);
    // Only one past the end.
    EXPECT_EQ(f.replace(7, "seven", "7"), StoreResult::Refused);
}

TEST(ReplacePair, LiftsThePairLimitWhenAsked) {
    Fixture f;
    // The third field asks to lift the size limit; the stored pair is 3 + 2200 + 4 + 4 = 2211
    // characters ("Q1=", the x's, "$#$!", "A1=a").
    ASSERT_EQ(replacePair(f.program, {1, "Q1=" + std::string(2200, 'x') + "$#$!A1=a", true}), StoreResult::Stored);
    EXPECT_EQ(f.program.settings.TwoKLimit, 0);
    // The lifted limit is written into the data file, padded as the file's other numbers are.
    EXPECT_NE(f.data().find("TwoKLimit=  0"), std::string::npos) << f.data();
    EXPECT_EQ(f.pair(1).size(), 2211u);
}

// Pair files carry their pair's number in their name, so inserting after 2 must rename Q3 to Q4
// and A4 to A5.
TEST(InsertPairAfter, StoresAPlaceholderAndMovesLaterPairsWithTheirRecordsAndFiles) {
    Fixture f;
    f.dir.write("DECKQ3.JPG", "picture of 3");
    f.dir.write("DECKA4.RTF", "rich text of 4");
    const std::vector<int> ids = f.pairIds();
    ASSERT_EQ(insertPairAfter(f.program, 2), StoreResult::Stored);
    EXPECT_EQ(f.source(), "[Kardomat]\r\nIntroAudio=\r\nQ1=q1\r\nA1=a1\r\nQ2=q2\r\nA2=a2\r\n"
                          "Q3=Insert Your New Question Text Here\r\nA3=Insert Your New Answer Text Here\r\n"
                          "Q4=q3\r\nA4=a3\r\nQ5=q4\r\nA5=a4\r\n");
    EXPECT_EQ(f.program.currentPair, 3);
    EXPECT_EQ(f.pairFiles(), (std::vector<std::string>{"DECKA5.RTF", "DECKQ4.JPG"}));
    EXPECT_EQ(f.dir.read("DECKQ4.JPG"), "picture of 3");
    const std::vector<int> after = f.pairIds();
    // The placeholder at index 2 gets a new id; the others keep theirs in their new places.
    EXPECT_EQ(after[0], ids[0]);
    EXPECT_EQ(after[1], ids[1]);
    EXPECT_EQ(after[3], ids[2]);
    EXPECT_EQ(after[4], ids[3]);
    EXPECT_TRUE(f.ui.calls().empty());
}

TEST(InsertPairAfter, RefusesAFullDeck) {
    // A deck of 5000 pairs is full: no insert, and no pair 5001 either.
    Fixture f(DeckText().pairs(5000));
    ASSERT_EQ(insertPairAfter(f.program, 10), StoreResult::Refused);
    EXPECT_EQ(f.ui.calls().at(0).caption, "File Size Limit");
    EXPECT_EQ(f.program.deck.pairCount, 5000);
    EXPECT_EQ(f.replace(5001, "one too many", "x"), StoreResult::Refused);
}

TEST(RemovePair, DeletesThePairAndItsFilesAndMovesTheLaterOnesDown) {
    Fixture f;
    f.dir.write("DECKQ2.WAV", "sound of 2");
    f.dir.write("DECKQ3.WAV", "sound of 3");
    const std::vector<int> ids = f.pairIds();
    ASSERT_EQ(removePair(f.program, 2), StoreResult::Stored);
    EXPECT_EQ(f.source(), "[Kardomat]\r\nIntroAudio=\r\nQ1=q1\r\nA1=a1\r\nQ2=q3\r\nA2=a3\r\nQ3=q4\r\nA3=a4\r\n");
    // Removing pair 2 deletes its sound, and pair 3's sound is renamed to number 2.
    EXPECT_EQ(f.pairFiles(), (std::vector<std::string>{"DECKQ2.WAV"}));
    EXPECT_EQ(f.dir.read("DECKQ2.WAV"), "sound of 3");
    EXPECT_EQ(f.pairIds(), (std::vector<int>{ids[0], ids[2], ids[3]}));
    EXPECT_EQ(f.program.currentPair, 2);

    // Three pairs left: no more deletions.
    ASSERT_EQ(removePair(f.program, 3), StoreResult::Refused);
    EXPECT_EQ(f.ui.calls(), (std::vector<UiCall>{messageBoxCall(
                               "Kardomat v9.1", "Pairs Cannot Be Deleted If Less Than Three Pairs Will Remain.",
                               MessageIcon::Warning)}));
    EXPECT_EQ(f.program.deck.pairCount, 3);
}

TEST(RemovePair, OfTheLastPairShowsTheNewLastOne) {
    Fixture f;
    ASSERT_EQ(removePair(f.program, 4), StoreResult::Stored);
    // With pair 4 gone, the shown pair drops to the new last one.
    EXPECT_EQ(f.program.currentPair, 3);
}

TEST(StorePair, ThatCannotBeWrittenChangesNothingAndSaysSo) {
    Fixture f;
    f.dir.write("DECKQ3.JPG", "picture of 3");
    const std::string source = f.source(), data = f.data();
    const std::vector<int> ids = f.pairIds();
    // Changed in memory only, to check that a failed store does not reload the deck from disk and
    // lose it.
    f.program.deck.records.record(1).correctTotal = 7;  // studied since the deck was opened
    const std::string deckPath = f.dir.file("DECK.KDS");
    // The hook returns true for the operations it makes fail: here each write to a path containing
    // "DECK.KDS".
    setFileFaultHook([&](FileOperation op, const std::string& path) {
        return op == FileOperation::Write && path.find("DECK.KDS") != std::string::npos;
    });
    EXPECT_EQ(insertPairAfter(f.program, 1), StoreResult::NotWritten);
    EXPECT_EQ(f.replace(1, "lost?", "no"), StoreResult::NotWritten);
    // An empty function turns fault injection off.
    setFileFaultHook({});
    EXPECT_EQ(f.source(), source);
    EXPECT_EQ(f.data(), data);
    EXPECT_EQ(f.pairFiles(), (std::vector<std::string>{"DECKQ3.JPG"}));
    // The deck in memory is as it was, records studied meanwhile included.
    EXPECT_TRUE(f.program.shell.deckOpen);
    EXPECT_EQ(f.program.deck.pairCount, 4);
    EXPECT_EQ(f.pair(2), "Q2=q2$#$!A2=a2");
    EXPECT_EQ(f.pairIds(), ids);
    EXPECT_EQ(f.program.deck.records.record(1).correctTotal, 7);
    EXPECT_EQ(f.program.pendingPair.number, -1);
    EXPECT_FALSE(f.program.shell.editorHoldsDeck);
    const std::vector<std::string> texts = f.ui.texts();
    // The two failed stores leave six texts in the UI log. The third call is the "Not Stored"
    // error, and the first text begins with kNotWritten.
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(f.ui.calls()[2], messageBoxCall("Not Stored",
                                              "The Change Was Not Stored, Because The Files Of " + deckPath +
                                                  " Could Not Be Written.  The Deck Is As It Was, And The Edits Are "
                                                  "Kept.",
                                              MessageIcon::Error));
    EXPECT_EQ(texts[0].rfind(kNotWritten, 0), 0u);
    // Written later, the records studied meanwhile are there.
    ASSERT_EQ(f.replace(1, "now", "yes"), StoreResult::Stored);
    EXPECT_EQ(f.program.deck.records.record(1).correctTotal, 7);
}

TEST(StorePair, ReportsAPairTheRewriteWouldLoseInsteadOfDroppingIt) {
    // The file ends with a question line whose answer line is missing.
    Fixture f(DeckText().pairs(3).line("Q4=no answer").str());
    const std::string source = f.source();
    // A pair the rewrite cannot express makes every store refuse, whatever pair is being stored.
    ASSERT_EQ(f.replace(1, "x", "y"), StoreResult::Refused);
    EXPECT_EQ(f.source(), source);
    EXPECT_EQ(f.ui.calls(),
              (std::vector<UiCall>{messageBoxCall(
                  "Damaged Pair",
                  "Pair 4 Of " + f.dir.file("DECK.KDS") +
                      " Has A Question Line Without Its Answer Line (Or A Line Without \"=\") And Could Not Be Stored "
                      "Back Into The .KDS File.  Nothing Was Stored.  Correct That Pair In The Editor, Or In A Text "
                      "Editor, First.",
                  MessageIcon::Warning)}));
    // Storing that pair itself mends it.
    ASSERT_EQ(f.replace(4, "no answer", "now one"), StoreResult::Stored);
    EXPECT_NE(f.source().find("Q4=no answer\r\nA4=now one\r\n"), std::string::npos);
}

TEST(StorePair, TurnsAWindows1252DeckIntoUtf8WhenATextNeedsIt) {
    // The first pair holds bytes valid in Windows-1252 but not in UTF-8, so the deck opens as not
    // UTF-8.
    Fixture f(DeckText().pair("caf\xe9", "\x80").pairs(3).str());
    ASSERT_FALSE(f.program.deck.utf8);
    // A Greek alpha in UTF-8 is stored with the fourth field set.
    ASSERT_EQ(replacePair(f.program, {2, "Q2=\xce\xb1$#$!A2=alpha", false, true}), StoreResult::Stored);
    EXPECT_TRUE(f.program.deck.utf8);
    // The whole file is rewritten in UTF-8, including the older Windows-1252 text of pair 1.
    EXPECT_EQ(f.source(), "[Kardomat]\r\nIntroAudio=\r\nQ1=caf\xc3\xa9\r\nA1=\xe2\x82\xac\r\nQ2=\xce\xb1\r\nA2=alpha\r\n"
                          "Q3=q3\r\nA3=a3\r\nQ4=q4\r\nA4=a4\r\n");
}

TEST(StorePair, RefusesADeckOnAReadOnlyDisk) {
    Fixture f;
    // Sets the read-only flag directly instead of making the disk read-only.
    f.program.deck.readOnly = true;
    const std::string source = f.source();
    EXPECT_EQ(f.replace(1, "x", "y"), StoreResult::Refused);
    EXPECT_EQ(insertPairAfter(f.program, 1), StoreResult::Refused);
    EXPECT_EQ(f.source(), source);
    EXPECT_EQ(f.ui.calls().at(0),
              messageBoxCall("Write-Protected Disk Warning",
                             f.dir.file("DECK.KDS") +
                                 " Is Located On A Write-Protected Or Read-Only Disk (Perhaps a CDROM). It Cannot Be "
                                 "Directly Edited.",
                             MessageIcon::Information));
}

TEST(UndoChange, BringsBackTheDeckTextRecordsAndPairFilesExactly) {
    Fixture f;
    f.dir.write("DECKQ2.JPG", "picture of 2");
    f.dir.write("DECKA3.RTF", "rich text of 3");
    f.program.deck.records.record(3).correctTotal = 5;
    // Saving first makes the data file match memory, so the starting state to restore is fully on
    // disk.
    ASSERT_TRUE(saveDeck(f.program));  // the records as studied so far, on disk
    const std::string source0 = f.source(), data0 = f.data();
    const auto files0 = f.pairFiles();

    StoredChange replaced, inserted, removed;
    ASSERT_EQ(f.replace(1, "changed", "a1", &replaced), StoreResult::Stored);
    ASSERT_EQ(insertPairAfter(f.program, 1, &inserted), StoreResult::Stored);
    // After the insert, the old pair 2 sits at 3 with its picture, and the old pair 3's rich text
    // sits at A4. Removing 3 deletes the picture and moves the rich text back to A3.
    ASSERT_EQ(removePair(f.program, 3, &removed), StoreResult::Stored);  // pair 2 as it was, with its picture
    const std::string source3 = f.source(), data3 = f.data();
    const auto files3 = f.pairFiles();
    ASSERT_EQ(files3, (std::vector<std::string>{"DECKA3.RTF"}));  // pair 3's rich text moved from 4 back to 3

    // Undone newest first; each change restores what it found before it was stored.
    for (const StoredChange* change : {&removed, &inserted, &replaced})
        ASSERT_EQ(undoChange(f.program, *change), StoreResult::Stored);
    EXPECT_EQ(f.source(), source0);  // the comment line too
    EXPECT_EQ(f.pairFiles(), files0);
    EXPECT_EQ(f.dir.read("DECKQ2.JPG"), "picture of 2");
    // The records come back as they were before the first change.
    EXPECT_EQ(f.program.deck.records.recordLines(), replaced.recordsBefore.recordLines());
    EXPECT_EQ(f.program.deck.records.record(3).correctTotal, 5);
    EXPECT_EQ(f.program.currentPair, 1);

    // Redone in the order the changes were first made.
    for (const StoredChange* change : {&replaced, &inserted, &removed})
        ASSERT_EQ(redoChange(f.program, *change), StoreResult::Stored);
    EXPECT_EQ(f.source(), source3);
    EXPECT_EQ(f.data(), data3);
    EXPECT_EQ(f.pairFiles(), files3);
    EXPECT_TRUE(f.ui.calls().empty());
}

TEST(UndoChange, RefusesWhenTheDeckWasChangedMeanwhile) {
    Fixture f;
    StoredChange change;
    ASSERT_EQ(f.replace(1, "changed", "a1", &change), StoreResult::Stored);
    // The file no longer matches what the last change left, so the undo must refuse and leave it
    // untouched.
    f.dir.write("DECK.KDS", DeckText().pairs(4));  // another program wrote it
    const std::string source = f.source();
    EXPECT_EQ(undoChange(f.program, change), StoreResult::Refused);
    EXPECT_EQ(f.source(), source);
    EXPECT_EQ(f.ui.calls().at(0).caption, "Cannot Undo");
}
