#pragma once
// Answer checking: what kind of question a pair is, how it is asked, the
// answer string made from what the user typed, and whether it is right.
//
// The question window calls prepareQuestion when it shows a pair and keeps the
// AskedQuestion it returns; "Try Question Again" passes it back so the pair is
// asked the same way. It turns the user's input into an answer string with
// answerFromChoiceButtons, answerFromTruthButtons (answer_choices.h) or
// answerFromBlanks, and the answer window (or a test deck's question window)
// hands that string to isCorrect. Nothing here shows anything, except the
// parser's own messages for the question and checkTestAnswer's message.
//
// Texts made here use carriage return + line feed for line breaks.

#include "deck/pair_text.h"
#include "study/answer_choices.h"
#include "util/shuffle.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Program;

/// How the user answers a question.
enum class QuestionKind {
    Standard,        // the user looks at the answer and judges it
    MultipleChoice,  // choice buttons: the question's own choices, or automatic ones
    TrueFalse,       // "True" / "False"
    YesNo,           // "Yes" / "No"
    FillIn,          // one blank (also a reversed or automatic fill-in)
    FillInMultiple,  // one blank per fill-in answer, all answered together
};

/// The deck settings that change how questions are asked and checked (1 in the
/// settings is true here). The three automatic kinds are the values in force.
struct CheckOptions {
    bool checkCase = false;          // CheckCase: fill-in answers must match in letter case
    bool checkOrder = false;         // CheckOrder: several blanks must be answered in order
    bool randomizeChoices = false;   // RandomizeMC: own choices in random order
    bool answerFirst = false;        // AnsFirst: ask the question for the answer
    bool randomAnswerFirst = false;  // RandAnsFirst: do so for half of the questions at random
    bool pseudoMC = false;           // automatic multiple choice from standard pairs
    bool pseudoFIB = false;          // automatic fill-in from standard pairs
    bool fibAsStandard = false;      // fill-in pairs are judged by the user
};

/// The options of the program's deck settings and the automatic kinds in force.
CheckOptions checkOptions(const Program& program);

/// Both sides of one pair, parsed one after the other (the answer parse starts
/// from the question parse, so `answer` keeps the question's category, choice
/// count and fill-in flags).
struct PairSides {
    ParsedSide question;
    ParsedSide answer;
    bool answerParsed = true;  // false: the answer side has an error (nothing was shown)
};

/// Parses both sides of pair `n` (from 1) out of `pairText` without showing
/// anything. Nothing when the question side does not parse; `answerParsed`
/// tells whether the answer side did. `quiet` as for parseSide.
std::optional<PairSides> parsePairSides(std::string_view pairText, int n, bool quiet, const SideParseOptions& options);

/// The number of fill-in answers of an answer side: the position (1..6) of the
/// last one that is not empty; 0 when it has none.
int fillInAnswerCount(const ParsedSide& answer);

/// How a pair is asked.
struct QuestionForm {
    QuestionKind kind = QuestionKind::Standard;
    /// The answer side is shown as the question and the question side is what
    /// the answer window shows.
    bool answerFirst = false;
    /// Asked answer first as a fill-in: the one blank takes the question text.
    bool reversedFillIn = false;
    /// Multiple choice built from the standard pairs: choice 1 is right.
    bool automaticChoices = false;
    /// A standard pair asked as a fill-in (not answer first): the blank takes
    /// the answer's fill-in answers, or its text when it has none.
    bool automaticFillIn = false;
    bool operator==(const QuestionForm&) const = default;
};

/// The kind of a pair and whether it is shown answer first. `randomHalf` is
/// this question's random draw for RandAnsFirst (true: it came out below one
/// half); it is only read when randomAnswerFirst is set.
///
/// A question whose first choice is "TrueFalse Pair" or "YesNo Pair" is
/// true/false or yes/no, any other question with choices multiple choice;
/// these are never shown answer first. A question without choices is shown
/// answer first when answerFirst, or randomAnswerFirst and (randomHalf or
/// automatic multiple choice). Then a fill-in question with two or more fill-in
/// answers is asked normally after all, one with fewer becomes a reversed
/// fill-in; a standard pair becomes automatic multiple choice shown answer
/// first (pseudoMC: its choices are questions), else a reversed fill-in
/// (pseudoFIB), else a standard pair shown answer first.
/// Not answer first: fill-in questions are FillIn ("<FIB>") or FillInMultiple
/// ("<FCO>"), standard pairs automatic multiple choice, automatic fill-in or
/// standard. With fibAsStandard every fill-in question is Standard (reversed
/// or not) and the user judges it.
QuestionForm classify(const PairSides& sides, const CheckOptions& options, bool randomHalf);

/// One pair as it is being asked: everything the answer check needs, so that
/// the shared currentSide of the deck may be parsed again in between.
struct AskedQuestion {
    int pair = 0;  // pair number, 1..pairCount
    PairSides sides;
    QuestionForm form;
    QuestionChoices choices;  // multiple choice only (own or automatic); else count 0
    ChoiceOrder order;        // display order of `choices`
    bool randomHalf = false;  // the RandAnsFirst draw of this question, kept for "Try Question Again"
};

/// Sets pair `pair` up to be asked, from sides already parsed: the RandAnsFirst
/// draw (only when randomAnswerFirst is set and answerFirst is not; one draw
/// with `generator`), the form, the choices (automatic ones from `table`) and
/// their order. With `retryOf` of the same pair ("Try Question Again") its draw
/// and, for own choices, its order are kept; automatic choices are drawn again.
AskedQuestion askQuestion(int pair, PairSides sides, const CheckOptions& options, const StandardPairTable& table,
                          const AskedQuestion* retryOf, ShuffleGenerator& generator);

/// The question window's set-up of pair `pair` of the open deck: parses the
/// question into the deck's currentSide (the parser's messages are shown; it
/// stays there), parses the answer silently into the copy, and calls askQuestion
/// with the program's options and shuffle generator. Nothing when the question
/// did not parse (its message, if any, was shown; the window reports the syntax
/// error).
std::optional<AskedQuestion> prepareQuestion(Program& program, const StandardPairTable& table, int pair, bool quiet,
                                             const AskedQuestion* retryOf);

/// The number of blanks of the question: 1 for FillIn, the answer's fill-in
/// answer count for FillInMultiple, 0 otherwise.
int blankCount(const AskedQuestion& asked);

/// The texts a fill-in answer is compared with, in order: the question text
/// (its first 300 bytes) for a reversed fill-in; for an automatic fill-in the
/// answer's fill-in answers, or its text when it has none; for a fill-in
/// question (also one judged by the user) fill-in answers 1..n, empty ones
/// included. Empty for the other kinds.
std::vector<std::string> acceptedAnswers(const AskedQuestion& asked);

/// The answer string of the fill-in fields (their texts in order). One blank
/// (`severalBlanks` false, the first field): its text without leading and
/// trailing blanks, which is also the my-answer text. Several blanks: each
/// trimmed text followed by "***", an empty one as "BlAnK***"; the my-answer
/// text is "1. " + text (or "1. No Entry") + line break, and so on.
ChoiceAnswer answerFromBlanks(const std::vector<std::string>& fields, bool severalBlanks);

enum class Verdict {
    Correct,
    Incorrect,
    UserJudges,  // a standard pair (or a fill-in pair while fibAsStandard): no automatic check
};

struct CheckResult {
    Verdict verdict = Verdict::UserJudges;
    /// What follows "The correct answer is:" in the answer window, and the
    /// correct answer of a test result: multiple choice as in
    /// choiceCorrectAnswerText; "True"/"False" and "Yes"/"No" by the code ("A"
    /// or anything else); several blanks "1. " a1 + " 2. " a2 ...; one blank the
    /// non-empty accepted answers joined by " OR ". Empty for UserJudges.
    std::string correctAnswer;
};

/// Checks `answer` against the pair. A correct-answer code (multiple choice,
/// true/false, yes/no) must equal the answer exactly; automatic multiple choice
/// takes "1" (or "A" when choice 1 is the only one). One blank: correct when
/// the answer equals one of the non-empty accepted answers. Several blanks: the
/// answer is split at each "***" into n parts; with checkOrder part k must equal
/// answer k, otherwise each part in turn takes the first answer not yet taken
/// that equals it, and all must find one. Fill-in texts are compared ignoring
/// ASCII letter case unless checkCase.
CheckResult isCorrect(const AskedQuestion& asked, std::string_view answer, const CheckOptions& options);

/// A test deck's check of the answer to the asked pair: when its answer side
/// could not be parsed, shows the plain message "An Error Has Occurred In
/// Checking The Answer - The Test Results May Not Be Valid..." and gives
/// nothing (nothing is to be recorded); otherwise isCorrect with the program's
/// options.
std::optional<CheckResult> checkTestAnswer(Program& program, const AskedQuestion& asked, std::string_view answer);
