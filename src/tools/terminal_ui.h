#pragma once
// The user interface of the terminal commands (study, and the taking of a test
// deck): the study itself goes to standard output, the program's messages and
// questions to standard error as "Caption: text", and every question the
// program asks is answered on standard input, one line each, so that a
// session can be scripted.

#include "util/user_interface.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

/// Text as the terminal shows it: line breaks as new lines, old single-byte
/// decks turned into UTF-8.
std::string terminalText(std::string_view text);

class TerminalUi : public UserInterface {
public:
    TerminalUi(std::FILE* in, std::FILE* out, std::FILE* err) : in_(in), out_(out), err_(err) {}

    /// The next input line (without its line end); nothing at the end of input.
    std::optional<std::string> readLine();
    bool ended() const { return ended_; }
    /// The study itself (questions, verdicts) goes to standard output.
    void say(const std::string& text);
    /// The program's messages and questions go to standard error, as "Caption: text".
    void tell(const std::string& text);

    /// The answer to the next password box (--password); given once, never shown.
    void presetPassword(std::optional<std::string> password) { password_ = std::move(password); }
    /// The answer to the next input box (a student ID given as an option).
    void preset(std::optional<std::string> text) { preset_ = std::move(text); }
    /// The values the test taker dialog is closed with (OK): --first, --last
    /// and --id. Given once: a dialog asked again (the program refused the
    /// values) is closed without OK, so the test is not given.
    void presetTestTaker(TestTaker taker) { taker_ = std::move(taker); }
    /// The answer to a Yes/No question asked once the input has ended: No
    /// unless set (a test stores its results at the end of the input).
    void setAnswerAfterInput(bool yes) { yesAfterInput_ = yes; }

    MessageResult messageBox(const std::string& caption, const std::string& text, MessageIcon,
                             MessageButtons buttons) override;
    void showMessage(const std::string& text) override;
    bool confirm(const std::string& text) override;
    std::optional<std::string> inputBox(const std::string& caption, const std::string& prompt,
                                        const std::string&) override;
    std::optional<std::string> passwordBox(const std::string& caption, const std::string& label) override;
    void promotionMessage(const std::string& text, PromoMode mode) override;
    std::optional<TestTaker> askTestTaker(const TestTaker& shown, const std::string& helpText) override;

private:
    std::FILE* in_;
    std::FILE* out_;
    std::FILE* err_;
    bool ended_ = false;
    bool yesAfterInput_ = false;
    std::optional<std::string> password_;
    std::optional<std::string> preset_;
    std::optional<TestTaker> taker_;
};
