/*
 * Checks the text copied to the clipboard for one pair: the headings "Question n" and "Answer n",
 * the text as readers see it, and the lines each question type adds to the answer, joined by CR LF
 * with blank lines between. A parameterised table runs each case through Copier, which builds the
 * stored pair with pairText and calls clipboardText with a deck path in an empty temporary folder,
 * and each case also requires that no message was shown. Separate tests cover a side that fails to
 * parse, where one message names the problem and nothing is returned, and an empty slot. They also
 * cover deckClipboardText, which reads a loaded deck and takes the editor's pending pair only
 * while shell.editorHoldsDeck is set.
 */
#include "editor/clipboard_text.h"

#include "support/deck_text.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Part = ClipboardPart;

// Builds the stored form of pair n, for example pairText(7, "a", "b") gives "Q7=a$#$!A7=b"; both
// sides go in unescaped, so tags and escapes reach the parser exactly as the cases write them.
std::string pairText(int n, const std::string& question, const std::string& answer) {
    return "Q" + std::to_string(n) + "=" + question + "$#$!A" + std::to_string(n) + "=" + answer;
}

// Copies pairs of a deck that lies in a fresh, empty folder (no pair files).
struct Copier {
    TempDir dir;
    ScriptedUi ui;
    SideParseOptions options;
    // Only sourcePath is set and the deck file itself is never written; the other parse options
    // keep their defaults.
    Copier() { options.sourcePath = dir.path() + "/DECK.KDS"; }

    // The same n is used for the pair's keys and for the slot number, so the headings and the Q/A
    // keys always agree.
    std::optional<std::string> copy(int n, const std::string& question, const std::string& answer, Part part) {
        return clipboardText(pairText(n, question, answer), n, part, options, ui);
    }
};

// One row of the table; name becomes the instance's suffix, so it must be unique and made of
// letters, digits or underscores as gtest requires.
struct CopyCase {
    const char* name;
    int n;
    std::string question;
    std::string answer;
    Part part;
    std::string expected;
};

class ClipboardTextTest : public testing::TestWithParam<CopyCase> {};

TEST_P(ClipboardTextTest, IsThePairAsItReads) {
    const CopyCase& c = GetParam();
    Copier f;
    EXPECT_EQ(f.copy(c.n, c.question, c.answer, c.part), c.expected);
    EXPECT_TRUE(f.ui.calls().empty());
}

// The rows cover the standard, true/false, yes/no, multiple choice, fill-in and multiple fill-in
// types, and each of the three parts at least once.
const CopyCase kCopyCases[] = {
    {"StandardBoth", 7, "What is 2 + 2?", "Four", Part::Both,
     "Question 7\r\n\r\nWhat is 2 + 2?\r\n\r\nAnswer 7\r\n\r\nFour"},
    {"StandardAnswer", 7, "What is 2 + 2?", "Four", Part::Answer, "Answer 7\r\n\r\nFour"},
    // The displayed text: tags gone, escapes resolved, "^" a line break.
    {"DisplayedText", 12, "<NAM>Sums%<HC1>Count%Line one^Line two, 50%% <<b>", "x", Part::Question,
     "Question 12\r\n\r\nLine one\r\nLine two, 50% <b>"},
    {"TrueFalseBoth", 5, "<MC1>TrueFalse Pair%The sky is blue.", "<FIB>A", Part::Both,
     "Question 5\r\n\r\nThe sky is blue.\r\n\r\nAnswer 5\r\n\r\nThe correct answer is:\r\n\r\nTrue"},
    {"TrueFalseFalse", 5, "<MC1>TrueFalse Pair%The sky is green.", "<FIB>N", Part::Answer,
     "Answer 5\r\n\r\nThe correct answer is:\r\n\r\nFalse"},
    {"YesNoWithAnswerText", 2, "<MC1>YesNo Pair%Is it raining?", "<FIB>N%Look outside.", Part::Both,
     "Question 2\r\n\r\nIs it raining?\r\n\r\nAnswer 2\r\n\r\nLook outside.\r\n\r\nThe correct answer is:\r\n\r\nNo"},
    {"YesNoYes", 2, "<MC1>YesNo Pair%Is water wet?", "<FIB>A", Part::Answer,
     "Answer 2\r\n\r\nThe correct answer is:\r\n\r\nYes"},
    {"MultipleChoiceBoth", 1, "<MC1>Paris<MC2>Rome<MC3>Madrid%Capital of Italy?", "<FIB>2", Part::Both,
     "Question 1\r\n\r\nCapital of Italy?\r\n\r\n1. Paris\r\n2. Rome\r\n3. Madrid\r\n\r\n"
     "Answer 1\r\n\r\nThe correct answer is:\r\n\r\nNumber 2\r\n\r\nRome"},
    // Without choice 1 the list follows the question's line directly.
    {"MultipleChoiceWithoutChoiceOne", 3, "<MC1><MC2>Rome<MC3>Madrid%Which city?", "<FIB>3", Part::Both,
     "Question 3\r\n\r\nWhich city?\r\n2. Rome\r\n3. Madrid\r\n\r\n"
     "Answer 3\r\n\r\nThe correct answer is:\r\n\r\nNumber 3\r\n\r\nMadrid"},
    {"SeveralCorrectChoices", 4, "<MC1>Paris<MC2>Oslo<MC3>Madrid%Cities in the south?", "<FIB>50%Two cities.",
     Part::Answer,
     "Answer 4\r\n\r\nTwo cities.\r\n\r\nThe correct answer is:\r\n\r\nNumber 1\r\n\r\nParis and Number 3\r\n\r\nMadrid"},
    {"AllOfTheAbove", 4, "<MC1>Paris<MC2>Madrid%Capitals?", "<FIB>A", Part::Answer,
     "Answer 4\r\n\r\nThe correct answer is:\r\n\r\nAll Of The Above"},
    {"FillInWithoutAnswerText", 6, "<FIB>%The capital of France is ____.", "<MC1>Paris<MC2>paris", Part::Both,
     "Question 6\r\n\r\nThe capital of France is ____.\r\n\r\n"
     "Answer 6\r\n\r\nYou could have answered with any of the following:\r\n\r\n1. Paris\r\n2. paris"},
    {"FillInWithAnswerText", 6, "<FIB>%The capital of France is ____.", "<MC1>Paris%It lies on the Seine.",
     Part::Answer,
     "Answer 6\r\n\r\nIt lies on the Seine.\r\n\r\nYou could have answered with any of the following:\r\n\r\n"
     "1. Paris"},
    {"MultipleFillIn", 8, "<FCO>%The colours of the flag are ____ and ____.", "<MC1>red<MC2><MC3>white",
     Part::Answer, "Answer 8\r\n\r\nYou had to answer with all of the following:\r\n\r\n1. red\r\n3. white"},
};

// The fourth argument names each instance after its row, e.g.
// Cases/ClipboardTextTest.IsThePairAsItReads/StandardBoth.
INSTANTIATE_TEST_SUITE_P(Cases, ClipboardTextTest, testing::ValuesIn(kCopyCases),
                         [](const testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

TEST(ClipboardText, NothingWhenASideNeededDoesNotParse) {
    Copier f;
    // The answer's number has no choice: the question alone still copies.
    EXPECT_EQ(f.copy(2, "<MC1>Paris<MC2>Rome%Capital of Italy?", "<FIB>5", Part::Question),
              "Question 2\r\n\r\nCapital of Italy?\r\n\r\n1. Paris\r\n2. Rome");
    EXPECT_TRUE(f.ui.calls().empty());
    // With Both the answer is needed, and <FIB>5 names a fifth choice where the question has two,
    // so the whole copy fails with exactly one message.
    EXPECT_EQ(f.copy(2, "<MC1>Paris<MC2>Rome%Capital of Italy?", "<FIB>5", Part::Both), std::nullopt);
    ASSERT_EQ(f.ui.calls().size(), 1u);
    EXPECT_EQ(f.ui.calls()[0].caption, "Invalid Multiple Choice Answer Number");

    // The answer part needs the question's choices: a broken question stops it too.
    f.ui.clearCalls();
    // <XYZ> is not a tag the parser knows, so the question fails even though the answer text alone
    // would read.
    EXPECT_EQ(f.copy(2, "<XYZ>odd%Which?", "Fine", Part::Answer), std::nullopt);
    ASSERT_EQ(f.ui.calls().size(), 1u);
    EXPECT_EQ(f.ui.calls()[0].caption, "Unidentified Tag Encountered");

    // An empty slot has no pair to copy and says nothing.
    f.ui.clearCalls();
    // Unlike a parse failure, empty pair text gives nullopt without any message.
    EXPECT_EQ(clipboardText("", 3, Part::Both, f.options, f.ui), std::nullopt);
    EXPECT_TRUE(f.ui.calls().empty());
}

TEST(DeckClipboardText, CopiesThePairAsReadersSeeIt) {
    TestProgram f;
    // The builder's six pairs are followed by pairs 7 and 8, which the checks below read; slot 9
    // lies beyond them and copies to nullopt.
    f.loadOpen("DECK.KDS", DeckText().head().pairs(6).pair("Seven?", "Seven.").pair("caf\xE9", "th\xE9"));
    // Clearing the messages from loading lets the last check require that copying itself showed
    // none.
    f.ui.clearCalls();
    EXPECT_EQ(deckClipboardText(f.program, 7, Part::Both), "Question 7\r\n\r\nSeven?\r\n\r\nAnswer 7\r\n\r\nSeven.");
    // The deck's own bytes (Windows-1252 here): the window decodes them.
    EXPECT_EQ(deckClipboardText(f.program, 8, Part::Answer), "Answer 8\r\n\r\nth\xE9");
    EXPECT_EQ(deckClipboardText(f.program, 9, Part::Both), std::nullopt);

    // While the editor holds the deck its pending pair stands for pair 7.
    f.program.pendingPair = {7, pairText(7, "Changed?", "Changed.")};
    EXPECT_EQ(deckClipboardText(f.program, 7, Part::Question), "Question 7\r\n\r\nSeven?");
    f.program.shell.editorHoldsDeck = true;
    EXPECT_EQ(deckClipboardText(f.program, 7, Part::Question), "Question 7\r\n\r\nChanged?");
    EXPECT_TRUE(f.ui.calls().empty());
}

}  // namespace
