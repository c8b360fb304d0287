/*
 * Carries the study logic behind the question and answer windows over the shared Program state.
 * ask() builds the question of Program's current pair into asked_. The answer operations turn
 * window input into a ChoiceAnswer and pass it through report(), and next() scores the pair shown
 * and picks the following one through selectNextOrClose. Three flags carry state between these
 * calls: tryAgain_ makes the next ask() reuse retryOf_, jumped_ makes next() skip the selection
 * after goTo(), and answerCorrect_ holds the verdict next() records. Most accessors dereference
 * asked_, so they need a successful ask() first.
 */
#include "session/study_session.h"

#include "session/deck_closing.h"
#include "settings/settings_validation.h"
#include "state/program.h"
#include "study/categories.h"
#include "study/run_through.h"
#include "study/selection.h"
#include "study/window_texts.h"

namespace {

// Line break of every window text built here, so a blank line between two parts is two of them.
constexpr const char* kBreak = "\r\n";

}  // namespace

// When the selection ends in any way but Chosen, the deck is closed and currentPair is set to 0,
// which makes hasPair() false for every caller.
bool selectNextOrClose(Program& p) {
    if (selectNext(p) == SelectionEnd::Chosen) return p.shell.deckOpen;
    closeDeck(p);
    p.currentPair = 0;
    return false;
}

bool StudySession::hasPair() const {
    return p_.shell.deckOpen && p_.currentPair >= 1 && p_.currentPair <= p_.deck.pairCount;
}

int StudySession::currentPair() const { return p_.currentPair; }

bool StudySession::ask() {
    if (!hasPair()) return false;
    // The earlier question is reused only for a retry of the very pair it was asked for; after a
    // jump to another pair, a pending try-again is simply dropped.
    const bool retry = tryAgain_ && retryOf_ && retryOf_->pair == p_.currentPair;
    // asked_ is replaced even when the question cannot be read, which leaves it empty.
    asked_ = prepareQuestion(p_, p_.standardPairs, p_.currentPair, p_.quietJump, retry ? &*retryOf_ : nullptr);
    tryAgain_ = false;
    jumped_ = false;
    answerCorrect_ = false;
    p_.retrying = false;
    // retryOf_ keeps the last question that could be read, so a failed ask() does not lose the one
    // to try again.
    if (asked_) retryOf_ = asked_;
    return asked_.has_value();
}

const ParsedSide& StudySession::questionSide() const {
    return asked_->form.answerFirst ? asked_->sides.answer : asked_->sides.question;
}

const ParsedSide& StudySession::answerSide() const {
    return asked_->form.answerFirst ? asked_->sides.question : asked_->sides.answer;
}

std::vector<std::string> StudySession::choiceTexts() const {
    std::vector<std::string> texts;
    for (int button = 1; button <= asked_->order.count; ++button) {
        const int choice = asked_->order.choiceAt(button);
        // A button whose order entry is below 1 gets an empty text, so the vector keeps one entry
        // per button in button order.
        texts.push_back(choice >= 1 ? asked_->choices.texts[std::size_t(choice - 1)] : std::string());
    }
    return texts;
}

std::string StudySession::shownQuestionText() const {
    std::string text = questionSide().text;
    if (kind() != QuestionKind::MultipleChoice) return text;
    const std::vector<std::string> choices = choiceTexts();
    // For example, question text "Q" with choices "A" and "B" gives "Q", a blank line, "1. A",
    // then "2. B" on its own line; without question text the list starts the text.
    if (!text.empty()) text.append(kBreak).append(kBreak);
    for (std::size_t k = 0; k < choices.size(); ++k) {
        if (k > 0) text.append(kBreak);
        text.append(std::to_string(k + 1)).append(". ").append(choices[k]);
    }
    return text;
}

int StudySession::blanks() const { return blankCount(*asked_); }

std::string StudySession::category() const {
    const std::string& name = p_.deck.categories[std::size_t(asked_->pair)];
    return name == "0" ? std::string() : name;
}

int StudySession::remainingInPass() const { return ::remainingInPass(p_); }

AnswerReport StudySession::report(const ChoiceAnswer& answer) {
    const CheckResult result = isCorrect(*asked_, answer.answer, checkOptions(p_));
    AnswerReport r;
    r.verdict = result.verdict;
    r.correctAnswer = result.correctAnswer;
    r.myAnswer = answer.myAnswer;
    // For a standard pair the verdict is UserJudges, so answerCorrect_ stays false until judge()
    // sets it.
    answerCorrect_ = result.verdict == Verdict::Correct;

    // The answer window's text: the answer side's own text, then what was right.
    const QuestionKind kind = asked_->form.kind;
    // With automatic choices the answer side's text is left out, and only the correct answer
    // follows.
    std::string text = asked_->form.automaticChoices ? std::string() : answerSide().text;
    if (kind == QuestionKind::MultipleChoice || kind == QuestionKind::TrueFalse || kind == QuestionKind::YesNo) {
        if (!text.empty()) text.append(kBreak).append(kBreak);
        text.append("The correct answer is:").append(kBreak).append(kBreak).append(result.correctAnswer);
    } else if (kind == QuestionKind::FillIn || kind == QuestionKind::FillInMultiple) {
        const std::vector<std::string> accepted = acceptedAnswers(*asked_);
        if (!text.empty()) text.append(kBreak).append(kBreak);
        // With two or more accepted answers, the heading depends on the blank count: two or more
        // blanks need all the answers, one blank takes any of them.
        if (accepted.size() >= 2) {
            text.append(blankCount(*asked_) >= 2 ? "You had to answer with all of the following:"
                                                  : "You could have answered with any of the following:");
            text.append(kBreak).append(kBreak);
            for (std::size_t i = 0; i < accepted.size(); ++i) {
                text.append(std::to_string(i + 1)).append(". ").append(accepted[i]);
                if (i + 1 < accepted.size() && i < 5) text.append(kBreak);
            }
        } else if (accepted.size() == 1) {
            text.append(accepted.front());
        }
    }
    r.text = text;
    return r;
}

AnswerReport StudySession::answerChoices(const ButtonSelection& selected) {
    return report(answerFromChoiceButtons(selected, asked_->choices, asked_->order));
}

AnswerReport StudySession::answerTruth(bool affirmative) {
    return report(answerFromTruthButtons(asked_->form.kind == QuestionKind::YesNo, affirmative));
}

AnswerReport StudySession::answerBlanks(const std::vector<std::string>& fields) {
    return report(answerFromBlanks(fields, blankCount(*asked_) >= 2));
}

// An empty answer: report() still builds the text with the correct answer, and its verdict sets
// answerCorrect_.
AnswerReport StudySession::revealAnswer() { return report(ChoiceAnswer{}); }

void StudySession::next() {
    if (!p_.shell.deckOpen) return;
    if (!isScored(p_.settings.NoPriority)) {
        // Browsing and the fast timed mode score nothing: on to the next pair.
        p_.currentPair = p_.currentPair >= p_.deck.pairCount ? 1 : p_.currentPair + 1;
        return;
    }
    if (tryAgain_) {
        // Try again: nothing is scored and the pair stays current; Program's retrying flag is set,
        // and the next ask() clears it.
        p_.retrying = true;
        return;
    }
    // The pair on show is scored, also when a jump has already chosen another.
    const int pair = asked_ ? asked_->pair : p_.currentPair;
    // In autopilot nothing is recorded, but the jump check and the selection below still run.
    if (!autopilotOn(p_) && pair >= 1 && pair <= p_.deck.pairCount) {
        if (answerCorrect_) {
            recordCorrectAnswer(p_, pair);
        } else {
            // The pair is marked answered wrong in this pass before the incorrect answer is
            // recorded.
            p_.deck.records.record(pair).passState = PassState::AnsweredWrong;
            recordIncorrectAnswer(p_, pair);
        }
    }
    if (jumped_) {
        jumped_ = false;  // the jump chose the pair: no selection
        return;
    }
    // Its result is not needed here: hasPair() tells callers whether the deck closed.
    selectNextOrClose(p_);
}

bool StudySession::refusedWhileEditing() {
    if (!p_.textEditorRunning) return false;
    p_.ui.messageBox("Editor Open", "Please Close The Text Editor In Order To Continue", MessageIcon::Warning,
                     MessageButtons::Ok);
    return true;
}

bool StudySession::togglePriorityList() {
    if (refusedWhileEditing() || !hasPair()) return false;
    PairStudyRecord& r = p_.deck.records.record(p_.currentPair);
    r.passState = PassState::NotAsked;
    // XOR flips only the priority flag and leaves the other list flags; the verdict of the
    // settings check that follows is ignored here.
    r.listFlags ^= kOnPriorityList;
    validateSettings(SettingsCaller::DisablingPairs, p_.settings, p_.app, pairAccess(p_), p_.ui,
                     p_.shell.switches.extendedMode);
    return true;
}

bool StudySession::toggleDisabled() {
    if (refusedWhileEditing() || !hasPair()) return false;
    PairStudyRecord& r = p_.deck.records.record(p_.currentPair);
    // Re-enabling needs no check and always succeeds.
    if (r.disabled()) {
        r.listFlags &= ~kDisabled;
        return true;
    }
    r.listFlags |= kDisabled;
    // Disabling is checked after the flag is set; any verdict but Valid clears the flag again and
    // returns false.
    if (validateSettings(SettingsCaller::DisablingPairs, p_.settings, p_.app, pairAccess(p_), p_.ui,
                     p_.shell.switches.extendedMode) !=
        SettingsVerdict::Valid) {
        r.listFlags &= ~kDisabled;
        p_.ui.messageBox("Priority List",
                         "Cannot Disable The Only Active Question On/Off The Priority List Or Inside/Outside The Range",
                         MessageIcon::Warning, MessageButtons::Ok);
        return false;
    }
    return true;
}

bool StudySession::goTo(int n) {
    if (n < 1 || n > p_.deck.pairCount) {
        p_.ui.showMessage("Please Enter A Number Between 1 And " + std::to_string(p_.deck.pairCount));
        return false;
    }
    // Going to the pair already shown sets no jump, so next() selects as usual.
    if (n == p_.currentPair) return true;
    // Called with the old and the new pair, before currentPair changes.
    goToPairWithinPass(p_, p_.currentPair, n);
    p_.currentPair = n;
    jumped_ = true;
    return true;
}

void StudySession::toggleBrowse() {
    if (!p_.shell.deckOpen || p_.deck.pairCount < 1) return;
    DeckSettings& s = p_.settings;
    const auto setMode = [this, &s](StudyMode mode) {
        s.NoPriority = mode;
        p_.derived.unscored = isUnscored(mode);
        p_.derived.questionTimerMs = questionTimerMs(mode);
    };
    const auto valid = [this](int n) { return n >= 1 && n <= p_.deck.pairCount; };
    if (s.NoPriority == StudyMode::Browse) {
        s.ExitBrowseQNumber = p_.currentPair;
        const StudyMode back = s.PriorityFromBrowse;
        // A stored mode that is not a study mode, or is Browse itself, falls back to AllEqual.
        setMode(isStudyMode(modeNumber(back)) && back != StudyMode::Browse ? back : StudyMode::AllEqual);
        p_.currentPair = valid(s.EnterBrowseQNumber) ? s.EnterBrowseQNumber : 1;
        // Coming back at pair 1 flags the end of a pass, so the selection that follows starts a
        // new one.
        if (p_.currentPair == 1) p_.pass.endOfPassFlag = true;
        selectNextOrClose(p_);
    } else {
        s.EnterBrowseQNumber = p_.currentPair;
        s.PriorityFromBrowse = s.NoPriority;
        setMode(StudyMode::Browse);
        // Browsing resumes at the pair left last time, or at pair 1 when that number is not in the
        // deck.
        p_.currentPair = valid(s.ExitBrowseQNumber) ? s.ExitBrowseQNumber : 1;
    }
    // A pending try-again or jump belongs to the mode just left, so it is dropped.
    tryAgain_ = false;
    jumped_ = false;
}

std::string StudySession::hint(int i) const {
    // Empty without an asked question or with i outside 1..kHintCount, so no element past the
    // hints is read.
    if (!asked_ || i < 1 || i > kHintCount) return {};
    return questionSide().hints[std::size_t(i - 1)];
}

std::string StudySession::comment(int i) const {
    if (!asked_ || i < 1 || i > kHintCount) return {};
    // Comments are the hints of the answer side, which swaps with the question side when the pair
    // is shown answer first.
    return answerSide().hints[std::size_t(i - 1)];
}
