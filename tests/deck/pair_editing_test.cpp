/*
 * Tests the editor's pair operations on a loaded four-pair deck. insertBlankPair and deletePair
 * shift the pairs and their study records, and they fill a PairFilePlan with renames for media
 * files named by deck, Q or A, and pair number. applyPairFilePlan carries out the plan later, and
 * revertPairFilePlan undoes it using the files the apply deleted. The tests follow this order:
 * load, set the pair count, edit, close the deck so its files are written, apply the plan, then
 * load again to check that the pairs and their identifiers kept their new places. deleteDeckFiles
 * is checked to remove a deck's own file set and nothing beside it.
 */
#include "deck/pair_editing.h"
#include "session/deck_closing.h"
#include "state/program.h"
#include "util/folders.h"

#include "support/deck_text.h"
#include "support/temp_dir.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>

namespace {

// A program over a four-pair deck whose records carry the identifiers
// 11111111, 22222222, 33333333 and 44444444.
struct Fixture : TestProgram {
    // The fixed time 93015 is what a fresh record's review and edit times are expected to carry.
    Fixture() : TestProgram({.now = 93015, .shuffleSeed = 1}) {
        std::string data = "[Kardomat]\r\nNoPriority=  1\r\nLastDayUsed=20261213\r\n";
        for (char n = '1'; n <= '4'; ++n)
            data += std::string("Q&A") + n + "=202612010" + n + "1" + std::string(11, '0') + "120000" + "20261201" + "120000" +
                    std::string(8, n) + "00000000\r\n";
        dir.write("DECK.KDD", data);
        dir.write("DECK.KDS", DeckText().pairs(4));
    }

    void load() { loadOpen("DECK.KDS"); }
    // The count is set both on the deck and in its record store, so the two agree before an insert
    // or after a delete.
    void setPairCount(int count) {
        program.deck.pairCount = count;
        program.deck.records.setPairCount(count);
    }
    int pairId(int n) { return program.deck.records.record(n).pairId; }
    // Inserts as the store does: the count raised first, the pair files only planned.
    bool insert(int after, PairFilePlan& plan) {
        // The fresh record is built from the program's own clock and shuffle, so its dates and
        // times follow the fixture's fixed values.
        return insertBlankPair(program.deck, after, defaultRecord(program.clock, program.shuffle), plan);
    }

    // The names in the deck's folder that begin with "DECK" ignoring case,
    // other than the deck's own two files, sorted.
    std::vector<std::string> pairFiles() const {
        std::vector<std::string> names;
        if (DIR* d = ::opendir(dir.path().c_str())) {
            while (const dirent* e = ::readdir(d)) {
                const std::string name = e->d_name;
                // Only all-upper and all-lower prefixes match, so a name such as DeckQ3.Wav is
                // never listed and is checked by reading it instead.
                if (name.size() > 4 && (name.rfind("DECK", 0) == 0 || name.rfind("deck", 0) == 0) &&
                    name != "DECK.KDS" && name != "DECK.KDD")
                    names.push_back(name);
            }
            ::closedir(d);
        }
        // Byte order puts capitals first, so "DECKQ3.JPG" sorts before "deckA4.rtf".
        std::sort(names.begin(), names.end());
        return names;
    }
};

}  // namespace

TEST(InsertBlankPair, MovesLaterPairsUpWithTheirRecordsAndFiles) {
    Fixture f;
    f.dir.write("DECKQ3.JPG", "picture of 3");
    f.dir.write("deckA4.rtf", "rich text of 4");  // found whatever its letter case
    f.load();

    // The count is raised to 5 before the insert, as the store does.
    f.setPairCount(5);
    PairFilePlan plan;
    ASSERT_TRUE(f.insert(2, plan));
    EXPECT_EQ(f.pair(3), "Q3=Insert Your New Question Text Here$#$!A3=Insert Your New Answer Text Here");
    // A moved pair keeps the numbers in its own text; the loader pairs by order, and the written
    // source renumbers them.
    EXPECT_EQ(f.pair(4), "Q3=q3$#$!A3=a3");
    EXPECT_EQ(f.pair(5), "Q4=q4$#$!A4=a4");
    EXPECT_EQ(f.pairId(2), 22222222);
    EXPECT_EQ(f.pairId(4), 33333333);
    EXPECT_EQ(f.pairId(5), 44444444);
    const PairStudyRecord fresh = f.program.deck.records.record(3);
    EXPECT_EQ(fresh.lastReviewDate, 20261213);
    EXPECT_EQ(fresh.lastReviewTime, 93015);
    EXPECT_EQ(fresh.editDate, 20261213);
    EXPECT_EQ(fresh.editTime, 93015);
    EXPECT_EQ(fresh.leitnerBox, 1);
    EXPECT_EQ(fresh.correctTotal + fresh.correctToday + fresh.incorrectTotal + fresh.incorrectToday, 0);
    // The new identifier has at least eight digits, like the loaded ones.
    EXPECT_GE(fresh.pairId, 10000000);
    // The pair files wait until the deck is written.
    EXPECT_EQ(f.pairFiles(), (std::vector<std::string>{"DECKQ3.JPG", "deckA4.rtf"}));
    // Each rename goes from a pair's file to the next pair number, with the new name in upper case
    // whatever the old case.
    EXPECT_EQ(plan, (PairFilePlan{{f.dir.file("deckA4.rtf"), f.dir.file("DECKA5.RTF")},
                                  {f.dir.file("DECKQ3.JPG"), f.dir.file("DECKQ4.JPG")}}));

    // Closed and opened again, the deck holds the new pair in its place.
    f.program.shell.editorHoldsDeck = true;
    ASSERT_TRUE(closeDeck(f.program));
    EXPECT_TRUE(applyPairFilePlan(plan).failed.empty());
    EXPECT_EQ(f.pairFiles(), (std::vector<std::string>{"DECKA5.RTF", "DECKQ4.JPG"}));
    EXPECT_EQ(f.dir.read("DECKQ4.JPG"), "picture of 3");
    EXPECT_EQ(f.dir.read("DECKA5.RTF"), "rich text of 4");
    // The written source starts with its head, then the five pairs numbered by position.
    EXPECT_EQ(f.dir.read("DECK.KDS"),
              "[Kardomat]\r\nIntroAudio=\r\nQ1=q1\r\nA1=a1\r\nQ2=q2\r\nA2=a2\r\n"
              "Q3=Insert Your New Question Text Here\r\nA3=Insert Your New Answer Text Here\r\n"
              "Q4=q3\r\nA4=a3\r\nQ5=q4\r\nA5=a4\r\n");
    f.load();
    EXPECT_EQ(f.program.deck.pairCount, 5);
    EXPECT_EQ(f.pairId(3), fresh.pairId);
    EXPECT_EQ(f.pairId(4), 33333333);
    EXPECT_EQ(f.pairId(5), 44444444);
    EXPECT_TRUE(f.ui.calls().empty());
}

TEST(InsertBlankPair, LeavesAFileWhoseNewNameIsTakenAndSaysWhich) {
    Fixture f;
    f.dir.write("DECKQ4.JPG", "picture of 4");
    // A leftover file beyond the last pair already has the name DECKQ4.JPG should move to, though
    // in other letters.
    f.dir.write("deckq5.jpg", "left over beyond the last pair");
    f.load();
    f.setPairCount(5);
    PairFilePlan plan;
    ASSERT_TRUE(f.insert(3, plan));
    EXPECT_EQ(f.pair(5), "Q4=q4$#$!A4=a4");
    const PairFileResult result = applyPairFilePlan(plan);
    // The rename blocked by the taken name is reported in failed, and neither file changes.
    EXPECT_EQ(result.failed, (PairFilePlan{{f.dir.file("DECKQ4.JPG"), f.dir.file("DECKQ5.JPG")}}));
    // Pair 4 moved to 5, but its picture could not take the name of the old file.
    EXPECT_EQ(f.dir.read("DECKQ4.JPG"), "picture of 4");
    EXPECT_EQ(f.dir.read("deckq5.jpg"), "left over beyond the last pair");
    EXPECT_EQ(f.pairFiles(), (std::vector<std::string>{"DECKQ4.JPG", "deckq5.jpg"}));
    EXPECT_TRUE(f.ui.calls().empty());
}

TEST(InsertBlankPair, TakesPositionsUpToTheLastPair) {
    Fixture f;
    f.load();
    f.setPairCount(5);
    PairFilePlan plan;
    // After 2 pairs or after the last one, -1 and 5 are refused for a count of 5.
    EXPECT_FALSE(f.insert(-1, plan));
    EXPECT_FALSE(f.insert(5, plan));
    const int count = f.program.deck.pairCount;
    // A count past the spare slots also refuses the insert and leaves pair 2 where it was.
    f.program.deck.pairCount = f.program.deck.capacity + 1;  // past the spare slots
    EXPECT_FALSE(f.insert(1, plan));
    EXPECT_EQ(f.pair(2), "Q2=q2$#$!A2=a2");

    f.program.deck.pairCount = count;  // after the last pair: appended, nothing moves
    // Inserting after pair 4 puts the new pair at 5, so no pair or file moves and the plan stays
    // empty.
    ASSERT_TRUE(f.insert(4, plan));
    EXPECT_TRUE(plan.empty());
    EXPECT_EQ(f.pair(4), "Q4=q4$#$!A4=a4");
    EXPECT_EQ(f.pair(5), "Q5=Insert Your New Question Text Here$#$!A5=Insert Your New Answer Text Here");
}

TEST(DeletePair, MovesLaterPairsDownWithTheirRecordsAndFiles) {
    Fixture f;
    f.dir.write("DECKQ2.WAV", "sound of 2");
    // Two files for pair 2 differ only in letter case; the delete removes both.
    f.dir.write("deckQ2.wav", "the same name in other letters");
    f.dir.write("DeckQ3.Wav", "sound of 3");
    f.dir.write("DECKA4.RTF", "rich text of 4");
    f.load();
    f.program.shell.editorHoldsDeck = true;

    PairFilePlan plan;
    // Deleting pair 2 moves pairs 3 and 4 down, together with their identifiers.
    ASSERT_TRUE(deletePair(f.program.deck, 2, plan));
    EXPECT_EQ(f.pair(2), "Q3=q3$#$!A3=a3");
    EXPECT_EQ(f.pair(3), "Q4=q4$#$!A4=a4");
    EXPECT_EQ(f.pairId(2), 33333333);
    EXPECT_EQ(f.pairId(3), 44444444);

    // The count is lowered to 3 after deletePair and before the close writes the deck.
    f.setPairCount(3);
    ASSERT_TRUE(closeDeck(f.program));
    const PairFileResult result = applyPairFilePlan(plan);
    EXPECT_TRUE(result.failed.empty());
    EXPECT_EQ(result.deleted.size(), 2u);  // both letter cases of pair 2's sound, kept for an undo
    // DeckQ3.Wav was renamed to DECKQ2.WAV and DECKA4.RTF to DECKA3.RTF; pair 2's two sounds are
    // gone.
    EXPECT_EQ(f.pairFiles(), (std::vector<std::string>{"DECKA3.RTF", "DECKQ2.WAV"}));
    EXPECT_EQ(f.dir.read("DECKQ2.WAV"), "sound of 3");
    EXPECT_EQ(f.dir.read("DECKA3.RTF"), "rich text of 4");
    // Taken back, every file is where and what it was.
    EXPECT_TRUE(revertPairFilePlan(plan, result.deleted).failed.empty());
    EXPECT_EQ(f.pairFiles(), (std::vector<std::string>{"DECKA4.RTF", "DECKQ2.WAV", "deckQ2.wav"}));
    EXPECT_EQ(f.dir.read("DECKQ2.WAV"), "sound of 2");
    EXPECT_EQ(f.dir.read("DeckQ3.Wav"), "sound of 3");
    // The revert restores only the pair files; the written source keeps the deck without the
    // deleted pair.
    EXPECT_EQ(f.dir.read("DECK.KDS"), "[Kardomat]\r\nIntroAudio=\r\nQ1=q1\r\nA1=a1\r\nQ2=q3\r\nA2=a3\r\nQ3=q4\r\nA3=a4\r\n");
    f.load();
    EXPECT_EQ(f.program.deck.pairCount, 3);
    EXPECT_EQ(f.pairId(1), 11111111);
    EXPECT_EQ(f.pairId(2), 33333333);
    EXPECT_EQ(f.pairId(3), 44444444);

    // With three pairs left, positions 0 and 4 are refused.
    EXPECT_FALSE(deletePair(f.program.deck, 0, plan));
    EXPECT_FALSE(deletePair(f.program.deck, 4, plan));
    EXPECT_TRUE(f.ui.calls().empty());
}

TEST(DeleteDeckFiles, RemovesTheDeckFileSetOnly) {
    TempDir dir;
    // The set covers the source, data, backup and .int files and numbered Q or A pair files, in
    // any letter case.
    const std::vector<std::string> removed = {"DECK.KDS", "deck.kdd",   "DECK.~DS",    "DECK.~DD",   "Deck.int",
                                              "DECKQ1.RTF", "deckA12.wav", "DECKQ3.JPG", "DECKA7.jpg"};
    // The kept names are other decks' files or names that do not fit the pattern of a pair file.
    const std::vector<std::string> kept = {
        "DECKAB12.KDD",    // a student's records
        "DECKASIAQ1.RTF",  // pair file of the deck DECKASIA
        "DECKQUIZ.RTF",    // not a pair file: no number
        "DECKASIA.KDS",    "OTHER.KDS", "DECKQ1.TXT", "DECK.KDS.BAK", "DECKQ1X.RTF"};
    for (const std::string& name : removed) dir.write(name, "x");
    for (const std::string& name : kept) dir.write(name, "x");
    ASSERT_EQ(forceFolders(dir.file("DECKQ9.RTF")), "");  // a folder is never removed

    // The deck is named in mixed case, yet files in every case are removed.
    deleteDeckFiles(dir.file("Deck.kds"));
    for (const std::string& name : removed) EXPECT_FALSE(fileExists(dir.file(name))) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fileExists(dir.file(name))) << name;
    EXPECT_TRUE(folderExists(dir.file("DECKQ9.RTF")));
}
