#pragma once
// One study session over the open deck: what the question and answer windows
// do, without the windows. The windows (and the terminal study command) call
// these operations and show what they return; all study logic lives here.
//
// The road of one answer: ask() sets up the question of the current pair;
// one of the answer operations takes the user's answer and reports the
// verdict and the text the answer window shows; judge() records the user's
// own verdict on a standard pair; next() leaves the answer as the answer
// window does when it hides: it scores the answer and selects the next pair.

#include "study/answer_check.h"

#include <optional>
#include <string>
#include <vector>

struct Program;

/// Selects the next pair (study/run_through.h); when the user chose to stop
/// (declined another run-through, or in Leitner mode to widen the selection)
/// the deck is closed, written back, and currentPair becomes 0. True when a
/// pair is chosen and the deck is still open.
bool selectNextOrClose(Program& program);

/// What the answer window shows for an answer.
struct AnswerReport {
    Verdict verdict = Verdict::UserJudges;  // UserJudges: a standard pair, the user says
    std::string text;           // the answer window's text: the answer and, when marked, the correct answer
    std::string correctAnswer;  // what follows "The correct answer is:" (empty for standard pairs)
    std::string myAnswer;       // the user's answer in words
};

class StudySession {
public:
    /// The study of the deck `program` has open (or opens later).
    explicit StudySession(Program& program) : p_(program) {}

    /// Whether a pair is on show (a deck is open and a pair is current).
    bool hasPair() const;
    int currentPair() const;

    /// Sets up the question of the current pair. False (after the parser's
    /// message) when its question cannot be read.
    bool ask();
    /// The question on show; valid after a successful ask().
    const AskedQuestion& asked() const { return *asked_; }
    QuestionKind kind() const { return asked_->form.kind; }
    /// The side shown as the question: the answer side when shown answer first.
    const ParsedSide& questionSide() const;
    /// The side the answer window shows.
    const ParsedSide& answerSide() const;
    /// The choices in the order the buttons show them (multiple choice).
    std::vector<std::string> choiceTexts() const;
    /// The text the question pane shows: the question side's text and, for
    /// multiple choice, after two line breaks (when there is text) the line
    /// "k. " + choice text for each button k.
    std::string shownQuestionText() const;
    /// Number of blanks of a fill-in question (0 for other kinds).
    int blanks() const;
    /// The category of the pair ("" when it has none).
    std::string category() const;
    /// "Questions remaining in this pass" as the status bar shows it.
    int remainingInPass() const;

    /// The answers the question window takes.
    AnswerReport answerChoices(const ButtonSelection& selected);
    AnswerReport answerTruth(bool affirmative);
    AnswerReport answerBlanks(const std::vector<std::string>& fields);
    /// "Display The Answer": no answer given (standard pairs, or giving up).
    AnswerReport revealAnswer();

    /// The user's verdict on a standard pair (or any pair the user judges).
    void judge(bool correct) { answerCorrect_ = correct; }
    bool answerCorrect() const { return answerCorrect_; }

    /// Leaves the answer as the answer window does when it hides: in modes 1
    /// to 5 it scores the answer (promotions and box moves included) and
    /// selects the next pair, unless the question is to be tried again or a
    /// jump just chose the pair; in modes 6 and 7 it only moves on to the
    /// next pair number (browsing). The deck may have been closed on return
    /// (the user declined another run-through): see hasPair().
    void next();
    /// "Try Question Again": nothing is scored or selected; the next ask()
    /// shows the same question (own choices in the same order).
    void tryAgain() { tryAgain_ = true; }

    /// Puts the pair on the priority list or takes it off (it becomes
    /// available again in the current pass), then checks the settings again.
    /// False when refused (the text editor is open).
    bool togglePriorityList();
    /// Disables or re-enables the pair. Disabling the only pair left is undone
    /// with its message. False when refused or undone.
    bool toggleDisabled();
    /// Jumps to pair `n` ("Go To Pair"): no selection follows and the next
    /// ask() shows pair `n`. False (with the message) when `n` is not a pair.
    bool goTo(int n);

    /// "Toggle Browse Mode": leaving browse mode goes back to the mode it was
    /// entered from and goes on from the pair showing then (a new pass when
    /// that is pair 1, else the next selection); entering it remembers the
    /// mode and pair and resumes browsing where it was last left (pair 1 when
    /// that is not a pair). The caller shows the question window again.
    void toggleBrowse();

    /// Hint `i` (1..3) of the question, comment `i` of the answer; "" when none.
    std::string hint(int i) const;
    std::string comment(int i) const;

private:
    AnswerReport report(const ChoiceAnswer& answer);
    bool refusedWhileEditing();

    Program& p_;
    std::optional<AskedQuestion> asked_;
    std::optional<AskedQuestion> retryOf_;
    bool answerCorrect_ = false;
    bool tryAgain_ = false;
    bool jumped_ = false;
};
