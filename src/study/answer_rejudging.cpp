#include "study/answer_rejudging.h"

#include "deck/result_reader.h"

#include <string>
#include <vector>

namespace {

// `text` with every run of blanks and line breaks as one space, none at the ends.
std::string squeezed(std::string_view text) {
    std::string s;
    bool blank = false;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            blank = !s.empty();
            continue;
        }
        if (blank) s += ' ';
        blank = false;
        s += c;
    }
    return s;
}

// Whether a "my answer" text, written into a result file, reads as `given`.
bool readsAs(std::string_view myAnswer, const std::string& given) {
    return squeezed(resultFieldText(myAnswer)) == given;
}

// The answer string of the choice buttons whose words read as `given`.
std::optional<std::string> choiceAnswer(const AskedQuestion& asked, const std::string& given) {
    const int shown = asked.order.count;
    for (unsigned bits = 0; bits < (1u << shown); ++bits) {
        ButtonSelection selected{};
        for (int k = 0; k < shown; ++k) selected[std::size_t(k)] = (bits >> k) & 1u;
        const ChoiceAnswer answer = answerFromChoiceButtons(selected, asked.choices, asked.order);
        if (readsAs(answer.myAnswer, given)) return answer.answer;
    }
    return std::nullopt;
}

// The answer string of several blanks worded "1. red 2. No Entry ...".
std::optional<std::string> blanksAnswer(int blanks, const std::string& given) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (int k = 1; k <= blanks; ++k) {
        const std::string number = std::to_string(k) + ".";
        if (given.compare(at, number.size(), number) != 0) return std::nullopt;
        at += number.size();
        std::size_t end = given.size();
        if (k < blanks) {
            end = given.find(" " + std::to_string(k + 1) + ".", at);
            if (end == std::string::npos) return std::nullopt;
        }
        std::string text(squeezed(given.substr(at, end - at)));
        fields.push_back(text == "No Entry" ? std::string() : text);
        at = end + (k < blanks ? 1 : 0);
    }
    const ChoiceAnswer answer = answerFromBlanks(fields, true);
    // The split is right only when the fields are worded back the same.
    if (!readsAs(answer.myAnswer, given)) return std::nullopt;
    return answer.answer;
}

}  // namespace

std::optional<bool> judgeGivenAnswer(const AskedQuestion& asked, std::string_view givenAnswer,
                                     const CheckOptions& options) {
    if (!asked.sides.answerParsed) return std::nullopt;
    const std::string given = squeezed(givenAnswer);
    std::optional<std::string> answer;
    switch (asked.form.kind) {
    case QuestionKind::Standard:
        return std::nullopt;
    case QuestionKind::MultipleChoice:
        if (asked.choices.automatic) return std::nullopt;
        if (given.empty()) return false;
        answer = choiceAnswer(asked, given);
        break;
    case QuestionKind::TrueFalse:
    case QuestionKind::YesNo: {
        if (given.empty()) return false;
        const bool yesNo = asked.form.kind == QuestionKind::YesNo;
        for (const bool affirmative : {true, false}) {
            const ChoiceAnswer a = answerFromTruthButtons(yesNo, affirmative);
            if (readsAs(a.myAnswer, given)) answer = a.answer;
        }
        break;
    }
    case QuestionKind::FillIn:
        // A typed answer never ends with a blank: one that does was cut short
        // when it was written.
        if (!givenAnswer.empty() && (givenAnswer.back() == ' ' || givenAnswer.size() >= 290)) return std::nullopt;
        answer = std::string(givenAnswer);
        break;
    case QuestionKind::FillInMultiple:
        if (given.empty()) return false;
        answer = blanksAnswer(blankCount(asked), given);
        break;
    }
    if (!answer) return std::nullopt;
    return isCorrect(asked, *answer, options).verdict == Verdict::Correct;
}
