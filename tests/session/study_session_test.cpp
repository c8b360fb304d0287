// A whole study run without windows: the session the question and answer
// windows will call, over a small deck with one pair of every kind.
#include "session/study_session.h"

#include "session/deck_closing.h"
#include "session/deck_opening.h"
#include "state/program.h"
#include "util/atomic_file.h"
#include "util/folders.h"

#include "support/test_program.h"

#include <gtest/gtest.h>

namespace {

// Opens a copy of the mixed.KDS fixture, whose six pairs ask the question kinds in kKinds order.
struct Fixture : TestProgram {
    StudySession session{program};

    // Seed 5 fixes the shuffle. The mode goes through studyModeOf into NoPriority, and the high
    // range is set to the deck's six pairs. The fixture is copied into the temp folder so the test
    // can write scores to it.
    explicit Fixture(int mode) : TestProgram({.shuffleSeed = 5}) {
        program.settings.NoPriority = studyModeOf(mode);
        program.settings.Numerical = 1;
        program.settings.HighRange = 6;
        program.settings.LeitnerAskBeforeDue = 1;
        program.startNewRun = true;
        dir.write("MIXED.KDS", readWholeFile(std::string(KARDOMAT_FIXTURES) + "/mixed.KDS").value());
        open();
    }
    // Called again after closing, so stored totals can be read back.
    void open() { TestProgram::open(dir.file("MIXED.KDS")); }

    // Answers the pair on show as `right` says, the way its kind is answered.
    AnswerReport answer(bool right) {
        switch (session.kind()) {
            case QuestionKind::Standard: {
                // The report is taken before judge records the user's own verdict.
                AnswerReport r = session.revealAnswer();
                session.judge(right);
                return r;
            }
            case QuestionKind::MultipleChoice: {
                // Pair 2: Berlin and Bonn were capitals; Vienna was not.
                ButtonSelection selected{};
                const std::vector<std::string> shown = session.choiceTexts();
                for (std::size_t b = 0; b < shown.size(); ++b)
                    selected[b] = right ? shown[b] != "Vienna" : shown[b] == "Vienna";
                return session.answerChoices(selected);
            }
            case QuestionKind::TrueFalse:
            case QuestionKind::YesNo: return session.answerTruth(right);
            // "tokyo" counts as right although the reply shows "Tokyo", so blanks ignore letter
            // case.
            case QuestionKind::FillIn: return session.answerBlanks({right ? "tokyo" : "Kyoto"});
            // The wrong answer still fills the first blank correctly and fails only on "blue". The
            // right answer gives "White" after "red", though the reply lists white first, so order
            // and case do not matter.
            case QuestionKind::FillInMultiple: return session.answerBlanks({right ? "red" : "red", right ? "White" : "blue"});
        }
        return {};
    }
};

// The kind of pair n is at index n - 1.
const QuestionKind kKinds[] = {QuestionKind::Standard,  QuestionKind::MultipleChoice, QuestionKind::FillIn,
                               QuestionKind::FillInMultiple, QuestionKind::TrueFalse, QuestionKind::YesNo};

}  // namespace

TEST(StudySession, AsksEveryKindAndScoresItInEveryMode) {
    for (int mode = 1; mode <= 5; ++mode) {
        Fixture f(mode);
        // Any yes/no question that comes up, such as an early Leitner review, is answered Yes.
        f.ui.answerEveryQuestion(MessageResult::Yes);
        ASSERT_TRUE(f.session.hasPair()) << "mode " << mode;
        std::vector<int> asked;
        for (int k = 0; k < 6; ++k) {
            ASSERT_TRUE(f.session.ask()) << "mode " << mode;
            const int pair = f.session.currentPair();
            asked.push_back(pair);
            EXPECT_EQ(f.session.kind(), kKinds[pair - 1]) << "mode " << mode << " pair " << pair;
            const bool right = pair % 2 == 1;  // odd pairs right, even pairs wrong
            const AnswerReport r = f.answer(right);
            // Standard pairs leave the verdict to the user, so only the marked kinds are checked.
            if (f.session.kind() != QuestionKind::Standard) {
                EXPECT_EQ(r.verdict, right ? Verdict::Correct : Verdict::Incorrect) << "mode " << mode << " pair " << pair;
            }
            f.session.next();
        }
        // Mode 4 is the one mode allowed to ask the six pairs in another order.
        if (mode != 4) {
            EXPECT_EQ(asked, (std::vector<int>{1, 2, 3, 4, 5, 6})) << "mode " << mode;
        }
        EXPECT_EQ(f.program.statusCorrect, 3) << "mode " << mode;
        EXPECT_EQ(f.program.statusIncorrect, 3) << "mode " << mode;
        for (int n = 1; n <= 6; ++n) {
            const PairStudyRecord& r = f.program.deck.records.record(n);
            EXPECT_EQ(r.correctToday, n % 2) << "mode " << mode << " pair " << n;
            EXPECT_EQ(r.incorrectToday, 1 - n % 2) << "mode " << mode << " pair " << n;
            // Leitner: a right answer moves a due pair up one box.
            EXPECT_EQ(r.leitnerBox, mode == 5 && n % 2 == 1 ? 2 : 1) << "mode " << mode << " pair " << n;
        }
        if (mode == 5) {
            bool promoted = false;
            // The promotion notice must appear among the recorded calls at least once in Leitner
            // mode.
            for (const UiCall& c : f.ui.calls())
                promoted |= c.kind == UiCall::Kind::Promotion &&
                            c.text == "Congratulations!! This Question Has Been Promoted To Box # 2";
            EXPECT_TRUE(promoted);
        }

        // Closing writes what was scored; opening again reads it back.
        ASSERT_TRUE(closeDeck(f.program));
        f.open();
        EXPECT_EQ(f.program.deck.records.record(3).correctTotal, 1) << "mode " << mode;
        EXPECT_EQ(f.program.deck.records.record(4).incorrectTotal, 1) << "mode " << mode;
    }
}

TEST(StudySession, ShowsWhatWasRightAfterAMarkedAnswer) {
    Fixture f(1);
    ASSERT_TRUE(f.session.ask());
    EXPECT_EQ(f.session.questionSide().text, "What is the capital of France?");
    const AnswerReport standard = f.session.revealAnswer();
    EXPECT_EQ(standard.verdict, Verdict::UserJudges);
    EXPECT_EQ(standard.text, "Paris");
    f.session.judge(true);
    f.session.next();

    ASSERT_TRUE(f.session.ask());  // pair 2, two right choices
    const AnswerReport wrong = f.answer(false);
    EXPECT_EQ(wrong.verdict, Verdict::Incorrect);
    // rfind from position 0 returns 0 only when the reply starts with this text.
    EXPECT_EQ(wrong.text.rfind("Berlin again since 1990.\r\n\r\nThe correct answer is:\r\n\r\n", 0), 0u) << wrong.text;
    f.session.next();

    ASSERT_TRUE(f.session.ask());  // pair 3, one blank
    EXPECT_EQ(f.session.blanks(), 1);
    EXPECT_EQ(f.answer(true).text, "Tokyo");
    f.session.next();

    ASSERT_TRUE(f.session.ask());  // pair 4, two blanks in any order
    EXPECT_EQ(f.session.blanks(), 2);
    const AnswerReport both = f.answer(true);
    EXPECT_EQ(both.verdict, Verdict::Correct);
    EXPECT_EQ(both.text, "You had to answer with all of the following:\r\n\r\n1. white\r\n2. red");
}

// After a wrong answer, tryAgain makes next score nothing and ask pair 1 again. A right answer
// then scores once and moves on to pair 2.
TEST(StudySession, TryingAgainScoresNothing) {
    Fixture f(1);
    ASSERT_TRUE(f.session.ask());
    f.answer(false);
    f.session.tryAgain();
    f.session.next();
    EXPECT_EQ(f.program.deck.records.record(1).incorrectToday, 0);
    ASSERT_TRUE(f.session.ask());
    EXPECT_EQ(f.session.currentPair(), 1);
    f.answer(true);
    f.session.next();
    EXPECT_EQ(f.program.deck.records.record(1).correctToday, 1);
    EXPECT_EQ(f.session.currentPair(), 2);
}

TEST(StudySession, TogglesThePriorityListAndRefusesToDisableTheLastPair) {
    Fixture f(1);
    ASSERT_TRUE(f.session.ask());
    EXPECT_TRUE(f.session.togglePriorityList());
    EXPECT_TRUE(f.program.deck.records.record(1).onPriorityList());
    EXPECT_TRUE(f.session.togglePriorityList());
    EXPECT_FALSE(f.program.deck.records.record(1).onPriorityList());

    // Disabling the last enabled pair enables them all again, as the settings check says.
    for (int n = 2; n <= 6; ++n) f.program.deck.records.record(n).listFlags = kDisabled;
    f.ui.clearCalls();
    EXPECT_TRUE(f.session.toggleDisabled());
    ASSERT_EQ(f.ui.calls().size(), 2u);
    EXPECT_EQ(f.ui.calls()[0].caption, "No Enabled Questions");
    EXPECT_EQ(f.ui.calls()[1].text, "The Disabled Questions Have Been Re-enabled");
    for (int n = 1; n <= 6; ++n) EXPECT_FALSE(f.program.deck.records.record(n).disabled()) << n;

    // When the settings do not pass the check, the pair stays enabled.
    f.program.settings.UseNamedRange = 2;
    f.program.settings.LowRange = 5;
    f.program.settings.HighRange = 3;
    f.ui.clearCalls();
    EXPECT_FALSE(f.session.toggleDisabled());
    EXPECT_FALSE(f.program.deck.records.record(1).disabled());
    EXPECT_EQ(f.ui.calls().back(),
              messageBoxCall("Priority List",
                             "Cannot Disable The Only Active Question On/Off The Priority List Or Inside/Outside The "
                             "Range",
                             MessageIcon::Warning));
    // Restores a valid range before the editor case.
    f.program.settings.LowRange = 1;
    f.program.settings.HighRange = 6;
    f.program.settings.UseNamedRange = 3;

    // While the text editor runs, the priority toggle refuses and warns.
    f.program.textEditorRunning = true;
    f.ui.clearCalls();
    EXPECT_FALSE(f.session.togglePriorityList());
    EXPECT_EQ(f.ui.calls().at(0),
              messageBoxCall("Editor Open", "Please Close The Text Editor In Order To Continue", MessageIcon::Warning));
}

TEST(StudySession, GoesToAPairWithoutSelecting) {
    Fixture f(1);
    ASSERT_TRUE(f.session.ask());
    // The deck has six pairs, so 7 is refused with a message.
    EXPECT_FALSE(f.session.goTo(7));
    EXPECT_EQ(f.ui.calls().back(), plainMessage("Please Enter A Number Between 1 And 6"));
    EXPECT_TRUE(f.session.goTo(4));
    f.answer(true);
    // goTo(4) picks the next pair without scoring, so answering scores pair 1, still on show, and
    // next then shows pair 4.
    f.session.next();  // the pair on show is scored; the jump chose the next
    EXPECT_EQ(f.program.deck.records.record(1).correctToday, 1);
    EXPECT_EQ(f.session.currentPair(), 4);
}
