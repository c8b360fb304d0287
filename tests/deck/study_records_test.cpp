/*
 * Checks study records. formatRecordLine and readRecordLine convert a PairStudyRecord to and from
 * 58 fixed columns after a "Q&A<n>=" key; too-large values saturate, and malformed fields read as
 * zero. loadRecords gives lines to pairs by position, builds new records for pairs without a
 * usable line, and feeds appendRecordLines, which adds them to the records file. LastDayUsed and
 * Resume from the file steer whether today's counters and pass states survive. StudyRecordStore's
 * bulk operations confirm through a scripted UI before changing pairs, and spare slots past the
 * pairs must stay untouched.
 */
#include "deck/deck_writer.h"
#include "deck/record_store.h"
#include "deck/study_record.h"
#include "util/profile_file.h"
#include "util/shuffle.h"

#include "support/fixed_clock.h"
#include "support/scripted_ui.h"
#include "support/study_records.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>

namespace {

// The sample record's 58 columns as the writer pads them.
const std::string kSampleFields = std::string("20261210") + " 3" + "2" + "  45" + " 1" + "12" + "1" + "1" + "1" +
                                  " 93005" + "20250101" + "235959" + "12345678" + "       0";

}  // namespace

// ---------------------------------------------------------------------------
// The record line

TEST(RecordLine, SpacePaddedAndZeroPaddedFormsAreExact) {
    // Columns after the key: lastReviewDate 0-7, correctToday 8-9, leitnerBox 10, correctTotal
    // 11-14, incorrectToday 15-16, incorrectTotal 17-18, daysCredited 19, category 20, listFlags
    // 21, lastReviewTime 22-27, editDate 28-35, editTime 36-41, pairId 42-49, reserved 50-57.
    // ZerosInFront pads with zeros except reserved, which keeps its blanks in both forms.
    const PairStudyRecord r = sampleRecord();
    EXPECT_EQ(formatRecordLine(12, r), "Q&A12=" + kSampleFields);
    EXPECT_EQ(formatRecordLine(12, r, RecordPadding::ZerosInFront),
              std::string("Q&A12=") + "20261210" + "03" + "2" + "0045" + "01" + "12" + "1" + "1" + "1" + "093005" +
                  "20250101" + "235959" + "12345678" + "       0");

    // A record never reviewed: the date stays a right-aligned 0.
    PairStudyRecord unreviewed = r;
    unreviewed.lastReviewDate = 0;
    unreviewed.lastReviewTime = 5;
    // With the key "Q&A1=" five characters long, offset 5 is the date's first column and 5 + 22 is
    // lastReviewTime's. Both stay blank-padded here.
    EXPECT_EQ(formatRecordLine(1, unreviewed).substr(5, 8), "       0");
    EXPECT_EQ(formatRecordLine(1, unreviewed).substr(5 + 22, 6), "     5");
}

TEST(RecordLine, NewRecordAtOpeningLooksLikeTheDocumentedExample) {
    const FixedClock clock(kToday, 93005);
    ShuffleGenerator shuffle(7);
    // The expected line shows the default record: today's date and the clock's time serve as both
    // last review and edit stamps, correctToday is 00, the box is 1, every other counter is zero,
    // and the id is eight digits from the shuffle generator.
    const PairStudyRecord r = defaultRecord(kToday, clock, shuffle);
    const std::string id = std::to_string(r.pairId);
    ASSERT_EQ(id.size(), 8u);
    EXPECT_EQ(formatRecordLine(7, r, RecordPadding::ZerosInFront),
              "Q&A7=20261213" "00100000000000" "093005" "20261213" "093005" + id + "       0");
}

TEST(RecordLine, PassStateIsFoldedIntoCategoryAndListDigits) {
    struct Case {
        LearningCategory category;
        int listFlags;
        PassState pass;
        std::string digits;  // columns 21 and 22
    };
    const Case cases[] = {
        {LearningCategory::LongTermLearned, 3, PassState::NotAsked, "23"},
        {LearningCategory::ShortTermLearned, 1, PassState::Asked, "15"},
        {LearningCategory::LongTermLearned, 2, PassState::AnsweredWrong, "66"},
        {LearningCategory::Unlearned, 0, PassState::AnsweredWrong, "44"},
    };
    // In these cases NotAsked writes the category and list digits as they are. Asked adds 4 to the
    // list digit, so short-term 1, list 1 becomes 15. AnsweredWrong adds 4 to both, so 2,2 becomes
    // 66 and 0,0 becomes 44. Reading with true restores all three fields.
    for (const Case& c : cases) {
        PairStudyRecord r = sampleRecord();
        r.category = c.category;
        r.listFlags = c.listFlags;
        r.passState = c.pass;
        const std::string line = formatRecordLine(3, r);
        EXPECT_EQ(line.substr(5 + 20, 2), c.digits);
        EXPECT_EQ(readRecordLine(line, true), r) << line;
    }
}

TEST(RecordLine, ValuesTooLargeForTheirColumnsSaturateAndNeverShiftTheLine) {
    PairStudyRecord r = sampleRecord();
    r.lastReviewDate = 123456789;
    r.correctToday = 150;
    r.leitnerBox = 12;
    r.correctTotal = 12345;
    r.incorrectToday = -3;
    r.incorrectTotal = 100;
    r.daysCredited = 10;
    r.listFlags = 7;
    r.passState = PassState::Asked;
    r.lastReviewTime = 1234567;
    r.pairId = 123456789;
    r.reserved = 42;
    for (const RecordPadding padding : {RecordPadding::Spaces, RecordPadding::ZerosInFront}) {
        const std::string line = formatRecordLine(5000, r, padding);
        // The line length depends only on the key, so no value, however large, can push later
        // fields out of their columns.
        ASSERT_EQ(line.size(), std::string("Q&A5000=").size() + kRecordFieldsWidth) << line;
        const PairStudyRecord back = readRecordLine(line, true);
        // Each field caps at the largest number its columns hold: 99999999 for eight columns, 9
        // for one and 999999 for six. A negative count reads back 0, and reserved reads back 0
        // whatever was set.
        EXPECT_EQ(back.lastReviewDate, 99999999);
        EXPECT_EQ(back.correctToday, kMaxCorrectToday);
        EXPECT_EQ(back.leitnerBox, 9);
        EXPECT_EQ(back.correctTotal, kMaxCorrectTotal);
        EXPECT_EQ(back.incorrectToday, 0);
        EXPECT_EQ(back.incorrectTotal, kMaxIncorrectTotal);
        EXPECT_EQ(back.daysCredited, 9);
        EXPECT_EQ(back.lastReviewTime, 999999);
        EXPECT_EQ(back.editDate, r.editDate);  // the neighbours are untouched
        EXPECT_EQ(back.editTime, r.editTime);
        EXPECT_EQ(back.pairId, 99999999);
        EXPECT_EQ(back.reserved, 0);
        EXPECT_EQ(back.passState, PassState::Asked);
    }
}

TEST(RecordLine, SpacesAndZerosReadAlike) {
    PairStudyRecord r = sampleRecord();
    r.passState = PassState::AnsweredWrong;
    const std::string spaces = formatRecordLine(4, r);
    const std::string zerosInFront = formatRecordLine(4, r, RecordPadding::ZerosInFront);
    std::string allZeros = spaces;
    // Replacing every blank with '0', reserved's included, must still give the same record, so
    // blanks and zeros are read alike in every column.
    std::replace(allZeros.begin(), allZeros.end(), ' ', '0');
    EXPECT_EQ(readRecordLine(spaces, true), r);
    EXPECT_EQ(readRecordLine(zerosInFront, true), r);
    EXPECT_EQ(readRecordLine(allZeros, true), r);
}

TEST(RecordLine, MalformedLinesReadAsZeroFieldByField) {
    const std::string good = "Q&A1=" + kSampleFields;
    const PairStudyRecord expected = sampleRecord();
    ASSERT_EQ(readRecordLine(good, false), expected);

    struct Case {
        const char* name;
        std::string line;
        std::function<void(PairStudyRecord&)> change;  // from `expected`
    };
    std::string withNul = good;
    // Offset 5 + 12 falls inside correctTotal's columns 11-14, so only that field should drop to
    // 0.
    withNul[5 + 12] = '\0';  // inside correctTotal
    // Characters past the 58 columns are ignored, so this line reads as the good one.
    const std::string longLine = good + std::string(100000 - good.size(), '7');
    // Each change lists only what differs from the expected record, so a bad field must not
    // disturb the fields around it.
    const Case cases[] = {
        {"letter in a field", "Q&A1=2026121x" + kSampleFields.substr(8),
         [](PairStudyRecord& r) { r.lastReviewDate = 0; }},
        {"signed field", "Q&A1=20261210-3" + kSampleFields.substr(10),
         [](PairStudyRecord& r) { r.correctToday = 0; }},
        {"NUL byte", withNul, [](PairStudyRecord& r) { r.correctTotal = 0; }},
        {"100,000 characters", longLine, [](PairStudyRecord&) {}},
        {"cut inside a field", "Q&A1=" + kSampleFields.substr(0, 28) + "20",
         [](PairStudyRecord& r) {
             // The cut leaves "20" in editDate's columns: a field cut short reads the digits
             // present, and the fields after the cut read 0.
             r.editDate = 20;
             r.editTime = 0;
             r.pairId = 0;
         }},
        {"cut after three fields", "Q&A1=20261210 32",
         [](PairStudyRecord& r) { r = PairStudyRecord{20261210, 3, 2}; }},
        {"empty", "", [](PairStudyRecord& r) { r = PairStudyRecord{}; }},
        {"no equals sign", "Q&A1" + kSampleFields, [](PairStudyRecord& r) { r = PairStudyRecord{}; }},
        {"equals sign past the 76th character", std::string(80, '1') + "=" + kSampleFields,
         [](PairStudyRecord& r) { r = PairStudyRecord{}; }},
        {"category digit naming no category", "Q&A1=" + kSampleFields.substr(0, 20) + "3" + kSampleFields.substr(21),
         [](PairStudyRecord& r) { r.category = LearningCategory::Unlearned; }},
    };
    for (const Case& c : cases) {
        PairStudyRecord want = expected;
        c.change(want);
        EXPECT_EQ(readRecordLine(c.line, false), want) << c.name;
    }
}

TEST(RecordLine, CharactersNextToTheDigitsMakeTheirFieldZero) {
    // Characters whose low bits look like a digit's or a space's, in
    // correctTotal (columns 12-15); and a line one column short.
    const std::string good = "Q&A1=" + kSampleFields;
    // Each byte replaces a column of correctTotal and must zero the whole field, even though 'p',
    // 0x10 and 0xB0, for example, share '0''s low four bits.
    for (const char c : {'/', ':', '@', 'p', 'y', '\x10', char(0xB0), '\t', '+'}) {
        std::string line = good;
        line[5 + 13] = c;
        PairStudyRecord want = sampleRecord();
        want.correctTotal = 0;
        EXPECT_EQ(readRecordLine(line, false), want) << int(c);
    }
    std::string cut = good.substr(0, good.size() - 1);
    // Without the last column, reserved has seven columns: '1' and six blanks. Read as zeros, the
    // blanks give 1000000, and pairId before it is unchanged.
    cut[5 + 50] = '1';  // reserved: "1000000" of its eight columns
    EXPECT_EQ(readRecordLine(cut, false).reserved, 1000000);
    EXPECT_EQ(readRecordLine(cut, false).pairId, sampleRecord().pairId);
}

TEST(RecordLine, LastDayUsedOutsideItsRangeBecomesTheEarliestDate) {
    // Only dates from kEarliestLastDayUsed up to today are kept. A later date, missing or
    // malformed text, or an overflowing number becomes the earliest date. Surrounding blanks are
    // accepted.
    const std::pair<const char*, int> cases[] = {
        {"20261213", 20261213}, {" 20250101 ", 20250101}, {"19960801", 19960801}, {"19960731", kEarliestLastDayUsed},
        {"20261214", kEarliestLastDayUsed},  // after today
        {"1", kEarliestLastDayUsed},         // the default when the key is missing
        {"", kEarliestLastDayUsed},          {"abc", kEarliestLastDayUsed},
        {"2025010x", kEarliestLastDayUsed},  {"-20250101", kEarliestLastDayUsed},
        {"99999999999999", kEarliestLastDayUsed},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(lastDayUsedFrom(text, kToday), want) << text;

    TempDir dir;
    // With no LastDayUsed key the earliest date is returned, and with no Resume key the result is
    // 0.
    ProfileFile withKey(dir.write("a.kdd", "[Kardomat]\r\nLastDayUsed=20261201\r\nResume=1\r\n"));
    ProfileFile without(dir.write("b.kdd", "[Kardomat]\r\n"));
    EXPECT_EQ(readLastDayUsed(withKey, kToday), 20261201);
    EXPECT_EQ(readLastDayUsed(without, kToday), kEarliestLastDayUsed);
    EXPECT_EQ(readResume(withKey), 1);
    EXPECT_EQ(readResume(without), 0);
}

TEST(RandomPairId, EightDigitsWithoutALeadingZero) {
    ShuffleGenerator shuffle(99);
    std::set<int> firstDigits;
    // With 3000 draws, a leading digit from 1 to 9 that never came up would be noticed by the
    // count below.
    for (int i = 0; i < 3000; ++i) {
        const int id = randomPairId(shuffle);
        ASSERT_GE(id, 10000000);
        ASSERT_LE(id, 99999999);
        firstDigits.insert(id / 10000000);
    }
    EXPECT_EQ(firstDigits.size(), 9u);  // 1 to 9 all occur
}

// ---------------------------------------------------------------------------
// Loading

class RecordLoading : public RecordStoreTest {};

TEST_F(RecordLoading, LinesBelongToPairsByPositionWhateverTheirNumbers) {
    PairStudyRecord a = sampleRecord(), b = sampleRecord(), c = sampleRecord();
    a.correctTotal = 111;
    b.correctTotal = 222;
    c.correctTotal = 333;
    // Lines keyed 3, 1 and 77 still go to pairs 1, 2 and 3 in their order; the number in the key
    // is not used to place them.
    const auto lines = linesOf({formatRecordLine(3, a), formatRecordLine(1, b), formatRecordLine(77, c)});
    ProfileFile file(dir.file("deck.kdd"));
    // The result of loadRecords is written by appendRecordLines. Since every pair has a good line
    // here, nothing needs adding.
    ASSERT_TRUE(appendRecordLines(file, store.loadRecords(input(3, lines), clock, shuffle)));
    EXPECT_EQ(store.record(1).correctTotal, 111);
    EXPECT_EQ(store.record(2).correctTotal, 222);
    EXPECT_EQ(store.record(3).correctTotal, 333);
    EXPECT_EQ(store.record(3), c);
    // The store holds one slot for each pair plus 11 spare slots.
    EXPECT_EQ(store.capacity(), 3 + 11);
    EXPECT_EQ(dir.read("deck.kdd"), "");  // nothing to add: the file is not touched
}

TEST_F(RecordLoading, PairsWithoutALineGetNewRecordsAppendedToTheFileAtOnce) {
    const std::string before = "[Kardomat]\r\nNoPriority=1\r\n";
    std::vector<std::string> raw;
    for (int n = 1; n <= 7; ++n) raw.push_back(formatRecordLine(n, sampleRecord()));
    std::string file = before;
    for (const std::string& l : raw) file += l + "\r\n";
    ProfileFile records(dir.write("deck.kdd", file));
    auto lines = linesOf(raw);
    // Entry 5 belongs to pair 5, as the new records expected below for pairs 5, 8, 9 and 10 show.
    // "Z" makes pair 5 get a new record even though its old line remains in the file.
    lines[5] = "Z";  // the loader's mark for no line

    ASSERT_TRUE(appendRecordLines(records, store.loadRecords(input(10, lines), clock, shuffle)));

    std::string expected = file;
    std::set<int> ids;
    // New records for pair 5, and for pairs 8 to 10 beyond the seven lines, are appended after the
    // existing text in pair order. They are zero-padded, carry today's date and the clock's time
    // 141516, and each has its own id.
    for (const int n : {5, 8, 9, 10}) {
        const PairStudyRecord& r = store.record(n);
        EXPECT_EQ(r, (PairStudyRecord{kToday, 0, 1, 0, 0, 0, 0, LearningCategory::Unlearned, 0, 141516, kToday,
                                      141516, r.pairId, 0, PassState::NotAsked}));
        ids.insert(r.pairId);
        expected += "Q&A" + std::to_string(n) + "=2026121300100000000000141516" + "20261213141516" +
                    std::to_string(r.pairId) + "       0\r\n";
    }
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_EQ(dir.read("deck.kdd"), expected);
    // A pair with a good line gets exactly what its line holds.
    EXPECT_EQ(store.record(4), readRecordLine(raw[3], false));
}

TEST_F(RecordLoading, ResetOnOpenRebuildsEveryRecord) {
    const auto lines = linesOf({formatRecordLine(1, sampleRecord()), formatRecordLine(2, sampleRecord())});
    ProfileFile records(dir.write("deck.kdd", "[Kardomat]\r\n"));
    RecordLoadInput in = input(2, lines);
    // With resetRecordsOnOpen, every pair gets a new default record even though its line is good.
    in.resetRecordsOnOpen = true;
    ASSERT_TRUE(appendRecordLines(records, store.loadRecords(in, clock, shuffle)));
    EXPECT_EQ(store.record(1).correctTotal, 0);
    EXPECT_EQ(store.record(2).lastReviewDate, kToday);
    EXPECT_EQ(recordLinesIn(dir.read("deck.kdd")).size(), 3u);
}

TEST_F(RecordLoading, TodaysCountersAreClearedOnlyOnALaterDay) {
    const auto lines = linesOf({formatRecordLine(1, sampleRecord())});
    ProfileFile records(dir.file("deck.kdd"));
    struct Case {
        int lastDayUsed;
        int correctToday, incorrectToday;
    };
    // Same day; an earlier day; a LastDayUsed after today, read as 19960801.
    const Case cases[] = {{kToday, 3, 1}, {20261212, 0, 0}, {lastDayUsedFrom("20270101", kToday), 0, 0}};
    // The same records file and line are loaded in each case. The sample's today counters, 3 and
    // 1, survive only when LastDayUsed is today, while the totals 45 and 12 survive in every case.
    for (const Case& c : cases) {
        RecordLoadInput in = input(1, lines);
        in.lastDayUsed = c.lastDayUsed;
        appendRecordLines(records, store.loadRecords(in, clock, shuffle));
        EXPECT_EQ(store.record(1).correctToday, c.correctToday) << c.lastDayUsed;
        EXPECT_EQ(store.record(1).incorrectToday, c.incorrectToday) << c.lastDayUsed;
        EXPECT_EQ(store.record(1).correctTotal, 45);
        EXPECT_EQ(store.record(1).incorrectTotal, 12);
    }
}

TEST_F(RecordLoading, PassStateIsKeptOnlyWithResumeOrAfterAnEdit) {
    // head ends just before column 20, so each case supplies only the category and list digits.
    const std::string head = "Q&A1=" + kSampleFields.substr(0, 20);
    const std::string tail = kSampleFields.substr(22);
    struct Case {
        int resume;
        bool reopen;
        std::string digits;  // category and list digits on disk
        LearningCategory category;
        int listFlags;
        PassState pass;
    };
    const Case cases[] = {
        {0, false, "15", LearningCategory::ShortTermLearned, 1, PassState::NotAsked},
        {0, false, "66", LearningCategory::LongTermLearned, 2, PassState::NotAsked},
        {1, false, "15", LearningCategory::ShortTermLearned, 1, PassState::Asked},
        {1, false, "66", LearningCategory::LongTermLearned, 2, PassState::AnsweredWrong},
        {1, false, "23", LearningCategory::LongTermLearned, 3, PassState::NotAsked},
        {2, false, "15", LearningCategory::ShortTermLearned, 1, PassState::NotAsked},
        {0, true, "66", LearningCategory::LongTermLearned, 2, PassState::AnsweredWrong},
    };
    ProfileFile records(dir.file("deck.kdd"));
    // Resume 1 or reopenAfterEdit keeps the pass state folded into the digits. Resume 0 or 2
    // strips it, so 15 reads as short-term, list 1, NotAsked and 66 as long-term, list 2,
    // NotAsked.
    for (const Case& c : cases) {
        const auto lines = linesOf({head + c.digits + tail});
        RecordLoadInput in = input(1, lines);
        in.resume = c.resume;
        in.reopenAfterEdit = c.reopen;
        appendRecordLines(records, store.loadRecords(in, clock, shuffle));
        const PairStudyRecord& r = store.record(1);
        EXPECT_EQ(r.category, c.category) << c.resume << c.reopen << c.digits;
        EXPECT_EQ(r.listFlags, c.listFlags) << c.resume << c.reopen << c.digits;
        EXPECT_EQ(r.passState, c.pass) << c.resume << c.reopen << c.digits;
    }
}

TEST_F(RecordLoading, MalformedLinesAreRepairedSilently) {
    const std::string withNul = std::string("Q&A1=2026\0\0\0\0", 13);
    // Five lines, none a usable record: a bad key with letters, a date alone, an empty line,
    // 100,000 characters, and a date cut off by NULs.
    const std::vector<std::string> raw = {"Q&Axx=abcdefgh", "Q&A2=20261201", "", std::string(100000, 'x'), withNul};
    const auto lines = linesOf(raw);
    ProfileFile records(dir.file("deck.kdd"));
    ASSERT_TRUE(appendRecordLines(records, store.loadRecords(input(5, lines), clock, shuffle)));
    // Every bad field is filled in: box 1, today's edit date, the clock's time and a fresh id. A
    // last review date of 0 is kept as 0, and pair 2 keeps its date 20261201.
    for (int n = 1; n <= 5; ++n) {
        const PairStudyRecord& r = store.record(n);
        EXPECT_EQ(r.lastReviewDate, n == 2 ? 20261201 : 0) << n;  // a review date of 0 stays 0
        EXPECT_EQ(r.leitnerBox, 1) << n;
        EXPECT_EQ(r.lastReviewTime, 141516) << n;
        EXPECT_EQ(r.editDate, kToday) << n;
        EXPECT_EQ(r.editTime, 141516) << n;
        EXPECT_GE(r.pairId, 10000000) << n;
        EXPECT_EQ(r.correctTotal, 0) << n;
    }
    EXPECT_EQ(dir.read("deck.kdd"), "");  // repaired lines are not new records
}

TEST_F(RecordLoading, AReviewAtMidnightReadsBackAsTheTimeOfTheNextOpening) {
    PairStudyRecord r = sampleRecord();
    // A last review time of 0 is replaced by the opening time 141516, while the review date is
    // kept.
    r.lastReviewTime = 0;
    const auto lines = linesOf({formatRecordLine(1, r)});
    ProfileFile records(dir.file("deck.kdd"));
    appendRecordLines(records, store.loadRecords(input(1, lines), clock, shuffle));
    EXPECT_EQ(store.record(1).lastReviewTime, 141516);
    EXPECT_EQ(store.record(1).lastReviewDate, 20261210);
}

TEST_F(RecordLoading, RecordsAreOneBasedWithElevenZeroSpareSlots) {
    const std::vector<std::string> none;
    ProfileFile records(dir.file("deck.kdd"));
    appendRecordLines(records, store.loadRecords(input(2, none), clock, shuffle));
    // Two pairs give slots 1 to 13. Slot 13 is a spare holding a default record, and 0 and 14 are
    // out of range.
    EXPECT_EQ(store.capacity(), 13);
    EXPECT_EQ(store.record(13), PairStudyRecord{});
    EXPECT_THROW(store.record(0), std::out_of_range);
    EXPECT_THROW(store.record(14), std::out_of_range);
    EXPECT_EQ(recordLinesIn(dir.read("deck.kdd")).size(), 3u);
}

// ---------------------------------------------------------------------------
// Bulk operations

class BulkOperations : public ::testing::Test {
protected:
    void SetUp() override {
        store.allocate(4);
        // Pairs 1 to 4 get listFlags 0 to 3, so every mix of the two list bits is present.
        for (int n = 1; n <= 4; ++n) {
            PairStudyRecord& r = store.record(n);
            r = sampleRecord();
            r.listFlags = n - 1;  // 0, 1, 2, 3
            r.leitnerBox = n + 2;
            r.category = LearningCategory::LongTermLearned;
            r.daysCredited = 4;
        }
        // Slot 5 is a spare whose flags no bulk operation may change.
        store.record(5).listFlags = 3;  // a spare slot, not a pair
        before = snapshot();
    }
    std::vector<PairStudyRecord> snapshot() const {
        std::vector<PairStudyRecord> all;
        // The snapshot covers the spare slots too, so a change outside the four pairs shows up in
        // the comparison.
        for (int n = 1; n <= store.capacity(); ++n) all.push_back(store.record(n));
        return all;
    }

    StudyRecordStore store;
    ScriptedUi ui;
    std::vector<PairStudyRecord> before;
};

TEST_F(BulkOperations, QuestionsChangeEveryPairOnYesAndNothingOnNo) {
    struct Case {
        const char* caption;
        std::string text;
        MessageIcon icon;
        std::function<bool(StudyRecordStore&, UserInterface&)> run;
        std::function<void(PairStudyRecord&)> effect;
    };
    const Case cases[] = {
        {"Reset To Unlearned", "This Will Reset ALL Questions In This File To Unlearned Status - Are You Sure?",
         MessageIcon::Question, [](StudyRecordStore& s, UserInterface& u) { return s.resetAllToUnlearned(u); },
         [](PairStudyRecord& r) {
             r.correctToday = 0;
             r.daysCredited = 0;
             r.category = LearningCategory::Unlearned;
         }},
        {"Reset Today's Statistics", "This Will Reset Today's Statistics - Are You Sure?", MessageIcon::Question,
         [](StudyRecordStore& s, UserInterface& u) { return s.clearToday(u); },
         [](PairStudyRecord& r) {
             r.correctToday = 0;
             r.incorrectToday = 0;
         }},
        {"Reset Long Term Statistics", "This Will Reset The Long Term Statistics - Are You Sure?",
         MessageIcon::Question, [](StudyRecordStore& s, UserInterface& u) { return s.clearLongTerm(u); },
         [](PairStudyRecord& r) {
             r.correctTotal = 0;
             r.incorrectTotal = 0;
         }},
        {"Demote All Pairs To Box 1?",
         "This Will Move All Pairs Back To The First Leitner Box - Basically Starting The Process Over Again. "
         "Are You Sure?",
         MessageIcon::Warning, [](StudyRecordStore& s, UserInterface& u) { return s.resetAllToBoxOne(u); },
         [](PairStudyRecord& r) { r.leitnerBox = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // No must return false and leave every slot as it was. Yes returns true and applies the
        // effect to pairs 1 to 4 only.
        ui.answer(MessageResult::No);
        EXPECT_FALSE(c.run(store, ui));
        EXPECT_EQ(snapshot(), before);

        ui.answer(MessageResult::Yes);
        EXPECT_TRUE(c.run(store, ui));
        std::vector<PairStudyRecord> want = before;
        for (std::size_t i = 0; i < 4; ++i) c.effect(want[i]);
        EXPECT_EQ(snapshot(), want);
        EXPECT_FALSE(store.restartPassRequested());

        // Both runs show the same Yes/No box, so two identical calls are recorded.
        const UiCall ask = messageBoxCall(c.caption, c.text, c.icon, MessageButtons::YesNo);
        EXPECT_EQ(ui.calls(), (std::vector<UiCall>{ask, ask}));
        ui.clearCalls();
        // SetUp restores the records and the snapshot before the next case.
        SetUp();
    }
}

TEST_F(BulkOperations, ReenablingKeepsTheListAndRestartsThePass) {
    // Re-enabling clears the 2 bit and keeps the 1 bit, so 2 becomes 0 and 3 becomes 1. It also
    // requests a pass restart.
    store.reenableDisabledPairs(ui);
    const int want[] = {0, 1, 0, 1};
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(store.record(n).listFlags, want[n - 1]) << n;
    EXPECT_EQ(store.record(5).listFlags, 3);
    EXPECT_TRUE(store.restartPassRequested());
    EXPECT_EQ(ui.calls(), (std::vector<UiCall>{messageBoxCall("Priority List", "The Disabled Questions Have Been Re-enabled",
                                                              MessageIcon::Information)}));
    store.clearRestartPassRequest();
    EXPECT_FALSE(store.restartPassRequested());
}

TEST_F(BulkOperations, ClearingThePriorityListKeepsDisabledMarks) {
    // Clearing the priority list clears the 1 bit and keeps the 2 bit, so 1 becomes 0 and 3
    // becomes 2. No restart is requested.
    store.clearPriorityList(ui);
    const int want[] = {0, 0, 2, 2};
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(store.record(n).listFlags, want[n - 1]) << n;
    EXPECT_FALSE(store.restartPassRequested());
    EXPECT_EQ(ui.calls(), (std::vector<UiCall>{messageBoxCall("Priority List", "The Priority List Has Been Cleared",
                                                              MessageIcon::Information)}));
}
