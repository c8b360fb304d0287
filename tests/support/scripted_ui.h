#pragma once
// The scripted user-interface double: records every call in order and answers
// the questions asked from a queue. A question nobody scripted, an answer of
// the wrong kind, and answers left over at the end each fail the test.

#include "util/user_interface.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

struct UiCall {
    enum class Kind { MessageBox, Message, Confirm, Input, Password, Promotion, TestTaker };
    Kind kind = Kind::Message;
    std::string caption;  // the program title for plain messages and confirmations
    std::string text;     // the message, prompt or label
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    PromoMode mode = PromoMode::WaitForOk;
    std::string initialText;  // of an input box
    TestTaker shownTaker;     // what the test taker dialog showed in its fields

    bool operator==(const UiCall&) const = default;
};

class ScriptedUi : public UserInterface {
public:
    ~ScriptedUi() override;

    /// The answer to the next message box with Yes/No or Yes/No/Cancel buttons,
    /// or to the next confirmation (Yes or No).
    ScriptedUi& answer(MessageResult result);
    /// The answer to the next input or password box; nothing means Cancel.
    ScriptedUi& answerText(std::optional<std::string> text);

    /// The answer to the next test taker dialog: the values when OK is
    /// pressed, nothing when it is closed without OK.
    ScriptedUi& answerTestTaker(std::optional<TestTaker> taker);

    /// From now on, questions nobody scripted are answered with `result` (Cancel
    /// for input and password boxes) instead of failing the test: for runs over
    /// random input where the questions cannot be foreseen.
    ScriptedUi& answerEveryQuestion(MessageResult result);

    /// How a fault of the script is reported; GoogleTest's ADD_FAILURE when
    /// unset (Qt Test programs report through QTest::qFail).
    std::function<void(const std::string&)> onFailure;

    const std::vector<UiCall>& calls() const { return calls_; }
    /// The texts of all calls, in order.
    std::vector<std::string> texts() const;
    void clearCalls() { calls_.clear(); }

    MessageResult messageBox(const std::string& caption, const std::string& text, MessageIcon icon,
                             MessageButtons buttons) override;
    void showMessage(const std::string& text) override;
    bool confirm(const std::string& text) override;
    std::optional<std::string> inputBox(const std::string& caption, const std::string& prompt,
                                        const std::string& initialText) override;
    std::optional<std::string> passwordBox(const std::string& caption, const std::string& label) override;
    void promotionMessage(const std::string& text, PromoMode mode) override;
    /// Recorded with the caption, the help text as its text and the values shown.
    std::optional<TestTaker> askTestTaker(const TestTaker& shown, const std::string& helpText) override;

private:
    using Answer = std::variant<MessageResult, std::optional<std::string>, std::optional<TestTaker>>;
    std::optional<Answer> next(const UiCall& call);

    void fail(const testing::Message& message);

    std::vector<UiCall> calls_;
    std::deque<Answer> answers_;
    std::optional<MessageResult> everyAnswer_;
};

/// Failures show the calls as text.
void PrintTo(const UiCall& call, std::ostream* out);

/// A plain message as the double records it.
UiCall plainMessage(const std::string& text);
/// A message box as the double records it.
UiCall messageBoxCall(const std::string& caption, const std::string& text, MessageIcon icon,
                      MessageButtons buttons = MessageButtons::Ok);
