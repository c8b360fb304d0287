// Judging test answers again from the words a result file keeps of them: every
// kind of question, the wordings the program writes, and what cannot be judged.
#include "study/answer_rejudging.h"

#include "deck/result_reader.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Checks that judgeGivenAnswer, given a question as it was asked and the answer text a result file
// holds, reaches the same verdict the program would reach, or returns no verdict when the text
// cannot be judged. The helper `asked` parses a question and answer into pair sides, then asks
// them with fixed options and a seeded shuffle. The table test covers choices, true/false, one
// blank, several blanks and taker-judged pairs. The round-trip test writes every possible button
// selection out as text and checks that judging that text agrees with isCorrect.
AskedQuestion asked(const std::string& question, const std::string& answer, const CheckOptions& options) {
    TempDir dir;
    SideParseOptions parse;
    // The parse needs a source path, so a fresh temporary directory gives it one; it is removed
    // when the helper returns.
    parse.sourcePath = dir.path() + "/DECK.KDS";
    std::optional<PairSides> sides = parsePairSides("Q1=" + question + "$#$!A1=" + answer, 1, true, parse);
    EXPECT_TRUE(sides.has_value()) << question;
    // A fixed seed keeps the choice order the same on every run, so the expected words in the
    // cases stay valid.
    ShuffleGenerator generator(3);
    // If the parse failed, the check above has already reported it, and value_or lets the helper
    // still return a question instead of throwing.
    return askQuestion(1, sides.value_or(PairSides{}), options, {}, nullptr, generator);
}

// Shared question sides: the first has three choices, the second one blank and the third several
// blanks.
const std::string kChoices = "<MC1>Paris<MC2>Rome<MC3>Berlin%Which are capitals of Italy or Germany?";
const std::string kFillIn = "<FIB>%Capital of France?";
const std::string kBlanks = "<FCO>%The colours of the flag of Italy besides white?";

struct Case {
    const char* name;
    std::string question, answer;
    std::string given;  // as the result file holds it
    // An empty optional means judgeGivenAnswer must give no verdict, because the text does not
    // match the question or the taker judged it.
    std::optional<bool> correct;
    // The same options are used both to ask the question and to judge it.
    CheckOptions options = {};
};

}  // namespace

TEST(AnswerRejudging, FindsTheAnswerFromItsWordsAndJudgesItAsTheProgramDid) {
    // Each set of options turns on one check, so a case differs from its neighbour in that flag
    // alone.
    const CheckOptions inOrder{.checkOrder = true};
    const CheckOptions withCase{.checkCase = true};
    const std::vector<Case> cases = {
        // Choices: "Number k", two line breaks, the text, two line breaks; each break one space.
        {"one choice, right", kChoices, "<FIB>2", "Number 2  Rome  ", true},
        {"one choice, wrong", kChoices, "<FIB>2", "Number 1  Paris  ", false},
        {"two choices, right", kChoices, "<FIB>60", "Number 2\r\n\r\nRome Number 3    Berlin    ", true},
        {"two choices, one short", kChoices, "<FIB>60", "Number 2    Rome    ", false},
        {"blanks squeezed by another writer", kChoices, "<FIB>2", "Number 2 Rome", true},
        {"all of the above", kChoices, "<FIB>A", "All Of The Above", true},
        {"none of the above", kChoices, "<FIB>N", "None Of The Above", true},
        {"none given where one is right", kChoices, "<FIB>2", "None Of The Above", false},
        {"a choice that is not there", kChoices, "<FIB>2", "Number 4    Oslo    ", std::nullopt},
        {"choice words that do not fit", kChoices, "<FIB>2", "Number 2    Roma    ", std::nullopt},
        {"true", "<MC1>TrueFalse Pair%The sky is blue", "<FIB>A", "True", true},
        {"false", "<MC1>TrueFalse Pair%The sky is blue", "<FIB>A", "False", false},
        {"no", "<MC1>YesNo Pair%Is it raining?", "<FIB>N", "No", true},
        {"yes where true/false", "<MC1>TrueFalse Pair%The sky is blue", "<FIB>A", "Yes", std::nullopt},
        // One blank: the typed text, compared as the deck's options say.
        {"fill-in, case ignored", kFillIn, "<MC1>Paris", "paris", true},
        {"fill-in, case counts", kFillIn, "<MC1>Paris", "paris", false, withCase},
        {"fill-in, second answer", kFillIn, "<MC1>Paris<MC2>Lutetia", "Lutetia", true},
        {"fill-in, wrong", kFillIn, "<MC1>Paris", "Lyon", false},
        {"fill-in, cut short in the file", kFillIn, "<MC1>Paris", "Paris is the capital of ", std::nullopt},
        {"fill-in, nothing typed", kFillIn, "<MC1>Paris", "", false},
        // Several blanks: "1. text", a line break, "2. text" ...; "No Entry" for an empty field.
        {"blanks, any order", kBlanks, "<MC1>red<MC2>green", "1. green 2. red ", true},
        {"blanks, order counts", kBlanks, "<MC1>red<MC2>green", "1. green 2. red ", false, inOrder},
        {"blanks, the same twice", kBlanks, "<MC1>red<MC2>green", "1. red 2. red ", false},
        {"blanks, one empty", kBlanks, "<MC1>red<MC2>green", "1. red 2. No Entry ", false},
        {"blanks, words of a blank kept", kBlanks, "<MC1>dark red<MC2>green", "1. dark red 2. green ", true},
        {"blanks, one missing", kBlanks, "<MC1>red<MC2>green", "1. red ", std::nullopt},
        // The taker judged these.
        {"standard pair", "Capital of Spain?", "Madrid", "Madrid", std::nullopt},
        {"fill-in judged by the taker", kFillIn, "<MC1>Paris", "Paris", std::nullopt, {.fibAsStandard = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing optionals fails when a verdict appears where none was expected, as well as
        // when the verdict is wrong.
        EXPECT_EQ(judgeGivenAnswer(asked(c.question, c.answer, c.options), c.given, c.options), c.correct);
    }
}

TEST(AnswerRejudging, EveryChoiceSelectionReadsBackAsItselfWhenWritten) {
    // Whatever the taker selects, the words written into the file judge alike.
    const AskedQuestion q = asked(kChoices, "<FIB>50", {});
    // Bits 0 to 7 cover every subset of the three buttons, none and all included; for example,
    // bits 5 selects buttons 0 and 2.
    for (unsigned bits = 0; bits < 8; ++bits) {
        ButtonSelection selected{};
        for (int k = 0; k < 3; ++k) selected[std::size_t(k)] = (bits >> k) & 1u;
        const ChoiceAnswer answer = answerFromChoiceButtons(selected, q.choices, q.order);
        SCOPED_TRACE(answer.answer);
        // The program's own verdict on the selection is the reference the written text must match.
        const bool right = isCorrect(q, answer.answer, {}).verdict == Verdict::Correct;
        // Comparing with a plain bool also requires a verdict, so every written selection must be
        // judgeable.
        EXPECT_EQ(judgeGivenAnswer(q, resultFieldText(answer.myAnswer), {}), right);
    }
}
