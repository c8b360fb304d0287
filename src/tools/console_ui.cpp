/*
 * Answers the program's dialogues from preset values instead of a user, writing each one as a
 * single line on the chosen stream with the answer in brackets. Yes/No boxes take a per-caption
 * answer when one was set, else the general one, and count the Yes answers. Input, password and
 * test-taker answers are held in optionals that each dialogue empties, so each is used once.
 */
#include "tools/console_ui.h"

#include "util/text.h"
#include "util/version.h"

void ConsoleUi::print(const std::string& caption, const std::string& text, const char* answer) {
    std::fprintf(out_, "%s: %s", caption.c_str(), text.c_str());
    if (answer) std::fprintf(out_, " [%s]", answer);
    std::fputc('\n', out_);
}

bool ConsoleUi::answerFor(const std::string& caption) const {
    const auto found = answers_.find(caption);
    // A caption without its own answer falls back to yes_, so setAnswerFor overrides setAnswer for
    // that caption only.
    return found == answers_.end() ? yes_ : found->second;
}

MessageResult ConsoleUi::messageBox(const std::string& caption, const std::string& text, MessageIcon,
                                    MessageButtons buttons) {
    if (buttons == MessageButtons::Ok) {
        print(caption, text);
        return MessageResult::Ok;
    }
    // OkCancel maps yes to OK and no to Cancel; every other button set except Ok is treated as
    // Yes/No, so a Yes/No/Cancel box never gets Cancel.
    const bool yes = answerFor(caption);
    const bool okCancel = buttons == MessageButtons::OkCancel;
    print(caption, text, yes ? (okCancel ? "OK" : "Yes") : (okCancel ? "Cancel" : "No"));
    yesAnswers_ += yes;
    if (okCancel) return yes ? MessageResult::Ok : MessageResult::Cancel;
    return yes ? MessageResult::Yes : MessageResult::No;
}

void ConsoleUi::showMessage(const std::string& text) {
    print(kProgramTitle, collapseDoubleAmpersands(text));
}

bool ConsoleUi::confirm(const std::string& text) {
    print(kProgramTitle, collapseDoubleAmpersands(text), yes_ ? "Yes" : "No");
    yesAnswers_ += yes_;
    return yes_;
}

std::optional<std::string> ConsoleUi::inputBox(const std::string& caption, const std::string& prompt,
                                               const std::string&) {
    std::optional<std::string> answer;
    // Swapping leaves input_ empty, so a second input box gets nullopt and prints Cancel.
    answer.swap(input_);  // given once
    print(caption, prompt, answer ? answer->c_str() : "Cancel");
    return answer;
}

std::optional<std::string> ConsoleUi::passwordBox(const std::string& caption, const std::string& label) {
    std::optional<std::string> answer;
    answer.swap(password_);  // given once
    // The password itself is never printed.
    print(caption, label, answer ? "given" : "Cancel");
    return answer;
}

void ConsoleUi::promotionMessage(const std::string& text, PromoMode mode) {
    if (mode != PromoMode::NotShown) print("Pair Promotion", text);
}

std::optional<TestTaker> ConsoleUi::askTestTaker(const TestTaker&, const std::string&) {
    std::optional<TestTaker> answer;
    answer.swap(taker_);  // given once
    const std::string given =
        answer ? answer->lastName + ", " + answer->firstName + " (" + answer->studentId + ")" : std::string("Cancel");
    print("Please Enter Your Name And Student ID", "First Name, Last Name, Student ID", given.c_str());
    return answer;
}
