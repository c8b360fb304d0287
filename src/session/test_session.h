#pragma once
// Running a test deck (.KDT), without the windows: what the question window's
// test panel and the terminal do with a test once it is open
// (session/test_opening.h). The question is asked through the StudySession as
// in any deck; this class keeps the answers, moves between the pairs, keeps
// the time limit and writes the result file.
//
// A whole test, as a caller runs it:
//
//     openDeck(program);                       // a .KDT: unpacked, taker asked, test started
//     StudySession study(program);
//     TestSession test(program, study);
//     while (study.hasPair()) {
//         study.ask();                         // the question of program.currentPair
//         AnswerToPutBack back = test.pairShown(study.shownQuestionText());
//         ...show the question, put `back` into the controls, show test.panel()...
//         TestStep step = test.answerChoices(selection);  // or answerTruth, answerBlanks,
//                                              // skip, revealAnswer; or a move:
//                                              // nextUnanswered, back, forward
//         if (step == TestStep::TestEnded) { closeDeck(program); break; }
//     }
//     // The close button or "Save Results And Exit Test":
//     if (test.requestClose()) closeDeck(program);
//
// A timed test: the window ticks test.tick() once a second and shows what it
// returns; when it reports `expired`, it calls test.timeUp() (after any dialog
// of its own has closed) and closes the deck when that ends the test.

#include "deck/test_result.h"
#include "session/study_session.h"
#include "study/test_clock.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct Program;

/// What follows an answer or the end of a test.
enum class TestStep {
    ShowPair,   // show the current pair (program.currentPair) again
    TestEnded,  // the results are stored: the caller closes the deck (closeDeck)
    NotStored,  // the results could not be stored (the user was told): the test
                // stays open; requestClose tries again
};

/// A stored answer to put back into the question window's controls.
struct AnswerToPutBack {
    bool answered = false;            // the pair has a stored answer (status 0 or 1)
    std::string text;                 // the stored answer in words ("" when none)
    /// Multiple choice: the buttons (1..6) to show selected (disabled); every
    /// button shown for "All Of The Above".
    std::vector<int> selectedButtons;
    /// Fill-in: the texts of the fields, in order ("No Entry" read as empty).
    std::vector<std::string> fields;
};

/// The values of the question window's test panel.
struct TestPanelValues {
    int pair = 0;                 // the pair number on show
    std::string ofPairs;          // "Of " + the number of pairs
    int unanswered = 0;           // pairs without an answer
    std::string storedAnswer;     // the stored answer of the pair on show
    bool answered = false;        // the pair on show has an answer (colour: green, else red)
    bool onePass = false;         // show the one-pass warning instead of the stored answer
    bool navigationEnabled = true;      // Back and Forward (off in a one-pass test)
    bool nextUnansweredEnabled = true;  // off in a one-pass test and when every pair is answered
    bool timed = false;           // show the remaining time
};

class TestSession {
public:
    /// The test `program` has open; `study` asks its questions.
    TestSession(Program& program, StudySession& study);

    /// How "TestDate" of the result file writes today's date (YYYYMMDD); the
    /// windows give the system's short date format. Unset: YYYY-MM-DD.
    void setDateFormat(std::function<std::string(int date)> format) { formatDate_ = std::move(format); }

    /// After study.ask() has set up the current pair: keeps the question as
    /// shown (its first 299 bytes; kNoQuestionText when empty) and, while the
    /// pair is unanswered, its correct answer; shows the all-answered notice
    /// once per test when no pair is left unanswered. Returns the stored
    /// answer to put back into the controls.
    AnswerToPutBack pairShown(const std::string& shownQuestionText);

    /// The answers the question window takes (as StudySession's): the answer
    /// is checked (checkTestAnswer; a pair whose answer side cannot be read is
    /// reported and nothing stored), stored, and the test goes on: at the
    /// last pair of a one-pass test it ends (the results are stored, then
    /// "That Completes This Test. Your Answers Have Been Stored."), otherwise
    /// the next pair is selected.
    TestStep answerChoices(const ButtonSelection& selected);
    TestStep answerTruth(bool affirmative);
    TestStep answerBlanks(const std::vector<std::string>& fields);
    /// "Display The Answer" in a test: nothing is stored; the test goes on as
    /// after an answer.
    TestStep revealAnswer();
    /// "Skip": the pair's answer is emptied and marked unanswered; the test
    /// goes on as after an answer.
    TestStep skip();

    /// "Next Unanswered": the first unanswered pair after the current one,
    /// from pair 1 again after the last. False (nothing changes) when every
    /// pair is answered or in a one-pass test.
    bool nextUnanswered();
    /// "Back": the previous pair; from pair 1 the last. False in a one-pass test.
    bool back();
    /// "Forward": the next pair, marked asked; from the last pair every pair
    /// is marked not asked and pair 1 asked. False in a one-pass test.
    bool forward();

    /// The pairs without an answer.
    int unansweredCount() const;
    TestPanelValues panel() const;
    /// The stored answer of pair `n` (1..pairCount).
    const TestAnswer& answer(int n) const;

    /// A timed test: one tick of its clock at the program's monotonic time
    /// (the windows tick once a second). Nothing to show for an untimed
    /// test. When it reports `expired`, call timeUp.
    TestClock::Tick tick();
    bool timed() const { return clock_.has_value(); }
    /// The time has run out (a tick reported it).
    bool timeRanOut() const { return clock_ && clock_->stopped(); }
    /// The end of a timed test once its time ran out: "Time Has Expired.  Your
    /// Answers Will Now Be Saved And The Test Closed." (once), then the
    /// results are stored without asking. Called by the window after a tick
    /// reported `expired`, deferred until a dialog it has open is closed.
    TestStep timeUp();

    /// The taker (or the program) wants to close the test: stores the results
    /// without asking when the time ran out or at the last pair of a one-pass
    /// test; otherwise asks "Are You Sure You're Done With The Test? ..."
    /// (warning, Yes/No) and stores them on Yes. True when the results are
    /// stored (now or before) and the caller may close the deck; false when
    /// the test stays open (No, or they could not be stored).
    bool requestClose();

    /// Writes the result file (storeResultFile) unless it was stored already.
    /// On failure: "Results Not Stored" naming the file; the answers are kept
    /// and a later call tries again.
    bool saveResults();

private:
    TestStep store(const ChoiceAnswer& answer);
    TestStep goOn();
    bool atLastPairOfOnePass() const;
    TestAnswer& current();

    Program& p_;
    StudySession& study_;
    std::optional<TestClock> clock_;
    bool timeUpShown_ = false;
    std::function<std::string(int)> formatDate_;
};
