#pragma once
// The only way the core talks to the user. The windows implement it with
// message boxes and input boxes; tests use a scripted double; the command-line
// tool writes to standard error and reads its answers from options or the
// terminal. Texts are passed exactly as the program words them, in the deck's
// bytes; "&&" in plain messages and confirmations is shown as one "&" by the
// implementation.

#include <optional>
#include <string>

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageResult { Ok, Yes, No, Cancel };

/// How the pair promotion message is shown (the deck setting PromoMessage).
enum class PromoMode {
    WaitForOk = 0,      // stays until OK is pressed
    ClosesItself = 1,   // no button; closes itself after about three seconds
    NotShown = 2,       // nothing is shown
};

/// Who takes a test: the three fields of the test taker dialog, as typed
/// (UTF-8 from the windows, the deck's bytes elsewhere).
struct TestTaker {
    std::string firstName;
    std::string lastName;
    std::string studentId;
    bool operator==(const TestTaker&) const = default;
};

class UserInterface {
public:
    virtual ~UserInterface() = default;

    /// A modal message box with its own caption, icon and buttons. Returns the
    /// button pressed (Cancel also when a Yes/No/Cancel or OK/Cancel box is
    /// closed).
    virtual MessageResult messageBox(const std::string& caption, const std::string& text,
                                     MessageIcon icon, MessageButtons buttons) = 0;
    /// A plain message with the program's title as caption and an OK button.
    virtual void showMessage(const std::string& text) = 0;
    /// A confirmation with Yes and No; true for Yes.
    virtual bool confirm(const std::string& text) = 0;
    /// A one-line input box; nothing when it was cancelled.
    virtual std::optional<std::string> inputBox(const std::string& caption, const std::string& prompt,
                                                const std::string& initialText) = 0;
    /// A masked password box; nothing when it was cancelled.
    virtual std::optional<std::string> passwordBox(const std::string& caption, const std::string& label) = 0;
    /// The "Pair Promotion" message, shown as `mode` says.
    virtual void promotionMessage(const std::string& text, PromoMode mode) = 0;
    /// The test taker dialog: modal, caption "Please Enter Your Name And
    /// Student ID", the fields "First Name", "Last Name" and "Student ID"
    /// filled with `shown`, an OK button and a Help button that shows
    /// `helpText` as a plain message and leaves the dialog open. The values
    /// typed when OK is pressed; nothing when the dialog was closed without
    /// OK. The caller checks the values and asks again when they do not do.
    virtual std::optional<TestTaker> askTestTaker(const TestTaker& shown, const std::string& helpText) = 0;
};

/// A user interface that shows nothing and declines every question (No,
/// Cancel): for reading a deck quietly, and for benchmarks.
class SilentUserInterface : public UserInterface {
public:
    MessageResult messageBox(const std::string&, const std::string&, MessageIcon,
                             MessageButtons buttons) override {
        if (buttons == MessageButtons::Ok) return MessageResult::Ok;
        if (buttons == MessageButtons::OkCancel) return MessageResult::Cancel;
        return buttons == MessageButtons::YesNo ? MessageResult::No : MessageResult::Cancel;
    }
    void showMessage(const std::string&) override {}
    bool confirm(const std::string&) override { return false; }
    std::optional<std::string> inputBox(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> passwordBox(const std::string&, const std::string&) override { return std::nullopt; }
    void promotionMessage(const std::string&, PromoMode) override {}
    std::optional<TestTaker> askTestTaker(const TestTaker&, const std::string&) override { return std::nullopt; }
};
