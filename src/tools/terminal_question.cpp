/*
 * Turns the StudySession's current question into terminal lines and turns one typed line back into
 * a TypedAnswer. printQuestion and readTypedAnswer both switch on the session's question kind, so
 * the instructions printed match what the reader accepts.
 */
#include "tools/terminal_question.h"

#include "session/study_session.h"
#include "tools/terminal_ui.h"
#include "util/text.h"

#include <algorithm>
#include <sstream>

const char* questionKindName(QuestionKind kind) {
    switch (kind) {
        case QuestionKind::Standard: return "standard";
        case QuestionKind::MultipleChoice: return "multiple choice";
        case QuestionKind::TrueFalse: return "true/false";
        case QuestionKind::YesNo: return "yes/no";
        case QuestionKind::FillIn: return "fill in the blank";
        case QuestionKind::FillInMultiple: return "fill in the blanks";
    }
    // Reached only for a value outside the listed kinds.
    return "";
}

void printQuestion(TerminalUi& ui, const StudySession& study, const std::string& head) {
    ui.say("");
    ui.say(head);
    ui.say("Q: " + study.questionSide().text);
    const std::vector<std::string> choices = study.choiceTexts();
    // Choices are numbered from 1; readTypedAnswer maps a typed number k back to index k - 1.
    for (std::size_t i = 0; i < choices.size(); ++i) ui.say("  " + std::to_string(i + 1) + ". " + choices[i]);
    switch (study.kind()) {
        case QuestionKind::MultipleChoice: ui.say("Answer with choice numbers, 'all' or 'none'."); break;
        case QuestionKind::TrueFalse: ui.say("Answer 'true' or 'false'."); break;
        case QuestionKind::YesNo: ui.say("Answer 'yes' or 'no'."); break;
        case QuestionKind::FillIn:
        case QuestionKind::FillInMultiple:
            ui.say("Fill in " + std::to_string(study.blanks()) + " blank(s), separated by '|'.");
            break;
        case QuestionKind::Standard: ui.say("Think of the answer, then press Enter."); break;
    }
}

std::optional<TypedAnswer> readTypedAnswer(TerminalUi& ui, const StudySession& study, const std::string& line) {
    // Choice, truth and yes/no words are compared lower-cased and trimmed; fill-in fields are
    // split from the raw line and keep their case.
    const std::string a = lowerCase(trimBlanks(line));
    TypedAnswer typed;
    switch (study.kind()) {
        case QuestionKind::MultipleChoice: {
            typed.kind = TypedAnswer::Kind::Choices;
            const int count = int(study.choiceTexts().size());
            if (a == "all") {
                for (int i = 0; i < count; ++i) typed.selected[std::size_t(i)] = true;
            } else if (a != "none") {
                // Commas become blanks, so "1,3" and "1 3" both select the first and third choice;
                // numbers outside 1..count are dropped, and reading stops at the first non-number.
                std::istringstream numbers(replaceAll(a, ",", " "));
                for (int k; numbers >> k;)
                    if (k >= 1 && k <= count) typed.selected[std::size_t(k - 1)] = true;
            }
            return typed;
        }
        case QuestionKind::TrueFalse:
        case QuestionKind::YesNo:
            if (a != "true" && a != "t" && a != "yes" && a != "y" && a != "false" && a != "f" && a != "no" &&
                a != "n") {
                ui.say("Please answer " +
                       std::string(study.kind() == QuestionKind::YesNo ? "'yes' or 'no'." : "'true' or 'false'."));
                return std::nullopt;
            }
            typed.kind = TypedAnswer::Kind::Truth;
            typed.affirmative = a == "true" || a == "t" || a == "yes" || a == "y";
            return typed;
        case QuestionKind::FillIn:
        case QuestionKind::FillInMultiple: {
            typed.kind = TypedAnswer::Kind::Blanks;
            std::string field;
            std::istringstream parts(line);
            while (std::getline(parts, field, '|')) typed.fields.emplace_back(trimBlanks(field));
            // The fields are padded with empty strings or cut to the number of blanks, at least
            // one: "Paris" for two blanks gives {"Paris", ""}.
            typed.fields.resize(std::size_t(std::max(study.blanks(), 1)));
            return typed;
        }
        // Standard questions take any line as the default Reveal kind.
        case QuestionKind::Standard: return typed;
    }
    return typed;
}
