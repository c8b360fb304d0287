/*
 * Stands in for the program's dialogs in tests. Every dialog method records a UiCall in calls_.
 * The methods that ask a question take the next answer from a queue that was scripted in advance
 * with answer, answerText and answerTestTaker. When that queue is empty, a result set by
 * answerEveryQuestion is fitted to the dialog; otherwise the question fails and a refusing default
 * is returned. Answers of the wrong kind also fail and return that default. Plain messages,
 * Ok-only boxes and promotions are only recorded and use up no answer.
 */
#include "support/scripted_ui.h"

#include "util/version.h"

#include <gtest/gtest.h>

namespace {
UiCall makeCall(UiCall::Kind kind, const std::string& caption, const std::string& text) {
    UiCall call;
    call.kind = kind;
    call.caption = caption;
    call.text = text;
    return call;
}

std::string describe(const UiCall& call) {
    return "\"" + call.caption + "\": \"" + call.text + "\"";
}
}  // namespace

// gtest prints a UiCall in assertion messages through this; the enum fields appear as their
// integer values.
void PrintTo(const UiCall& call, std::ostream* out) {
    *out << "{kind " << int(call.kind) << ", \"" << call.caption << "\", \"" << call.text << "\", icon "
         << int(call.icon) << ", buttons " << int(call.buttons) << ", mode " << int(call.mode) << "}";
}

// Builds the call that showMessage records, captioned with kProgramTitle, so a test can build the
// expected calls the same way.
UiCall plainMessage(const std::string& text) {
    return makeCall(UiCall::Kind::Message, kProgramTitle, text);
}

UiCall messageBoxCall(const std::string& caption, const std::string& text, MessageIcon icon,
                      MessageButtons buttons) {
    UiCall call = makeCall(UiCall::Kind::MessageBox, caption, text);
    call.icon = icon;
    call.buttons = buttons;
    return call;
}

// When onFailure is set, it receives the failure text in place of ADD_FAILURE, so a test can
// observe a failure without failing itself.
void ScriptedUi::fail(const testing::Message& message) {
    if (onFailure)
        onFailure(message.GetString());
    else
        ADD_FAILURE() << message;
}

// Leftover answers mean the code under test asked fewer questions than were scripted.
ScriptedUi::~ScriptedUi() {
    if (!answers_.empty()) fail(testing::Message() << answers_.size() << " scripted answer(s) were never asked for");
}

// Answers of all three kinds share one queue and are consumed first in, first out, whatever dialog
// asks.
ScriptedUi& ScriptedUi::answer(MessageResult result) {
    answers_.emplace_back(result);
    return *this;
}

ScriptedUi& ScriptedUi::answerText(std::optional<std::string> text) {
    answers_.emplace_back(std::move(text));
    return *this;
}

ScriptedUi& ScriptedUi::answerTestTaker(std::optional<TestTaker> taker) {
    answers_.emplace_back(std::move(taker));
    return *this;
}

// Used only once the queue is empty; queued answers always come first.
ScriptedUi& ScriptedUi::answerEveryQuestion(MessageResult result) {
    everyAnswer_ = result;
    return *this;
}

std::vector<std::string> ScriptedUi::texts() const {
    std::vector<std::string> out;
    for (const UiCall& call : calls_) out.push_back(call.text);
    return out;
}

// The call is recorded before any answer is chosen, so an unscripted question still shows up in
// calls_.
std::optional<ScriptedUi::Answer> ScriptedUi::next(const UiCall& call) {
    calls_.push_back(call);
    if (answers_.empty()) {
        if (everyAnswer_) {
            const bool textQuestion = call.kind == UiCall::Kind::Input || call.kind == UiCall::Kind::Password;
            // Input, password and test-taker dialogs get an empty value, whatever the shared
            // result is.
            if (textQuestion) return Answer(std::optional<std::string>());
            if (call.kind == UiCall::Kind::TestTaker) return Answer(std::optional<TestTaker>());
            // The shared result is fitted to the dialog's buttons: on an OkCancel box, Yes gives
            // Ok and any other result gives Cancel; outside YesNoCancel, Cancel becomes No.
            if (call.buttons == MessageButtons::OkCancel)
                return Answer(*everyAnswer_ == MessageResult::Yes ? MessageResult::Ok : MessageResult::Cancel);
            if (*everyAnswer_ == MessageResult::Cancel && call.buttons != MessageButtons::YesNoCancel)
                return Answer(MessageResult::No);
            return Answer(*everyAnswer_);
        }
        fail(testing::Message() << "unscripted question " << describe(call));
        return std::nullopt;
    }
    Answer a = std::move(answers_.front());
    answers_.pop_front();
    return a;
}

MessageResult ScriptedUi::messageBox(const std::string& caption, const std::string& text, MessageIcon icon,
                                     MessageButtons buttons) {
    const UiCall call = messageBoxCall(caption, text, icon, buttons);
    // An Ok-only box has a single possible result, so it consumes no scripted answer.
    if (buttons == MessageButtons::Ok) {
        calls_.push_back(call);
        return MessageResult::Ok;
    }
    const auto a = next(call);
    // No for a YesNo box, and Cancel for the rest.
    const MessageResult fallback = buttons == MessageButtons::YesNo ? MessageResult::No : MessageResult::Cancel;
    if (!a) return fallback;
    const MessageResult* r = std::get_if<MessageResult>(&*a);
    const bool okCancel = buttons == MessageButtons::OkCancel;
    // An OkCancel box accepts Ok or Cancel; other boxes accept Yes or No, plus Cancel only on
    // YesNoCancel. For example, a scripted Cancel on a YesNo box fails and returns No.
    const bool fits = r && (okCancel ? (*r == MessageResult::Ok || *r == MessageResult::Cancel)
                                     : (*r == MessageResult::Yes || *r == MessageResult::No ||
                                        (*r == MessageResult::Cancel && buttons == MessageButtons::YesNoCancel)));
    if (!fits) {
        fail(testing::Message() << "scripted answer does not fit the buttons of " << describe(call));
        return fallback;
    }
    return *r;
}

void ScriptedUi::showMessage(const std::string& text) {
    calls_.push_back(plainMessage(text));
}

bool ScriptedUi::confirm(const std::string& text) {
    // Recorded as a Yes/No question under kProgramTitle; only a scripted Yes returns true.
    UiCall call = makeCall(UiCall::Kind::Confirm, kProgramTitle, text);
    call.icon = MessageIcon::Question;
    call.buttons = MessageButtons::YesNo;
    const auto a = next(call);
    if (!a) return false;
    const MessageResult* r = std::get_if<MessageResult>(&*a);
    if (!r || (*r != MessageResult::Yes && *r != MessageResult::No)) {
        fail(testing::Message() << "a confirmation takes Yes or No: " << describe(call));
        return false;
    }
    return *r == MessageResult::Yes;
}

std::optional<std::string> ScriptedUi::inputBox(const std::string& caption, const std::string& prompt,
                                                const std::string& initialText) {
    UiCall call = makeCall(UiCall::Kind::Input, caption, prompt);
    call.initialText = initialText;
    const auto a = next(call);
    if (!a) return std::nullopt;
    // A scripted empty text comes back as nullopt, just like a missing answer.
    if (const auto* text = std::get_if<std::optional<std::string>>(&*a)) return *text;
    fail(testing::Message() << "an input box takes a text answer: " << describe(call));
    return std::nullopt;
}

std::optional<std::string> ScriptedUi::passwordBox(const std::string& caption, const std::string& label) {
    const UiCall call = makeCall(UiCall::Kind::Password, caption, label);
    const auto a = next(call);
    if (!a) return std::nullopt;
    if (const auto* text = std::get_if<std::optional<std::string>>(&*a)) return *text;
    fail(testing::Message() << "a password box takes a text answer: " << describe(call));
    return std::nullopt;
}

void ScriptedUi::promotionMessage(const std::string& text, PromoMode mode) {
    // Only recorded under a fixed caption, together with its mode; it never consumes an answer.
    UiCall call = makeCall(UiCall::Kind::Promotion, "Pair Promotion", text);
    call.mode = mode;
    calls_.push_back(call);
}

std::optional<TestTaker> ScriptedUi::askTestTaker(const TestTaker& shown, const std::string& helpText) {
    UiCall call = makeCall(UiCall::Kind::TestTaker, "Please Enter Your Name And Student ID", helpText);
    // The taker the dialog shows is kept on the call, so tests can check what was offered.
    call.shownTaker = shown;
    const auto a = next(call);
    if (!a) return std::nullopt;
    if (const auto* taker = std::get_if<std::optional<TestTaker>>(&*a)) return *taker;
    fail(testing::Message() << "a test taker dialog takes a test taker answer: " << describe(call));
    return std::nullopt;
}
