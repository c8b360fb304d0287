// Composing the pair text from what the editor shows, and reading it back.
#include "editor/pair_composer.h"
#include "editor/pair_reading.h"

#include "support/scripted_ui.h"

#include <gtest/gtest.h>

// Failures show the pair's fields.
void PrintTo(const EditorPair& p, std::ostream* out) {
    *out << "{type " << int(p.type) << ", q [" << p.question << "], a [" << p.answer << "], correct "
         << int(p.correct) << ", choices";
    // All six choice boxes are printed, a checked one marked with *, so a mismatch in either array
    // shows in the failure output.
    for (int i = 0; i < 6; ++i) *out << " [" << p.choices[std::size_t(i)] << (p.checked[std::size_t(i)] ? "*" : "") << "]";
    *out << ", fill-ins";
    for (const std::string& f : p.fillIns) *out << " [" << f << "]";
    *out << ", hints";
    for (const std::string& h : p.hints) *out << " [" << h << "]";
    *out << ", comments";
    for (const std::string& c : p.comments) *out << " [" << c << "]";
    *out << ", files [" << p.questionMedia << "|" << p.questionPicture << "|" << p.answerMedia << "|"
         << p.answerPicture << "], category [" << p.category << "]}";
}

namespace {

// Only question and answer are set; every other field keeps EditorPair's defaults.
EditorPair standard(const std::string& q, const std::string& a) {
    EditorPair p;
    p.question = q;
    p.answer = a;
    return p;
}

// The type is chosen through selectType, as the editor does, not by assigning type; the test
// switching to standard shows that selectType also clears fields.
EditorPair ofType(QuestionType type, const std::string& q, const std::string& a = "") {
    EditorPair p = standard(q, a);
    selectType(p, type);
    return p;
}

// Defaults: pair 1, the small pair limit on, no categories; the deck encoding keeps
// ComposeRequest's default.
std::optional<ComposedPair> compose(const EditorPair& pair, ScriptedUi& ui, int n = 1, bool smallLimit = true,
                                    const CategoryList& categories = {}) {
    ComposeRequest request;
    request.pairNumber = n;
    request.smallPairLimit = smallLimit;
    return composePair(pair, request, categories, ui);
}

struct ComposeCase {
    const char* name;
    EditorPair pair;
    const char* text;
};

// The question is always "Which?"; correct defaults to Checked, so the checks decide the answer
// code.
EditorPair multipleChoice(std::array<std::string, 6> choices, std::array<bool, 6> checked,
                          CorrectAnswer correct = CorrectAnswer::Checked) {
    EditorPair p = ofType(QuestionType::MultipleChoice, "Which?");
    p.choices = choices;
    p.checked = checked;
    p.correct = correct;
    return p;
}

}  // namespace

TEST(ComposePair, WritesEachTypeAndFieldInItsPlace) {
    EditorPair hinted = standard("Capital?", "Paris");
    hinted.hints[1] = "second hint";
    // The question side writes its tags in a fixed order: name, type, hints, sound, picture, then
    // % and the text.
    EditorPair everything = ofType(QuestionType::FillIn, "The ___ is blue", "");
    everything.fillIns = {"sky", "", "sea", "", "", ""};
    everything.category = "Nature";
    everything.hints = {"h1", "", "h3"};
    everything.comments = {"c1", "", ""};
    everything.questionMedia = "q.wav";
    everything.questionPicture = "q.jpg";
    everything.answerMedia = "a.mp3";
    // File names are escaped like text: % doubles and < doubles, giving "50%%off <<1>.png".
    everything.answerPicture = "50%off <1>.png";
    EditorPair multipleFill = ofType(QuestionType::MultipleFillIn, "Name two", "Both needed");
    multipleFill.fillIns = {"a", "b", "", "", "", ""};
    // The note is shown in the answer box but not stored, as the true/false row expects an answer
    // of only <FIB>N.
    EditorPair trueFalse = ofType(QuestionType::TrueFalse, "The earth is flat", kAutomaticAnswerNote);
    // None is stored as <FIB>N, which the clipboard test shows as False.
    trueFalse.correct = CorrectAnswer::None;
    // A yes/no pair left at its default correct value is stored as <FIB>A.
    EditorPair yesNo = ofType(QuestionType::YesNo, "Is it?");

    // In the escapes row "^" becomes "^^", each line break "^", and two breaks in a row become "^
    // ^" so they cannot be read as an escaped "^^"; CR LF and a lone CR each count as one break.
    const ComposeCase cases[] = {
        {"standard", standard("Capital of France?", "Paris"), "Q1=Capital of France?$#$!A1=Paris"},
        {"placeholders stored empty", standard(kNewQuestionText, kNewAnswerText), "Q1=$#$!A1="},
        {"placeholder only when the whole text", standard(std::string(kNewQuestionText) + "!", "x"),
         "Q1=Insert Your New Question Text Here!$#$!A1=x"},
        {"escapes and line breaks", standard("50% <b> ^\n\nnext\r\nlast\rend", "a\n"),
         "Q1=50%% <<b> ^^^ ^next^last^end$#$!A1=a^"},
        {"a hint of its own puts the %", hinted, "Q1=<HC2>second hint%Capital?$#$!A1=Paris"},
        {"every field, file names escaped", everything,
         "Q1=<NAM>Nature<FIB><HC1>h1<HC3>h3<WAV>q.wav<BMP>q.jpg%The ___ is blue$#$!"
         "A1=<MC1>sky<MC3>sea<HC1>c1<WAV>a.mp3<BMP>50%%off <<1>.png"},
        {"multiple fill-in", multipleFill, "Q1=<FCO>%Name two$#$!A1=<MC1>a<MC2>b%Both needed"},
        {"true/false, the note not stored", trueFalse, "Q1=<MC1>TrueFalse Pair%The earth is flat$#$!A1=<FIB>N"},
        {"yes/no", yesNo, "Q1=<MC1>YesNo Pair%Is it?$#$!A1=<FIB>A"},
        {"line break in a one-line box", [] {
             EditorPair p = standard("q", "a");
             // A line break in a one-line box becomes a space, not "^".
             p.comments[0] = "two\nlines";
             return p;
         }(), "Q1=q$#$!A1=<HC1>two lines%a"},
        {"switched to standard drops the choices", [] {
             // Checks set before switching to standard leave nothing in the stored text.
             EditorPair p = multipleChoice({"x", "y", "", "", "", ""}, {true, false, false, false, false, false});
             selectType(p, QuestionType::Standard);
             return p;
         }(), "Q1=Which?$#$!A1="},
    };
    for (const ComposeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUi ui;
        const std::optional<ComposedPair> out = compose(c.pair, ui);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->text, c.text);
        EXPECT_TRUE(ui.calls().empty());
    }
}

TEST(ComposePair, CodesTheCorrectChoicesByTheirPlaceAmongTheFilledOnes) {
    struct Case {
        std::array<std::string, 6> choices;
        std::array<bool, 6> checked;
        CorrectAnswer correct;
        const char* answer;
    };
    // With choices 1, 2 and 4 filled, checks on 1 and 4 mean filled positions 1 and 3, coded 50;
    // checking every filled choice gives A, checking none gives N, and All and None override the
    // checks.
    const Case cases[] = {
        // Choices 1, 2 and 4 filled: the study windows number them 1, 2, 3.
        {{"a", "b", "", "d", "", ""}, {true, false, false, true, false, false}, CorrectAnswer::Checked, "A1=<FIB>50"},
        {{"a", "b", "", "d", "", ""}, {true, true, false, true, false, false}, CorrectAnswer::Checked, "A1=<FIB>A"},
        {{"a", "b", "", "d", "", ""}, {}, CorrectAnswer::Checked, "A1=<FIB>N"},
        {{"a", "b", "", "d", "", ""}, {false, true, false, false, false, false}, CorrectAnswer::Checked, "A1=<FIB>2"},
        {{"a", "b", "", "d", "", ""}, {false, false, false, true, false, false}, CorrectAnswer::Checked, "A1=<FIB>3"},
        // A check beside an empty box counts for nothing.
        {{"a", "b", "", "d", "", ""}, {false, false, true, true, false, false}, CorrectAnswer::Checked, "A1=<FIB>3"},
        {{"only", "", "", "", "", ""}, {true, false, false, false, false, false}, CorrectAnswer::Checked, "A1=<FIB>A"},
        {{"1", "2", "3", "4", "5", "6"}, {true, true, true, true, true, false}, CorrectAnswer::Checked, "A1=<FIB>310"},
        {{"a", "b", "", "", "", ""}, {true, false, false, false, false, false}, CorrectAnswer::All, "A1=<FIB>A"},
        {{"a", "b", "", "", "", ""}, {true, false, false, false, false, false}, CorrectAnswer::None, "A1=<FIB>N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ScriptedUi ui;
        const std::optional<ComposedPair> out = compose(multipleChoice(c.choices, c.checked, c.correct), ui);
        ASSERT_TRUE(out);
        // Only the answer side is compared: the text after the four-character separator.
        EXPECT_EQ(out->text.substr(out->text.find("$#$!") + 4), c.answer);
    }
}

TEST(ComposePair, FillsATypedPairWithoutChoicesWithTheDummyAnswerAndSaysSo) {
    ScriptedUi ui;
    // Pair number 7 goes into the keys and into both warnings.
    const std::optional<ComposedPair> mc = compose(ofType(QuestionType::MultipleChoice, "q"), ui, 7);
    ASSERT_TRUE(mc);
    EXPECT_EQ(mc->text, "Q7=<MC1>Dummy Answer%q$#$!A7=<FIB>N");
    EXPECT_EQ(mc->shown.choices[0], "Dummy Answer");
    const std::optional<ComposedPair> fib = compose(ofType(QuestionType::FillIn, "q"), ui, 7);
    ASSERT_TRUE(fib);
    EXPECT_EQ(fib->text, "Q7=<FIB>%q$#$!A7=<MC1>Dummy Answer");
    // The warnings come in call order, one per compose; each still returns a stored pair.
    EXPECT_EQ(ui.calls(),
              (std::vector<UiCall>{
                  messageBoxCall("Multiple Choice Error",
                                 "Pair 7 Is A Multiple Choice Type And No Multiple Choice Possibilities (MC1...MC6) "
                                 "Were Entered. Please Return To This Pair And Correct This Problem Before "
                                 "Proceeding.  A Value Of \"Dummy Answer\" Has Been Temporarily Inserted In MC1 To "
                                 "Allow The Program To Continue.",
                                 MessageIcon::Warning),
                  messageBoxCall("Fill-In-The-Blank Error",
                                 "Pair 7 Is A Fill-In-The-Blank Type And No Fill-In-The-Blank Possibilities "
                                 "(FIB1...FIB6) Were Entered On The Answer Panel. Please Return To This Pair And "
                                 "Correct This Problem Before Proceeding.  A Value Of \"Dummy Answer\" Has Been "
                                 "Temporarily Inserted In FIB1 To Allow The Program To Continue.",
                                 MessageIcon::Warning)}));
}

// Refusals return nullopt and show one message each.
TEST(ComposePair, RefusesWhatTheDeckCannotHold) {
    const std::string sectionText =
        "The Total Contents Of A Question Or Answer Must Be Less Than 4095 Characters - This Includes All Characters "
        "Shown In EVERY Edit Box On All Four Pages Of The Editor That Relate To The Question Or Answer. This ";
    // "Q1=" and 4092 characters make 4095: stored; one more is refused.
    {
        ScriptedUi ui;
        // The small pair limit is off here, so only the 4095-character section limit applies.
        EXPECT_TRUE(compose(standard(std::string(4092, 'x'), "a"), ui, 1, false));
        EXPECT_FALSE(compose(standard(std::string(4093, 'x'), "a"), ui, 1, false));
        // "A1=" is also 3 characters, so 4093 characters make the answer 4096 as well.
        EXPECT_FALSE(compose(standard("q", std::string(4093, 'x')), ui, 1, false));
        // The first compose stored its pair silently, so only the two refusals appear, question
        // first.
        EXPECT_EQ(ui.calls(),
                  (std::vector<UiCall>{
                      messageBoxCall("Question Section Too Large",
                                     sectionText + "Question Contains A Total Of   4096 Characters And Needs To Be "
                                                   "Shortened To Fit Within The Limit.",
                                     MessageIcon::Error),
                      messageBoxCall("Answer Section Too Large",
                                     sectionText + "Answer Contains A Total Of   4096 Characters And Needs To Be "
                                                   "Shortened To Fit Within The Limit.",
                                     MessageIcon::Error)}));
    }
    {
        ScriptedUi ui;
        // Pair number 5001 is beyond the 5000-pair limit and is refused whatever its text.
        EXPECT_FALSE(compose(standard("q", "a"), ui, 5001));
        EXPECT_EQ(ui.calls().at(0).caption, "File Size Limit");
        EXPECT_EQ(ui.calls().at(0).text,
                  "For Performance Considerations, Kardomat Limits The Deck Size To 5000 Question/Answer Pairs.  This "
                  "Deck Has Reached That Limit And No More Pairs Can Be Added. ");
    }
    {
        ScriptedUi ui;
        // The separator inside a text would split the pair when it is read back, so it is refused
        // rather than escaped.
        EXPECT_FALSE(compose(standard("price $#$! now", "a"), ui, 3));
        EXPECT_EQ(ui.calls(), (std::vector<UiCall>{messageBoxCall(
                                  "Invalid Characters",
                                  "Pair 3 Cannot Be Stored Because Its Text Contains \"$#$!\", The Characters Kardomat "
                                  "Uses To Separate A Question From Its Answer.  Please Remove Them And Store The Pair "
                                  "Again.",
                                  MessageIcon::Warning)}));
    }
}

TEST(ComposePair, AsksToLiftTheSmallPairLimitAtTwentyOneHundred) {
    // 3 + 2090 + 4 + 3 = 2100 characters: the loader refuses this, so the editor asks.
    const EditorPair pair = standard(std::string(2090, 'x'), "");
    ScriptedUi ui;
    // Scripted answers are used in order: No refuses the first compose, Yes lets the second return
    // the pair with liftPairLimit set.
    ui.answer(MessageResult::No).answer(MessageResult::Yes);
    EXPECT_FALSE(compose(pair, ui));
    const std::optional<ComposedPair> lifted = compose(pair, ui);
    ASSERT_TRUE(lifted);
    EXPECT_TRUE(lifted->liftPairLimit);
    EXPECT_EQ(ui.calls().at(0).kind, UiCall::Kind::Confirm);
    EXPECT_EQ(ui.calls().at(0).text,
              "The Total Contents Of The Entire Pair, Q + A, Must Be Less Than 2100 Characters - This Includes All "
              "Characters Shown In EVERY Edit Box On All Four Pages Of The Editor. This Pair Contains A Total Of   "
              "2100 Characters And Needs To Be Shortened To Fit Within The Limit. You Can Also Change The Mode Of This "
              "File To Allow Up To 8200  Characters Per Pair, But The Deck Will Be Incompatible With  Versions Of "
              "Kardomat Older Than v6.0.  Do You Wish To Make This  Change?");
    // One less is stored without a question; in the large mode nothing is asked.
    ScriptedUi quiet;
    // 2099 characters, one below the limit, so no question is asked.
    EXPECT_TRUE(compose(standard(std::string(2089, 'x'), ""), quiet));
    // With the small limit off, the same 2100-character pair passes silently.
    EXPECT_TRUE(compose(pair, quiet, 1, false));
    EXPECT_TRUE(quiet.calls().empty());
}

TEST(ComposePair, TakesTheListedFormOfACategoryAndRefusesTheHundredAndFirst) {
    std::vector<std::string> stored = {"", "Verbs", "verbs", "0"};
    CategoryList list;
    // rebuild takes the stored names and the pair count, and rewrites stored in place so both
    // spellings share the first-listed form.
    list.rebuild(stored, 3);
    EXPECT_EQ(stored[2], "Verbs");  // one category for both spellings
    EditorPair pair = standard("q", "a");
    pair.category = "VERBS";
    ScriptedUi ui;
    std::optional<ComposedPair> out = compose(pair, ui, 1, true, list);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->text, "Q1=<NAM>VERBS%q$#$!A1=a");  // the typed form is written ...
    EXPECT_EQ(out->shown.category, "Verbs");           // ... the box shows the listed one
    EXPECT_FALSE(out->newCategory);

    // Slot 0 stays unused, so slots 1 to 100 fill the list to its 100 categories.
    std::vector<std::string> many(101, "0");
    for (int i = 1; i <= 100; ++i) many[std::size_t(i)] = "c" + std::to_string(i);
    list.rebuild(many, 100);
    pair.category = "C7";
    // "C7" matches the listed "c7" regardless of case, so it is not a new category and stays
    // within the limit.
    EXPECT_TRUE(compose(pair, ui, 1, true, list));
    pair.category = "new one";
    EXPECT_FALSE(compose(pair, ui, 1, true, list));
    EXPECT_EQ(ui.calls(), (std::vector<UiCall>{messageBoxCall(
                              "Category Limit",
                              "This Deck Has Already Used The Limit Of 100 Categories.Please Use One Of The Existing "
                              "Categories For This Pair.",
                              MessageIcon::Warning)}));
}

TEST(ComposePair, KeepsAWindows1252DeckInItsCodePageUnlessATextNeedsMore) {
    ComposeRequest request;
    // A deck not in UTF-8 is composed in Windows-1252; the editor's texts come in as UTF-8.
    request.deckUtf8 = false;
    ScriptedUi ui;
    // Both characters have single-byte forms in the code page, so the text is converted and
    // needsUtf8 stays false.
    const std::optional<ComposedPair> cafe = composePair(standard("caf\xc3\xa9", "\xe2\x82\xac"), request, {}, ui);
    ASSERT_TRUE(cafe);
    EXPECT_EQ(cafe->text, "Q1=caf\xe9$#$!A1=\x80");
    EXPECT_FALSE(cafe->needsUtf8);
    // The answer's character has no single-byte form, so the whole pair, question included, stays
    // UTF-8 and needsUtf8 is set.
    const std::optional<ComposedPair> greek = composePair(standard("caf\xc3\xa9", "\xce\xb1"), request, {}, ui);
    ASSERT_TRUE(greek);
    EXPECT_EQ(greek->text, "Q1=caf\xc3\xa9$#$!A1=\xce\xb1");
    EXPECT_TRUE(greek->needsUtf8);
}

TEST(ReadEditorPair, RecognisesTheTypeAndReadsBackWhatWasComposed) {
    EditorPair mc = multipleChoice({"a<b", "50%", "", "d", "", ""}, {true, false, false, true, false, false});
    mc.hints = {"h^1", "", "h3"};
    mc.answer = "line one\n\n\nline ^three";
    mc.questionPicture = "50%off.jpg";
    mc.category = "Cat";
    EditorPair fill = ofType(QuestionType::MultipleFillIn, "q", "");
    fill.fillIns = {"x", "", "", "", "", ""};
    EditorPair tf = ofType(QuestionType::TrueFalse, "q", kAutomaticAnswerNote);
    tf.correct = CorrectAnswer::None;
    for (const EditorPair& pair : {mc, fill, tf, standard("plain", "text")}) {
        ScriptedUi ui;
        const std::optional<ComposedPair> out = compose(pair, ui);
        ASSERT_TRUE(out);
        // The expected pair starts from shown, the pair as the editor displays it after composing,
        // and is adjusted where reading renumbers or fills in.
        EditorPair expected = out->shown;
        // Boxes fill in the order written: choice 4 comes back in box 3.
        if (expected.type == QuestionType::MultipleChoice) {
            // Choices 1, 2 and 4 come back in boxes 1 to 3, the checks move with them.
            expected.choices = {"a<b", "50%", "d", "", "", ""};
            expected.checked = {true, false, true, false, false, false};
            expected.hints = {"h^1", "h3", ""};  // hints too, as the study windows number them
        }
        // An empty multiple fill-in answer reads back as the automatic note.
        if (expected.type == QuestionType::MultipleFillIn) expected.answer = kAutomaticAnswerNote;
        // The first choice box of a true/false pair holds the type's marker text after reading.
        if (expected.type == QuestionType::TrueFalse) expected.choices[0] = "TrueFalse Pair";
        // true marks the deck as UTF-8, so no conversion is made.
        const EditorPair read = readEditorPair(out->text, true);
        EXPECT_EQ(read, expected) << out->text;
    }
}

TEST(ReadEditorPair, ReadsCodesAndPairsTheEditorDidNotWrite) {
    struct Case {
        const char* text;
        QuestionType type;
        CorrectAnswer correct;
        std::array<bool, 6> checked;
    };
    // The codes map to checks as the composing test writes them; <FIB>5 checks box 5 though only
    // two choices exist, an empty or unknown code leaves Checked with no checks, lowercase n reads
    // as None, and four hints or a missing answer side still read as standard.
    const Case cases[] = {
        {"Q1=<MC1>a<MC2>b%q$#$!A1=<FIB>30", QuestionType::MultipleChoice, CorrectAnswer::Checked,
         {true, true, false, false, false, false}},
        {"Q1=<MC1>a<MC2>b%q$#$!A1=<FIB>5", QuestionType::MultipleChoice, CorrectAnswer::Checked,
         {false, false, false, false, true, false}},
        {"Q1=<MC1>a<MC2>b%q$#$!A1=<FIB>630", QuestionType::MultipleChoice, CorrectAnswer::Checked,
         {true, true, true, true, true, true}},
        {"Q1=<MC1>a%q$#$!A1=", QuestionType::MultipleChoice, CorrectAnswer::Checked, {}},
        {"Q1=<MC1>a%q$#$!A1=<FIB>what", QuestionType::MultipleChoice, CorrectAnswer::Checked, {}},
        {"Q1=<MC1>YesNo Pair%q$#$!A1=<FIB>n", QuestionType::YesNo, CorrectAnswer::None, {}},
        {"Q1=<FIB>%q$#$!A1=<MC1>x", QuestionType::FillIn, CorrectAnswer::Unset, {}},
        {"Q1=<HC1>1<HC2>2<HC3>3<HC4>4%q$#$!A1=a", QuestionType::Standard, CorrectAnswer::Unset, {}},
        {"Q1=q$#$!", QuestionType::Standard, CorrectAnswer::Unset, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const EditorPair pair = readEditorPair(c.text, true);
        EXPECT_EQ(pair.type, c.type);
        EXPECT_EQ(pair.correct, c.correct);
        EXPECT_EQ(pair.checked, c.checked);
    }
    // A Windows-1252 deck's bytes come in as UTF-8.
    EXPECT_EQ(readEditorPair("Q1=<NAM>Caf\xe9%caf\xe9$#$!A1=\x80", false).category, "Caf\xc3\xa9");
    EXPECT_EQ(readEditorPair("Q1=caf\xe9$#$!A1=\x80", false).answer, "\xe2\x82\xac");
}
