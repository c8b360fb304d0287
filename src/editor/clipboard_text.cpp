#include "editor/clipboard_text.h"

#include "state/program.h"
#include "study/answer_choices.h"

#include <string>

namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kEmptyLine = "\r\n\r\n";

bool isTrueFalse(const ParsedSide& question) { return question.choices[0] == kTrueFalseMarker; }
bool isYesNo(const ParsedSide& question) { return question.choices[0] == kYesNoMarker; }

// "1. " and choice 1 after an empty line, the other choices each on a line of
// their own; empty ones are left out. Fill-in answers are listed the same way.
void appendNumbered(std::string& out, const ParsedSide& side) {
    for (int k = 1; k <= kChoiceCount; ++k) {
        const std::string& text = side.choices[std::size_t(k - 1)];
        if (text.empty()) continue;
        out += k == 1 ? kEmptyLine : kLineBreak;
        out += std::to_string(k) + ". " + text;
    }
}

std::string questionPart(const ParsedSide& question, int n) {
    std::string out = "Question " + std::to_string(n);
    out += kEmptyLine;
    out += question.text;
    if (!isTrueFalse(question) && !isYesNo(question)) appendNumbered(out, question);
    return out;
}

// The right answer of a pair with a correct-answer code, as the answer window
// words it after "The correct answer is:".
std::string correctAnswerText(const ParsedSide& question, const std::string& code) {
    const bool all = code == "A";
    if (isTrueFalse(question)) return all ? "True" : "False";
    if (isYesNo(question)) return all ? "Yes" : "No";
    const QuestionChoices choices = ownChoices(question);
    return choiceCorrectAnswerText(code, choices, identityOrder(choices.count));
}

// `answer` is the answer parse that followed the question parse `question`
// (it keeps the question's fill-in kind).
std::string answerPart(const ParsedSide& question, const ParsedSide& answer, int n) {
    std::string out = "Answer " + std::to_string(n);
    out += kEmptyLine;
    const bool hasText = !answer.text.empty();
    out += answer.text;
    if (!answer.answerKey.empty()) {
        if (hasText) out += kEmptyLine;
        out += "The correct answer is:";
        out += kEmptyLine;
        out += correctAnswerText(question, answer.answerKey);
    }
    if (!answer.choices[0].empty()) {
        if (hasText) out += kEmptyLine;
        out += answer.fillInMultiple ? "You had to answer with all of the following:"
                                     : "You could have answered with any of the following:";
        // The first answer follows the phrase after an empty line.
        appendNumbered(out, answer);
    }
    return out;
}

}  // namespace

std::optional<std::string> clipboardText(std::string_view pairText, int n, ClipboardPart part,
                                         const SideParseOptions& options, UserInterface& ui) {
    ParsedSide question;
    if (!parseSide(question, 'Q', n, false, pairText, options, ui)) return std::nullopt;
    if (part == ClipboardPart::Question) return questionPart(question, n);

    ParsedSide answer = question;
    if (!parseSide(answer, 'A', n, false, pairText, options, ui)) return std::nullopt;
    if (part == ClipboardPart::Answer) return answerPart(question, answer, n);
    return questionPart(question, n) + std::string(kEmptyLine) + answerPart(question, answer, n);
}

std::optional<std::string> deckClipboardText(const Program& program, int n, ClipboardPart part) {
    if (!program.deck.pairStore) return std::nullopt;
    const std::string_view text = storedPairText(program, n);
    return clipboardText(text, n, part, sideParseOptions(program), program.ui);
}
