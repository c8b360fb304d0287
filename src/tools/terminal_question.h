#pragma once
// The question on show in the terminal, shared by studying and by taking a
// test: how it is printed, and how a typed line answers it.

#include "study/answer_check.h"
#include "study/answer_choices.h"

#include <optional>
#include <string>
#include <vector>

class StudySession;
class TerminalUi;

/// The kind of question in words ("multiple choice", "fill in the blanks"...).
const char* questionKindName(QuestionKind kind);

/// Prints the question of the pair `study` asked, under `head` ("Pair 3 of
/// 10 ..."): the question text, the choices numbered, and how to answer it.
void printQuestion(TerminalUi& ui, const StudySession& study, const std::string& head);

/// A typed line read as an answer to the question on show.
struct TypedAnswer {
    enum class Kind { Choices, Truth, Blanks, Reveal };
    Kind kind = Kind::Reveal;
    ButtonSelection selected{};       // Choices: the buttons pressed
    bool affirmative = false;         // Truth: true or yes
    std::vector<std::string> fields;  // Blanks: one per blank (at least one)
};

/// Reads `line` as the answer the question window would take: choice
/// numbers (separated by blanks or commas), "all" or "none"; "true"/"false"
/// or "yes"/"no" (or their first letters); fill-in fields separated by '|';
/// any line reveals the answer of a standard pair. Nothing (after saying how
/// to answer) when a true/false or yes/no question got another word.
std::optional<TypedAnswer> readTypedAnswer(TerminalUi& ui, const StudySession& study, const std::string& line);
