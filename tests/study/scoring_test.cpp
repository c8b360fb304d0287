/*
 * Tests how recording a correct or a wrong answer changes a pair's study record in each study
 * mode: today's and total counters, the learning categories of mode 4, the Leitner boxes of mode
 * 5, the promotion messages, and the question asked when no pair is due. Scoring holds three
 * records in memory and a settable clock. Its `at` moves the clock and clears today's counters on
 * a new day, so it must run before a test sets those counters. Each test calls recordCorrectAnswer
 * or recordIncorrectAnswer, then compares record fields with the calls the scripted UI recorded.
 * OpenDeck loads a real deck from a temporary folder, so closing it writes its data file back.
 */
#include "session/deck_closing.h"
#include "session/deck_opening.h"
#include "session/study_session.h"
#include "state/program.h"
#include "study/categories.h"
#include "study/leitner.h"
#include "util/folders.h"

#include "support/deck_text.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using LC = LearningCategory;

// Dates are written as year, month and day digits and times as hours, minutes and seconds; the
// three days follow one another so that each can earn one credited day.
constexpr int kDay1 = 20260301;  // 2026 is not a leap year: 28 February, then 1 March
constexpr int kDay2 = 20260302;
constexpr int kDay3 = 20260303;

// The expected messages, compared word for word with what the code shows.
const std::string kShortTerm =
    "Congratulations!! This Question Has Been Promoted To The Short Term Learned Category";
const std::string kLongTerm = "Congratulations!! This Question Has Been Promoted To The Long Term Learned Category";
const std::string kUnlearnedAgain = "Sorry - This Question Will Be Demoted Back To Unlearned Status";
const std::string kBoxOneAgain = "Sorry - This Question Will Be Demoted Back To Box 1";
const std::string kBoxOneAfterRetry = "This Question Has Been Demoted Back To Box 1";
const std::string kRetryCaption = "Move Pair Back To Box #1?";
const std::string kRetryText =
    "This Pair Has Been Incorrectly Answered And Should Be Moved Back To Box #1. Click The 'Yes' Button To "
    "Do This Or The 'No' Button If You Wish To Override.";

// The call showPromotionMessage is expected to make; WaitForOk goes with PromoMessage 0 and
// ClosesItself with 1, as the PromotionMessage test shows.
UiCall promotion(const std::string& text, PromoMode mode = PromoMode::WaitForOk) {
    UiCall call;
    call.kind = UiCall::Kind::Promotion;
    call.caption = "Pair Promotion";
    call.text = text;
    call.mode = mode;
    return call;
}

// The Yes/No question asked before a wrong answer sends a pair back to box 1 when
// LeitnerAllowRetry is on.
UiCall retryQuestion() {
    return messageBoxCall(kRetryCaption, kRetryText, MessageIcon::Question, MessageButtons::YesNo);
}

// A program with three pairs held in memory, all in box 1, Unlearned, last
// reviewed on 1 March 2026 at 08:00; today is that day, 10:00.
struct Scoring : TestProgram {
    // The mode number reaches NoPriority through studyModeOf; 4 picks learning categories and 5
    // Leitner boxes. A now of 100000 is 10:00:00.
    explicit Scoring(int mode = 4) : TestProgram({.today = kDay1, .now = 100000}) {
        program.settings.NoPriority = studyModeOf(mode);
        program.deck.records.allocate(3);
        program.deck.pairCount = 3;
        for (int n = 1; n <= 3; ++n) {
            PairStudyRecord& r = rec(n);
            r.leitnerBox = 1;
            r.lastReviewDate = kDay1;
            r.lastReviewTime = 80000;
            // Each pair gets its own id.
            r.pairId = 10000000 + n;
        }
    }
    // Records are numbered from 1, as pairs are.
    PairStudyRecord& rec(int n) { return program.deck.records.record(n); }

    // The program runs on `date` at `time`. A new day clears today's counters,
    // as opening the deck on a later day does.
    void at(int date, int time) {
        // This check runs before todayNumber is updated, because the old day decides whether the
        // counters are cleared; staying on the same day leaves them as they are.
        if (date != program.shell.todayNumber)
            for (int n = 1; n <= 3; ++n) rec(n).correctToday = rec(n).incorrectToday = 0;
        clock.set(date, time);
        program.shell.todayNumber = date;
    }
    void correct(int times = 1) {
        // Always answers pair 1.
        for (int i = 0; i < times; ++i) recordCorrectAnswer(program, 1);
    }
};

// ---- Learning categories (mode 4) ----

TEST(HistoryMode, ClimbsTheLadderOverSeveralDays) {
    Scoring f;
    // Set so the test can see that a promotion puts it back to NotAsked.
    f.rec(1).passState = PassState::Asked;

    f.at(kDay1, 100000);
    // One correct answer is below the short threshold, so neither the category nor the review time
    // changes.
    f.correct();
    EXPECT_EQ(f.rec(1).category, LC::Unlearned);
    EXPECT_EQ(f.rec(1).lastReviewTime, 80000) << "a correct answer that promotes nothing keeps the review date";
    f.at(kDay1, 101500);
    // The second correct answer of the day reaches the short threshold, so the pair is promoted
    // and marked reviewed at 10:15.
    f.correct();
    EXPECT_EQ(f.rec(1).category, LC::ShortTermLearned);
    EXPECT_EQ(f.rec(1).passState, PassState::NotAsked);
    EXPECT_EQ(f.rec(1).lastReviewDate, kDay1);
    EXPECT_EQ(f.rec(1).lastReviewTime, 101500);
    EXPECT_EQ(f.rec(1).daysCredited, 0) << "no credit on the day of the promotion";
    f.correct(3);
    EXPECT_EQ(f.rec(1).daysCredited, 0);

    // The new day clears correctToday. The first answer brings it to 1 and earns nothing; the
    // second brings it to 2, which earns the day's credit and marks the pair reviewed.
    f.at(kDay2, 90000);
    f.correct();
    EXPECT_EQ(f.rec(1).daysCredited, 0);
    f.correct();
    EXPECT_EQ(f.rec(1).daysCredited, 1);
    EXPECT_EQ(f.rec(1).lastReviewDate, kDay2);
    f.correct(5);
    EXPECT_EQ(f.rec(1).daysCredited, 1) << "one credited day per calendar day";
    EXPECT_EQ(f.rec(1).category, LC::ShortTermLearned);

    f.rec(1).passState = PassState::Asked;
    // Two correct answers on the third day earn a second credited day, which meets the day
    // threshold and promotes the pair to Long Term Learned.
    f.at(kDay3, 90000);
    f.correct(2);
    EXPECT_EQ(f.rec(1).daysCredited, 2);
    EXPECT_EQ(f.rec(1).category, LC::LongTermLearned);
    EXPECT_EQ(f.rec(1).passState, PassState::NotAsked);
    f.correct(4);
    EXPECT_EQ(f.rec(1).category, LC::LongTermLearned);

    EXPECT_EQ(f.ui.calls(), (std::vector<UiCall>{promotion(kShortTerm), promotion(kLongTerm)}));
    // The status counter counts every correct answer, whether it promotes or not: 18 in all.
    EXPECT_EQ(f.program.statusCorrect, 1 + 1 + 3 + 2 + 5 + 2 + 4);
    EXPECT_EQ(f.rec(1).correctTotal, 18);
    // Only the six answers of day 3 count as today's.
    EXPECT_EQ(f.rec(1).correctToday, 6);
}

TEST(HistoryMode, OneCorrectAnswerADayNeverReachesTheShortThreshold) {
    Scoring f;
    for (int day : {kDay1, kDay2, kDay3}) {
        // Each new day clears correctToday, so it is 1 after each answer and never reaches the two
        // that promoted in the test above.
        f.at(day, 120000);
        f.correct();
    }
    EXPECT_EQ(f.rec(1).category, LC::Unlearned);
    EXPECT_EQ(f.rec(1).correctTotal, 3);
    EXPECT_TRUE(f.ui.calls().empty());
}

// A day is credited only when today's count reaches the long answer threshold exactly, on a day
// after the last review. "Credit on a later day" goes from 1 to 2 against a threshold of 2 with
// the last review on day 1 and earns a day; "past the threshold" goes from 2 to 3 and earns
// nothing. In "credits held at one digit", 0 to 1 meets a threshold of 1, the tenth day is not
// counted, and the 9 days held meet the day threshold of 9.
TEST(HistoryMode, OneCorrectAnswerWithTheThresholdsAtTheirLeast) {
    // Each case: a record and the settings before one correct answer at
    // 12:00 on day 2, and what it leaves behind.
    struct Case {
        const char* name;
        LC category;
        int correctToday, daysCredited, lastReviewDate;
        int shortThreshold, longAnsThreshold, longDayThreshold;
        bool noPromotion;
        LC wantCategory;
        int wantDaysCredited;
        bool reviewed;
        std::vector<std::string> messages;
    } cases[] = {
        {"first answer promotes, credits no day", LC::Unlearned, 0, 0, kDay1, 1, 1, 1, false,
         LC::ShortTermLearned, 0, true, {kShortTerm}},
        {"below the short threshold", LC::Unlearned, 0, 0, kDay1, 2, 2, 2, false, LC::Unlearned, 0, false, {}},
        {"credit on a later day", LC::ShortTermLearned, 1, 0, kDay1, 2, 2, 2, false, LC::ShortTermLearned, 1, true,
         {}},
        {"credit already taken today", LC::ShortTermLearned, 1, 0, kDay2, 2, 2, 2, false, LC::ShortTermLearned, 0,
         false, {}},
        {"past the threshold, not equal", LC::ShortTermLearned, 2, 0, kDay1, 2, 2, 2, false, LC::ShortTermLearned, 0,
         false, {}},
        {"the credit that completes the days", LC::ShortTermLearned, 1, 1, kDay1, 2, 2, 2, false,
         LC::LongTermLearned, 2, true, {kLongTerm}},
        {"days already enough (threshold lowered)", LC::ShortTermLearned, 5, 3, kDay2, 2, 2, 3, false,
         LC::LongTermLearned, 3, false, {kLongTerm}},
        {"long term learned stays", LC::LongTermLearned, 1, 0, kDay1, 1, 2, 2, false, LC::LongTermLearned, 0, false,
         {}},
        {"credits held at one digit", LC::ShortTermLearned, 0, 9, kDay1, 9, 1, 9, false, LC::LongTermLearned, 9,
         true, {kLongTerm}},
        {"noPromotion: promotion point still reviews", LC::Unlearned, 1, 0, kDay1, 2, 2, 2, true, LC::Unlearned, 0,
         true, {}},
        {"noPromotion: credit point still reviews", LC::ShortTermLearned, 1, 1, kDay1, 2, 2, 2, true,
         LC::ShortTermLearned, 1, true, {}},
        {"noPromotion: enough days", LC::ShortTermLearned, 5, 2, kDay2, 2, 2, 2, true, LC::ShortTermLearned, 2, false,
         {}},
    };
    // In "days already enough" today's credit is already taken, since the last review was day 2,
    // yet 3 credited days meet the lowered threshold of 3, so the pair is promoted without a new
    // review. noPromotion blocks promotion but not the review marks.
    for (const Case& c : cases) {
        Scoring f;
        // The day changes first, because `at` clears the very counters the lines below set.
        f.at(kDay2, 120000);
        PairStudyRecord& r = f.rec(1);
        r.category = c.category;
        r.correctToday = c.correctToday;
        r.daysCredited = c.daysCredited;
        r.lastReviewDate = c.lastReviewDate;
        f.program.settings.ShortThreshold = c.shortThreshold;
        f.program.settings.LongAnsThreshold = c.longAnsThreshold;
        f.program.settings.LongDayThreshold = c.longDayThreshold;
        f.program.shell.switches.noPromotion = c.noPromotion;

        f.correct();
        EXPECT_EQ(r.category, c.wantCategory) << c.name;
        EXPECT_EQ(r.daysCredited, c.wantDaysCredited) << c.name;
        // Every case counts the answer, whatever else it does.
        EXPECT_EQ(r.correctToday, c.correctToday + 1) << c.name;
        // Reviewed means both the date and the time move to day 2 at 12:00; otherwise they stay at
        // day 1, 08:00.
        EXPECT_EQ(r.lastReviewDate, c.reviewed ? kDay2 : c.lastReviewDate) << c.name;
        EXPECT_EQ(r.lastReviewTime, c.reviewed ? 120000 : 80000) << c.name;
        EXPECT_EQ(f.ui.texts(), c.messages) << c.name;
    }
}

TEST(HistoryMode, NoPromotionStopsPromotionsButNotDemotions) {
    Scoring f;
    // With noPromotion, 50 correct answers leave the pair Unlearned while each one is still
    // counted.
    f.program.shell.switches.noPromotion = true;
    f.correct(50);
    EXPECT_EQ(f.rec(1).category, LC::Unlearned);
    EXPECT_EQ(f.rec(1).correctToday, 50);

    f.rec(2).category = LC::ShortTermLearned;
    f.rec(2).daysCredited = 1;
    f.rec(2).correctToday = 4;
    // A demotion still happens under noPromotion: it clears the credited days and today's correct
    // count and shows its message.
    recordIncorrectAnswer(f.program, 2);
    EXPECT_EQ(f.rec(2).category, LC::Unlearned);
    EXPECT_EQ(f.rec(2).daysCredited, 0);
    EXPECT_EQ(f.rec(2).correctToday, 0);
    EXPECT_EQ(f.ui.calls(), std::vector<UiCall>{promotion(kUnlearnedAgain)});
}

// Every category ends Unlearned. An Unlearned pair has no demotion to announce, and PromoMessage
// chooses a message that waits, one that closes itself, or none.
TEST(HistoryMode, AWrongAnswerReturnsToUnlearned) {
    struct Case {
        LC category;
        int promoMessage;
        std::vector<UiCall> calls;
    } cases[] = {
        {LC::Unlearned, 0, {}},
        {LC::ShortTermLearned, 0, {promotion(kUnlearnedAgain)}},
        {LC::LongTermLearned, 1, {promotion(kUnlearnedAgain, PromoMode::ClosesItself)}},
        {LC::LongTermLearned, 2, {}},
    };
    for (const Case& c : cases) {
        Scoring f;
        f.at(kDay2, 93000);
        f.program.settings.PromoMessage = c.promoMessage;
        PairStudyRecord& r = f.rec(2);
        r.category = c.category;
        r.correctToday = 7;
        r.daysCredited = 1;
        // Box 4 and the wrong-answer pass state are set to show that mode 4 leaves both alone.
        r.leitnerBox = 4;
        r.passState = PassState::AnsweredWrong;
        recordIncorrectAnswer(f.program, 2);
        const int category = int(c.category);
        // Whatever the category before, the pair ends Unlearned with today's correct count and its
        // credited days cleared.
        EXPECT_EQ(r.category, LC::Unlearned) << category;
        EXPECT_EQ(r.correctToday, 0) << category;
        EXPECT_EQ(r.daysCredited, 0) << category;
        EXPECT_EQ(r.incorrectToday, 1) << category;
        EXPECT_EQ(r.incorrectTotal, 1) << category;
        // The wrong answer marks the pair reviewed at 09:30 even though no promotion happens.
        EXPECT_EQ(r.lastReviewDate, kDay2) << category;
        EXPECT_EQ(r.lastReviewTime, 93000) << category;
        EXPECT_EQ(r.leitnerBox, 4) << category;
        EXPECT_EQ(r.passState, PassState::AnsweredWrong) << category;
        EXPECT_EQ(f.program.statusIncorrect, 1) << category;
        EXPECT_EQ(f.ui.calls(), c.calls) << category;
    }
}

TEST(HistoryMode, PromotionsWithoutMessagesStillHappen) {
    Scoring f;
    // PromoMessage 2 only hides the message; the second correct answer still promotes.
    f.program.settings.PromoMessage = 2;
    f.correct(2);
    EXPECT_EQ(f.rec(1).category, LC::ShortTermLearned);
    EXPECT_TRUE(f.ui.calls().empty());
}

// ---- Counters in every mode ----

TEST(Counters, EachModeScoresAsItShould) {
    // Modes 6 and 7 record nothing; modes 1 to 5 count both answers.
    for (int mode = 1; mode <= 7; ++mode) {
        Scoring f(mode);
        f.at(kDay2, 110000);
        f.rec(1).category = LC::ShortTermLearned;
        f.rec(1).daysCredited = 5;
        f.rec(1).correctToday = 2;
        // Pair 2 is Short Term Learned, so its wrong answer shows which modes demote.
        f.rec(2).category = LC::ShortTermLearned;
        recordCorrectAnswer(f.program, 1);
        recordIncorrectAnswer(f.program, 2);

        const bool scored = mode <= 5;
        const bool history = mode == 4;
        EXPECT_EQ(f.program.statusCorrect, scored ? 1 : 0) << mode;
        EXPECT_EQ(f.program.statusIncorrect, scored ? 1 : 0) << mode;
        EXPECT_EQ(f.rec(1).correctToday, scored ? 3 : 2) << mode;
        EXPECT_EQ(f.rec(1).correctTotal, scored ? 1 : 0) << mode;
        EXPECT_EQ(f.rec(2).incorrectToday, scored ? 1 : 0) << mode;
        EXPECT_EQ(f.rec(2).incorrectTotal, scored ? 1 : 0) << mode;
        // Modes 1 to 3 mark every correct answer reviewed; in mode 4 this one
        // earns no credited day (the promotion comes from the days already
        // credited) and so leaves the date alone; in mode 5 box 1 is due, so
        // the pair climbs a box and is marked reviewed.
        const bool correctReviewed = mode <= 3 || mode == 5;
        EXPECT_EQ(f.rec(1).lastReviewDate, correctReviewed ? kDay2 : kDay1) << mode;
        EXPECT_EQ(f.rec(2).lastReviewDate, scored ? kDay2 : kDay1) << mode;
        // Only mode 5 moves a box: box 1 is due at once, so pair 1 climbs to box 2.
        EXPECT_EQ(f.rec(1).leitnerBox, mode == 5 ? 2 : 1) << mode;
        // Only mode 4 touches the categories.
        EXPECT_EQ(f.rec(1).category, history ? LC::LongTermLearned : LC::ShortTermLearned) << mode;
        EXPECT_EQ(f.rec(2).category, history ? LC::Unlearned : LC::ShortTermLearned) << mode;
    }
}

// Today's counts stop at 99 and the correct total at 9999; in these cases the wrong-answer total
// also stops at 99.
TEST(Counters, StopAtTheWidthOfTheirColumns) {
    struct Case {
        int correctToday, correctTotal, incorrectToday, incorrectTotal;
        int wantCorrectToday, wantCorrectTotal, wantIncorrectToday, wantIncorrectTotal;
    } cases[] = {
        {99, 9999, 99, 99, 99, 9999, 99, 99},
        {98, 9998, 98, 98, 99, 9999, 99, 99},
        {0, 0, 0, 0, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        Scoring f(1);
        PairStudyRecord& r = f.rec(1);
        r.correctToday = c.correctToday;
        r.correctTotal = c.correctTotal;
        r.incorrectToday = c.incorrectToday;
        r.incorrectTotal = c.incorrectTotal;
        recordCorrectAnswer(f.program, 1);
        // Both answers go to pair 1, so a single record shows all four caps.
        recordIncorrectAnswer(f.program, 1);
        EXPECT_EQ(r.correctToday, c.wantCorrectToday) << c.correctToday;
        EXPECT_EQ(r.correctTotal, c.wantCorrectTotal) << c.correctTotal;
        EXPECT_EQ(r.incorrectToday, c.wantIncorrectToday) << c.incorrectToday;
        EXPECT_EQ(r.incorrectTotal, c.wantIncorrectTotal) << c.incorrectTotal;
        // The status counters still count an answer whose record counter is already full.
        EXPECT_EQ(f.program.statusCorrect, 1);
        EXPECT_EQ(f.program.statusIncorrect, 1);
    }
}

// PromoMessage 0 waits for OK, 1 closes itself, and 2 shows nothing.
TEST(PromotionMessage, ShownAsPromoMessageSays) {
    struct Case {
        int setting;
        std::vector<UiCall> calls;
    } cases[] = {
        {0, {promotion("text", PromoMode::WaitForOk)}},
        {1, {promotion("text", PromoMode::ClosesItself)}},
        {2, {}},
    };
    for (const Case& c : cases) {
        Scoring f;
        f.program.settings.PromoMessage = c.setting;
        showPromotionMessage(f.program, "text");
        EXPECT_EQ(f.ui.calls(), c.calls) << c.setting;
    }
}

// ---- Leitner boxes (mode 5) ----

TEST(LeitnerDue, FollowsTheIntervalToTheMinute) {
    // As the cases show, box 1 is due at once, box 2 after 3 days, box 3 after 6 and box 9 after
    // 384, while boxes 0 and 10 count as 0. A pair is due from its last review plus the interval,
    // to the second. Box 2 reviewed 27 February at 12:00 is due 2 March at 12:00, because February
    // 2026 has 28 days. A review in the future is never due, and a review date of 0 always is.
    struct Case {
        const char* name;
        int box, reviewDate, reviewTime, today, now;
        bool due;
    } cases[] = {
        {"box 3, six days later at the same time", 3, 20260301, 100000, 20260307, 100000, true},
        {"box 3, one minute early", 3, 20260301, 100000, 20260307, 95900, false},
        {"box 3, one second early", 3, 20260301, 100000, 20260307, 95959, false},
        {"box 3, a day later", 3, 20260301, 100000, 20260308, 0, true},
        {"box 2 across the month end", 2, 20260227, 120000, 20260302, 120000, true},
        {"box 1 at the moment of its review", 1, 20260301, 100000, 20260301, 100000, true},
        {"box 1 reviewed in the future", 1, 20260301, 100000, 20260301, 95959, false},
        {"box 1 reviewed on a later day", 1, 20260305, 0, 20260301, 235959, false},
        {"box 9 after 383 days", 9, 20250101, 120000, 20260119, 120000, false},
        {"box 9 after 384 days", 9, 20250101, 120000, 20260120, 120000, true},
        {"never reviewed", 5, 0, 0, 20260301, 0, true},
        {"box 0 counts as interval 0", 0, 20260301, 100000, 20260301, 100000, true},
        {"box 10 counts as interval 0", 10, 20260301, 100000, 20260301, 110000, true},
    };
    for (const Case& c : cases) {
        Scoring f(5);
        f.at(c.today, c.now);
        PairStudyRecord& r = f.rec(2);
        r.leitnerBox = c.box;
        r.lastReviewDate = c.reviewDate;
        r.lastReviewTime = c.reviewTime;
        // isDue takes its intervals from the program's derived settings, as the next test shows.
        EXPECT_EQ(isDue(f.program, 2), c.due) << c.name;
    }
}

TEST(LeitnerDue, TakesTheIntervalsOfTheOpenDeck) {
    Scoring f(5);
    f.program.derived.leitnerIntervals = leitnerIntervalTable(3, 15);  // box 3: 4 days
    f.rec(1).leitnerBox = 3;
    // Reviewed 1 March at 08:00, box 3 here is due 5 March at 08:00:00; 07:59:59 is one second
    // early.
    f.at(20260305, 79959);
    EXPECT_FALSE(isDue(f.program, 1));
    f.at(20260305, 80000);
    EXPECT_TRUE(isDue(f.program, 1));
}

// A pair in the highest box, LeitnerBoxes, stays there and is told so; a pair that is not yet due
// climbs only when LeitnerPromoteBeforeDue is on.
TEST(LeitnerBoxes, ACorrectAnswerClimbsWhenDue) {
    // Pair 1 was last reviewed on 1 March at 08:00; the answer comes at
    // `today` 12:00. Box 3 is due after 6 days (7 March), box 2 after 3.
    struct Case {
        const char* name;
        int box, today, boxes, promoteBeforeDue, promoMessage;
        int wantBox;
        bool reviewed;
        std::vector<UiCall> calls;
    } cases[] = {
        {"due", 3, 20260307, 5, 0, 0, 4, true,
         {promotion("Congratulations!! This Question Has Been Promoted To Box # 4")}},
        {"box 1 at once", 1, kDay1, 5, 0, 1, 2, true,
         {promotion("Congratulations!! This Question Has Been Promoted To Box # 2", PromoMode::ClosesItself)}},
        {"highest box", 5, 20260401, 5, 0, 0, 5, true,
         {promotion("Congratulations!! This Question Will Stay In The Highest Box - Box # 5")}},
        {"box 9 of 9", 9, 20270401, 9, 0, 0, 9, true,
         {promotion("Congratulations!! This Question Will Stay In The Highest Box - Box # 9")}},
        {"not due", 3, 20260306, 5, 0, 0, 3, false, {}},
        {"not due, promoted before due", 3, 20260306, 5, 1, 0, 4, true,
         {promotion("Congratulations!! This Question Has Been Promoted To Box # 4")}},
        {"due, silent", 2, 20260304, 5, 0, 2, 3, true, {}},
        {"highest box, silent", 3, 20260307, 3, 0, 2, 3, true, {}},
    };
    for (const Case& c : cases) {
        Scoring f(5);
        f.at(c.today, 120000);
        f.program.settings.LeitnerBoxes = c.boxes;
        f.program.settings.LeitnerPromoteBeforeDue = c.promoteBeforeDue;
        f.program.settings.PromoMessage = c.promoMessage;
        PairStudyRecord& r = f.rec(1);
        r.leitnerBox = c.box;

        f.correct();
        EXPECT_EQ(r.leitnerBox, c.wantBox) << c.name;
        EXPECT_EQ(r.lastReviewDate, c.reviewed ? c.today : kDay1) << c.name;
        EXPECT_EQ(r.lastReviewTime, c.reviewed ? 120000 : 80000) << c.name;
        EXPECT_EQ(r.correctToday, 1) << c.name;
        EXPECT_EQ(r.correctTotal, 1) << c.name;
        // Mode 5 never touches the category.
        EXPECT_EQ(r.category, LC::Unlearned) << c.name;
        EXPECT_EQ(f.ui.calls(), c.calls) << c.name;
    }
}

TEST(LeitnerBoxes, APairAskedBeforeItsTimeStaysDue) {
    Scoring f(5);
    f.correct();  // box 1 is due at once
    ASSERT_EQ(f.rec(1).leitnerBox, 2);
    // Drops the box 2 message so that the check at the end sees only the later one.
    f.ui.clearCalls();

    // Box 2 is due 3 days after its review on 1 March at 10:00, which is 4 March at 10:00. A
    // correct answer on 2 March leaves it in box 2 and does not mark it reviewed, so the due time
    // stays where it was.
    f.at(kDay2, 100000);
    EXPECT_FALSE(isDue(f.program, 1));
    f.correct();
    EXPECT_EQ(f.rec(1).leitnerBox, 2);

    f.at(20260304, 99959);
    EXPECT_FALSE(isDue(f.program, 1));
    f.at(20260304, 100000);
    EXPECT_TRUE(isDue(f.program, 1));
    f.correct();
    EXPECT_EQ(f.rec(1).leitnerBox, 3);
    EXPECT_FALSE(isDue(f.program, 1)) << "the climb marks the pair reviewed";
    EXPECT_EQ(f.ui.texts(), std::vector<std::string>{"Congratulations!! This Question Has Been Promoted To Box # 3"});
}

// A wrong answer in box 1 shows nothing, even with retry allowed. From any other box with retry
// allowed, the question comes first: Yes moves the pair to box 1 with its own message, and No
// keeps the box.
TEST(LeitnerBoxes, AWrongAnswerSendsThePairBackToBoxOne) {
    struct Case {
        const char* name;
        int box, allowRetry, promoMessage;
        std::vector<MessageResult> answers;
        int wantBox;
        std::vector<UiCall> calls;
    } cases[] = {
        {"box 1", 1, 0, 0, {}, 1, {}},
        {"box 1, retry allowed", 1, 1, 0, {}, 1, {}},
        {"box 4", 4, 0, 0, {}, 1, {promotion(kBoxOneAgain)}},
        {"box 4, closes itself", 4, 0, 1, {}, 1, {promotion(kBoxOneAgain, PromoMode::ClosesItself)}},
        {"box 2, silent", 2, 0, 2, {}, 1, {}},
        {"retry allowed, Yes moves it", 3, 1, 0, {MessageResult::Yes}, 1, {retryQuestion(), promotion(kBoxOneAfterRetry)}},
        {"retry allowed, No keeps the box", 3, 1, 0, {MessageResult::No}, 3, {retryQuestion()}},
        {"retry allowed, Yes, silent", 5, 1, 2, {MessageResult::Yes}, 1, {retryQuestion()}},
    };
    for (const Case& c : cases) {
        Scoring f(5);
        f.at(kDay2, 140000);
        f.program.settings.LeitnerAllowRetry = c.allowRetry;
        f.program.settings.PromoMessage = c.promoMessage;
        // The answers are queued before the call; the scripted UI hands them to its questions in
        // order.
        for (MessageResult a : c.answers) f.ui.answer(a);
        PairStudyRecord& r = f.rec(3);
        r.leitnerBox = c.box;
        // Mode 5 leaves the category alone, while the review date and time still move.
        r.category = LC::ShortTermLearned;
        r.passState = PassState::AnsweredWrong;

        recordIncorrectAnswer(f.program, 3);
        EXPECT_EQ(r.leitnerBox, c.wantBox) << c.name;
        EXPECT_EQ(r.incorrectToday, 1) << c.name;
        EXPECT_EQ(r.incorrectTotal, 1) << c.name;
        EXPECT_EQ(r.lastReviewDate, kDay2) << c.name;
        EXPECT_EQ(r.lastReviewTime, 140000) << c.name;
        EXPECT_EQ(r.category, LC::ShortTermLearned) << c.name;
        EXPECT_EQ(f.ui.calls(), c.calls) << c.name;
    }
}

// ---- No pair due ----

const std::string kNoPairsText =
    "This Deck's Current Range Has No Pairs Available For Review Under The Current Leitner Settings. This May Be "
    "Because No Leitner Pairs In The Range Are DUE For Review OR Because There ARE No Pairs In The Current "
    "Range. Do You Wish To Enable The \"Allow Pairs To Be Asked Before Due\" Option So You May Continue To Review "
    "This Deck? If This Option Is Already Enabled Then The Range Option Must Be Reset To Use Entire Deck To Allow "
    "The Leitner Pair Box(es) Containing The Pairs To Be Accessible. Do You Wish The Program To Make The "
    "Adjustment Now So That You Can Continue To Review The Deck? Click 'Yes' To Continue, 'No' To Close The "
    "Deck. \r\n\r\nSee The Help File Topic \"Leitner Box System\" For A Discussion Of The System And Its Various "
    "Settings. If You Select \"No\" The Deck Will Simply Be Closed. \r\n\r\nNote - If The Deck Is Added To The "
    "Study Outline View, You Can Check For The Next Date The Deck Needs To Be Reviewed In That View - It Is Shown "
    "As The \"Review Date\" Followed By The Number Of Pairs That Are Due Today. ";

UiCall noPairsQuestion() {
    return messageBoxCall("Leitner Pair Status", kNoPairsText, MessageIcon::Question, MessageButtons::YesNo);
}

// A program with a three-pair deck loaded from a temporary folder and open.
struct OpenDeck : TestProgram {
    // A three-pair deck in Leitner mode, with UseNamedRange 2 and pair 2 on show.
    OpenDeck() : TestProgram({.today = kDay1, .now = 100000, .shuffleSeed = 1}) {
        loadOpen("DECK.KDS", DeckText().pairs(3));
        program.settings.NoPriority = StudyMode::Leitner;
        program.settings.UseNamedRange = 2;
        program.currentPair = 2;
    }
};

// The first Yes turns on LeitnerAskBeforeDue and leaves the range as it was; the second, with that
// already on, sets UseNamedRange to 3. Both calls return true and the deck stays open.
TEST(NoPairsDue, YesWidensTheSelectionStepByStep) {
    OpenDeck f;
    f.ui.answer(MessageResult::Yes).answer(MessageResult::Yes);

    EXPECT_TRUE(noPairsDue(f.program));
    EXPECT_EQ(f.program.settings.LeitnerAskBeforeDue, 1);
    EXPECT_EQ(f.program.settings.UseNamedRange, 2);

    EXPECT_TRUE(noPairsDue(f.program));
    EXPECT_EQ(f.program.settings.LeitnerAskBeforeDue, 1);
    EXPECT_EQ(f.program.settings.UseNamedRange, 3);

    EXPECT_TRUE(f.program.shell.deckOpen);
    // The pairs stay loaded after both questions.
    EXPECT_NE(f.program.deck.pairStore, nullptr);
    EXPECT_EQ(f.ui.calls(), (std::vector<UiCall>{noPairsQuestion(), noPairsQuestion()}));
}

// No returns false and changes no setting.
TEST(NoPairsDue, NoLeavesTheDeckToBeClosed) {
    OpenDeck f;
    f.ui.answer(MessageResult::No);

    EXPECT_FALSE(noPairsDue(f.program));
    EXPECT_TRUE(f.program.shell.deckOpen);  // the caller closes it (selectNextOrClose)
    EXPECT_EQ(f.program.currentPair, 2);
    EXPECT_EQ(f.program.settings.LeitnerAskBeforeDue, 0);
    EXPECT_EQ(f.program.settings.UseNamedRange, 2);
    EXPECT_EQ(f.ui.calls(), std::vector<UiCall>{noPairsQuestion()});
}

TEST(NoPairsDue, NoClosesTheDeckAndWritesItBack) {
    OpenDeck f;
    // Nothing is due: every pair sits in box 2, reviewed today.
    for (int n = 1; n <= 3; ++n) f.program.deck.records.record(n).leitnerBox = 2;
    // Pair 2 is alone in box 4, so its box column in the written file can be told from the others.
    f.program.deck.records.record(2).leitnerBox = 4;
    f.program.pass.deckStarting = true;
    f.ui.answer(MessageResult::No);

    // With nothing due and No as the answer, selectNextOrClose closes the deck, frees its pairs
    // and clears the current pair.
    EXPECT_FALSE(selectNextOrClose(f.program));
    EXPECT_FALSE(f.program.shell.deckOpen);
    EXPECT_EQ(f.program.deck.pairStore, nullptr);
    EXPECT_EQ(f.program.currentPair, 0);
    EXPECT_EQ(f.program.settings.LeitnerAskBeforeDue, 0);
    EXPECT_EQ(f.ui.calls(), std::vector<UiCall>{noPairsQuestion()});

    // The data file written when the deck closed.
    const std::string data = f.dir.read("DECK.KDD");
    const auto line = data.find("Q&A2=");
    ASSERT_NE(line, std::string::npos) << data;
    // Skips "Q&A2=" and then ten more characters to reach the box column.
    EXPECT_EQ(data.substr(line + 5 + 10, 1), "4") << "the box column of pair 2";
    // The study mode is written padded: 5, for Leitner.
    EXPECT_NE(data.find("NoPriority=  5"), std::string::npos) << data;
    EXPECT_NE(data.find("ExitBrowseQNumber=  2"), std::string::npos) << "the pair on show when it closed";
}

}  // namespace
