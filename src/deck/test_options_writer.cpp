/*
 * Builds the options file text that readTestOptions reads back: the "[Test Options]" lines from
 * TestOptionsToWrite, then the "[Kardomat]" display keys copied from the deck's data file, with
 * the glossary keys last. encodeTestMessage is the reverse of introductoryText on the reading
 * side.
 */
#include "deck/test_options_writer.h"

#include "settings/deck_settings.h"
#include "util/profile_file.h"
#include "util/text.h"

namespace {

constexpr std::string_view kDeckSection = "Kardomat";
constexpr std::string_view kLineEnd = "\r\n";

void addLine(std::string& text, std::string_view key, std::string_view value) {
    text.append(key).append("=").append(value).append(kLineEnd);
}

}  // namespace

std::string encodeTestMessage(std::string_view message) {
    std::string encoded;
    for (std::size_t i = 0; i < message.size(); ++i) {
        const char c = message[i];
        if (c == '^') {
            // Carets are encoded apart from line breaks because the reader turns every "^" into a
            // line break; for example "a^b\r\nc" becomes "a#$%#$%b^c".
            encoded += "#$%#$%";
        } else if (c == '\r' || c == '\n') {
            encoded += '^';
            // CR LF counts as one break, and a lone CR or LF as one each, so "\n\r" gives "^^".
            if (c == '\r' && i + 1 < message.size() && message[i + 1] == '\n') ++i;
        } else {
            encoded += c;
        }
    }
    return encoded;
}

std::string testOptionsText(const TestOptionsToWrite& options, const ProfileFile* deckData) {
    std::string text = "[Test Options]";
    text += kLineEnd;
    addLine(text, "TestName", options.testName);
    addLine(text, "Message", options.message.empty() ? "No Message" : encodeTestMessage(options.message));
    addLine(text, "ResultDirectory", options.resultDirectory);
    addLine(text, "TimeLimitEnabled", options.timeLimit ? "1" : "0");
    // An untimed test still writes TimeLimit=1, which matches the reader's default.
    addLine(text, "TimeLimit", std::to_string(options.timeLimit.value_or(1)));
    addLine(text, "OnePassTest", options.onePass ? "1" : "0");

    text += "[Kardomat]";
    text += kLineEnd;
    if (deckData) {
        // Only keys present in the data file are copied, each read up to kTestMessageLimit bytes;
        // any other key keeps the program's default when the test is taken.
        for (std::string_view key : testDisplayKeys())
            if (deckData->hasKey(kDeckSection, key))
                addLine(text, key, deckData->readString(kDeckSection, key, "", kTestMessageLimit));
    }
    addLine(text, "ShowGlossary", "1");
    addLine(text, "UseGlossarySet", std::to_string(options.glossarySet));
    return text;
}
