#pragma once
// The user interface of the command-line tool: every message goes to standard
// error as "Caption: text"; questions are answered as the options say (No
// unless --yes was given; input and password boxes are cancelled unless an
// answer was given) and the answer is printed after the question.

#include "util/user_interface.h"

#include <cstdio>
#include <map>
#include <optional>
#include <string>

class ConsoleUi : public UserInterface {
public:
    explicit ConsoleUi(std::FILE* out = stderr) : out_(out) {}

    /// The answer to every Yes/No question (and Yes/No/Cancel box).
    void setAnswer(bool yes) { yes_ = yes; }
    /// How many Yes/No questions were answered Yes.
    int yesAnswers() const { return yesAnswers_; }
    /// The answer to the next input box (for example a student ID); it is
    /// given once, later input boxes are cancelled, so no dialogue that asks
    /// again can go on for ever.
    void setInputAnswer(std::optional<std::string> text) { input_ = std::move(text); }
    /// The answer to the next password box (--password); given once.
    void setPassword(std::optional<std::string> password) { password_ = std::move(password); }
    /// The values the next test taker dialog is closed with (OK); given once,
    /// a later dialog is closed without OK.
    void setTestTaker(std::optional<TestTaker> taker) { taker_ = std::move(taker); }
    /// The answer to the Yes/No questions with this caption, instead of the
    /// general one.
    void setAnswerFor(const std::string& caption, bool yes) { answers_[caption] = yes; }

    MessageResult messageBox(const std::string& caption, const std::string& text, MessageIcon icon,
                             MessageButtons buttons) override;
    void showMessage(const std::string& text) override;
    bool confirm(const std::string& text) override;
    std::optional<std::string> inputBox(const std::string& caption, const std::string& prompt,
                                        const std::string& initialText) override;
    std::optional<std::string> passwordBox(const std::string& caption, const std::string& label) override;
    void promotionMessage(const std::string& text, PromoMode mode) override;
    std::optional<TestTaker> askTestTaker(const TestTaker& shown, const std::string& helpText) override;

private:
    void print(const std::string& caption, const std::string& text, const char* answer = nullptr);

    std::FILE* out_;
    bool yes_ = false;
    int yesAnswers_ = 0;
    std::optional<std::string> input_;
    std::optional<std::string> password_;
    std::optional<TestTaker> taker_;
    std::map<std::string, bool> answers_;
    bool answerFor(const std::string& caption) const;
};
