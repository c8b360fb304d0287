/*
 * Runs a test over the open deck on top of a StudySession, storing each answer per pair in the
 * deck's testAnswers instead of scoring it. pairShown() records the shown question and returns
 * what a revisited pair's controls should show. The answer operations and skip() store through
 * store() and move on through goOn(), which ends a one-pass test at its last pair. back(),
 * forward() and nextUnanswered() move freely between pairs unless the test is one-pass. Results
 * are written by saveResults(), reached from timeUp(), requestClose() and goOn(), and
 * resultsStored keeps any later call from writing them again.
 */
#include "session/test_session.h"

#include "deck/test_result.h"
#include "state/program.h"
#include "study/run_through.h"
#include "util/encoding.h"
#include "util/text.h"
#include "util/version.h"

#include <cstdio>

namespace {

// The byte cap passed to utf8Prefix for the question text kept for each pair.
constexpr std::size_t kQuestionTextBytes = 299;

const char* const kAllAnswered =
    "You've Completed Answering All Of The Questions. You May Exit The Test By Clicking On The \"x\" In The Upper "
    "Right Hand Corner Of The Question Form, By Typing \"Alt-F4\" Or By Choosing \"Save Results And Exit Test\" From "
    "The Main Menu. ";
const char* const kOnePassComplete = "That Completes This Test. Your Answers Have Been Stored.";
const char* const kTimeExpired = "Time Has Expired.  Your Answers Will Now Be Saved And The Test Closed.";
const char* const kAreYouDone =
    "Are You Sure You're Done With The Test?  Clicking Yes Will Save Your Results And Close The Test.  Click No To "
    "Continue Reviewing Your Answers.";

std::string isoDate(int date) {
    char text[16];
    // The integer holds the day in its last two digits, the month in the two before them and the
    // year above, which snprintf writes as year-month-day.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date / 10000, date / 100 % 100, date % 100);
    return text;
}

// The lines of a text with CR LF (or LF) line ends.
std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Empty text gives no lines, and a final line break adds no empty line; for example,
    // "a\r\nb\n" gives "a" and "b".
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

// The buttons named in a multiple-choice answer in words: lines "Number k".
std::vector<int> buttonsNamed(std::string_view text) {
    std::vector<int> buttons;
    for (const std::string& line : linesOf(text)) {
        if (line.rfind("Number ", 0) != 0) continue;
        const std::string digits = line.substr(7);
        // Only "Number 1" to "Number 6" name a button and other lines are skipped, so "Number 2"
        // and "Number 5" give {2, 5}.
        if (digits.size() == 1 && digits[0] >= '1' && digits[0] <= '6') buttons.push_back(digits[0] - '0');
    }
    return buttons;
}

// The fields of a several-blanks answer in words: lines "k. text", "No Entry"
// for an empty field.
std::vector<std::string> fieldsNamed(std::string_view text) {
    std::vector<std::string> fields;
    for (const std::string& line : linesOf(text)) {
        const auto dot = line.find(". ");
        // Lines with no ". ", or starting with it, are skipped; "2. Paris" gives "Paris" and "3.
        // No Entry" gives an empty field.
        if (dot == std::string::npos || dot == 0) continue;
        const std::string field = line.substr(dot + 2);
        fields.push_back(field == "No Entry" ? std::string() : field);
    }
    return fields;
}

}  // namespace

TestSession::TestSession(Program& program, StudySession& study)
    : p_(program), study_(study), formatDate_(isoDate) {
    const TestOptions& options = p_.test.options;
    // Only a timed test with a limit of at least one minute gets a clock; without one, tick()
    // returns a default Tick.
    if (options.timed && options.timeLimitMinutes && *options.timeLimitMinutes >= 1)
        clock_.emplace(p_.test.start, *options.timeLimitMinutes);
}

// Indexes testAnswers by pair number, so it relies on startTest having sized it to pairCount + 1.
TestAnswer& TestSession::current() { return p_.deck.testAnswers[std::size_t(p_.currentPair)]; }

const TestAnswer& TestSession::answer(int n) const { return p_.deck.testAnswers[std::size_t(n)]; }

int TestSession::unansweredCount() const {
    int n = 0;
    // Starts at 1 to skip the unused slot 0.
    for (std::size_t i = 1; i < p_.deck.testAnswers.size(); ++i)
        n += p_.deck.testAnswers[i].status == TestAnswerStatus::Unanswered;
    return n;
}

AnswerToPutBack TestSession::pairShown(const std::string& shownQuestionText) {
    AnswerToPutBack back;
    // Nothing is put back when no pair is on show or testAnswers has no entry for the current
    // pair.
    if (!study_.hasPair() || p_.deck.testAnswers.size() <= std::size_t(p_.currentPair)) return back;
    TestAnswer& a = current();
    a.questionText = shownQuestionText.empty() ? std::string(kNoQuestionText)
                                               : std::string(utf8Prefix(shownQuestionText, kQuestionTextBytes));
    // Known before it is answered, so that the result file names it even for
    // a question skipped or left open.
    if (a.status == TestAnswerStatus::Unanswered && study_.asked().pair == p_.currentPair &&
        study_.asked().sides.answerParsed)
        a.correctAnswer = isCorrect(study_.asked(), "", checkOptions(p_)).correctAnswer;

    // The notice is shown once per program, the first time a pair is shown with every pair
    // answered.
    if (unansweredCount() == 0 && !p_.allAnsweredNoticeShown) {
        p_.allAnsweredNoticeShown = true;
        p_.ui.showMessage(kAllAnswered);
    }

    back.answered = a.status != TestAnswerStatus::Unanswered;
    if (!back.answered) return back;
    back.text = a.givenAnswer;
    switch (study_.kind()) {
        case QuestionKind::MultipleChoice:
            // "All Of The Above" names no buttons, so every button shown is selected.
            if (a.givenAnswer == "All Of The Above") {
                for (int k = 1; k <= int(study_.choiceTexts().size()); ++k) back.selectedButtons.push_back(k);
            } else {
                back.selectedButtons = buttonsNamed(a.givenAnswer);
            }
            break;
        case QuestionKind::FillIn:
            // A single blank takes the stored answer whole.
            back.fields = {a.givenAnswer};
            break;
        case QuestionKind::FillInMultiple:
            back.fields = fieldsNamed(a.givenAnswer);
            break;
        // True/false and yes/no answers put back only the text.
        default:
            break;
    }
    return back;
}

bool TestSession::atLastPairOfOnePass() const {
    return p_.test.options.onePass && p_.currentPair == p_.deck.pairCount;
}

TestStep TestSession::goOn() {
    if (atLastPairOfOnePass()) {
        // A one-pass test ends at its last pair after any answer, reveal or skip; if saving fails,
        // the test stays open on that pair.
        if (!saveResults()) return TestStep::NotStored;
        p_.ui.showMessage(kOnePassComplete);
        return TestStep::TestEnded;
    }
    // Every other pair moves on through the study selection, which may close the deck.
    selectNextOrClose(p_);
    return TestStep::ShowPair;
}

TestStep TestSession::store(const ChoiceAnswer& given) {
    if (!study_.hasPair()) return TestStep::ShowPair;
    // When checkTestAnswer gives no result, nothing is stored, yet the test still moves on.
    if (const std::optional<CheckResult> checked = checkTestAnswer(p_, study_.asked(), given.answer)) {
        TestAnswer& a = current();
        a.givenAnswer = given.myAnswer;
        a.correctAnswer = checked->correctAnswer;
        // Nothing here can judge a pair the user would judge: it counts as
        // answered, not as right.
        a.status = checked->verdict == Verdict::Correct ? TestAnswerStatus::Correct : TestAnswerStatus::Incorrect;
    }
    return goOn();
}

TestStep TestSession::answerChoices(const ButtonSelection& selected) {
    const AskedQuestion& asked = study_.asked();
    return store(answerFromChoiceButtons(selected, asked.choices, asked.order));
}

TestStep TestSession::answerTruth(bool affirmative) {
    return store(answerFromTruthButtons(study_.kind() == QuestionKind::YesNo, affirmative));
}

TestStep TestSession::answerBlanks(const std::vector<std::string>& fields) {
    return store(answerFromBlanks(fields, study_.blanks() >= 2));
}

// Showing the answer stores nothing, so the pair's entry stays as it was.
TestStep TestSession::revealAnswer() { return goOn(); }

TestStep TestSession::skip() {
    if (!study_.hasPair()) return TestStep::ShowPair;
    TestAnswer& a = current();
    // Skipping clears any earlier answer, so the pair counts as unanswered again.
    a.givenAnswer.clear();
    a.status = TestAnswerStatus::Unanswered;
    return goOn();
}

bool TestSession::nextUnanswered() {
    const int count = p_.deck.pairCount;
    if (p_.test.options.onePass || count < 1) return false;
    for (int step = 1; step <= count; ++step) {
        // Searches in pair order after the current pair and wraps around; with 5 pairs and pair 4
        // current, it tries 5, 1, 2, 3 and finally 4 itself.
        const int n = (p_.currentPair - 1 + step) % count + 1;
        if (answer(n).status == TestAnswerStatus::Unanswered) {
            p_.currentPair = n;
            return true;
        }
    }
    return false;
}

bool TestSession::back() {
    if (p_.test.options.onePass || p_.deck.pairCount < 1) return false;
    // From pair 1 it wraps to the last pair.
    p_.currentPair = p_.currentPair <= 1 ? p_.deck.pairCount : p_.currentPair - 1;
    return true;
}

bool TestSession::forward() {
    const int count = p_.deck.pairCount;
    if (p_.test.options.onePass || count < 1) return false;
    if (p_.currentPair >= count) {
        // Wrapping to pair 1 starts a new pass, so every pair becomes not asked again.
        for (int n = 1; n <= count; ++n) p_.deck.records.record(n).passState = PassState::NotAsked;
        p_.currentPair = 1;
    } else {
        ++p_.currentPair;
    }
    // The pair moved to counts as asked in the current pass.
    p_.deck.records.record(p_.currentPair).passState = PassState::Asked;
    return true;
}

TestPanelValues TestSession::panel() const {
    TestPanelValues panel;
    panel.pair = p_.currentPair;
    panel.ofPairs = "Of " + std::to_string(p_.deck.pairCount);
    panel.unanswered = unansweredCount();
    // The stored answer is read only for a pair that has an entry in testAnswers.
    if (p_.currentPair >= 1 && std::size_t(p_.currentPair) < p_.deck.testAnswers.size()) {
        const TestAnswer& a = answer(p_.currentPair);
        panel.answered = a.status != TestAnswerStatus::Unanswered;
        panel.storedAnswer = a.givenAnswer;
    }
    panel.onePass = p_.test.options.onePass;
    panel.navigationEnabled = !panel.onePass;
    // Next Unanswered is offered only while some pair is still unanswered.
    panel.nextUnansweredEnabled = !panel.onePass && panel.unanswered > 0;
    panel.timed = timed();
    return panel;
}

TestClock::Tick TestSession::tick() {
    if (!clock_) return {};
    return clock_->tick(p_.monotonicClock->now());
}

TestStep TestSession::timeUp() {
    // Once results are stored, time running out only ends the test.
    if (p_.test.resultsStored) return TestStep::TestEnded;
    // The message is shown once, even if saving fails and timeUp() is called again.
    if (!timeUpShown_) {
        timeUpShown_ = true;
        p_.ui.showMessage(kTimeExpired);
    }
    return saveResults() ? TestStep::TestEnded : TestStep::NotStored;
}

bool TestSession::requestClose() {
    if (p_.test.resultsStored) return true;
    // When time has run out, or at the last pair of a one-pass test, the test closes without
    // asking; otherwise only Yes goes on to save.
    const bool withoutAsking = timeRanOut() || atLastPairOfOnePass();
    if (!withoutAsking &&
        p_.ui.messageBox(kProgramTitle, kAreYouDone, MessageIcon::Warning, MessageButtons::YesNo) !=
            MessageResult::Yes)
        return false;
    return saveResults();
}

bool TestSession::saveResults() {
    // Results are written at most once, and later calls report success.
    if (p_.test.resultsStored) return true;
    ResultHeader header;
    header.questionFont = p_.settings.QFontName;
    header.answerFont = p_.settings.AFontName;
    header.takerName = p_.test.takerName;
    header.testName = p_.test.options.testName;
    // formatDate_ is set to isoDate by the constructor.
    header.testDate = formatDate_(p_.clock.today());
    const std::string text = resultFileText(header, p_.deck.testAnswers);
    const ResultStore stored =
        storeResultFile(p_.test.resultPath, text, p_.app.PackagePassword, p_.test.retakable);
    // On any failure the answers stay in memory and resultsStored stays false, so the user can
    // save again.
    if (stored == ResultStore::Stored) {
        p_.test.resultsStored = true;
        return true;
    }
    p_.ui.messageBox("Results Not Stored",
                     "Your Answers Could Not Be Stored In " + p_.test.resultPath +
                         (stored == ResultStore::AlreadyExists ? ": A File Of That Name Already Exists." : ".") +
                         "  Your Answers Are Kept And The Test Stays Open.  Please Ask The Person Administering "
                         "This Test For Help, Then Choose \"Save Results And Exit Test\" Again.",
                     MessageIcon::Error, MessageButtons::Ok);
    return false;
}
