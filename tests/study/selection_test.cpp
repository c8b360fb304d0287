/*
 * Tests the pair-selection engine: range membership, pool shares, pool building, pass counting,
 * selection of the next pair, and jumps within a pass. The Study fixture builds a deck in memory.
 * Its start() and next() call selectNextOrClose and report currentPair. The test UI records every
 * message box and returns the answers the tests queue. OpenDeck writes a real deck file into a
 * temporary folder, so closing, saving and reopening go through the file. The last part runs
 * random decks and settings and checks the selection's invariants after every step.
 */
#include "study/selection.h"

#include "session/deck_closing.h"
#include "session/deck_opening.h"
#include "session/study_session.h"
#include "state/program.h"
#include "study/leitner.h"
#include "study/run_through.h"
#include "util/folders.h"

#include "support/deck_text.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Expected message texts, compared word for word against the recorded message box calls.
const std::string kLastPairText = "This Is The Last Selected Pair In The Selected Range - It Cannot Be Disabled!";
const std::string kFixRangeText =
    "This Is The Third Successive \"Last Pair In Range\" Error. It Is Probable That This Has Been Caused By "
    "Switching Into A Range That Previously Has Had All Of Its Pairs Disabled. I Can Reenable All Disabled "
    "Pairs, Switch The Range Back To \"Use Entire File\" Or Do Nothing And Allow You To Make Some Other "
    "Adjustment To Clear This Problem. Click Yes To Reset All Pairs To Enabled, No To Switch Back To \"Use "
    "Entire Deck\" or Cancel To Continue Without Any Intervention ";
const std::string kFrequencyText =
    "The Only Remaining, Non-disabled, Q&A Pairs Are Now In Categories Where The Frequency Is Set To Zero. "
    "Pair One Will Be Selected Until The Frequency Setting Is Adjusted.";
// Ends every continuation question; DECK.KDS is the file name of the deck's source path.
const std::string kAgain = "That Completes This Run-through Of DECK.KDS. Do You Want To Run It Again?";

// A program over `pairs` pairs held in memory only: every pair enabled,
// Unlearned, in box 1, not on the list; the whole deck as range.
struct Study : TestProgram {
    // An alias of program.settings, so tests can set options directly on the fixture.
    DeckSettings& settings = program.settings;

    // The seed becomes the shuffle seed, so a given seed always gives the same random order.
    explicit Study(int pairs, std::uint64_t seed = 7) : TestProgram({.shuffleSeed = seed}) {
        Deck& d = program.deck;
        d.sourcePath = "/decks/DECK.KDS";
        d.pairCount = pairs;
        // Categories are indexed from 1, hence capacity + 1 entries; "0" marks a pair without a
        // category.
        d.capacity = pairs + kSpareSlots;
        d.categories.assign(std::size_t(d.capacity) + 1, "0");
        d.records.allocate(pairs);
        for (int n = 1; n <= pairs; ++n) record(n).leitnerBox = 1;
        // Kind 3 is the entire deck, as the first test's case table shows.
        settings.UseNamedRange = 3;
    }
    PairStudyRecord& record(int n) { return program.deck.records.record(n); }
    SelectionState& selection() { return program.selection; }

    /// The first selection of a freshly opened deck.
    int start() {
        // Set only around the first selection; later selections then run as ordinary ones.
        program.pass.deckStarting = true;
        selectNextOrClose(program);
        program.pass.deckStarting = false;
        return program.currentPair;
    }
    int next() {
        selectNextOrClose(program);
        return program.currentPair;
    }
    // Collects `count` successive selections in the order they are made.
    std::vector<int> nextPairs(int count) {
        std::vector<int> pairs;
        for (int i = 0; i < count; ++i) pairs.push_back(next());
        return pairs;
    }
    // Captions of all recorded UI calls, in call order, used to compare what followed a given
    // question.
    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (const UiCall& call : ui.calls()) out.push_back(call.caption);
        return out;
    }
};

// A program over a deck opened from a temporary folder, with the study
// engine attached, as the shell opens it.
struct OpenDeck : TestProgram {
    std::string path;

    // Writes a deck with a header and `pairs` question/answer pairs, then opens it, which makes
    // the first selection.
    explicit OpenDeck(int pairs) : TestProgram({.shuffleSeed = 5}) {
        path = dir.write("DECK.KDS", DeckText().head().pairs(pairs, "q", "a"));
        open();
    }
    void open() {
        // Set before every opening, including the reopening in the resume test.
        program.startNewRun = true;
        TestProgram::open(path);
    }
};

}  // namespace

// Pair 4 keeps category "0". Of the other pairs, "Verb" matches no selected name, while "verbs"
// and "NOUNS" match despite letter case.
TEST(PairInRange, FollowsTheRangeKind) {
    Study s(4);
    Deck& d = s.program.deck;
    d.categories[1] = "verbs";
    d.categories[2] = "Verb";
    d.categories[3] = "NOUNS";
    d.selectedCategories = {"Verbs", "Nouns"};
    // Boxes equal pair numbers, so the pair range 2..3 and the box range 2..3 pick the same two
    // pairs.
    for (int n = 1; n <= 4; ++n) s.record(n).leitnerBox = n;
    s.settings.LowRange = 2;
    s.settings.HighRange = 3;
    s.settings.LowLeitner = 2;
    s.settings.HighLeitner = 3;
    struct Case {
        int kind;
        std::vector<bool> inside;  // pairs 1..4
    } cases[] = {
        {1, {true, false, true, false}},  // categories, letter case ignored
        {2, {false, true, true, false}},  // pair numbers
        {3, {true, true, true, true}},    // entire deck
        {4, {false, true, true, false}},  // Leitner boxes
    };
    for (const Case& c : cases) {
        // Only the range kind changes between cases; the limits and selected categories stay
        // fixed.
        s.settings.UseNamedRange = c.kind;
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(pairInRange(s.program, n), c.inside[std::size_t(n) - 1]) << c.kind << " " << n;
    }
    // A pair without category ("0") is inside only when "0" is selected.
    d.selectedCategories.clear();
    s.settings.UseNamedRange = 1;
    // With no selected categories, pair 4's "0" category matches nothing.
    EXPECT_FALSE(pairInRange(s.program, 4));
}

// The expected values fit weighing size times F against the other size times (100 - F). For
// example, poolShare(10, 90, 90) = 10*90 / (10*90 + 90*10) * 100 = 50. An empty pool gets 0, and a
// pool facing an empty one gets 100.
TEST(Shares, WeighEachPairByItsFrequency) {
    EXPECT_DOUBLE_EQ(poolShare(10, 90, 50), 10);
    EXPECT_DOUBLE_EQ(poolShare(10, 90, 90), 50);
    EXPECT_DOUBLE_EQ(poolShare(10, 90, 0), 0);
    EXPECT_DOUBLE_EQ(poolShare(10, 90, 100), 100);
    EXPECT_DOUBLE_EQ(poolShare(5, 0, 0), 100);
    EXPECT_DOUBLE_EQ(poolShare(0, 5, 100), 0);

    struct Case {
        const char* name;
        int onList;  // pairs 1..onList of 100 are on the priority list
        int frequency;
        double listShare;
    } cases[] = {{"10 of 100", 10, 50, 10}, {"10 of 100 at 90", 10, 90, 50}, {"all", 100, 50, 100}, {"none", 0, 50, 0}};
    for (const Case& c : cases) {
        Study s(100);
        s.settings.NoPriority = StudyMode::PriorityList;
        s.settings.Frequency = c.frequency;
        // Pairs 1..onList go on the priority list, and the rest stay off it.
        for (int n = 1; n <= c.onList; ++n) s.record(n).listFlags = kOnPriorityList;
        buildPools(s.program);
        EXPECT_NEAR(s.selection().listShare, c.listShare, 1e-9) << c.name;
        EXPECT_EQ(int(s.selection().listPool.size()), c.onList) << c.name;
    }

    // Mode 4: 80/10/10 with 5 unlearned, 20 short-term and 75 long-term pairs.
    Study h(100);
    h.settings.NoPriority = StudyMode::History;
    for (int n = 6; n <= 25; ++n) h.record(n).category = LearningCategory::ShortTermLearned;
    for (int n = 26; n <= 100; ++n) h.record(n).category = LearningCategory::LongTermLearned;
    buildPools(h.program);
    EXPECT_NEAR(h.selection().unlearnedShare, 400.0 * 100 / 1350, 1e-9);  // 29.6
    EXPECT_NEAR(h.selection().shortShare, 200.0 * 100 / 1350, 1e-9);      // 14.8
    EXPECT_EQ(h.selection().longPool.size(), 75u);

    // Mode 3: a disabled pair outside the range does not count.
    Study r(4);
    r.settings.NoPriority = StudyMode::Range;
    r.settings.UseNamedRange = 2;
    r.settings.LowRange = r.settings.HighRange = 1;
    r.record(4).listFlags = kDisabled;
    buildPools(r.program);
    EXPECT_EQ(r.selection().outsideTotal, 2);
    EXPECT_DOUBLE_EQ(r.selection().rangeShare, poolShare(1, 2, 50));
    // Counting disabled pairs adds pair 4 to the outside total.
    r.settings.IncludeDisabled = 1;
    buildPools(r.program);
    EXPECT_EQ(r.selection().outsideTotal, 3);
}

// Pair 2 (asked) and pair 3 (answered wrong) have already been used this pass, and pair 4 is
// disabled, so only 1, 5 and 6 are left to draw.
TEST(Pools, LeaveOutAskedAndDisabledPairsAndSortTheLeitnerPoolByReview) {
    Study s(6);
    s.record(2).passState = PassState::Asked;
    s.record(3).passState = PassState::AnsweredWrong;
    s.record(4).listFlags = kDisabled | kOnPriorityList;
    buildPools(s.program);
    EXPECT_EQ(s.selection().wholePool, (std::vector<int>{1, 5, 6}));
    // The total counts every enabled pair, including asked ones, while the pool holds only the
    // unasked ones.
    EXPECT_EQ(s.selection().wholeTotal, 5);  // asked pairs still count
    s.settings.IncludeDisabled = 1;
    buildPools(s.program);
    EXPECT_EQ(s.selection().wholePool, (std::vector<int>{1, 4, 5, 6}));

    s.settings.NoPriority = StudyMode::Leitner;
    // Asking before the due time keeps pairs that are not yet due in the pool, so only the sort
    // order is tested.
    s.settings.LeitnerAskBeforeDue = 1;
    // Pair 4 has the earliest review and pair 1 the latest. Pairs 5 and 6 tie and keep their
    // numeric order, which gives 4, 5, 6, 1.
    const int reviews[][2] = {{20261201, 90000}, {0, 0},           {0, 0}, {20261130, 235959},
                              {20261201, 80000}, {20261201, 80000}};
    for (int n = 1; n <= 6; ++n) {
        s.record(n).lastReviewDate = reviews[n - 1][0];
        s.record(n).lastReviewTime = reviews[n - 1][1];
    }
    buildPools(s.program);
    EXPECT_EQ(s.selection().wholePool, (std::vector<int>{4, 5, 6, 1}));
}

// Traced: mode 1 leaves 8 of 9 (pair 2 asked). In mode 2 at F 50 the list holds only pair 1, and
// at 49 it gives the 7 off-list pairs. In mode 3 at F 50 the range 1..3 leaves pairs 1 and 3, and
// at F 10 the six outside pairs. In mode 4, 80/10/10 gives the one unasked unlearned pair and
// 10/80/10 the three short-term ones.
TEST(RemainingInPass, CountsThePoolTheLargestFrequencyPointsAt) {
    // Pairs 1-2 on the list and unlearned, 2 asked; 3-5 short-term; 6-9
    // long-term. Mode 3: range 1..3.
    struct Case {
        int mode, frequency, un, st, lt;
        int expected;
    } cases[] = {
        {1, 50, 80, 10, 10, 8}, {5, 50, 80, 10, 10, 8}, {2, 50, 80, 10, 10, 1},   {2, 49, 80, 10, 10, 7},
        {3, 50, 80, 10, 10, 2}, {3, 10, 80, 10, 10, 6}, {4, 50, 80, 10, 10, 1},   {4, 50, 10, 80, 10, 3},
        {4, 50, 40, 40, 20, 4}, {4, 50, 30, 30, 40, 4}, {6, 50, 80, 10, 10, 666}, {7, 50, 80, 10, 10, 666},
    };
    for (const Case& c : cases) {
        Study s(9);
        // Maps the numeric mode of the case table onto a StudyMode value.
        s.settings.NoPriority = studyModeOf(c.mode);
        s.settings.Frequency = c.frequency;
        s.settings.UnFrequency = c.un;
        s.settings.ShortFrequency = c.st;
        s.settings.LongFrequency = c.lt;
        s.settings.LeitnerAskBeforeDue = 1;
        s.settings.UseNamedRange = 2;
        s.settings.LowRange = 1;
        // Only mode 3 narrows the range, to pairs 1..3; the other modes cover all nine pairs.
        s.settings.HighRange = c.mode == 3 ? 3 : 9;
        s.record(1).listFlags = s.record(2).listFlags = kOnPriorityList;
        for (int n = 3; n <= 5; ++n) s.record(n).category = LearningCategory::ShortTermLearned;
        for (int n = 6; n <= 9; ++n) s.record(n).category = LearningCategory::LongTermLearned;
        // Pair 2 is asked, so it leaves both the list pool and the unlearned pool.
        s.record(2).passState = PassState::Asked;
        buildPools(s.program);
        EXPECT_EQ(remainingInPass(s.program), c.expected)
            << "mode " << c.mode << " F " << c.frequency << " " << c.un << "/" << c.st << "/" << c.lt;
    }
}

TEST(SelectNext, TakesTheRangeInNumericalOrderEitherWay) {
    // Numerical order by default: forward runs 5..8, and reverse runs 8..5, wrapping into a second
    // pass each time.
    for (const int reverse : {0, 1}) {
        Study s(10);
        s.settings.UseNamedRange = 2;
        s.settings.LowRange = 5;
        s.settings.HighRange = 8;
        s.settings.Reverse = reverse;
        std::vector<int> asked{s.start()};
        for (int pair : s.nextPairs(7)) asked.push_back(pair);
        const std::vector<int> expected =
            reverse == 0 ? std::vector<int>{5, 6, 7, 8, 5, 6, 7, 8} : std::vector<int>{8, 7, 6, 5, 8, 7, 6, 5};
        EXPECT_EQ(asked, expected) << "Reverse " << reverse;
        EXPECT_TRUE(s.ui.calls().empty());  // OnePass 0: passes restart silently
        // previousPair follows the last selection.
        EXPECT_EQ(s.program.previousPair, asked.back());
    }
}

// With OnePass on, the first selection after pair 10 asks whether to run again, with a score. The
// score wording differs for none, one and several correct answers.
TEST(SelectNext, AsksWhetherToRunAOnePassDeckAgain) {
    struct Case {
        int wrong;  // pairs answered wrong, the first ones
        std::string text;
    } cases[] = {
        {3, "You Got 7 Questions Correct And 3 Incorrect On That Pass. " + kAgain},
        {10, "You Got No Questions Correct And 10 Incorrect On That Pass. " + kAgain},
        {9, "You Got 1 Question Correct And 9 Incorrect On That Pass. " + kAgain},
        {0, "You Got 10 Questions Correct And None Incorrect On That Pass. " + kAgain},
    };
    for (const Case& c : cases) {
        Study s(10);
        s.settings.OnePass = 1;
        int pair = s.start();
        for (int i = 1; i <= 10; ++i) {
            // The answer window marks a wrong answer before the next selection.
            if (i <= c.wrong) s.record(pair).passState = PassState::AnsweredWrong;
            if (i < 10) pair = s.next();
        }
        EXPECT_EQ(pair, 10);
        EXPECT_TRUE(s.ui.calls().empty()) << "no question within the pass";
        // Queued before the selection that ends the pass; Yes starts a new pass at pair 1.
        s.ui.answer(MessageResult::Yes);
        EXPECT_EQ(s.next(), 1) << c.wrong;
        ASSERT_EQ(s.ui.calls().size(), 1u);
        EXPECT_EQ(s.ui.calls()[0],
                  messageBoxCall("Continuation", c.text, MessageIcon::Question, MessageButtons::YesNo));
        // A new pass clears the pass total and every pass state, including that of pair 10.
        EXPECT_EQ(s.settings.IntermediatePassTotal, 0);
        EXPECT_EQ(s.record(10).passState, PassState::NotAsked);
    }
}

// In modes 2 to 5, in either order, the continuation question carries no score.
TEST(SelectNext, AsksWithoutTheScoreOutsideModeOne) {
    for (int mode = 2; mode <= 5; ++mode) {
        for (const int numerical : {1, 0}) {
            Study s(6);
            s.settings.NoPriority = studyModeOf(mode);
            s.settings.Numerical = numerical;
            s.settings.OnePass = 1;
            s.settings.LeitnerAskBeforeDue = 1;
            s.record(2).listFlags = kOnPriorityList;
            s.record(3).category = LearningCategory::LongTermLearned;
            // Mode 3 uses a range of pair 1 alone; the other modes use the entire deck.
            s.settings.UseNamedRange = mode == 3 ? 2 : 3;
            s.settings.LowRange = s.settings.HighRange = 1;
            s.ui.answerEveryQuestion(MessageResult::Yes);
            s.start();
            // Selects up to 60 times, stopping at the first message, so the test fails if no pass
            // ever ends.
            for (int i = 0; i < 60 && s.ui.calls().empty(); ++i) s.next();
            ASSERT_FALSE(s.ui.calls().empty()) << "mode " << mode << " numerical " << numerical;
            EXPECT_EQ(s.ui.calls()[0],
                      messageBoxCall("Continuation", kAgain, MessageIcon::Question, MessageButtons::YesNo))
                << "mode " << mode;
        }
    }
}

TEST(SelectNext, OptionChangesRestartThePassWithoutTheQuestion) {
    using Flag = bool PassControl::*;
    const Flag flags[] = {&PassControl::onePassSwitchedOn, &PassControl::numericalSwitchedOn,
                          &PassControl::randomSwitchedOn,  &PassControl::reverseChanged,
                          &PassControl::rangeKindChanged,  &PassControl::modeChanged};
    for (const Flag flag : flags) {
        Study s(5);
        s.settings.OnePass = 1;
        s.start();
        s.nextPairs(2);
        // Set mid-pass, after pairs 1..3: the next selection restarts at pair 1 with no question
        // and consumes the flag.
        s.program.pass.*flag = true;
        EXPECT_EQ(s.next(), 1);
        EXPECT_TRUE(s.ui.calls().empty());
        EXPECT_FALSE(s.program.pass.*flag);
        EXPECT_EQ(s.record(2).passState, PassState::NotAsked);
        EXPECT_EQ(s.settings.IntermediatePassTotal, 0);

        // At the end of a pass only the switch to one pass skips the question.
        s.nextPairs(4);
        s.program.pass.*flag = true;
        // Only the flags that still lead to the question need a queued answer.
        if (flag != &PassControl::onePassSwitchedOn) s.ui.answer(MessageResult::Yes);
        EXPECT_EQ(s.next(), 1);
        EXPECT_EQ(s.ui.calls().size(), flag == &PassControl::onePassSwitchedOn ? 0u : 1u);
    }
}

// All six pairs start in range, because "a" and "b" match "A" and "B" despite letter case.
TEST(SelectNext, ChangedCategoriesDoNotRestartThePass) {
    Study s(6);
    Deck& d = s.program.deck;
    for (int n = 1; n <= 6; ++n) d.categories[std::size_t(n)] = n <= 3 ? "A" : "B";
    d.selectedCategories = {"a", "b"};
    s.settings.UseNamedRange = 1;
    EXPECT_EQ(s.start(), 1);
    EXPECT_EQ(s.next(), 2);
    d.selectedCategories = {"A"};  // the options dialog changes the categories only
    // Pair 3 follows and pair 1 stays asked: narrowing the categories does not reset the pass.
    EXPECT_EQ(s.next(), 3);
    EXPECT_EQ(s.record(1).passState, PassState::Asked);
    // Pairs 1..3 of category A are all asked, so the pass ends and the next one starts at 1.
    EXPECT_EQ(s.next(), 1);  // the pass of the new range ends: a new one begins
}

// Pair 4 starts disabled, so the first pass skips it.
TEST(SelectNext, ReenabledPairsRestartThePass) {
    Study s(5);
    s.record(4).listFlags = kDisabled;
    s.start();
    s.nextPairs(2);
    // Re-enabling sets a restart request, which the next selection consumes.
    s.program.deck.records.reenableDisabledPairs(s.ui);
    EXPECT_EQ(s.next(), 1);
    EXPECT_FALSE(s.program.deck.records.restartPassRequested());
    // The restarted pass now includes pair 4.
    EXPECT_EQ(s.nextPairs(4), (std::vector<int>{2, 3, 4, 5}));
}

TEST(SelectNext, ContinuationNoClosesTheDeck) {
    // Opening already selected pair 1.
    OpenDeck f(3);
    ASSERT_TRUE(f.program.shell.deckOpen);
    EXPECT_EQ(f.program.currentPair, 1);
    f.program.settings.OnePass = 1;
    f.program.settings.Resume = 1;
    // Puts pair 2 on the list, so its saved record differs from the others in the checked digit.
    f.program.deck.records.record(2).listFlags = kOnPriorityList;
    selectNextOrClose(f.program);
    selectNextOrClose(f.program);
    ASSERT_EQ(f.program.currentPair, 3);
    // Queued before the selection that ends the one-pass run; No closes the deck instead of
    // restarting.
    f.ui.answer(MessageResult::No);
    selectNextOrClose(f.program);

    ASSERT_EQ(f.ui.calls().size(), 1u);
    EXPECT_EQ(f.ui.calls()[0].text,
              "You Got 3 Questions Correct And None Incorrect On That Pass. That Completes This Run-through Of "
              "DECK.KDS. Do You Want To Run It Again?");
    // Closing empties the deck and clears the current pair.
    EXPECT_FALSE(f.program.shell.deckOpen);
    EXPECT_EQ(f.program.deck.pairCount, 0);
    EXPECT_EQ(f.program.currentPair, 0);
    // The records were written as they stood: all three asked (list digit + 4).
    const std::string data = f.dir.read("DECK.KDD");
    EXPECT_NE(data.find("OnePass=  1"), std::string::npos);
    EXPECT_NE(data.find("IntermediatePassTotal=   3"), std::string::npos);
    for (int n = 1; n <= 3; ++n) {
        const auto at = data.find("Q&A" + std::to_string(n) + "=");
        ASSERT_NE(at, std::string::npos);
        // Skips "Q&A<n>=" (five characters when n has one digit), then 21 characters into the
        // record, to reach the digit the comment above describes.
        EXPECT_EQ(data.substr(at + 5 + 21, 1), n == 2 ? "5" : "4") << n;
    }
}

TEST(SelectNext, ResumeContinuesThePassOfTheLastOpening) {
    // With Resume 1 the pass states survive closing and reopening; with Resume 0 the reopened deck
    // starts a fresh pass.
    for (const int resume : {1, 0}) {
        OpenDeck f(10);
        ASSERT_EQ(f.program.currentPair, 1);
        f.program.settings.Resume = resume;
        // Three selections after the opening's pair 1 leave pairs 1..4 shown.
        for (int i = 0; i < 3; ++i) selectNextOrClose(f.program);
        ASSERT_EQ(f.program.currentPair, 4);
        ASSERT_TRUE(closeDeck(f.program));
        f.open();
        ASSERT_TRUE(f.program.shell.deckOpen);
        // Resuming continues after pair 4. Pair 3 is still asked in that case and not asked
        // otherwise.
        EXPECT_EQ(f.program.currentPair, resume == 1 ? 5 : 1) << "Resume " << resume;
        EXPECT_EQ(f.program.deck.records.record(3).passState, resume == 1 ? PassState::Asked : PassState::NotAsked);
        EXPECT_TRUE(f.ui.calls().empty());
    }
}

// The range is pair 2 alone. Disabling it three times gives two plain warnings and then, the third
// time, an offer of three remedies.
TEST(SelectNext, LastPairInRangeOffersARemedyTheThirdTime) {
    struct Case {
        MessageResult answer;
        int pairAfter;
        int rangeKind;
        std::vector<std::string> captionsAfterQuestion;
    } cases[] = {
        {MessageResult::Yes, 2, 2, {"Priority List"}},  // all pairs enabled, the pass restarted
        {MessageResult::No, 1, 3, {}},                  // the entire deck as range
        {MessageResult::Cancel, 2, 2, {}},
    };
    for (const Case& c : cases) {
        Study s(5);
        s.settings.UseNamedRange = 2;
        s.settings.LowRange = s.settings.HighRange = 2;
        // A disabled pair outside the range shows whether the Yes remedy re-enables every disabled
        // pair.
        s.record(4).listFlags = kDisabled;
        ASSERT_EQ(s.start(), 2);
        for (int time = 1; time <= 3; ++time) {
            // Disabled before each selection. The selection warns, re-enables pair 2 and keeps it
            // on show, which counts one more error.
            s.record(2).listFlags = kDisabled;  // the user disables the last pair of the range
            // Only the third selection asks the remedy question, so the answer is queued just
            // then.
            if (time == 3) s.ui.answer(c.answer);
            s.next();
            const UiCall warning = messageBoxCall("Last Pair In Range", kLastPairText, MessageIcon::Warning);
            ASSERT_FALSE(s.ui.calls().empty());
            EXPECT_EQ(s.ui.calls()[0], warning);
            EXPECT_FALSE(s.record(2).disabled()) << "enabled again";
            if (time < 3) {
                EXPECT_EQ(s.program.currentPair, 2);
                EXPECT_EQ(s.ui.calls().size(), 1u);
                EXPECT_EQ(s.selection().lastPairErrorCount, time);
                s.ui.clearCalls();
            }
        }
        ASSERT_GE(s.ui.calls().size(), 2u);
        EXPECT_EQ(s.ui.calls()[1],
                  messageBoxCall("Fix Range Problem?", kFixRangeText, MessageIcon::None, MessageButtons::YesNoCancel));
        std::vector<std::string> after = s.captions();
        // Drops the warning and the remedy question, leaving only what the chosen remedy caused.
        after.erase(after.begin(), after.begin() + 2);
        EXPECT_EQ(after, c.captionsAfterQuestion);
        EXPECT_EQ(s.program.currentPair, c.pairAfter);
        EXPECT_EQ(s.settings.UseNamedRange, c.rangeKind);
        // Whichever answer is given, the error count starts again from zero.
        EXPECT_EQ(s.selection().lastPairErrorCount, 0);
        EXPECT_EQ(s.record(4).disabled(), c.answer != MessageResult::Yes);
    }
}

// In History mode every enabled pair is short-term, and short-term and long-term frequencies are
// zero. Each selection therefore warns once and shows pair 1, even though pair 1 is disabled.
TEST(SelectNext, FrequencySettingsProblemShowsPairOne) {
    Study s(5);
    s.settings.NoPriority = StudyMode::History;
    s.settings.UnFrequency = 100;
    s.settings.ShortFrequency = 0;
    s.settings.LongFrequency = 0;
    s.record(1).listFlags = kDisabled;
    for (int n = 1; n <= 5; ++n) s.record(n).category = LearningCategory::ShortTermLearned;
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(round == 0 ? s.start() : s.next(), 1);
        ASSERT_EQ(s.ui.calls().size(), 1u) << "once per selection";
        EXPECT_EQ(s.ui.calls()[0], messageBoxCall("Frequency Settings Problem", kFrequencyText, MessageIcon::Warning));
        s.ui.clearCalls();
    }
    // An unlearned pair makes the shares work again.
    s.record(4).category = LearningCategory::Unlearned;
    EXPECT_EQ(s.next(), 4);
    EXPECT_TRUE(s.ui.calls().empty());
}

// listShare = poolShare(1, 3, 90) = 90 / (90 + 3*10) * 100 = 75. So over 200 selections pair 3
// should come up well over 100 times.
TEST(SelectNext, SinglePairPoolStaysAvailable) {
    // Mode 2, numerical: the list holds one pair, which comes back whenever
    // the draw points at the list, and stays unasked.
    Study s(4);
    s.settings.NoPriority = StudyMode::PriorityList;
    s.settings.Frequency = 90;
    s.record(3).listFlags = kOnPriorityList;
    s.start();
    std::map<int, int> seen;
    for (int pair : s.nextPairs(200)) ++seen[pair];
    EXPECT_GT(seen[3], 100);  // listShare 75
    EXPECT_GT(seen[1], 10);
    EXPECT_EQ(seen[1] + seen[2] + seen[3] + seen[4], 200);
}

// Box range 1 holds pairs 1 and 2, and pairs 3..10 sit in box 3, outside the range.
TEST(SelectNext, EndsAPassWhoseRefillsFindNothing) {
    // Mode 3 with a range of Leitner boxes: a refill of the outside pool
    // finds no group to reset, so the draws that point at the drained pool
    // keep asking for new selections; the selection ends the pass instead
    // of running on.
    Study s(10);
    s.settings.NoPriority = StudyMode::Range;
    s.settings.Frequency = 5;
    s.settings.UseNamedRange = 4;
    s.settings.LowLeitner = s.settings.HighLeitner = 1;
    for (int n = 3; n <= 10; ++n) s.record(n).leitnerBox = 3;
    s.start();
    std::map<int, int> seen;
    for (int pair : s.nextPairs(100)) ++seen[pair];
    int outside = 0;
    for (int n = 3; n <= 10; ++n) outside += seen[n];
    // Over 100 selections the outside pairs must keep returning, not be used up once.
    EXPECT_GT(outside, 16) << "the outside pairs come back in later passes";
    int total = 0;
    for (const auto& [pair, times] : seen) {
        EXPECT_TRUE(pair >= 1 && pair <= 10) << pair;
        total += times;
    }
    EXPECT_EQ(total, 100);
    EXPECT_TRUE(s.ui.calls().empty());
}

// Forty seeds give forty independent first draws from pair 2, and the counts show where they land.
TEST(SelectNext, RandomHistoryRefillsTheDrainedPoolTheDrawPointsAt) {
    // Pair 1 unlearned, 2 short-term (the pair just answered, left unasked as
    // the only pair of its pool), 3 long-term but reached by a jump. A draw
    // above 20 points at the drained long-term pool: it is refilled, rather
    // than pair 2 shown again.
    std::map<int, int> results;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Study s(3, seed);
        s.settings.NoPriority = StudyMode::History;
        s.settings.Numerical = 0;
        s.settings.UnFrequency = 10;
        s.settings.ShortFrequency = 10;
        s.settings.LongFrequency = 80;
        s.record(2).category = LearningCategory::ShortTermLearned;
        s.record(3).category = LearningCategory::LongTermLearned;
        s.record(3).passState = PassState::Asked;
        // Pair 2 is both the current and the previous pair, as though it had just been answered.
        s.program.currentPair = s.program.previousPair = 2;
        ++results[s.next()];
        EXPECT_TRUE(s.ui.calls().empty());
    }
    // Most draws must land on the refilled long-term pair, and few may repeat pair 2.
    EXPECT_GT(results[3], 20);
    EXPECT_LT(results[2], 10);
}

// With GoToMode on, a jump marks the pairs it passes over as asked, or unmarks them when going
// back. The next selection then continues from the pair jumped to.
TEST(GoToPairWithinPass, MarksThePairsPassedOver) {
    // Pass states of pairs 1..8: '.' not asked, 'A' asked, 'W' answered wrong.
    struct Case {
        int reverse, from, to;
        std::string before, after;
        int nextPair;
    } cases[] = {
        {0, 2, 6, "WA......", "WAAAAA..", 7},  // forward: 1..6 asked, a wrong answer keeps its mark
        {0, 6, 3, "WAAAAA..", "WAA.....", 4},  // back: 4..6 not asked
        {1, 3, 6, "..AAAAAA", ".....AAA", 5},  // reverse order, to a higher pair: 3..5 not asked
        {1, 7, 2, "......AA", ".AAAAAAA", 1},  // reverse order, to a lower pair: 2..7 asked
    };
    // Renders pass states of pairs 1..8 as a string, using the marks of the case table.
    auto states = [](Study& s) {
        std::string out;
        for (int n = 1; n <= 8; ++n) {
            const PassState st = s.record(n).passState;
            out += st == PassState::NotAsked ? '.' : st == PassState::Asked ? 'A' : 'W';
        }
        return out;
    };
    for (const Case& c : cases) {
        Study s(8);
        s.settings.GoToMode = 1;
        s.settings.Reverse = c.reverse;
        for (int n = 1; n <= 8; ++n) {
            const char mark = c.before[std::size_t(n) - 1];
            s.record(n).passState = mark == '.'   ? PassState::NotAsked
                                    : mark == 'A' ? PassState::Asked
                                                  : PassState::AnsweredWrong;
        }
        s.program.currentPair = s.program.previousPair = c.from;
        goToPairWithinPass(s.program, c.from, c.to);
        EXPECT_EQ(states(s), c.after) << c.from << "->" << c.to;
        // The selection continues from the pair jumped to, not from the starting pair.
        s.program.currentPair = c.to;
        EXPECT_EQ(s.next(), c.nextPair) << c.from << "->" << c.to;
    }

    // Nothing changes without GoToMode or in random order.
    Study s(4);
    goToPairWithinPass(s.program, 1, 3);
    s.settings.GoToMode = 1;
    s.settings.Numerical = 0;
    goToPairWithinPass(s.program, 1, 3);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(s.record(n).passState, PassState::NotAsked);
}

// ---- Observed shares --------------------------------------------------------

TEST(SelectNextStatistics, PoolsComeUpAsOftenAsTheirShares) {
    struct Case {
        const char* name;
        int mode;
        int numerical;
    } cases[] = {{"list, random", 2, 0},     {"list, numerical", 2, 1}, {"range, random", 3, 0},
                 {"range, numerical", 3, 1}, {"history, random", 4, 0}, {"history, numerical", 4, 1}};
    constexpr int kSelections = 10000;
    for (const Case& c : cases) {
        Study s(100, 11);
        s.settings.NoPriority = studyModeOf(c.mode);
        s.settings.Numerical = c.numerical;
        // Mode 3 at F 75 with range 1..20 gives rangeShare = 20*75 / (20*75 + 80*25) * 100 ≈ 42.9.
        s.settings.Frequency = c.mode == 2 ? 50 : 75;
        s.settings.UseNamedRange = c.mode == 3 ? 2 : 3;
        s.settings.LowRange = 1;
        s.settings.HighRange = 20;
        for (int n = 1; n <= 10; ++n) s.record(n).listFlags = kOnPriorityList;
        for (int n = 6; n <= 25; ++n) s.record(n).category = LearningCategory::ShortTermLearned;
        for (int n = 26; n <= 100; ++n) s.record(n).category = LearningCategory::LongTermLearned;
        buildPools(s.program);
        // Expected shares of the first and second group, percent.
        double first = 0, second = 0;
        if (c.mode == 2) first = s.selection().listShare;                                          // 10
        if (c.mode == 3) first = s.selection().rangeShare;                                         // 42.9
        if (c.mode == 4) first = s.selection().unlearnedShare, second = s.selection().shortShare;  // 29.6, 14.8

        int inFirst = 0, inSecond = 0;
        s.start();
        for (int i = 0; i < kSelections; ++i) {
            const int pair = s.next();
            // Pairs 1..10 are the list, 1..20 the range, 1..5 unlearned and 6..25 short-term,
            // matching the setup above.
            if (c.mode == 2 && pair <= 10) ++inFirst;
            if (c.mode == 3 && pair <= 20) ++inFirst;
            if (c.mode == 4 && pair <= 5) ++inFirst;
            if (c.mode == 4 && pair >= 6 && pair <= 25) ++inSecond;
        }
        // In numerical order the draw that finds a pool empty is drawn again
        // after the refill, so a small pool comes up a little less often.
        const double tolerance = c.numerical == 1 ? 5 : 1.5;
        EXPECT_NEAR(100.0 * inFirst / kSelections, first, tolerance) << c.name;
        EXPECT_NEAR(100.0 * inSecond / kSelections, second, tolerance) << c.name;
        EXPECT_TRUE(s.ui.calls().empty()) << c.name;
    }
}

// ---- Properties over random decks and settings ------------------------------

namespace {

// A pair can be asked when disabled pairs are included or when it is not disabled.
bool usable(const Program& p, int n) { return p.settings.IncludeDisabled == 1 || !p.deck.records.record(n).disabled(); }

// Pairs the mode may ask at all: usable and (except in mode 3) in the range.
bool eligible(const Program& p, int n) {
    return usable(p, n) && (p.settings.NoPriority == StudyMode::Range || pairInRange(p, n));
}

// The key of the group (pool) a pair is drawn from.
int groupOf(const Program& p, int n) {
    const PairStudyRecord& r = p.deck.records.record(n);
    switch (p.settings.NoPriority) {
        case StudyMode::PriorityList: return r.onPriorityList() ? 1 : 0;
        case StudyMode::Range: return pairInRange(p, n) ? 1 : 0;
        case StudyMode::History: return int(r.category);
        default: return 0;
    }
}

// Counts the eligible pairs that share pair n's group, including n itself.
int groupSize(const Program& p, int n) {
    int size = 0;
    for (int m = 1; m <= p.deck.pairCount; ++m)
        if (eligible(p, m) && groupOf(p, m) == groupOf(p, n)) ++size;
    return size;
}

// All eight pools in a fixed order, so snapshots taken before and after a step line up.
std::vector<std::vector<int>> poolsOf(const SelectionState& s) {
    return {s.wholePool,   s.listPool,      s.offListPool, s.rangePool,
            s.outsidePool, s.unlearnedPool, s.shortPool,   s.longPool};
}

// One random deck with random settings, studied for a number of selections
// while every invariant of the selection is checked.
void studyRandomDeck(std::uint64_t seed) {
    // Seeds its own generator from the loop seed, so every deck and its settings can be rebuilt
    // from the seed reported on failure.
    std::mt19937 rng(std::uint32_t(seed * 7919 + 1));
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto chance = [&](int percent) { return pick(1, 100) <= percent; };

    const int pairs = pick(1, 12);
    Study s(pairs, seed);
    Program& p = s.program;
    DeckSettings& st = s.settings;
    st.NoPriority = studyModeOf(pick(1, 5));
    st.Numerical = pick(0, 1);
    st.Reverse = pick(0, 1);
    st.IncludeDisabled = chance(20) ? 1 : 0;
    st.OnePass = pick(0, 1);
    // One deck in five gets an extreme frequency of 0 or 100; the rest get any value.
    st.Frequency = chance(20) ? pick(0, 1) * 100 : pick(0, 100);
    st.UnFrequency = pick(0, 100);
    st.ShortFrequency = pick(0, 100 - st.UnFrequency);
    // The three history frequencies always add up to 100.
    st.LongFrequency = 100 - st.UnFrequency - st.ShortFrequency;
    st.LeitnerAskBeforeDue = pick(0, 1);
    st.UseNamedRange = pick(1, 4);
    st.LowRange = pick(1, pairs);
    // The high limit may pass the last pair by one, to test a range that runs past the deck's end.
    st.HighRange = pick(st.LowRange, pairs + 1);
    st.LowLeitner = pick(1, 3);
    st.HighLeitner = pick(st.LowLeitner, 5);
    const char* names[] = {"0", "Verbs", "verbs", "Nouns"};
    for (int n = 1; n <= pairs; ++n) {
        p.deck.categories[std::size_t(n)] = names[pick(0, 3)];
        PairStudyRecord& r = s.record(n);
        r.listFlags = (chance(30) ? kOnPriorityList : 0) | (chance(15) ? kDisabled : 0);
        r.category = LearningCategory(pick(0, 2));
        r.leitnerBox = pick(1, 5);
        // Review stamps vary within a short window, so the Leitner sort and the due checks see
        // mixed orders.
        r.lastReviewDate = 20261201 + pick(0, 12);
        r.lastReviewTime = pick(0, 23) * 10000;
    }
    // One deck in five keeps an empty category selection; the rest select one name, in a letter
    // case that differs from the deck's.
    if (chance(80)) p.deck.selectedCategories = {chance(50) ? "VERBS" : "nouns"};
    s.ui.answerEveryQuestion(MessageResult::Yes);
    const std::string context = "seed " + std::to_string(seed) + " mode " + std::to_string(modeNumber(st.NoPriority)) +
                                " numerical " + std::to_string(st.Numerical) + " range " +
                                std::to_string(st.UseNamedRange) + " pairs " + std::to_string(pairs);

    // Pairs shown since each was last seen not asked; a pair leaves the set when a refill or
    // restart resets it.
    std::set<int> askedThisPass;
    for (int step = 0; step < 30; ++step) {
        const int before = p.currentPair;
        std::vector<PassState> statesBefore(std::size_t(pairs) + 1);
        for (int n = 1; n <= pairs; ++n) statesBefore[std::size_t(n)] = s.record(n).passState;
        std::vector<std::vector<int>> poolsBefore = poolsOf(s.selection());
        for (auto& pool : poolsBefore)
            std::erase_if(pool, [&](int n) { return s.record(n).passState != PassState::NotAsked; });
        const std::size_t callsBefore = s.ui.calls().size();

        if (step == 0)
            s.start();
        else
            s.next();

        const int pair = p.currentPair;
        bool warned = false;
        // Warnings may legitimately show a disabled, out-of-range or repeated pair, so they relax
        // the checks below.
        for (std::size_t i = callsBefore; i < s.ui.calls().size(); ++i) {
            const std::string& caption = s.ui.calls()[i].caption;
            warned = warned || caption == "Last Pair In Range" || caption == "Frequency Settings Problem" ||
                     caption == "Fix Range Problem?" || caption == "Leitner Pair Status";
        }
        // More than 19 messages from one selection would point to a selection that keeps looping.
        ASSERT_LT(s.ui.calls().size() - callsBefore, 20u) << context;
        bool anyEligible = false;
        for (int n = 1; n <= pairs; ++n) anyEligible = anyEligible || eligible(p, n);

        // A valid pair, or none only when nothing can be asked.
        if (pair == 0) {
            // No pair is valid only when no pair is eligible or the deck has been closed; either
            // way this deck ends.
            ASSERT_TRUE(!anyEligible || p.deck.pairCount == 0) << context << " step " << step;
            return;
        }
        ASSERT_GE(pair, 1) << context;
        ASSERT_LE(pair, pairs) << context;
        if (!warned) {
            EXPECT_TRUE(usable(p, pair)) << context << " step " << step << ": disabled pair " << pair;
            EXPECT_TRUE(eligible(p, pair)) << context << " step " << step << ": pair " << pair << " outside the range";
        }
        if (st.NoPriority == StudyMode::Leitner && !warned) {
            EXPECT_TRUE(st.LeitnerAskBeforeDue == 1 || isDue(p, pair)) << context << ": pair " << pair << " not due";
        }

        // Random order repeats a pair only when its pool holds nothing else.
        if (st.Numerical == 0 && step > 0 && pair == before && !warned) {
            bool lone = groupSize(p, pair) == 1;
            for (const auto& pool : poolsBefore) lone = lone || (pool.size() == 1 && pool[0] == pair);
            EXPECT_TRUE(lone) << context << " step " << step << ": pair " << pair << " repeated";
        }

        // A pass asks a pair again only after a refill of its pool or a
        // restart, which leave every other pair of its group not asked.
        if (askedThisPass.count(pair) && statesBefore[std::size_t(pair)] != PassState::NotAsked && !warned) {
            for (int n = 1; n <= pairs; ++n) {
                if (n == pair || !eligible(p, n) || groupOf(p, n) != groupOf(p, pair)) continue;
                EXPECT_EQ(s.record(n).passState, PassState::NotAsked)
                    << context << " step " << step << ": pair " << pair << " asked twice in a pass";
            }
        }
        for (int n = 1; n <= pairs; ++n)
            if (s.record(n).passState == PassState::NotAsked) askedThisPass.erase(n);
        askedThisPass.insert(pair);

        // What the user does with the pair on show.
        if (chance(30)) s.record(pair).passState = PassState::AnsweredWrong;
        if (chance(5)) s.record(pair).listFlags |= kDisabled;
    }
}

}  // namespace

TEST(SelectNextProperties, HoldOverManyRandomDecks) {
    for (std::uint64_t seed = 1; seed <= 1500; ++seed) {
        studyRandomDeck(seed);
        // Stops at the first failing seed, so its message is not buried under later ones.
        if (HasFatalFailure() || HasNonfatalFailure()) break;
    }
}
