/*
 * Checks how a pair is turned into a question and how an answer to it is judged. Pair text in its
 * stored form ("Qn=...$#$!An=...") is parsed into sides. classify then picks a QuestionForm from
 * the sides and the CheckOptions, and askQuestion adds the choices and their order using a seeded
 * ShuffleGenerator. The question window's buttons or blank fields become an answer code plus a "my
 * answer" text through answerFrom*. isCorrect turns that code into a Verdict and the
 * correct-answer text. Automatic multiple choice draws its wrong choices from a table of the
 * deck's standard pairs. The last group runs the same path through an open deck held in a program
 * (prepareQuestion, checkTestAnswer, checkOptions), where parser problems surface as scripted-UI
 * messages.
 */
#include "study/answer_check.h"
#include "study/answer_choices.h"

#include "deck/pair_store.h"
#include "state/program.h"

#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

using QK = QuestionKind;

// Builds a pair's stored text; for example, pairText(2, "Two?", "Zwei") gives
// "Q2=Two?$#$!A2=Zwei".
std::string pairText(int n, const std::string& question, const std::string& answer) {
    return "Q" + std::to_string(n) + "=" + question + "$#$!A" + std::to_string(n) + "=" + answer;
}

// Parses pairs of a deck that lies in a fresh, empty folder.
struct Pairs {
    // The folder stays empty, so no side files are found. sourcePath names DECK.KDS there,
    // although that file is never written.
    TempDir dir;
    SideParseOptions options;
    Pairs() { options.sourcePath = dir.path() + "/DECK.KDS"; }

    // A pair that fails to parse fails the test but returns default PairSides, so the cases that
    // follow still run.
    PairSides sides(const std::string& question, const std::string& answer, int n = 1) {
        const std::optional<PairSides> s = parsePairSides(pairText(n, question, answer), n, false, options);
        EXPECT_TRUE(s.has_value()) << question;
        return s.value_or(PairSides{});
    }
    // Pair `n` set up to be asked, with a fixed shuffle seed.
    AskedQuestion ask(const std::string& question, const std::string& answer, const CheckOptions& o = {},
                      const StandardPairTable& table = {}, int n = 1, std::uint64_t seed = 7) {
        // A fresh generator per call, so the same seed yields the same choices and order (see
        // AskedFromAFourPairDeck).
        ShuffleGenerator generator(seed);
        return askQuestion(n, sides(question, answer, n), o, table, nullptr, generator);
    }
};

// An order given by the choice shown at each button.
ChoiceOrder orderOf(const std::vector<int>& displayToChoice) {
    // Fills both directions from one list of choices by button. For {3, 1, 2}: button 1 shows
    // choice 3, so choiceToDisplay[2] = 1; choice 1 is at button 2 and choice 2 at button 3. The
    // list must be a permutation of 1..count.
    ChoiceOrder order;
    order.count = int(displayToChoice.size());
    for (int k = 1; k <= order.count; ++k) {
        const int c = displayToChoice[std::size_t(k - 1)];
        order.displayToChoice[std::size_t(k - 1)] = c;
        order.choiceToDisplay[std::size_t(c - 1)] = k;
    }
    return order;
}

QuestionChoices choicesOf(const std::vector<std::string>& texts) {
    // count is the number of texts given, which must not exceed the size of choices.texts.
    QuestionChoices choices;
    choices.count = int(texts.size());
    std::copy(texts.begin(), texts.end(), choices.texts.begin());
    return choices;
}

ButtonSelection buttons(const std::vector<int>& selected) {
    ButtonSelection s{};
    // Button numbers are 1-based. Selecting button 5 among three choices still sets its slot,
    // which is how the "past the choices" case is built.
    for (int k : selected) s[std::size_t(k - 1)] = true;
    return s;
}

// True when every button maps to a choice in 1..count, that choice maps back to the same button,
// and all count choices are distinct.
bool isPermutation(const ChoiceOrder& order) {
    std::set<int> seen;
    for (int k = 1; k <= order.count; ++k) {
        const int c = order.choiceAt(k);
        if (c < 1 || c > order.count || order.buttonOf(c) != k) return false;
        seen.insert(c);
    }
    return int(seen.size()) == order.count;
}

// Questions reused below, classified respectively as three-choice multiple choice, a single blank
// and several blanks.
const std::string kMC = "<MC1>Paris<MC2>Rome<MC3>Berlin%Capital of Italy?";
const std::string kFIB = "<FIB>%Capital of France?";
const std::string kFCO = "<FCO>%The colours of the flag of Italy besides white?";

}  // namespace

// ---------------------------------------------------------------------------
// Kinds of question

TEST(Classify, KindAndAnswerFirstForEverySetting) {
    // `expected` default-constructed means a standard question asked question first.
    struct Case {
        const char* name;
        std::string question;
        std::string answer;
        CheckOptions options;
        bool randomHalf;
        QuestionForm expected;
    };
    const CheckOptions none;
    const CheckOptions ansFirst{.answerFirst = true};
    // What the cases pin down. Answer-first never reverses a choice question. A fill-in question
    // is only reversed with exactly one fill-in answer, even when the question has several blanks.
    // randomHalf counts only with randomAnswerFirst, and the lower half asks answer first.
    // pseudoMC makes a standard pair multiple choice and, with randomAnswerFirst, always answer
    // first. pseudoFIB makes a standard pair a fill-in, reversed under answerFirst. Neither
    // automatic option changes a pair that already has its own choices or blanks.
    const std::vector<Case> cases = {
        {"standard", "What is 2+2?", "Four", none, false, {}},
        {"multiple choice", kMC, "<FIB>2", none, false, {.kind = QK::MultipleChoice}},
        {"true/false", "<MC1>TrueFalse Pair%The sky is blue", "<FIB>A", none, false, {.kind = QK::TrueFalse}},
        {"yes/no", "<MC1>YesNo Pair%Is it raining?", "<FIB>N", none, false, {.kind = QK::YesNo}},
        {"marker text must be exact", "<MC1>truefalse pair%x", "<FIB>A", none, false, {.kind = QK::MultipleChoice}},
        {"fill-in", kFIB, "<MC1>Paris", none, false, {.kind = QK::FillIn}},
        {"several blanks", kFCO, "<MC1>red<MC2>green", none, false, {.kind = QK::FillInMultiple}},
        {"several blanks with one answer", kFCO, "<MC1>red", none, false, {.kind = QK::FillInMultiple}},
        {"fill-in as standard", kFIB, "<MC1>Paris", {.fibAsStandard = true}, false, {}},
        {"answer first, standard", "What is 2+2?", "Four", ansFirst, false, {.answerFirst = true}},
        {"answer first never turns choices round", kMC, "<FIB>2", ansFirst, false, {.kind = QK::MultipleChoice}},
        {"answer first, one fill-in answer", kFIB, "<MC1>Paris", ansFirst, false,
         {.kind = QK::FillIn, .answerFirst = true, .reversedFillIn = true}},
        {"answer first, several-blank question with one answer", kFCO, "<MC1>red", ansFirst, false,
         {.kind = QK::FillIn, .answerFirst = true, .reversedFillIn = true}},
        {"answer first, two fill-in answers: asked normally", kFIB, "<MC1>Paris<MC2>Lutetia", ansFirst, false,
         {.kind = QK::FillIn}},
        {"answer first, several blanks asked normally", kFCO, "<MC1>red<MC2>green", ansFirst, false,
         {.kind = QK::FillInMultiple}},
        {"answer first, fill-in as standard", kFIB, "<MC1>Paris", {.answerFirst = true, .fibAsStandard = true}, false,
         {.answerFirst = true}},
        {"random answer first, lower half", "What is 2+2?", "Four", {.randomAnswerFirst = true}, true,
         {.answerFirst = true}},
        {"random answer first, upper half", "What is 2+2?", "Four", {.randomAnswerFirst = true}, false, {}},
        {"random half unused without RandAnsFirst", "What is 2+2?", "Four", none, true, {}},
        {"automatic choices", "What is 2+2?", "Four", {.pseudoMC = true}, false,
         {.kind = QK::MultipleChoice, .automaticChoices = true}},
        {"automatic choices always answer first at random", "What is 2+2?", "Four",
         {.randomAnswerFirst = true, .pseudoMC = true}, false,
         {.kind = QK::MultipleChoice, .answerFirst = true, .automaticChoices = true}},
        {"automatic choices leave fill-in questions", kFIB, "<MC1>Paris", {.pseudoMC = true}, false,
         {.kind = QK::FillIn}},
        {"automatic fill-in", "What is 2+2?", "Four", {.pseudoFIB = true}, false,
         {.kind = QK::FillIn, .automaticFillIn = true}},
        {"automatic fill-in answer first", "What is 2+2?", "Four", {.answerFirst = true, .pseudoFIB = true}, false,
         {.kind = QK::FillIn, .answerFirst = true, .reversedFillIn = true}},
        {"automatic fill-in leaves choices", kMC, "<FIB>2", {.pseudoFIB = true}, false,
         {.kind = QK::MultipleChoice}},
    };
    // One Pairs instance parses every case; a failing case prints its name.
    Pairs pairs;
    for (const Case& c : cases)
        EXPECT_EQ(classify(pairs.sides(c.question, c.answer), c.options, c.randomHalf), c.expected) << c.name;
}

TEST(Classify, BlanksAreCountedInTheAnswerJustParsed) {
    // The parser keeps the fill-in answer count of the answer parsed before
    // when an answer has no fill-in tags; the blanks must not follow it.
    Pairs pairs;
    // parseSide reports through a UI; the scripted one just records.
    ScriptedUi ui;
    ParsedSide side;
    // The same ParsedSide is reused for two pairs. Pair 1's answer has three fill-in tags and pair
    // 2's has none, yet answerChoiceCount still says 3 afterwards.
    ASSERT_TRUE(parseSide(side, 'Q', 1, false, pairText(1, kFCO, "<MC1>a<MC2>b<MC3>c"), pairs.options, ui));
    ASSERT_TRUE(parseSide(side, 'A', 1, false, pairText(1, kFCO, "<MC1>a<MC2>b<MC3>c"), pairs.options, ui));
    ASSERT_TRUE(parseSide(side, 'Q', 2, false, pairText(2, kFCO, "no tags"), pairs.options, ui));
    ASSERT_TRUE(parseSide(side, 'A', 2, false, pairText(2, kFCO, "no tags"), pairs.options, ui));
    ASSERT_EQ(side.answerChoiceCount, 3);
    // fillInAnswerCount still gives 0 for that tagless answer.
    EXPECT_EQ(fillInAnswerCount(side), 0);
    EXPECT_EQ(fillInAnswerCount(pairs.sides(kFCO, "<MC1>red<MC2>green").answer), 2);
    // blankCount of an asked question is 3 for the several-blank question with three answers, 1
    // for a single blank whatever the answers, and 0 for a choice question.
    EXPECT_EQ(blankCount(pairs.ask(kFCO, "<MC1>red<MC2>green<MC3>blue")), 3);
    EXPECT_EQ(blankCount(pairs.ask(kFIB, "<MC1>red<MC2>green<MC3>blue")), 1);
    EXPECT_EQ(blankCount(pairs.ask(kMC, "<FIB>1")), 0);
}

// ---------------------------------------------------------------------------
// Answers from the question window

TEST(AnswerFromChoiceButtons, CodesAndMyAnswerTexts) {
    struct Case {
        const char* name;
        std::vector<std::string> choices;
        std::vector<int> order;  // the choice at each button
        std::vector<int> selected;
        std::string answer;
        std::string myAnswer;
    };
    const std::vector<std::string> four = {"Paris", "Rome", "Berlin", "Oslo"};
    const std::vector<std::string> six = {"a", "b", "c", "d", "e", "f"};
    // A multi-choice code is fixed by the set of choices, not by the buttons. In "shuffled:
    // choices 2 and 5", buttons 1 and 2 show choices 5 and 2 and still give 180. The my-answer
    // text lists button numbers with the texts they show: with order {3,4,2,1}, button 4 gives
    // code "1" and "Number 4 ... Paris". Selecting every choice gives "A", even for three choices,
    // and selecting none gives "N".
    const std::vector<Case> cases = {
        {"nothing selected", four, {1, 2, 3, 4}, {}, "N", "None Of The Above"},
        {"all of three, not 70", {"x", "y", "z"}, {1, 2, 3}, {1, 2, 3}, "A", "All Of The Above"},
        {"the only choice", {"x"}, {1}, {1}, "A", "All Of The Above"},
        {"one choice", four, {1, 2, 3, 4}, {2}, "2", "Number 2\r\n\r\nRome\r\n\r\n"},
        {"choices 1 and 3", four, {1, 2, 3, 4}, {1, 3}, "50",
         "Number 1\r\n\r\nParis\r\n\r\nNumber 3\r\n\r\nBerlin\r\n\r\n"},
        {"choices 2 and 3", four, {1, 2, 3, 4}, {2, 3}, "60", ""},
        {"choices 1, 2 and 6", six, {1, 2, 3, 4, 5, 6}, {1, 2, 6}, "350", ""},
        {"five of six", six, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5}, "310", ""},
        // Shown in another order, the buttons showing choices 2 and 5 still give 180.
        {"shuffled: choices 2 and 5", six, {5, 2, 6, 1, 3, 4}, {1, 2}, "180",
         "Number 1\r\n\r\ne\r\n\r\nNumber 2\r\n\r\nb\r\n\r\n"},
        {"shuffled: one choice", four, {3, 4, 2, 1}, {4}, "1", "Number 4\r\n\r\nParis\r\n\r\n"},
        {"buttons past the choices are ignored", {"x", "y", "z"}, {1, 2, 3}, {5}, "N", "None Of The Above"},
    };
    for (const Case& c : cases) {
        const ChoiceAnswer a = answerFromChoiceButtons(buttons(c.selected), choicesOf(c.choices), orderOf(c.order));
        EXPECT_EQ(a.answer, c.answer) << c.name;
        // A case with an empty myAnswer checks only the code.
        if (!c.myAnswer.empty()) {
            EXPECT_EQ(a.myAnswer, c.myAnswer) << c.name;
        }
    }
}

TEST(AnswerFromTruthButtons, GiveAOrNAndTheButtonsWord) {
    // The first argument picks Yes/No over True/False wording and the second is the button
    // pressed: "A" for True or Yes, "N" for False or No.
    EXPECT_EQ(answerFromTruthButtons(false, true).answer, "A");
    EXPECT_EQ(answerFromTruthButtons(false, true).myAnswer, "True");
    EXPECT_EQ(answerFromTruthButtons(false, false).answer, "N");
    EXPECT_EQ(answerFromTruthButtons(false, false).myAnswer, "False");
    EXPECT_EQ(answerFromTruthButtons(true, true).myAnswer, "Yes");
    EXPECT_EQ(answerFromTruthButtons(true, false).answer, "N");
    EXPECT_EQ(answerFromTruthButtons(true, false).myAnswer, "No");
}

TEST(AnswerFromBlanks, TrimsAndMarksEmptyBlanks) {
    struct Case {
        std::vector<std::string> fields;
        bool several;
        std::string answer;
        std::string myAnswer;
    };
    // One blank gives its trimmed text; a blank of spaces gives "". Several blanks give each
    // trimmed value followed by "***". An empty blank becomes "BlAnK" in the code and "No Entry"
    // in the numbered my-answer lines.
    const std::vector<Case> cases = {
        {{"  Paris \t"}, false, "Paris", "Paris"},
        {{"   "}, false, "", ""},
        {{"red", "green"}, true, "red***green***", "1. red\r\n2. green\r\n"},
        {{" red ", "", "  "}, true, "red***BlAnK***BlAnK***", "1. red\r\n2. No Entry\r\n3. No Entry\r\n"},
    };
    for (const Case& c : cases) {
        const ChoiceAnswer a = answerFromBlanks(c.fields, c.several);
        EXPECT_EQ(a.answer, c.answer) << c.fields.front();
        EXPECT_EQ(a.myAnswer, c.myAnswer) << c.fields.front();
    }
}

// ---------------------------------------------------------------------------
// Order of the choices

TEST(PrepareChoices, RandomOrderIsAPermutationWithItsInverse) {
    std::set<std::vector<int>> ordersOfThree;
    // Every count from 1 to kChoiceCount, with 60 seeds each; every result must be a permutation
    // with a matching inverse.
    for (int n = 1; n <= kChoiceCount; ++n) {
        QuestionChoices choices = choicesOf(std::vector<std::string>(std::size_t(n), "x"));
        for (std::uint64_t seed = 1; seed <= 60; ++seed) {
            ShuffleGenerator generator(seed);
            const ChoiceOrder order = prepareChoices(choices, true, nullptr, generator);
            ASSERT_EQ(order.count, n);
            ASSERT_TRUE(isPermutation(order)) << "n " << n << " seed " << seed;
            if (n == 3) ordersOfThree.insert({order.choiceAt(1), order.choiceAt(2), order.choiceAt(3)});
        }
    }
    // All six orders of three choices appear within the 60 seeds.
    EXPECT_EQ(ordersOfThree.size(), 6u);  // every order of three comes up
}

TEST(PrepareChoices, ReseedsOnEveryDraw) {
    const QuestionChoices choices = choicesOf({"a", "b", "c", "d", "e"});
    ShuffleGenerator generator(11);
    ShuffleGenerator twin(11);
    const ChoiceOrder order = prepareChoices(choices, true, nullptr, generator);
    std::vector<int> expected;
    // Rebuilds the expected order from a twin generator: draw(5, true) + 1 gives a choice from 1
    // to 5, repeats are skipped, and the first five distinct draws fill buttons 1 to 5.
    // prepareChoices must follow the same sequence.
    while (expected.size() < 5) {
        const int c = twin.draw(5, true) + 1;
        if (std::find(expected.begin(), expected.end(), c) == expected.end()) expected.push_back(c);
    }
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(order.choiceAt(k), expected[std::size_t(k - 1)]);
}

TEST(PrepareChoices, IdentityUnlessRandomOrKeptOnRetry) {
    QuestionChoices own = choicesOf({"a", "b", "c", "d"});
    ShuffleGenerator generator(3);
    // Without random order the choices keep identity order.
    EXPECT_EQ(prepareChoices(own, false, nullptr, generator), identityOrder(4));

    // "Try Question Again" keeps the order of the question's own choices...
    const ChoiceOrder first = prepareChoices(own, true, nullptr, generator);
    // Given the previous order, a pair's own choices keep it on every retry, even though the
    // generator moves on.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(prepareChoices(own, true, &first, generator), first);

    // ...and shuffles automatic ones again, even without RandomizeMC.
    QuestionChoices automatic = own;
    automatic.automatic = true;
    const ChoiceOrder firstAutomatic = prepareChoices(automatic, false, nullptr, generator);
    EXPECT_TRUE(isPermutation(firstAutomatic));
    bool changed = false;
    // Automatic choices are reshuffled on every retry. Twenty tries must produce at least one
    // different order.
    for (int i = 0; i < 20; ++i) changed |= !(prepareChoices(automatic, false, &firstAutomatic, generator) == firstAutomatic);
    EXPECT_TRUE(changed);
}

// ---------------------------------------------------------------------------
// Checking

TEST(IsCorrect, FillInAnswers) {
    struct Case {
        const char* name;
        std::string question;
        std::string answer;
        CheckOptions options;
        std::vector<std::string> fields;
        Verdict verdict;
    };
    const CheckOptions caseOn{.checkCase = true};
    const CheckOptions orderOn{.checkOrder = true};
    const std::string colours = "<MC1>red<MC2>green";
    // The rules in these cases. Blanks are trimmed, and case matters only with checkCase. A blank
    // may match any accepted answer, and an empty accepted answer never matches. Several blanks
    // match in any order, but each accepted answer is used once, so "red", "red" fails; checkOrder
    // requires each blank in its own place. An empty blank matches only an accepted "BlAnK". A
    // reversed fill-in expects the question text. pseudoFIB accepts the answer text or the
    // answer's fill-in answers. fibAsStandard leaves the verdict to the user.
    const std::vector<Case> cases = {
        {"case ignored", kFIB, "<MC1>Paris", {}, {"paris"}, Verdict::Correct},
        {"case checked", kFIB, "<MC1>Paris", caseOn, {"paris"}, Verdict::Incorrect},
        {"case checked, exact", kFIB, "<MC1>Paris", caseOn, {" Paris "}, Verdict::Correct},
        {"any of the answers", kFIB, "<MC1>Paris<MC2>Lutetia", {}, {"LUTETIA"}, Verdict::Correct},
        {"wrong", kFIB, "<MC1>Paris<MC2>Lutetia", {}, {"Lyon"}, Verdict::Incorrect},
        {"empty answer", kFIB, "<MC1>Paris", {}, {""}, Verdict::Incorrect},
        {"empty accepted answers never match", kFIB, "<MC1>%<MC2>Paris", {}, {""}, Verdict::Incorrect},
        {"any order", kFCO, colours, {}, {"green", "red"}, Verdict::Correct},
        {"order checked", kFCO, colours, orderOn, {"green", "red"}, Verdict::Incorrect},
        {"in order", kFCO, colours, orderOn, {"Red", "GREEN"}, Verdict::Correct},
        {"in order, case checked", kFCO, colours, {.checkCase = true, .checkOrder = true}, {"Red", "green"},
         Verdict::Incorrect},
        {"the second red finds no answer left", kFCO, colours, {}, {"red", "red"}, Verdict::Incorrect},
        {"the second red, order checked", kFCO, colours, orderOn, {"red", "red"}, Verdict::Incorrect},
        {"an empty blank", kFCO, colours, {}, {"red", ""}, Verdict::Incorrect},
        {"an empty blank where BlAnK is expected", kFCO, "<MC1>red<MC2>BlAnK", {}, {"red", ""}, Verdict::Correct},
        {"reversed: the question text", kFIB, "<MC1>Paris", {.answerFirst = true}, {"capital of france?"},
         Verdict::Correct},
        {"reversed: the fill-in answer is not it", kFIB, "<MC1>Paris", {.answerFirst = true}, {"Paris"},
         Verdict::Incorrect},
        {"automatic: the answer text", "What is 2+2?", "Four", {.pseudoFIB = true}, {"four"}, Verdict::Correct},
        {"automatic: the answer's fill-in answers", "What is 2+2?", "<MC1>4<MC2>four%Four, of course",
         {.pseudoFIB = true}, {"4"}, Verdict::Correct},
        {"automatic, answer first: the question text", "What is 2+2?", "Four",
         {.answerFirst = true, .pseudoFIB = true}, {"What is 2+2?"}, Verdict::Correct},
        {"fill-in as standard", kFIB, "<MC1>Paris", {.fibAsStandard = true}, {"Paris"}, Verdict::UserJudges},
        {"reversed fill-in as standard", kFIB, "<MC1>Paris", {.answerFirst = true, .fibAsStandard = true},
         {"Paris"}, Verdict::UserJudges},
    };
    Pairs pairs;
    for (const Case& c : cases) {
        const AskedQuestion asked = pairs.ask(c.question, c.answer, c.options);
        // The "several" flag comes from the asked form, so a several-blank question gets the
        // "***"-joined code that isCorrect compares.
        const ChoiceAnswer a = answerFromBlanks(c.fields, asked.form.kind == QK::FillInMultiple);
        EXPECT_EQ(isCorrect(asked, a.answer, c.options).verdict, c.verdict) << c.name;
    }
}

TEST(IsCorrect, AnswerCodesAndTheCorrectAnswerText) {
    struct Case {
        const char* name;
        std::string question;
        std::string answer;
        // An empty order keeps the order askQuestion prepared.
        std::vector<int> order;  // the choice at each button; empty: as prepared
        std::string given;
        Verdict verdict;
        std::string correctAnswer;
    };
    const std::string tf = "<MC1>TrueFalse Pair%The sky is blue";
    const std::string yn = "<MC1>YesNo Pair%Is water wet?";
    // The correct-answer text names the button where the right choice shows. With order {3,1,2},
    // Rome (choice 2) is at button 3, giving "Number 3 ... Rome". Two right choices are listed in
    // button order, joined by " and ". An empty answer is always Incorrect. Fill-in answers are
    // joined with " OR ", leaving out the empty one. Several blanks are numbered on one line.
    const std::vector<Case> cases = {
        {"one choice", kMC, "<FIB>2", {}, "2", Verdict::Correct, "Number 2\r\n\r\nRome"},
        {"another choice", kMC, "<FIB>2", {}, "3", Verdict::Incorrect, "Number 2\r\n\r\nRome"},
        {"shown elsewhere", kMC, "<FIB>2", {3, 1, 2}, "2", Verdict::Correct, "Number 3\r\n\r\nRome"},
        {"two choices", kMC, "<FIB>50", {}, "50", Verdict::Correct,
         "Number 1\r\n\r\nParis and Number 3\r\n\r\nBerlin"},
        {"two choices in display order", kMC, "<FIB>50", {3, 2, 1}, "50", Verdict::Correct,
         "Number 1\r\n\r\nBerlin and Number 3\r\n\r\nParis"},
        {"one of the two is not enough", kMC, "<FIB>50", {}, "1", Verdict::Incorrect, ""},
        {"all of the above", kMC, "<FIB>A", {}, "A", Verdict::Correct, "All Of The Above"},
        {"selecting all three is A, not 70", kMC, "<FIB>70", {}, "A", Verdict::Incorrect, ""},
        {"none of the above", kMC, "<FIB>N", {}, "N", Verdict::Correct, "None Of The Above"},
        {"no answer at all", kMC, "<FIB>N", {}, "", Verdict::Incorrect, "None Of The Above"},
        {"no code and no answer", kMC, "Rome", {}, "", Verdict::Incorrect, ""},
        {"true", tf, "<FIB>A", {}, "A", Verdict::Correct, "True"},
        {"false", tf, "<FIB>N", {}, "A", Verdict::Incorrect, "False"},
        {"time ran out", tf, "<FIB>N", {}, "", Verdict::Incorrect, "False"},
        {"yes", yn, "<FIB>A", {}, "A", Verdict::Correct, "Yes"},
        {"no", yn, "<FIB>N", {}, "N", Verdict::Correct, "No"},
        {"standard", "What is 2+2?", "Four", {}, "", Verdict::UserJudges, ""},
        {"fill-in: any of them", kFIB, "<MC1>Paris<MC2>%<MC3>Lutetia", {}, "paris", Verdict::Correct,
         "Paris OR Lutetia"},
        {"several blanks: all of them", kFCO, "<MC1>red<MC2>green", {}, "red***green***", Verdict::Correct,
         "1. red 2. green"},
    };
    Pairs pairs;
    for (const Case& c : cases) {
        AskedQuestion asked = pairs.ask(c.question, c.answer);
        if (!c.order.empty()) asked.order = orderOf(c.order);
        const CheckResult result = isCorrect(asked, c.given, {});
        EXPECT_EQ(result.verdict, c.verdict) << c.name;
        // The correct-answer text is checked where a case gives one, and always for UserJudges,
        // where it must be empty.
        if (!c.correctAnswer.empty() || c.verdict == Verdict::UserJudges) {
            EXPECT_EQ(result.correctAnswer, c.correctAnswer) << c.name;
        }
    }
}

// ---------------------------------------------------------------------------
// Automatic multiple choice

namespace {

// A table of standard pairs answered "A1", "A2", ... with the given categories.
StandardPairTable tableOf(const std::vector<std::string>& categories) {
    // Entry i+1 gets question "Q<i+1>" and answer "A<i+1>"; for example, entry 3 is pair 3, "Q3",
    // "A3".
    StandardPairTable table;
    for (std::size_t i = 0; i < categories.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        table.entries.push_back({int(i + 1), "Q" + n, "A" + n, categories[i]});
    }
    return table;
}

std::vector<std::string> offered(const QuestionChoices& choices) {
    // Only the first count texts are offered; later slots are ignored.
    return std::vector<std::string>(choices.texts.begin(), choices.texts.begin() + choices.count);
}

}  // namespace

TEST(StandardPairTable, HoldsPairsWithoutChoicesOrBlanksCutTo100Bytes) {
    const std::string longAnswer(150, 'x');
    // Of the nine texts, only pairs 1, 4 and 9 enter the table. Pair 1's leading tag becomes the
    // category "Verbs" and its question text "to go". Pair 4's 150-byte answer is cut to 100
    // bytes. Pair 9 is kept even though its answer carries a code.
    const std::vector<std::string> texts = {
        pairText(1, "<NAM>Verbs%to go", "gehen"),
        pairText(2, kMC, "<FIB>2"),
        pairText(3, kFIB, "<MC1>Paris"),
        pairText(4, "Long one?", longAnswer),
        pairText(5, "<MC1>TrueFalse Pair%Sky is blue", "<FIB>A"),
        pairText(6, "<XYZ>broken", "whatever"),
        "",  // an empty slot
        pairText(8, "Answer with a stray tag", "<HC1>a<HC2>b<HC3>c<HC4>d%four comments"),
        pairText(9, "Code without choices", "<FIB>5%Nine"),
    };
    Pairs pairs;
    ScriptedUi ui;  // nothing may be shown
    // The callback hands back pair n (1-based) as a view into `texts`, which outlives the call.
    const StandardPairTable table = buildStandardPairTable(
        int(texts.size()), [&](int n) { return std::string_view(texts[std::size_t(n - 1)]); }, pairs.options);
    ASSERT_EQ(table.entries.size(), 3u);
    EXPECT_EQ(table.entries[0].pair, 1);
    EXPECT_EQ(table.entries[0].question, "to go");
    EXPECT_EQ(table.entries[0].answer, "gehen");
    EXPECT_EQ(table.entries[0].category, "Verbs");
    EXPECT_EQ(table.entries[1].pair, 4);
    EXPECT_EQ(table.entries[1].answer, std::string(100, 'x'));
    EXPECT_EQ(table.entries[1].category, "");
    EXPECT_EQ(table.entries[2].pair, 9);
    // Even the pair with the unknown tag produces no message while the table is built.
    EXPECT_TRUE(ui.calls().empty());
}

TEST(AutomaticChoices, SmallDeckOffersEveryOtherAnswerInDeckOrder) {
    ShuffleGenerator generator(5);
    const StandardPairTable table = tableOf({"", "", "", ""});
    // With four pairs, the choices are the right answer first, then every other answer in deck
    // order: A3, A1, A2, A4. Answer first, they are the questions: Q1, Q2, Q3, Q4.
    const QuestionChoices choices = automaticChoices(table, 3, "A3", "", false, generator);
    EXPECT_TRUE(choices.automatic);
    EXPECT_EQ(offered(choices), (std::vector<std::string>{"A3", "A1", "A2", "A4"}));
    // Answer first: the questions are the choices.
    EXPECT_EQ(offered(automaticChoices(table, 1, "Q1", "", true, generator)),
              (std::vector<std::string>{"Q1", "Q2", "Q3", "Q4"}));

    // Another pair with the same answer is left out, and so is its slot.
    StandardPairTable same = table;
    // Pair 4 now also answers "A3", so it is left out and only three choices remain.
    same.entries[3].answer = "A3";
    EXPECT_EQ(offered(automaticChoices(same, 3, "A3", "", false, generator)),
              (std::vector<std::string>{"A3", "A1", "A2"}));

    // Six pairs: six choices, never seven.
    EXPECT_EQ(automaticChoices(tableOf({"", "", "", "", "", ""}), 2, "A2", "", false, generator).count, 6);
    // Six pairs give six choices, even for a pair number not in the table whose answer matches
    // none of them.
    EXPECT_EQ(automaticChoices(tableOf({"", "", "", "", "", ""}), 99, "other", "", false, generator).count, 6);
}

TEST(AutomaticChoices, LargeDeckDrawsFromTheCategoryFirst) {
    // Pairs 1..7 are verbs, 8..10 nouns, 11..14 have no category.
    const StandardPairTable table =
        tableOf({"V", "V", "V", "V", "V", "V", "V", "N", "N", "N", "", "", "", ""});
    std::set<std::string> nounChoices;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        ShuffleGenerator generator(seed);
        // A verb: all five wrong choices are other verbs.
        const std::vector<std::string> verb = offered(automaticChoices(table, 1, "A1", "V", false, generator));
        ASSERT_EQ(verb.size(), 6u);
        EXPECT_EQ(verb[0], "A1");
        for (std::size_t i = 1; i < 6; ++i) {
            // The entry's number is read back from its "A<n>" text.
            const int n = std::stoi(verb[i].substr(1));
            EXPECT_TRUE(n >= 2 && n <= 7) << verb[i];
        }
        EXPECT_EQ(std::set<std::string>(verb.begin(), verb.end()).size(), 6u);

        // A noun: both other nouns, then three from anywhere.
        const std::vector<std::string> noun = offered(automaticChoices(table, 8, "A8", "N", false, generator));
        ASSERT_EQ(noun.size(), 6u);
        EXPECT_EQ(std::set<std::string>(noun.begin() + 1, noun.begin() + 3), (std::set<std::string>{"A9", "A10"}));
        EXPECT_EQ(std::set<std::string>(noun.begin(), noun.end()).size(), 6u);
        nounChoices.insert(noun.begin() + 3, noun.end());
    }
    // Across 40 seeds, more than five different fillers appear for the noun.
    EXPECT_GT(nounChoices.size(), 5u);  // the rest really is drawn from all pairs
    EXPECT_FALSE(nounChoices.count("A8"));
}

TEST(AutomaticChoices, NeverOfferTheRightAnswerTwice) {
    // Every other pair answers like pair 1, whose answer is longer than the
    // 100 bytes an entry keeps; the rest share two wrong answers.
    const std::string right = std::string(120, 'r');
    StandardPairTable table = tableOf({"C", "C", "C", "C", "C", "C", "C", "C", "C", "C"});
    for (std::size_t i = 0; i < table.entries.size(); ++i)
        table.entries[i].answer = i % 2 == 0 ? right.substr(0, 100) : (i % 4 == 1 ? "w1" : "w2");
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        ShuffleGenerator generator(seed);
        const std::vector<std::string> choices = offered(automaticChoices(table, 1, right, "C", false, generator));
        // Entries that equal the 120-byte answer cut to 100 bytes are left out, so each seed
        // offers exactly three choices: the full right answer, then w1 and w2 in either order.
        EXPECT_EQ(choices, (std::vector<std::string>{right, choices[1], choices[2]})) << seed;
        EXPECT_EQ(std::set<std::string>(choices.begin() + 1, choices.end()), (std::set<std::string>{"w1", "w2"}));
    }
}

TEST(AutomaticChoices, AskedFromAFourPairDeck) {
    Pairs pairs;
    const std::vector<std::string> texts = {
        pairText(1, "One?", "Eins"),
        pairText(2, "Two?", "Zwei"),
        pairText(3, "Three?", "Drei"),
        pairText(4, "Four?", "Vier"),
    };
    const StandardPairTable table = buildStandardPairTable(
        4, [&](int n) { return std::string_view(texts[std::size_t(n - 1)]); }, pairs.options);
    const CheckOptions options{.pseudoMC = true};
    // Pair 2, with pseudoMC and seed 21: four automatic choices, "Zwei" as choice 1, in a shuffled
    // order.
    const AskedQuestion asked = pairs.ask("Two?", "Zwei", options, table, 2, 21);
    ASSERT_TRUE(asked.form.automaticChoices);
    EXPECT_EQ(asked.choices.count, 4);
    EXPECT_EQ(asked.choices.texts[0], "Zwei");
    EXPECT_TRUE(isPermutation(asked.order));

    // The button showing choice 1 gives code "1", and the correct-answer text names that button.
    const int rightButton = asked.order.buttonOf(1);
    const ChoiceAnswer right = answerFromChoiceButtons(buttons({rightButton}), asked.choices, asked.order);
    EXPECT_EQ(right.answer, "1");
    const CheckResult result = isCorrect(asked, right.answer, options);
    EXPECT_EQ(result.verdict, Verdict::Correct);
    EXPECT_EQ(result.correctAnswer, "Number " + std::to_string(rightButton) + "\r\n\r\nZwei");
    // Any other button is wrong, and so is "A", since not every choice is right.
    const int wrongButton = rightButton == 1 ? 2 : 1;
    EXPECT_EQ(isCorrect(asked, answerFromChoiceButtons(buttons({wrongButton}), asked.choices, asked.order).answer,
                        options)
                  .verdict,
              Verdict::Incorrect);
    EXPECT_EQ(isCorrect(asked, "A", options).verdict, Verdict::Incorrect);

    // The same seed asks the same way.
    const AskedQuestion again = pairs.ask("Two?", "Zwei", options, table, 2, 21);
    EXPECT_EQ(offered(again.choices), offered(asked.choices));
    EXPECT_EQ(again.order, asked.order);

    // A deck of one standard pair: its only choice, when selected, is right.
    const AskedQuestion alone = pairs.ask("Two?", "Zwei", options, StandardPairTable{{table.entries[1]}}, 2);
    ASSERT_EQ(alone.choices.count, 1);
    const ChoiceAnswer only = answerFromChoiceButtons(buttons({1}), alone.choices, alone.order);
    EXPECT_EQ(only.answer, "A");
    EXPECT_EQ(isCorrect(alone, only.answer, options).verdict, Verdict::Correct);
}

// ---------------------------------------------------------------------------
// Asking a pair of the open deck

namespace {

struct OpenDeck : TestProgram {
    explicit OpenDeck(const std::vector<std::pair<std::string, std::string>>& pairs)
        : TestProgram({.shuffleSeed = 99}) {
        program.deck.sourcePath = dir.path() + "/DECK.KDS";
        program.deck.pairCount = int(pairs.size());
        // The store's capacity is pairs + 11. setPair takes a 0-based slot, so slot i holds the
        // text of pair i+1.
        program.deck.pairStore = std::make_unique<PairStore>(PairMode::Large, int(pairs.size()) + 11);
        for (std::size_t i = 0; i < pairs.size(); ++i)
            program.deck.pairStore->setPair(int(i), pairText(int(i + 1), pairs[i].first, pairs[i].second));
    }
};

}  // namespace

TEST(PrepareQuestion, ParsesBothSidesAndLeavesTheQuestionInCurrentSide) {
    // Pair 1 parses; pair 2 has an unknown tag in its question; pair 3's answer does not parse.
    OpenDeck deck({{kMC, "<FIB>2%Rome, of course"}, {"<XYZ>bad", "x"}, {kMC, "<FIB>5"}});
    // The arguments are the program, default options, pair 1, false, and no previous question.
    const std::optional<AskedQuestion> asked = prepareQuestion(deck.program, {}, 1, false, nullptr);
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(asked->form.kind, QK::MultipleChoice);
    EXPECT_EQ(asked->sides.answer.text, "Rome, of course");
    // Preparing leaves the question's text in deck.currentSide, without its tags.
    EXPECT_EQ(deck.program.deck.currentSide.text, "Capital of Italy?");
    EXPECT_EQ(isCorrect(*asked, "2", checkOptions(deck.program)).verdict, Verdict::Correct);
    EXPECT_TRUE(deck.ui.calls().empty());

    // A question that does not parse: the parser's message, nothing to ask.
    EXPECT_FALSE(prepareQuestion(deck.program, {}, 2, false, nullptr).has_value());
    ASSERT_EQ(deck.ui.calls().size(), 1u);
    EXPECT_EQ(deck.ui.calls()[0].caption, "Unidentified Tag Encountered");
    deck.ui.clearCalls();

    // An answer that does not parse is silent until a test deck checks it.
    const std::optional<AskedQuestion> bad = prepareQuestion(deck.program, {}, 3, false, nullptr);
    ASSERT_TRUE(bad.has_value());
    EXPECT_FALSE(bad->sides.answerParsed);
    EXPECT_TRUE(deck.ui.calls().empty());
    EXPECT_FALSE(checkTestAnswer(deck.program, *bad, "1").has_value());
    EXPECT_EQ(deck.ui.calls(), std::vector<UiCall>{plainMessage(
                                   "An Error Has Occurred In Checking The Answer - The Test Results May Not Be Valid...")});
    // A parsed question, checked in a test with a wrong answer, gives Incorrect and the
    // correct-answer text.
    const std::optional<CheckResult> good = checkTestAnswer(deck.program, *asked, "3");
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(good->verdict, Verdict::Incorrect);
    EXPECT_EQ(good->correctAnswer, "Number 2\r\n\r\nRome");
}

TEST(PrepareQuestion, TryQuestionAgainAsksTheSameWay) {
    OpenDeck deck({{"What is 2+2?", "Four"}, {"<MC1>a<MC2>b<MC3>c<MC4>d<MC5>e<MC6>f%Pick", "<FIB>A"}});
    deck.program.settings.RandAnsFirst = 1;
    deck.program.settings.RandomizeMC = 1;
    int answerFirst = 0;
    // Forty new questions, each retried five times with the first passed in. Every retry must
    // repeat its form, including the random answer-first choice.
    for (int i = 0; i < 40; ++i) {
        const std::optional<AskedQuestion> asked = prepareQuestion(deck.program, {}, 1, false, nullptr);
        ASSERT_TRUE(asked.has_value());
        answerFirst += asked->form.answerFirst;
        for (int retry = 0; retry < 5; ++retry)
            EXPECT_EQ(prepareQuestion(deck.program, {}, 1, false, &*asked)->form, asked->form);
    }
    // Answer-first must come up in more than 5 and fewer than 35 of the 40 new questions.
    EXPECT_GT(answerFirst, 5);  // about half of the new questions
    EXPECT_LT(answerFirst, 35);

    const std::optional<AskedQuestion> choices = prepareQuestion(deck.program, {}, 2, false, nullptr);
    ASSERT_TRUE(choices.has_value());
    // Retrying the six-choice pair keeps its shuffled order.
    for (int retry = 0; retry < 5; ++retry)
        EXPECT_EQ(prepareQuestion(deck.program, {}, 2, false, &*choices)->order, choices->order);
    // Another pair is a new question, whatever is passed.
    EXPECT_EQ(prepareQuestion(deck.program, {}, 1, false, &*choices)->order.count, 0);
}

TEST(BuildStandardPairTable, ReadsTheOpenDeckWithTheEditorsPendingPair) {
    // Pair 3 has a picture and a rich-text page: shown, that is a panel
    // conflict; its text is still fine for the table.
    OpenDeck deck({{"One?", "Eins"}, {kMC, "<FIB>1"}, {"<BMP>three.jpg%Three?", "Drei"}});
    // Pair 3 names a picture and has DECKQ3.RTF beside the deck.
    deck.dir.write("DECKQ3.RTF", "{\\rtf1 Three}");
    // The table holds pairs 1 and 3 (pair 2 has choices) and shows no message. Parsing pair 3's
    // question for display reports the panel conflict.
    EXPECT_EQ(buildStandardPairTable(deck.program).entries.size(), 2u);
    EXPECT_TRUE(deck.ui.calls().empty());
    EXPECT_FALSE(parseDeckSide(deck.program, 'Q', 3, false));
    ASSERT_EQ(deck.ui.calls().size(), 1u);
    EXPECT_EQ(deck.ui.calls()[0].caption, "Graphics Panel Conflict");
    deck.ui.clearCalls();

    // While the editor holds the deck, its pending text for pair 2 replaces the stored one. That
    // makes pair 2 standard, so the table grows to three entries with "Zwei" second.
    deck.program.shell.editorHoldsDeck = true;
    deck.program.pendingPair = {2, pairText(2, "Two?", "Zwei")};
    const StandardPairTable table = buildStandardPairTable(deck.program);
    ASSERT_EQ(table.entries.size(), 3u);
    EXPECT_EQ(table.entries[1].answer, "Zwei");
    EXPECT_TRUE(deck.ui.calls().empty());
}

TEST(CheckOptions, TakeTheDeckSettingsAndTheKindsInForce) {
    OpenDeck deck({});
    deck.program.settings.CheckCase = 1;
    deck.program.settings.RandAnsFirst = 1;
    // The PseudoMC setting alone leaves pseudoMC off in the options. pseudoFIB is taken from
    // program.derived instead.
    deck.program.settings.PseudoMC = 1;  // stored only: not in force
    deck.program.derived.pseudoFIB = 1;
    // Nothing sets CheckOrder or answer-first, so both stay false; CheckCase and RandAnsFirst
    // carry through.
    const CheckOptions o = checkOptions(deck.program);
    EXPECT_TRUE(o.checkCase);
    EXPECT_FALSE(o.checkOrder);
    EXPECT_TRUE(o.randomAnswerFirst);
    EXPECT_FALSE(o.answerFirst);
    EXPECT_FALSE(o.pseudoMC);
    EXPECT_TRUE(o.pseudoFIB);
}
