#include "tools/test_terminal.h"

#include "session/study_session.h"
#include "session/test_session.h"
#include "state/program.h"
#include "tools/terminal_question.h"
#include "tools/terminal_ui.h"
#include "util/text.h"

#include <sstream>

namespace {

// What the test panel shows instead of the stored answer in a one-pass test.
const char* const kOnePassWarning = "!!WARNING!! This Test Only Allows ONE Pass Through The Questions.";

// A stored answer on one line: its lines (choices, blanks) joined by " / ".
std::string oneLine(const std::string& text) {
    std::istringstream lines(replaceAll(text, "\r\n", "\n"));
    std::string joined;
    for (std::string line; std::getline(lines, line);) {
        const std::string_view kept = trimBlanks(line);
        if (kept.empty()) continue;
        if (!joined.empty()) joined += " / ";
        joined += kept;
    }
    return joined;
}

class TestTerminal {
public:
    TestTerminal(Program& p, TerminalUi& ui) : p_(p), study_(p), test_(p, study_), ui_(ui) {}

    bool run() {
        // Once the input has ended, nothing can be reviewed any more: the
        // "Are you done" question of the close is answered Yes.
        ui_.setAnswerAfterInput(true);
        tickClock();
        int unshown = 0;  // pairs in a row whose question could not be read
        while (!ended_ && study_.hasPair()) {
            if (!study_.ask()) {
                ui_.say("Pair " + std::to_string(p_.currentPair) + " cannot be shown; it stays unanswered.");
                if (++unshown >= p_.deck.pairCount) {
                    close();
                    if (ui_.ended()) break;
                    continue;
                }
                follow(test_.skip());
                continue;
            }
            unshown = 0;
            test_.pairShown(study_.shownQuestionText());
            showPair();
            takeLine();
            if (!ended_ && ui_.ended()) break;  // the close at the end of the input failed
        }
        return p_.test.resultsStored;
    }

private:
    void showPair() {
        hintShown_ = 0;
        std::string head = "Pair " + std::to_string(study_.currentPair()) + " of " + std::to_string(p_.deck.pairCount);
        if (!study_.category().empty()) head += " [" + study_.category() + "]";
        head += " (" + std::string(questionKindName(study_.kind())) + ")";
        printQuestion(ui_, study_, head);

        const TestPanelValues panel = test_.panel();
        std::string line = "Pair " + std::to_string(panel.pair) + " " + panel.ofPairs + " | Unanswered: " +
                           std::to_string(panel.unanswered) + " | ";
        if (panel.onePass)
            line += kOnePassWarning;
        else
            line += "Answer: " + (panel.answered ? oneLine(panel.storedAnswer) : std::string("(none)"));
        if (panel.timed) line += " | Remaining: " + remaining_;
        ui_.say(line);

        std::string moves = "Or: show, skip";
        if (panel.nextUnansweredEnabled) moves += ", next-unanswered";
        if (panel.navigationEnabled) moves += ", back, forward";
        ui_.say(moves + ", hint, done");
    }

    // Reads lines until one answers the pair, moves or ends the test.
    void takeLine() {
        for (;;) {
            const std::optional<std::string> line = ui_.readLine();
            if (!line) {
                close();
                return;
            }
            if (!tickClock()) return;
            // Once the time has run out, every line asks again to store the results.
            if (test_.timeRanOut()) {
                close();
                return;
            }
            const std::string word = lowerCase(trimBlanks(*line));
            if (word == "done") {
                close();
                return;
            }
            if (word == "skip") {
                follow(test_.skip());
                return;
            }
            if (word == "show") {
                follow(test_.revealAnswer());
                return;
            }
            if (word == "hint") {
                const std::string h = study_.hint(++hintShown_);
                ui_.say(h.empty() ? "There are no more hints." : "Hint " + std::to_string(hintShown_) + ": " + h);
                continue;
            }
            if (word == "back" || word == "forward" || word == "next-unanswered") {
                if (move(word)) return;
                continue;
            }
            const std::optional<TypedAnswer> typed = readTypedAnswer(ui_, study_, *line);
            if (!typed) continue;
            switch (typed->kind) {
                case TypedAnswer::Kind::Choices: follow(test_.answerChoices(typed->selected)); break;
                case TypedAnswer::Kind::Truth: follow(test_.answerTruth(typed->affirmative)); break;
                case TypedAnswer::Kind::Blanks: follow(test_.answerBlanks(typed->fields)); break;
                case TypedAnswer::Kind::Reveal: follow(test_.revealAnswer()); break;
            }
            return;
        }
    }

    // Back, Forward or Next Unanswered; false (after saying why) when the test refuses it.
    bool move(const std::string& word) {
        const bool moved = word == "back" ? test_.back() : word == "forward" ? test_.forward() : test_.nextUnanswered();
        if (moved) return true;
        ui_.say(p_.test.options.onePass ? "'" + word + "' is not available in a one-pass test."
                                        : std::string("Every question has an answer."));
        return false;
    }

    void follow(TestStep step) {
        if (step == TestStep::TestEnded) ended_ = true;
    }

    // "Save Results And Exit Test": asks first unless the test is over anyway.
    void close() {
        if (test_.requestClose()) ended_ = true;
    }

    // One tick of a timed test's clock; false when the time has just run out.
    bool tickClock() {
        if (!test_.timed()) return true;
        const TestClock::Tick tick = test_.tick();
        if (tick.showWarning) ui_.tell("Two Minute Warning!: Two Minutes Left !!!");
        if (!tick.remaining.empty()) remaining_ = tick.remaining;
        if (!tick.expired) return true;
        remaining_ = TestClock::format(0);
        follow(test_.timeUp());
        return false;
    }

    Program& p_;
    StudySession study_;
    TestSession test_;
    TerminalUi& ui_;
    std::string remaining_;
    int hintShown_ = 0;
    bool ended_ = false;
};

}  // namespace

bool takeTest(Program& program, TerminalUi& ui) { return TestTerminal(program, ui).run(); }
