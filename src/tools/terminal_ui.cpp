/*
 * Implements the program's dialogs for a terminal: dialog text goes to the error stream, study
 * text to the output stream, and every answer is read a line at a time from the input. Values
 * preset for an input box, the password and the test taker are handed out once, after which the
 * same dialog reads the input.
 */
#include "tools/terminal_ui.h"

#include "util/encoding.h"
#include "util/text.h"
#include "util/version.h"

std::string terminalText(std::string_view text) {
    // Text is shown with Unix line ends and as UTF-8; text that is not valid UTF-8 is converted
    // from Windows-1252.
    std::string s = replaceAll(text, "\r\n", "\n");
    return isValidUtf8(s) ? s : windows1252ToUtf8(s);
}

std::optional<std::string> TerminalUi::readLine() {
    // Once the input has ended, every later read gives nothing without touching the stream again.
    if (ended_) return std::nullopt;
    std::string line;
    int c;
    while ((c = std::fgetc(in_)) != EOF && c != '\n') line += char(c);
    // A last line without a newline is still returned; only EOF with nothing read ends the input.
    if (c == EOF && line.empty()) {
        ended_ = true;
        return std::nullopt;
    }
    // Drops the carriage return left by CRLF input.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

void TerminalUi::say(const std::string& text) { std::fprintf(out_, "%s\n", terminalText(text).c_str()); }

void TerminalUi::tell(const std::string& text) {
    // out is flushed before writing to err so the two streams appear in order on one terminal.
    std::fflush(out_);
    std::fprintf(err_, "%s\n", terminalText(text).c_str());
}

MessageResult TerminalUi::messageBox(const std::string& caption, const std::string& text, MessageIcon,
                                     MessageButtons buttons) {
    tell(caption + ": " + text);
    if (buttons == MessageButtons::Ok) return MessageResult::Ok;
    if (buttons == MessageButtons::OkCancel) {
        std::fprintf(err_, "[ok/cancel] ");
        const std::string answer = lowerCase(trimBlanks(readLine().value_or("")));
        // Anything but "o" or "ok", the end of input included, counts as Cancel.
        return answer == "o" || answer == "ok" ? MessageResult::Ok : MessageResult::Cancel;
    }
    const bool cancel = buttons == MessageButtons::YesNoCancel;
    std::fprintf(err_, cancel ? "[yes/no/cancel] " : "[yes/no] ");
    const std::optional<std::string> line = readLine();
    // With yesAfterInput_ set, an ended input answers Yes; otherwise it falls through to No.
    if (!line && yesAfterInput_) {
        std::fprintf(err_, "yes (the input has ended)\n");
        return MessageResult::Yes;
    }
    const std::string answer = lowerCase(trimBlanks(line.value_or("")));
    if (answer == "y" || answer == "yes") return MessageResult::Yes;
    if (cancel && (answer == "c" || answer == "cancel")) return MessageResult::Cancel;
    return MessageResult::No;
}

void TerminalUi::showMessage(const std::string& text) {
    tell(std::string(kProgramTitle) + ": " + collapseDoubleAmpersands(text));
}

bool TerminalUi::confirm(const std::string& text) {
    return messageBox(kProgramTitle, collapseDoubleAmpersands(text), MessageIcon::Question, MessageButtons::YesNo) ==
           MessageResult::Yes;
}

std::optional<std::string> TerminalUi::inputBox(const std::string& caption, const std::string& prompt,
                                                const std::string&) {
    if (preset_) {
        std::optional<std::string> given;
        // Swapping empties preset_, so only the first input box gets the preset value.
        given.swap(preset_);
        tell(caption + ": " + prompt + " [" + *given + "]");
        return given;
    }
    tell(caption + ": " + prompt);
    return readLine();
}

std::optional<std::string> TerminalUi::passwordBox(const std::string& caption, const std::string& label) {
    if (password_) {
        std::optional<std::string> given;
        given.swap(password_);  // --password: given once, never shown
        tell(caption + ": " + label + " [given]");
        return given;
    }
    tell(caption + ": " + label);
    return readLine();
}

void TerminalUi::promotionMessage(const std::string& text, PromoMode mode) {
    // A NotShown promotion prints nothing.
    if (mode != PromoMode::NotShown) tell("Pair Promotion: " + text);
}

std::optional<TestTaker> TerminalUi::askTestTaker(const TestTaker&, const std::string&) {
    std::optional<TestTaker> given;
    given.swap(taker_);  // given once
    // The line shows the preset taker, or Cancel when none is left; an empty result cancels the
    // dialog.
    tell("Please Enter Your Name And Student ID: First Name, Last Name, Student ID [" +
         (given ? given->lastName + ", " + given->firstName + " (" + given->studentId + ")" : std::string("Cancel")) +
         "]");
    return given;
}
