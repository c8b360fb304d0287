// The deck writer: what it puts into a deck's own files.
#include "deck/deck_writer.h"

#include "deck/record_store.h"
#include "deck/study_record.h"
#include "util/profile_file.h"

#include "support/study_records.h"

#include <gtest/gtest.h>

// Study records loaded into a store, changed, and written back.
class RecordWriting : public RecordStoreTest {
protected:
    // Builds two records, the second answered wrong with a review time of 0, and loads them into
    // the store with resume set. Any lines loadRecords returns are appended to a scratch file.
    void loadTwo() {
        PairStudyRecord a = sampleRecord(), b = sampleRecord();
        b.passState = PassState::AnsweredWrong;
        b.lastReviewTime = 0;
        const auto lines = linesOf({formatRecordLine(1, a), formatRecordLine(2, b)});
        ProfileFile records(dir.file("unused.kdd"));
        RecordLoadInput in = input(2, lines);
        in.resume = 1;
        appendRecordLines(records, store.loadRecords(in, clock, shuffle));
        store.record(2).lastReviewTime = 0;  // a review at 00:00:00
    }
    const std::string line1 = "Q&A1=20261210 32  45 112111 930052025010123595912345678       0";
    const std::string line2 = "Q&A2=20261210 32  45 112155     02025010123595912345678       0";
};

// Without a per-student file, LastDayUsed and the record lines are written into the deck data
// file, after the settings already there.
TEST_F(RecordWriting, LinesFollowTheSettingsOfTheDeckDataFile) {
    loadTwo();
    ProfileFile data(dir.write("deck.kdd", "[Kardomat]\r\nNoPriority=1\r\n"));
    ASSERT_TRUE(writeStudyRecords(store, data, nullptr, kToday));
    EXPECT_EQ(dir.read("deck.kdd"),
              "[Kardomat]\r\nNoPriority=1\r\nLastDayUsed=20261213\r\n" + line1 + "\r\n" + line2 + "\r\n");
}

TEST_F(RecordWriting, APerStudentFileHoldsOnlyLastDayUsedAndTheLines) {
    loadTwo();
    ProfileFile data(dir.write("deck.kdd", "[Kardomat]\r\nNoPriority=1\r\n"));
    ProfileFile student(dir.write("deckAB12.KDD", "[Kardomat]\r\nLastDayUsed=20200101\r\nQ&A1=old\r\nQ&A2=old\r\n"));
    // The student file's old LastDayUsed and Q&A lines are replaced by today's date and the
    // store's lines.
    ASSERT_TRUE(writeStudyRecords(store, data, &student, kToday));
    EXPECT_EQ(dir.read("deck.kdd"), "[Kardomat]\r\nNoPriority=1\r\n");  // the close writes the deck data file
    EXPECT_EQ(dir.read("deckAB12.KDD"),
              "[Kardomat]\r\nLastDayUsed=20261213\r\n" + line1 + "\r\n" + line2 + "\r\n");
}

TEST_F(RecordWriting, WrittenRecordsReadBackUnchanged) {
    loadTwo();
    // The correct total is set to its maximum so the round trip is checked at the edge of the
    // field.
    store.record(1).correctTotal = kMaxCorrectTotal;
    store.record(1).category = LearningCategory::LongTermLearned;
    store.record(1).passState = PassState::Asked;
    ProfileFile data(dir.write("deck.kdd", "[Kardomat]\r\n"));
    ASSERT_TRUE(writeStudyRecords(store, data, nullptr, kToday));
    const PairStudyRecord first = store.record(1);

    // A fresh store reads the written lines back; its first record must equal the one written.
    StudyRecordStore again;
    const auto lines = recordLinesIn(dir.read("deck.kdd"));
    ProfileFile reread(dir.file("deck.kdd"));
    RecordLoadInput in = input(2, lines);
    in.resume = 1;
    appendRecordLines(reread, again.loadRecords(in, clock, shuffle));
    EXPECT_EQ(again.record(1), first);
    EXPECT_EQ(again.record(2).passState, PassState::AnsweredWrong);
}

TEST_F(RecordWriting, APairAppendedByTheEditorOpensInBoxOne) {
    loadTwo();
    store.setPairCount(3);  // the editor appended pair 3 into a spare slot
    ProfileFile data(dir.write("deck.kdd", "[Kardomat]\r\n"));
    ASSERT_TRUE(writeStudyRecords(store, data, nullptr, kToday));
    const auto lines = recordLinesIn(dir.read("deck.kdd"));
    // Four entries for three pairs: the lines are indexed by pair number.
    ASSERT_EQ(lines.size(), 4u);
    // Pair 3 was never loaded, so it is written as a blank record line, which reads back as box 1
    // with no counts.
    EXPECT_EQ(lines[3], "Q&A3=       0 00   0 0 0000     0       0     0       0       0");

    ProfileFile reread(dir.file("deck.kdd"));
    appendRecordLines(reread, store.loadRecords(input(3, lines), clock, shuffle));
    EXPECT_EQ(store.record(3).leitnerBox, 1);
    EXPECT_EQ(store.record(3).correctTotal, 0);
}
