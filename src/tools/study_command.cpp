#include "tools/study_command.h"

#include "session/deck_closing.h"
#include "session/deck_opening.h"
#include "session/study_session.h"
#include "state/program.h"
#include "tools/scratch.h"
#include "util/encoding.h"
#include "util/file_names.h"
#include "util/folders.h"
#include "util/text.h"
#include "util/version.h"

#include <sstream>
#include <vector>

namespace {

// Text as the terminal shows it: line breaks as new lines, old single-byte
// decks turned into UTF-8.
std::string shown(std::string_view text) {
    std::string s = replaceAll(text, "\r\n", "\n");
    return isValidUtf8(s) ? s : windows1252ToUtf8(s);
}

// Reads lines from the input; every question the program asks is answered on it.
class TerminalUi : public UserInterface {
public:
    TerminalUi(std::FILE* in, std::FILE* out, std::FILE* err) : in_(in), out_(out), err_(err) {}

    /// The next input line (without its line end); nothing at the end of input.
    std::optional<std::string> readLine() {
        if (ended_) return std::nullopt;
        std::string line;
        int c;
        while ((c = std::fgetc(in_)) != EOF && c != '\n') line += char(c);
        if (c == EOF && line.empty()) {
            ended_ = true;
            return std::nullopt;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    }
    bool ended() const { return ended_; }
    /// The study itself (questions, verdicts) goes to standard output.
    void say(const std::string& text) { std::fprintf(out_, "%s\n", shown(text).c_str()); }
    /// The program's messages and questions go to standard error, as "Caption: text".
    void tell(const std::string& text) {
        std::fflush(out_);
        std::fprintf(err_, "%s\n", shown(text).c_str());
    }

    MessageResult messageBox(const std::string& caption, const std::string& text, MessageIcon,
                             MessageButtons buttons) override {
        tell(caption + ": " + text);
        if (buttons == MessageButtons::Ok) return MessageResult::Ok;
        if (buttons == MessageButtons::OkCancel) {
            std::fprintf(err_, "[ok/cancel] ");
            const std::string answer = lowerCase(trimBlanks(readLine().value_or("")));
            return answer == "o" || answer == "ok" ? MessageResult::Ok : MessageResult::Cancel;
        }
        const bool cancel = buttons == MessageButtons::YesNoCancel;
        std::fprintf(err_, cancel ? "[yes/no/cancel] " : "[yes/no] ");
        const std::string answer = lowerCase(trimBlanks(readLine().value_or("")));
        if (answer == "y" || answer == "yes") return MessageResult::Yes;
        if (cancel && (answer == "c" || answer == "cancel")) return MessageResult::Cancel;
        return MessageResult::No;
    }
    void showMessage(const std::string& text) override { tell(std::string(kProgramTitle) + ": " + collapseDoubleAmpersands(text)); }
    bool confirm(const std::string& text) override {
        return messageBox(kProgramTitle, collapseDoubleAmpersands(text), MessageIcon::Question, MessageButtons::YesNo) ==
               MessageResult::Yes;
    }
    std::optional<std::string> inputBox(const std::string& caption, const std::string& prompt,
                                        const std::string&) override {
        if (preset_) {
            std::optional<std::string> given;
            given.swap(preset_);
            tell(caption + ": " + prompt + " [" + *given + "]");
            return given;
        }
        tell(caption + ": " + prompt);
        return readLine();
    }
    std::optional<std::string> passwordBox(const std::string& caption, const std::string& label) override {
        if (password_) {
            std::optional<std::string> given;
            given.swap(password_);  // --password: given once, never shown
            tell(caption + ": " + label + " [given]");
            return given;
        }
        tell(caption + ": " + label);
        return readLine();
    }
    /// The answer to the next password box (--password).
    void presetPassword(std::optional<std::string> password) { password_ = std::move(password); }
    void promotionMessage(const std::string& text, PromoMode mode) override {
        if (mode != PromoMode::NotShown) tell("Pair Promotion: " + text);
    }
    /// The answer to the next input box (a student ID given as an option).
    void preset(std::optional<std::string> text) { preset_ = std::move(text); }
    /// The test taker dialog on the terminal: the three fields one line each,
    /// an empty line keeping what is shown; the end of input closes it.
    std::optional<TestTaker> askTestTaker(const TestTaker& shown, const std::string& helpText) override {
        tell("Please Enter Your Name And Student ID (\"help\" on any line shows the help)");
        TestTaker taker = shown;
        for (auto [label, field] : {std::pair{"First Name", &taker.firstName}, std::pair{"Last Name", &taker.lastName},
                                    std::pair{"Student ID", &taker.studentId}}) {
            for (;;) {
                std::fprintf(err_, "%s [%s]: ", label, field->c_str());
                const std::optional<std::string> line = readLine();
                if (!line) return std::nullopt;
                if (lowerCase(trimBlanks(*line)) == "help") {
                    tell(std::string(kProgramTitle) + ": " + helpText);
                    continue;
                }
                if (!line->empty()) *field = *line;
                break;
            }
        }
        return taker;
    }

private:
    std::optional<std::string> password_;
    std::FILE* in_;
    std::FILE* out_;
    std::FILE* err_;
    bool ended_ = false;
    std::optional<std::string> preset_;
};

const char* kindName(QuestionKind kind) {
    switch (kind) {
        case QuestionKind::Standard: return "standard";
        case QuestionKind::MultipleChoice: return "multiple choice";
        case QuestionKind::TrueFalse: return "true/false";
        case QuestionKind::YesNo: return "yes/no";
        case QuestionKind::FillIn: return "fill in the blank";
        case QuestionKind::FillInMultiple: return "fill in the blanks";
    }
    return "";
}

class Terminal {
public:
    Terminal(Program& p, StudySession& s, TerminalUi& ui) : p_(p), s_(s), ui_(ui) {}

    // Runs until the input ends, "quit" is typed or the deck closes.
    void run() {
        while (s_.hasPair() && !quit_) {
            if (!s_.ask()) {
                ui_.say("Pair " + std::to_string(p_.currentPair) + " cannot be shown; going on.");
                selectNextOrClose(p_);
                continue;
            }
            showQuestion();
            if (!takeAnswer()) break;
            if (!afterAnswer()) break;
        }
    }

private:
    void showQuestion() {
        hintShown_ = commentShown_ = 0;
        std::string head = "Pair " + std::to_string(s_.currentPair()) + " of " + std::to_string(p_.deck.pairCount);
        if (!s_.category().empty()) head += " [" + s_.category() + "]";
        head += " (" + std::string(kindName(s_.kind())) + "; " + std::to_string(s_.remainingInPass()) +
                " remaining in this pass)";
        ui_.say("");
        ui_.say(head);
        ui_.say("Q: " + s_.questionSide().text);
        const std::vector<std::string> choices = s_.choiceTexts();
        for (std::size_t i = 0; i < choices.size(); ++i) ui_.say("  " + std::to_string(i + 1) + ". " + choices[i]);
        switch (s_.kind()) {
            case QuestionKind::MultipleChoice: ui_.say("Answer with choice numbers, 'all' or 'none'."); break;
            case QuestionKind::TrueFalse: ui_.say("Answer 'true' or 'false'."); break;
            case QuestionKind::YesNo: ui_.say("Answer 'yes' or 'no'."); break;
            case QuestionKind::FillIn:
            case QuestionKind::FillInMultiple:
                ui_.say("Fill in " + std::to_string(s_.blanks()) + " blank(s), separated by '|'.");
                break;
            case QuestionKind::Standard: ui_.say("Think of the answer, then press Enter."); break;
        }
    }

    // Commands that work at both prompts. True when the line was one.
    bool command(const std::string& line, bool answered) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "quit") {
            quit_ = true;
            return true;
        }
        if (word == "hint" && !answered) {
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
            const std::string a = lowerCase(trimBlanks(*line));
            AnswerReport report;
            switch (s_.kind()) {
                case QuestionKind::MultipleChoice: {
                    ButtonSelection selected{};
                    const int count = int(s_.choiceTexts().size());
                    if (a == "all") {
                        for (int i = 0; i < count; ++i) selected[std::size_t(i)] = true;
                    } else if (a != "none") {
                        std::istringstream numbers(replaceAll(a, ",", " "));
                        for (int k; numbers >> k;)
                            if (k >= 1 && k <= count) selected[std::size_t(k - 1)] = true;
                    }
                    report = s_.answerChoices(selected);
                    break;
                }
                case QuestionKind::TrueFalse:
                case QuestionKind::YesNo:
                    if (a != "true" && a != "t" && a != "yes" && a != "y" && a != "false" && a != "f" && a != "no" &&
                        a != "n") {
                        ui_.say("Please answer " + std::string(s_.kind() == QuestionKind::YesNo ? "'yes' or 'no'." : "'true' or 'false'."));
                        continue;
                    }
                    report = s_.answerTruth(a == "true" || a == "t" || a == "yes" || a == "y");
                    break;
                case QuestionKind::FillIn:
                case QuestionKind::FillInMultiple: {
                    std::vector<std::string> fields;
                    std::string field;
                    std::istringstream parts(*line);
                    while (std::getline(parts, field, '|')) fields.emplace_back(trimBlanks(field));
                    fields.resize(std::size_t(std::max(s_.blanks(), 1)));
                    report = s_.answerBlanks(fields);
                    break;
                }
                case QuestionKind::Standard: report = s_.revealAnswer(); break;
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

int runStudyCommand(const std::string& path, const std::optional<std::string>& student, std::FILE* in,
                    std::FILE* out, std::FILE* err, const std::optional<std::string>& password) {
    TerminalUi ui(in, out, err);
    ui.presetPassword(password);
    SystemClock clock;
    const std::optional<Folders> folders = locateFolders();
    if (!folders) {
        std::fprintf(err, "kardomat-deck: Could Not Find Windows Directory\n");
        return 1;
    }
    Scratch scratch;
    if (scratch.folder.empty()) {
        std::fprintf(err, "kardomat-deck: cannot make a temporary folder\n");
        return 1;
    }
    Program p(ui, clock, *folders, settingsCopy(scratch, *folders));
    if (student) {
        p.app.MultiUser = 1;
        ui.preset(student);
    }
    StudySession session(p);
    p.startNewRun = true;
    p.deck.openedPath = path;
    if (!openDeck(p)) return 1;
    // The first selection may have closed the deck already (the user
    // declined to go on); its records were written then.
    if (p.shell.deckOpen) Terminal(p, session, ui).run();
    if (p.shell.deckOpen) closeDeck(p);
    if (!p.lastCloseWritten) {
        std::fflush(out);
        std::fprintf(err, "kardomat-deck: the deck was closed, but its study records could not be written\n");
        return 1;
    }
    ui.say("Deck closed; study records written.");
    return 0;
}
