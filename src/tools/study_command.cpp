/*
 * Runs a study session or a test in the terminal. runStudyCommand opens the deck through a Program
 * whose settings file is a scratch copy, hands a test deck to takeTest, and otherwise drives a
 * StudySession through Terminal. Terminal loops ask, show, answer, judge and next over lines read
 * from the TerminalUi. Whatever ends the loop, the deck is closed if still open, and the exit
 * status follows whether that close wrote its records.
 */
#include "tools/study_command.h"

#include "session/deck_closing.h"
#include "session/deck_opening.h"
#include "session/study_session.h"
#include "state/program.h"
#include "tools/scratch.h"
#include "tools/terminal_question.h"
#include "tools/terminal_ui.h"
#include "tools/test_terminal.h"
#include "util/file_names.h"
#include "util/folders.h"
#include "util/text.h"

#include <sstream>
#include <vector>

namespace {

// Holds references only, so the Program, StudySession and TerminalUi must outlive run(); its
// counters and flags carry state between the answer prompt and the after-answer prompt.
class Terminal {
public:
    Terminal(Program& p, StudySession& s, TerminalUi& ui) : p_(p), s_(s), ui_(ui) {}

    // Runs until the input ends, "quit" is typed or the deck closes.
    void run() {
        while (s_.hasPair() && !quit_) {
            // A pair that cannot be asked is passed over by selecting the next one, and the loop
            // then rechecks hasPair.
            if (!s_.ask()) {
                ui_.say("Pair " + std::to_string(p_.currentPair) + " cannot be shown; going on.");
                selectNextOrClose(p_);
                continue;
            }
            showQuestion();
            // Both steps return false only when the input ended or quit was given, leaving the
            // deck open for runStudyCommand to close.
            if (!takeAnswer()) break;
            if (!afterAnswer()) break;
        }
    }

private:
    void showQuestion() {
        // The hint and comment counters restart for each shown question, so the first "hint" asks
        // for hint 1.
        hintShown_ = commentShown_ = 0;
        std::string head = "Pair " + std::to_string(s_.currentPair()) + " of " + std::to_string(p_.deck.pairCount);
        if (!s_.category().empty()) head += " [" + s_.category() + "]";
        head += " (" + std::string(questionKindName(s_.kind())) + "; " + std::to_string(s_.remainingInPass()) +
                " remaining in this pass)";
        printQuestion(ui_, s_, head);
    }

    // Commands that work at both prompts. True when the line was one.
    bool command(const std::string& line, bool answered) {
        // Only the first word is matched; for goto the next word is read as the number, and a
        // missing or non-numeric one leaves n at 0.
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "quit") {
            quit_ = true;
            return true;
        }
        // hint is taken only before an answer and comment only after; otherwise they fall through
        // and return false, so before an answer "comment" is read as answer text.
        if (word == "hint" && !answered) {
            // The counter advances even when no hint is left, so repeated requests ask for ever
            // higher numbers.
            const std::string h = s_.hint(++hintShown_);
            ui_.say(h.empty() ? "There are no more hints." : "Hint " + std::to_string(hintShown_) + ": " + h);
            return true;
        }
        if (word == "comment" && answered) {
            const std::string c = s_.comment(++commentShown_);
            ui_.say(c.empty() ? "There are no more comments." : "Comment " + std::to_string(commentShown_) + ": " + c);
            return true;
        }
        if (word == "list") {
            // A message is printed only when the toggle took effect; the state shown is read back
            // from the pair's record.
            if (s_.togglePriorityList())
                ui_.say(p_.deck.records.record(s_.currentPair()).onPriorityList() ? "On the priority list."
                                                                                  : "Off the priority list.");
            return true;
        }
        if (word == "disable") {
            if (s_.toggleDisabled())
                ui_.say(p_.deck.records.record(s_.currentPair()).disabled() ? "Pair disabled." : "Pair enabled.");
            return true;
        }
        if (word == "goto") {
            int n = 0;
            words >> n;
            // jumped_ tells the caller to show the new pair: takeAnswer asks and shows it at once,
            // and afterAnswer leaves its prompt.
            if (s_.goTo(n)) jumped_ = true;
            return true;
        }
        return false;
    }

    // False at the end of the input.
    bool takeAnswer() {
        for (;;) {
            const std::optional<std::string> line = ui_.readLine();
            if (!line) return false;
            if (command(*line, false)) {
                if (quit_) return false;
                if (jumped_) {
                    jumped_ = false;
                    s_.ask();
                    showQuestion();
                }
                continue;
            }
            // A true/false or yes/no line that fits neither is refused inside readTypedAnswer, and
            // the prompt is read again.
            const std::optional<TypedAnswer> typed = readTypedAnswer(ui_, s_, *line);
            if (!typed) continue;
            AnswerReport report;
            switch (typed->kind) {
                case TypedAnswer::Kind::Choices: report = s_.answerChoices(typed->selected); break;
                case TypedAnswer::Kind::Truth: report = s_.answerTruth(typed->affirmative); break;
                case TypedAnswer::Kind::Blanks: report = s_.answerBlanks(typed->fields); break;
                case TypedAnswer::Kind::Reveal: report = s_.revealAnswer(); break;
            }
            showAnswer(report);
            return true;
        }
    }

    void showAnswer(const AnswerReport& r) {
        if (r.verdict == Verdict::Correct) ui_.say("Correct!");
        if (r.verdict == Verdict::Incorrect) ui_.say("Incorrect.");
        ui_.say("A: " + r.text);
    }

    // False at the end of the input.
    bool afterAnswer() {
        // Only a standard pair needs the user's own verdict; the other kinds already got one in
        // their AnswerReport.
        if (s_.kind() == QuestionKind::Standard) {
            for (;;) {
                ui_.say("Did you know it? [c]orrect / [i]ncorrect");
                const std::optional<std::string> line = ui_.readLine();
                if (!line) return false;
                const std::string a = lowerCase(trimBlanks(*line));
                if (a == "c" || a == "correct") {
                    s_.judge(true);
                    break;
                }
                if (a == "i" || a == "incorrect") {
                    s_.judge(false);
                    break;
                }
                // Any other line is ignored or run as a command and the prompt repeats; only quit
                // leaves early.
                if (command(*line, true) && quit_) return false;
            }
        }
        for (;;) {
            ui_.say("Enter: next question; again, comment, list, disable, goto N, quit");
            const std::optional<std::string> line = ui_.readLine();
            if (!line) {
                s_.next();  // the answer on show is scored as leaving the window does
                return false;
            }
            const std::string a = lowerCase(trimBlanks(*line));
            // An empty line moves on, and again calls tryAgain first; both then reach next()
            // below.
            if (a.empty()) break;
            if (a == "again") {
                s_.tryAgain();
                break;
            }
            if (command(*line, true)) {
                if (quit_) {
                    s_.next();
                    return false;
                }
                // A goto ends this prompt the way Enter does.
                if (jumped_) {
                    jumped_ = false;
                    break;
                }
            }
        }
        s_.next();
        return true;
    }

    Program& p_;
    StudySession& s_;
    TerminalUi& ui_;
    int hintShown_ = 0;
    int commentShown_ = 0;
    bool quit_ = false;
    bool jumped_ = false;
};

}  // namespace

// The three test-taker options are checked in order. On a test deck the absent ones are collected,
// so giving only --id yields "missing: --first, --last"; on any other deck the first one present
// is returned as the problem at once.
std::string studyRequestProblem(const StudyRequest& r) {
    const bool test = deckKindOf(r.deck) == DeckKind::Test;
    std::string missing;
    for (const auto& [option, value] : {std::pair{"--first", &r.firstName}, std::pair{"--last", &r.lastName},
                                        std::pair{"--id", &r.studentId}}) {
        if (test && !*value) missing += std::string(missing.empty() ? "" : ", ") + option;
        if (!test && *value) return std::string(option) + " is for taking a test deck (.KDT)";
    }
    if (!missing.empty()) return "a test deck (.KDT) is taken with --first NAME --last NAME --id ID; missing: " + missing;
    // --student is checked after the missing list, so a test deck lacking options reports those
    // first.
    if (test && r.student) return "--student is not for a test deck: the test taker's ID is --id";
    return {};
}

int runStudyCommand(const StudyRequest& request, std::FILE* in, std::FILE* out, std::FILE* err) {
    TerminalUi ui(in, out, err);
    // The password is preset before opening, so a packaged deck's password dialog takes it without
    // reading the input.
    ui.presetPassword(request.password);
    SystemClock clock;
    const std::optional<Folders> folders = locateFolders();
    if (!folders) {
        std::fprintf(err, "kardomat-deck: Could Not Find Windows Directory\n");
        return 1;
    }
    Scratch scratch;
    // Study cannot run without the scratch folder, because the Program's settings file is the copy
    // made inside it.
    if (scratch.folder.empty()) {
        std::fprintf(err, "kardomat-deck: cannot make a temporary folder\n");
        return 1;
    }
    // The Program reads and writes the settings copy, so the deck's close leaves the user's own
    // settings file unchanged.
    Program p(ui, clock, *folders, settingsCopy(scratch, *folders));
    if (request.clock) p.monotonicClock = request.clock;
    if (request.student) {
        p.app.MultiUser = 1;
        ui.preset(request.student);
    }
    // The test taker is preset only when all three values are given; studyRequestProblem is what
    // requires them for a test deck.
    if (request.firstName && request.lastName && request.studentId)
        ui.presetTestTaker(TestTaker{*request.firstName, *request.lastName, *request.studentId});
    p.startNewRun = true;
    p.deck.openedPath = request.deck;
    if (!openDeck(p)) return 1;
    if (p.shell.deckKind == DeckKind::Test) {
        // The result path is copied before the test and the close run, to be named in the final
        // message.
        const std::string resultPath = p.test.resultPath;
        // takeTest runs only while the deck is open; a closed deck or a false from takeTest makes
        // the command fail.
        const bool stored = p.shell.deckOpen && takeTest(p, ui);
        if (p.shell.deckOpen) closeDeck(p);
        if (!stored) {
            // out is flushed before writing to err so the study output comes first when both go to
            // one terminal.
            std::fflush(out);
            std::fprintf(err, "kardomat-deck: the test was closed, but its results could not be stored\n");
            return 1;
        }
        ui.say("Test closed; results stored in " + resultPath + ".");
        return 0;
    }
    StudySession session(p);
    // The first selection may have closed the deck already (the user
    // declined to go on); its records were written then.
    if (p.shell.deckOpen) Terminal(p, session, ui).run();
    // Closing here covers both the end of input and quit; lastCloseWritten also reflects a close
    // the session made earlier.
    if (p.shell.deckOpen) closeDeck(p);
    if (!p.lastCloseWritten) {
        std::fflush(out);
        std::fprintf(err, "kardomat-deck: the deck was closed, but its study records could not be written\n");
        return 1;
    }
    ui.say("Deck closed; study records written.");
    return 0;
}
