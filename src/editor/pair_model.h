#pragma once
// What the pair editor shows of one pair: every field of its pages, as the
// user sees and types them. Texts are UTF-8 (the deck's own encoding is dealt
// with when a pair is read in and composed); the question and answer texts
// use "\n" between lines.

#include <array>
#include <string>

/// The question types of the editor. The numbers are those the editor keeps
/// for the next new pair.
enum class QuestionType {
    Standard = 0,
    MultipleChoice = 1,
    FillIn = 2,
    TrueFalse = 3,
    YesNo = 4,
    MultipleFillIn = 5,  // fill-in where every answer must be given
};

/// Whether a type asks for the choices of the question page.
constexpr bool usesChoices(QuestionType t) { return t == QuestionType::MultipleChoice; }
/// Whether a type asks for the fill-in answers of the answer page.
constexpr bool usesFillIns(QuestionType t) {
    return t == QuestionType::FillIn || t == QuestionType::MultipleFillIn;
}
/// True/false and yes/no: two fixed answers.
constexpr bool isTwoWay(QuestionType t) { return t == QuestionType::TrueFalse || t == QuestionType::YesNo; }
/// A typed pair: one whose answer the program builds (everything but standard).
constexpr bool isTyped(QuestionType t) { return t != QuestionType::Standard; }

/// The three correct-answer buttons: "All The Above" (also True, Yes), "None
/// Of Above" (also False, No), and "From MC#" (the checked choices).
enum class CorrectAnswer { Unset, All, None, Checked };

inline constexpr int kEditorChoices = 6;
inline constexpr int kEditorHints = 3;

/// The literal texts the editor puts into a new pair.
inline constexpr const char* kNewQuestionText = "Insert Your New Question Text Here";
inline constexpr const char* kNewAnswerText = "Insert Your New Answer Text Here";
/// Put into the first choice or fill-in answer of a typed pair saved without any.
inline constexpr const char* kDummyAnswer = "Dummy Answer";
/// Shown in the answer text of a typed pair whose answer has no text of its own.
inline constexpr const char* kAutomaticAnswerNote =
    "For Fill-in-the-blank, Multiple Choice And True/False Answers, The Text Is Automatically Constructed.  If "
    "You Would Like To Insert Your Own \"Header\" For The Automatic Answer, Though, You May Do So By Replacing This "
    "Text.";

struct EditorPair {
    QuestionType type = QuestionType::Standard;
    std::string question;  // the question memo
    std::string answer;    // the answer memo
    std::array<std::string, kEditorChoices> choices;  // multiple-choice choices 1..6
    std::array<bool, kEditorChoices> checked{};        // their check marks
    CorrectAnswer correct = CorrectAnswer::Unset;
    std::array<std::string, kEditorChoices> fillIns;  // accepted fill-in answers 1..6
    std::array<std::string, kEditorHints> hints;      // shown with the question
    std::array<std::string, kEditorHints> comments;   // shown with the answer
    std::string questionMedia;    // sound or video file of the question
    std::string questionPicture;  // picture file of the question
    std::string answerMedia;
    std::string answerPicture;
    std::string category;

    bool operator==(const EditorPair&) const = default;
};

/// A new pair as the editor shows it: the two placeholder texts, every other
/// box empty, and the type `type` with its correct-answer buttons set
/// (True or Yes for the two-way types, "From MC#" for multiple choice).
EditorPair newEditorPair(QuestionType type);

/// Sets the type as clicking its button does: the correct-answer buttons of
/// the new type (All for the two-way types, Checked for multiple choice,
/// Unset for the others); the boxes keep their texts.
void selectType(EditorPair& pair, QuestionType type);
