/*
 * Tests the helpers that read a deck's pair texts. The string-level helpers come first: finding
 * the first unescaped tag marker, collapsing doubled markers, escaping tag values, reading the
 * category name, cutting a pair into its sides, and naming a pair's attachment files. The
 * ParseSide fixture then drives parseSide against a temporary deck folder and a scripted UI that
 * records every message box, so each case checks both the parsed fields and the exact error
 * dialog. One ParsedSide is reused across the calls in a test, which lets answer parses show which
 * question fields they keep. The last test feeds huge and random input and checks the size and
 * count bounds of the parsed fields.
 */
#include "deck/pair_text.h"
#include "deck/tags.h"

#include "support/scripted_ui.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

// ---------------------------------------------------------------------------
// Tag finder, markers and escapes

TEST(FindTag, FindsTheFirstUnescapedMarker) {
    // expected is the index of the first marker that is not part of a doubled escape, or -1 when
    // there is none.
    struct Case {
        std::string text;
        char marker;
        int expected;
    };
    // Each doubled marker is skipped as an escape, so in "a<<b<c" the pair at 1 and 2 is passed
    // over and the lone "<" at 4 is found. For "<", a third marker after a pair is simply the next
    // marker: "a<<<x" gives 3. For "%", the cases below show the result pointing at the start of
    // the pair instead.
    const std::vector<Case> cases = {
        {"", '<', -1},
        {"plain", '<', -1},
        {"<", '<', 0},
        {"ab<c", '<', 2},
        {"a<<b<c", '<', 4},
        {"a<<b", '<', -1},
        {"<<<BMP>x", '<', 2},  // an escaped "<" followed by a tag
        {"<<<<", '<', -1},
        {"a%<b", '<', 2},
        {"50% off", '%', 2},
        {"50%% off", '%', -1},
        {"a%%b%c", '%', 4},
        {"x%%", '%', -1},
        // After a skipped pair a further "%" ends the value at that pair...
        {"hint%%%x", '%', 4},
        {"x%%%", '%', 1},
        {"hint%%%%x", '%', 4},
        // ...unless two more "%" follow it.
        {"hint%%%%%x", '%', 6},
        {"a%%b%%%x", '%', 4},
        // The "%" rule does not apply to "<".
        {"a<<<x", '<', 3},
        {"a<<<<<x", '<', 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findTag(c.text, c.marker), c.expected) << "\"" << c.text << "\" marker " << c.marker;
}

// rewritten reports whether resolveMarkers changed the text, and the text is changed in place.
TEST(ResolveMarkers, ResolvesRunsOfOneMarker) {
    struct Case {
        char marker;
        std::string text;
        std::string expected;
        bool rewritten;
    };
    // For "%" and "<", nothing is rewritten unless a doubled run exists. Once one does, each pair
    // becomes one marker and each leftover single is dropped, so "<<<<<" keeps two "<" and loses
    // the fifth. For "^", a pair becomes one "^" and a single becomes CRLF, with or without a run,
    // so "^^^" gives "^\r\n". An embedded NUL does not stop the scan.
    const std::vector<Case> cases = {
        {'%', "50%% off", "50% off", true},
        {'%', "50% off", "50% off", false},  // no run of two: left as written
        {'%', "a%b%%c", "ab%c", true},       // with a run, single markers go
        {'%', "%%%x", "%x", true},
        {'<', "a<<b", "a<b", true},
        {'<', "<a", "<a", false},
        {'<', "<<<<<", "<<", true},
        {'<', "50%% off", "50%% off", false},  // other markers untouched
        {'^', "a^b", "a\r\nb", true},
        {'^', "a^^b", "a^b", true},
        {'^', "^^^", "^\r\n", true},
        {'^', "^", "\r\n", true},
        {'^', "none", "none", false},
        {'^', "a\0^b"s, "a\0\r\nb"s, true},
    };
    for (const Case& c : cases) {
        // The text is copied because resolveMarkers rewrites its argument.
        std::string text = c.text;
        EXPECT_EQ(resolveMarkers(c.marker, text), c.rewritten) << c.text;
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

TEST(TagEscapes, EscapeDoublesMarkersAndUnescapeUndoesIt) {
    // Only "<" and "%" are doubled. "^" passes through, and the round trip below shows that
    // unescaping restores every value, including one with a NUL byte.
    EXPECT_EQ(escapeTagText("a<b%c^d"), "a<<b%%c^d");
    EXPECT_EQ(escapeTagText("<<%"), "<<<<%%");
    EXPECT_EQ(unescapeTagText("a<<b%%c"), "a<b%c");
    for (const std::string& value :
         {""s, "plain"s, "<"s, "%"s, "<<"s, "%%%"s, "x<<<y"s, "50% & <tag> ^^"s, "a\0<b"s}) {
        EXPECT_EQ(unescapeTagText(escapeTagText(value)), value) << value;
    }
}

// categoryName returns "0" when the line has no upper-case <NAM> tag. The value runs up to the
// next unescaped "%" or tag and can be empty, is unescaped, and is held to 20 bytes, so a
// 26-letter value keeps its first 20 letters. Only the first <NAM> counts.
TEST(CategoryName, TakesTheValueOfTheFirstNameTag) {
    struct Case {
        std::string line;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"Q1=What?", "0"},
        {"Q1=<nam>Fruit%What?", "0"},  // the tag must be upper case
        {"Q1=<NAM>Fruit%What is an apple?", "Fruit"},
        {"Q1=<NAM>Fruit<HC1>Red%What?", "Fruit"},
        {"Q1=<NAM><HC1>Red%What?", ""},
        {"Q1=<NAM>%What?", ""},
        {"Q1=<NAM>Fruit", "Fruit"},
        {"Q1=<NAM>A<<B%%C%What?", "A<B%C"},
        {"Q1=<NAM>Fruit<NAM>Veg%x", "Fruit"},
        {"Q1=<NAM>ABCDEFGHIJKLMNOPQRSTUVWXYZ%x", "ABCDEFGHIJKLMNOPQRST"},
        // Cut to 22 bytes before unescaping: eleven escaped "<" remain.
        {"Q1=<NAM>" + std::string(24, '<') + "%x", std::string(11, '<')},
        // The cut can leave the first half of an escape, which then ends the name.
        {"Q1=<NAM>" + std::string(21, 'a') + "%%b%x", std::string(20, 'a')},
    };
    for (const Case& c : cases) EXPECT_EQ(categoryName(c.line), c.expected) << c.line;
}

// ---------------------------------------------------------------------------
// Sides and pair file names

TEST(PairSides, CutsTheQuestionAndTheAnswerSide) {
    // questionSide takes the text after the first "=" up to the first "$#$!". answerSide skips as
    // many bytes after the separator as "A<n>=" has, without checking them. With n 12 the prefix
    // "A12=" is four bytes long, so "A1=Yes" loses "A1=Y" and leaves "es". Both return nothing
    // when the separator is missing, and later separators stay in the answer.
    struct Case {
        std::string pairText;
        int n;
        std::optional<std::string> question;
        std::optional<std::string> answer;
    };
    const std::vector<Case> cases = {
        {"Q12=Why?$#$!A12=Yes", 12, "Why?", "Yes"},
        {"Q12=Why?$#$!A1=Yes", 12, "Why?", "es"},  // cut by length, not at the "="
        {"Q1=a=b$#$!A1=x=y", 1, "a=b", "x=y"},
        {"Q1=a$#$!A1=", 1, "a", ""},
        {"Q1=a$#$!A1", 1, "a", ""},  // shorter than "A1="
        {"Q1a$#$!", 1, "", ""},
        {"Q1=a$#$!A1=x", 0, "a", "x"},  // pair 0 is taken as pair 1
        {"Q100=a$#$!A100=x", 100, "a", "x"},
        {"Q1=a$#$!A1=b$#$!c", 1, "a", "b$#$!c"},
        {"Q1=a", 1, std::nullopt, std::nullopt},
        {"", 1, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto q = questionSide(c.pairText);
        const auto a = answerSide(c.pairText, c.n);
        // The results are turned into optional strings so that a missing side compares equal to
        // nullopt.
        EXPECT_EQ(q ? std::optional<std::string>(*q) : std::nullopt, c.question) << c.pairText;
        EXPECT_EQ(a ? std::optional<std::string>(*a) : std::nullopt, c.answer) << c.pairText;
    }
}

TEST(PairSides, PairFileNamesUpperCaseOnlyTheFileName) {
    // Only the deck's base name is upper-cased and its extension dropped. The folder is kept as
    // written, and the side letter, pair number and given extension are appended, so a bare "abc"
    // leaves just "Q1.RTF".
    EXPECT_EQ(pairFileName("/home/me/Decks/Spanish.kds", 'Q', 3, "JPG"), "/home/me/Decks/SPANISHQ3.JPG");
    EXPECT_EQ(pairFileName("/home/me/Decks/Spanish.KDS", 'A', 120, "RTF"), "/home/me/Decks/SPANISHA120.RTF");
    EXPECT_EQ(pairFileName("abc", 'Q', 1, "RTF"), "Q1.RTF");
}

// ---------------------------------------------------------------------------
// parseSide

namespace {

// kExplanation is the fixed text that follows the side name and pair number in the
// unidentified-tag error box.
const std::string kExplanation =
    ".  A Tag Is Any Sequence Of Characters Beginning With The Character \"<\". This Character Has Special "
    "Meaning In Kardomat.  Questions Or Answers Should Not Contain A _Single_ Instance Of This Character In "
    "The Text Portion Of The Q or A.  The Kardomat Editor Handles This Automatically.  If, However, You Make "
    "Edits To The .KDS File With NotePad Or Other ANSII Editor, You Must Use TWO <'s For Each One You Wish "
    "To Appear In The Text.  Single Instances Of < Are Used To Indicate Paths (<BMP>, <WAV>), To Indicate "
    "Hints Or Comments (<HI1>..<HI3>), To Indicate Multiple Choice Questions Or Fill-In-The-Blank Answers "
    "(<MC1>..<MC6>), To Indicate Question Named Range (NAM), Or To Show A Fill-In-The-Blank Question Or "
    "Multiple Choice Answer <FIN>. Please See The On-line Help Under \"Tags\" For An In-Depth Discussion Of "
    "Their Use.";

// errorBox builds the UiCall that ScriptedUi records for a message box with the error icon, for
// comparison with ui.calls().
UiCall errorBox(const std::string& caption, const std::string& text) {
    return messageBoxCall(caption, text, MessageIcon::Error);
}

class ParseSide : public ::testing::Test {
protected:
    // Graphics and audio/video are enabled so that picture and media tags are read. The deck path
    // is "Deck.KDS" inside the temporary folder, so attachment names come out as dir paths
    // starting with "DECK".
    ParseSide() {
        options.enableGraphics = true;
        options.enableAudioVideo = true;
        options.sourcePath = dir.file("Deck.KDS");
    }

    bool parse(char which, int n, const std::string& pairText, bool quiet = false) {
        // side is not reset here, so fields that a parse leaves untouched keep the values from the
        // previous call in the same test.
        return parseSide(side, which, n, quiet, pairText, options, ui);
    }
    /// Parses the question and then the answer of pair `n`; true when both passed.
    bool parsePair(int n, const std::string& question, const std::string& answer, bool quiet = false) {
        const std::string number = std::to_string(n);
        const std::string text = "Q" + number + "=" + question + "$#$!A" + number + "=" + answer;
        // The question is parsed first so that side holds its choice count and flags when the
        // answer is checked against them. Both parses always run because q is taken before the &&.
        const bool q = parse('Q', n, text, quiet);
        return parse('A', n, text, quiet) && q;
    }

    TempDir dir;
    SideParseOptions options;
    ScriptedUi ui;
    ParsedSide side;
};

}  // namespace

TEST_F(ParseSide, ReadsHintsAndTheQuestionText) {
    // Hint tags fill hints in order, the text starts after the "%" that ends the last tag value,
    // and the RTF and pasted-picture names are derived from the deck name even when no such files
    // exist.
    ASSERT_TRUE(parse('Q', 1, "Q1=<HC1>Think of fruit<HC2>It is red%What is an apple?$#$!A1=An apple"));
    EXPECT_EQ(side.hints[0], "Think of fruit");
    EXPECT_EQ(side.hints[1], "It is red");
    EXPECT_EQ(side.hints[2], "");
    EXPECT_EQ(side.text, "What is an apple?");
    EXPECT_EQ(side.choiceCount, 0);
    EXPECT_FALSE(side.panelOnly);
    EXPECT_TRUE(side.noGraphic);
    EXPECT_EQ(side.rtfPath, dir.file("DECKQ1.RTF"));
    EXPECT_EQ(side.pastedQuestionPicture, dir.file("DECKQ1.JPG"));
    EXPECT_EQ(side.pastedAnswerPicture, dir.file("DECKA1.JPG"));

    // On an answer side the <HC> tags are read as comments into the same hints array, and rtfPath
    // switches to the "A" name.
    ASSERT_TRUE(parse('A', 1, "Q1=<HC1>Think of fruit<HC2>It is red%What is an apple?$#$!A1=<HC1>Yes%An apple"));
    EXPECT_EQ(side.hints[0], "Yes");  // comments replace the hints
    EXPECT_EQ(side.hints[1], "");
    EXPECT_EQ(side.text, "An apple");
    EXPECT_EQ(side.rtfPath, dir.file("DECKA1.RTF"));
    // An empty call list means that no message box was shown.
    EXPECT_TRUE(ui.calls().empty());
}

TEST_F(ParseSide, UnescapesTagValuesAndResolvesTheText) {
    // The <NAM> and <MC1> values are unescaped, while the text after "%" is resolved: "^" becomes
    // CRLF, "<<" becomes "<" and "%%" becomes "%".
    ASSERT_TRUE(parse('Q', 1, "Q1=<NAM>A<<B%%C<MC1>" + escapeTagText("5% of <x>") + "%a^b <<c> 50%% off$#$!A1="));
    EXPECT_EQ(side.category, "A<B%C");
    EXPECT_EQ(side.choices[0], "5% of <x>");
    EXPECT_EQ(side.text, "a\r\nb <c> 50% off");

    struct Case {
        std::string side;
        std::string text;
    };
    // In "<HC1>hint%%%x" the hint value ends at the pair starting at index 4. The remaining "%%x"
    // then resolves to "%x". A side that starts with "%" but has no tag keeps that "%" as text.
    const std::vector<Case> cases = {
        {"50%% off", "50% off"}, {"50% off", "50% off"}, {"a^b", "a\r\nb"},
        {"a^^b", "a^b"},         {"a<<b", "a<b"},         {"<<HC1>", "<HC1>"},
        {"<HC1>hint%%%x", "%x"},  // the value ends before the first "%"
        {"%plain", "%plain"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(parse('Q', 1, "Q1=" + c.side + "$#$!A1=")) << c.side;
        EXPECT_EQ(side.text, c.text) << c.side;
    }
    ASSERT_TRUE(parse('Q', 1, "Q1=<HC1>hint%%%x$#$!A1="));
    EXPECT_EQ(side.hints[0], "hint");
    EXPECT_TRUE(ui.calls().empty());
}

TEST_F(ParseSide, MultipleChoiceAnswerCode) {
    // The <FIB> value on the answer side becomes answerKey. choiceCount is 2 because the two <MC>
    // tags come from the question parsed just before.
    ASSERT_TRUE(parsePair(4, "<NAM>Capitals<MC1>Paris<MC2>Rome%Capital of Italy?", "<FIB>2"));
    EXPECT_EQ(side.choiceCount, 2);
    EXPECT_EQ(side.answerKey, "2");
    EXPECT_EQ(side.category, "Capitals");  // kept from the question
    EXPECT_EQ(side.choices[0], "");        // the answer has no choices of its own
    EXPECT_EQ(side.text, "");
    EXPECT_FALSE(side.panelOnly);

    struct Case {
        std::string code;
        int choices;
        std::string key;
    };
    const std::vector<Case> cases = {
        {"50", 3, "50"},  // choices 1 and 3
        {"90", 4, "90"},  {"6", 6, "6"},  {"A", 2, "A"}, {"a", 2, "A"},
        {"N", 2, "N"},    {"n", 2, "N"},  {"", 2, ""},   {"Axx", 2, "x"},  // longer codes lose two characters
        {"7", 2, "7"},                                                      // above six: taken as written
    };
    // Each case builds a question with c.choices choices, so the code is judged against that
    // count. Lower-case letter codes come back upper-cased, and an empty code leaves the key
    // empty.
    for (const Case& c : cases) {
        std::string question;
        for (int i = 1; i <= c.choices; ++i) question += "<MC" + std::to_string(i) + ">c" + std::to_string(i);
        ASSERT_TRUE(parsePair(4, question + "%Which?", "<FIB>" + c.code)) << c.code;
        EXPECT_EQ(side.answerKey, c.code.empty() ? "" : c.key) << c.code;
    }
    EXPECT_TRUE(ui.calls().empty());
}

TEST_F(ParseSide, AnswerNumberWithoutChoiceIsReportedUnlessQuietOrAutomatic) {
    const std::string question = "<MC1>Paris<MC2>Rome%Capital of Italy?";
    // Answer 5 for a two-choice question fails, leaves the key empty and shows one error box.
    EXPECT_FALSE(parsePair(7, question, "<FIB>5"));
    EXPECT_EQ(side.answerKey, "");
    ASSERT_EQ(ui.calls().size(), 1u);
    EXPECT_EQ(ui.calls()[0], errorBox("Invalid Multiple Choice Answer Number",
                                      "The Indicated Multiple Choice Answer Number For Answer   7 Did Not Have "
                                      "A Corresponding Choice In The Question Section. "));
    ui.clearCalls();

    // Quiet mode or the pseudoMC option accepts the same answer without a box, but the key stays
    // empty either way.
    EXPECT_TRUE(parsePair(7, question, "<FIB>5", /*quiet=*/true));
    EXPECT_EQ(side.answerKey, "");
    options.pseudoMC = true;
    EXPECT_TRUE(parsePair(7, question, "<FIB>5<HC1>Rome is the capital"));
    EXPECT_EQ(side.answerKey, "");
    EXPECT_EQ(side.hints[0], "Rome is the capital");  // tags after the code are still read
    EXPECT_TRUE(ui.calls().empty());
}

TEST_F(ParseSide, FillInQuestionAndItsAnswers) {
    // <FCO> marks a fill-in question. The answer side's <MC> tags are counted in answerChoiceCount
    // and stored in choices, while choiceCount stays 0.
    ASSERT_TRUE(parse('Q', 2, "Q2=<FCO>%___ and ___ are capitals$#$!A2=<MC1>Paris<MC2>Rome"));
    EXPECT_TRUE(side.fillIn);
    EXPECT_TRUE(side.fillInMultiple);
    EXPECT_EQ(side.text, "___ and ___ are capitals");
    ASSERT_TRUE(parse('A', 2, "Q2=<FCO>%___ and ___ are capitals$#$!A2=<MC1>Paris<MC2>Rome"));
    EXPECT_EQ(side.answerChoiceCount, 2);
    EXPECT_EQ(side.choiceCount, 0);
    EXPECT_EQ(side.choices[1], "Rome");
    EXPECT_TRUE(side.fillIn);  // kept from the question

    // A question parse keeps the answer count; an answer without fill-in answers too.
    ASSERT_TRUE(parse('Q', 3, "Q3=<FcO>%Blank ___$#$!A3=Plain answer"));
    EXPECT_TRUE(side.fillIn);
    EXPECT_FALSE(side.fillInMultiple);  // only an upper-case C selects it
    ASSERT_TRUE(parse('A', 3, "Q3=<FcO>%Blank ___$#$!A3=Plain answer"));
    EXPECT_EQ(side.answerChoiceCount, 2);
    ASSERT_TRUE(parse('A', 3, "Q3=x$#$!A3=<MC1>one"));
    EXPECT_EQ(side.answerChoiceCount, 1);  // counts this answer's tags, not a running sum
    EXPECT_TRUE(ui.calls().empty());
}

TEST_F(ParseSide, PicturesSoundsAndPanelOnlySides) {
    // A side whose only content is a picture tag has no text and is shown on the panel alone.
    ASSERT_TRUE(parse('Q', 1, "Q1=<BMP>apple.bmp$#$!A1=x"));
    EXPECT_TRUE(side.panelOnly);
    EXPECT_EQ(side.text, "");
    EXPECT_EQ(side.picturePath, "apple.bmp");
    EXPECT_FALSE(side.noGraphic);

    // A .wav file counts as sound and leaves noGraphic set, while the .mpeg video below clears it.
    ASSERT_TRUE(parse('Q', 1, "Q1=<WAV>moo.wav%What says moo?$#$!A1=x"));
    EXPECT_EQ(side.mediaPath, "moo.wav");
    EXPECT_TRUE(side.noGraphic);  // a sound is no graphic
    EXPECT_FALSE(side.panelOnly);
    ASSERT_TRUE(parse('Q', 1, "Q1=<WAV>film.mpeg%Watch$#$!A1=x"));
    EXPECT_FALSE(side.noGraphic);

    // A side of tags only: panel-only unless the side is judged by its choices.
    ASSERT_TRUE(parse('Q', 1, "Q1=<FIB>$#$!A1=x"));
    EXPECT_FALSE(side.panelOnly);
    ASSERT_TRUE(parsePair(1, "<FIB>%Blank ___", "<HC1>comment"));
    EXPECT_FALSE(side.panelOnly);
    ASSERT_TRUE(parsePair(1, "Plain", "<HC1>comment"));
    EXPECT_TRUE(side.panelOnly);

    // With both options off, picture and media tags are still consumed but their paths are
    // dropped.
    options.enableGraphics = false;
    options.enableAudioVideo = false;
    ASSERT_TRUE(parse('Q', 1, "Q1=<BMP>apple.bmp<WAV>film.avi%Text$#$!A1=x"));
    EXPECT_EQ(side.picturePath, "");
    EXPECT_EQ(side.mediaPath, "");
    EXPECT_TRUE(side.noGraphic);

    // A picture shown for every text-only side of that kind.
    options.showForAllQ = true;
    // The all-question picture applies only to question sides. parsePair ends on the answer, so
    // noGraphic stays set there, and only the question-only parse clears it.
    options.allQGraphic = "all.bmp";
    ASSERT_TRUE(parsePair(1, "Text", "Text"));
    EXPECT_TRUE(side.noGraphic);
    ASSERT_TRUE(parse('Q', 1, "Q1=Text$#$!A1=Text"));
    EXPECT_FALSE(side.noGraphic);
    EXPECT_TRUE(ui.calls().empty());
}

TEST_F(ParseSide, PackagedDecksTakeAttachmentsFromTheUnpackFolder) {
    // In a packaged deck each attachment keeps only its file name, whether its folder was written
    // with "\\" or "/", and is looked up in the deck's folder.
    options.packagedDeck = true;
    options.sourcePath = dir.file("SPANISH.KDS");
    ASSERT_TRUE(parse('Q', 1, "Q1=<BMP>C:\\Pics\\Map.bmp<WAV>/old/place/clip.wav%Where?$#$!A1=x"));
    EXPECT_EQ(side.picturePath, dir.file("Map.bmp"));
    EXPECT_EQ(side.mediaPath, dir.file("clip.wav"));
    ASSERT_TRUE(parse('A', 1, "Q1=x$#$!A1=<WAV>clip.avi%There"));
    EXPECT_EQ(side.mediaPath, dir.file("clip.avi"));
    EXPECT_FALSE(side.noGraphic);
}

TEST_F(ParseSide, RichTextAndPastedPicturesUseThePanel) {
    // The RTF file is matched without regard to case. A side with an RTF file and no text is
    // panel-only.
    dir.write("deckq1.rtf", "{\\rtf1 }");
    ASSERT_TRUE(parse('Q', 1, "Q1=$#$!A1=x"));
    EXPECT_EQ(side.rtfPath, dir.file("deckq1.rtf"));  // found without regard to case
    EXPECT_TRUE(side.panelOnly);
    ASSERT_TRUE(parse('Q', 1, "Q1=Text too$#$!A1=x"));
    EXPECT_FALSE(side.panelOnly);
    EXPECT_TRUE(ui.calls().empty());

    // An RTF file together with a picture needs the panel twice, so the parse fails with a
    // conflict box.
    EXPECT_FALSE(parse('Q', 1, "Q1=<BMP>apple.bmp%See the map$#$!A1=x"));
    ASSERT_EQ(ui.calls().size(), 1u);
    EXPECT_EQ(ui.calls()[0],
              errorBox("Graphics Panel Conflict",
                       "Kardomat Has Found More Than One File Requiring The Use Of The Right Hand Side Graphics "
                       "Panel Associated With Question     1.  These Cannot Be Displayed Simultaneously Since "
                       "They Use The Same \"Screen\". Please Modify The Question Or Answer To Contain Only ONE "
                       "Associated Graphic, Video or RTF File."));
    ui.clearCalls();

    // A pasted answer picture that exists becomes the answer's picturePath under its real name.
    // The question side keeps the upper-case derived name and shows no picture.
    dir.write("DeckA12.jpg", "jpeg");
    ASSERT_TRUE(parse('A', 12, "Q12=x$#$!A12=The answer"));
    EXPECT_EQ(side.picturePath, dir.file("DeckA12.jpg"));
    EXPECT_EQ(side.pastedAnswerPicture, dir.file("DeckA12.jpg"));
    EXPECT_FALSE(side.noGraphic);
    ASSERT_TRUE(parse('Q', 12, "Q12=x$#$!A12=The answer"));
    EXPECT_EQ(side.picturePath, "");  // the question has no pasted picture
    EXPECT_EQ(side.pastedAnswerPicture, dir.file("DECKA12.JPG"));
    EXPECT_TRUE(ui.calls().empty());

    // A video on an answer that already has a pasted picture is also a panel conflict.
    EXPECT_FALSE(parse('A', 12, "Q12=x$#$!A12=<WAV>film.mov%The answer"));
    ASSERT_EQ(ui.calls().size(), 1u);
    EXPECT_NE(ui.calls()[0].text.find("Associated With Answer    12.  These"), std::string::npos);
}

TEST_F(ParseSide, TooManyHintsOrChoices) {
    // The fourth hint fails the parse, but the first three are kept.
    EXPECT_FALSE(parse('Q', 12, "Q12=<HC1>a<HC2>b<HC3>c<HC1>d%Text$#$!A12=x"));
    EXPECT_EQ(side.hints[2], "c");
    EXPECT_FALSE(parse('A', 12, "Q12=x$#$!A12=<HC1>a<HC1>b<HC1>c<HC1>d"));
    const std::string seven = "<MC1>1<MC2>2<MC3>3<MC4>4<MC5>5<MC6>6<MC7>7<HC1>not read%Text";
    // The seventh choice stops reading. The count stays at six, and the <HC1> after it is never
    // read.
    EXPECT_FALSE(parse('Q', 345, "Q345=" + seven + "$#$!A345=x"));
    EXPECT_EQ(side.choiceCount, 6);
    EXPECT_EQ(side.hints[0], "");  // reading stops at the error
    EXPECT_FALSE(parse('A', 345, "Q345=x$#$!A345=" + seven));
    EXPECT_EQ(side.answerChoiceCount, 6);

    const std::vector<UiCall> expected = {
        errorBox("Too Many Hints Or Comments",
                 "Kardomat Has Found More Than Three Hints In Question    12.  Please Limit The Hints Or "
                 "Comments To Three. "),
        errorBox("Too Many Hints Or Comments",
                 "Kardomat Has Found More Than Three Comments In Answer    12.  Please Limit The Hints Or "
                 "Comments To Three. "),
        errorBox("Too Many Multiple Choice Or Fill-In Answers",
                 "Kardomat Has Found More Than Six Multiple Choice Possibilities In Question   345.  Please "
                 "Limit The Number Of Choices To Six. "),
        errorBox("Too Many Multiple Choice Or Fill-In Answers",
                 "Kardomat Has Found More Than Six Fill-In-The-Blank Answers In Answer   345.  Please Limit The "
                 "Number Of Choices To Six. "),
    };
    EXPECT_EQ(ui.calls(), expected);
}

TEST_F(ParseSide, UnidentifiedTag) {
    // An unknown tag fails the parse, and a trailing lone "<" counts as an unknown tag while the
    // hint before it is kept.
    EXPECT_FALSE(parse('Q', 3, "Q3=<XYZ>value%Text$#$!A3=x"));
    EXPECT_FALSE(parse('A', 3, "Q3=x$#$!A3=<HC1>fine<"));  // a lone "<" at the end is a tag too
    EXPECT_EQ(side.hints[0], "fine");
    const std::vector<UiCall> expected = {
        errorBox("Unidentified Tag Encountered",
                 "Kardomat Has Found An Unreadable Tag In Question     3" + kExplanation),
        errorBox("Unidentified Tag Encountered", "Kardomat Has Found An Unreadable Tag In Answer     3" + kExplanation),
    };
    EXPECT_EQ(ui.calls(), expected);
}

TEST_F(ParseSide, FailsQuietlyWithoutPairSeparator) {
    // Without a "$#$!" separator, or with a side letter other than Q or A, the parse fails before
    // any tag is read and shows nothing.
    EXPECT_FALSE(parse('Q', 2, ""));
    EXPECT_FALSE(parse('A', 2, "Q2=<XYZ>never read"));
    EXPECT_FALSE(parse('X', 2, "Q2=a$#$!A2=b"));
    EXPECT_TRUE(ui.calls().empty());
}

TEST_F(ParseSide, AnswerSideIsCutByThePairNumber) {
    // The same length cut as answerSide: "A12=" takes four bytes, so "A1=Yes" leaves "es".
    ASSERT_TRUE(parse('A', 12, "Q12=Q?$#$!A12=Yes"));
    EXPECT_EQ(side.text, "Yes");
    ASSERT_TRUE(parse('A', 12, "Q12=Q?$#$!A1=Yes"));
    EXPECT_EQ(side.text, "es");
}

TEST_F(ParseSide, HostileInputKeepsEveryLimit) {
    // checkLimits asserts the bounds that hostile input must not break: at most 20 bytes of
    // category, 4095 of text, 256 for each path, 300 for the key, each hint and each choice, and
    // choice counts from 0 to 6.
    const auto checkLimits = [this](const std::string& what) {
        EXPECT_LE(side.category.size(), 20u) << what;
        EXPECT_LE(side.text.size(), 4095u) << what;
        EXPECT_LE(side.picturePath.size(), 256u) << what;
        EXPECT_LE(side.mediaPath.size(), 256u) << what;
        EXPECT_LE(side.answerKey.size(), 300u) << what;
        for (const std::string& h : side.hints) EXPECT_LE(h.size(), 300u) << what;
        for (const std::string& c : side.choices) EXPECT_LE(c.size(), 300u) << what;
        EXPECT_GE(side.choiceCount, 0) << what;
        EXPECT_LE(side.choiceCount, 6) << what;
        EXPECT_GE(side.answerChoiceCount, 0) << what;
        EXPECT_LE(side.answerChoiceCount, 6) << what;
    };

    const std::string big(100000, 'x');
    const std::vector<std::string> sides = {
        big,
        std::string(100000, '^'),
        std::string(100000, '<'),
        std::string(100000, '%'),
        "<NAM>" + big,
        "<HC1>" + big + "%" + big,
        "<MC1>" + big + "<MC2>" + big,
        "<BMP>" + big + "<WAV>" + big + ".avi",
        "<FIB>" + std::string(5000, '9'),
        "<FIB>" + big,
        "a\0b\0<\0%\0^"s,
        "<\0\0\0\0\0value"s,
    };
    for (const std::string& s : sides) {
        const std::string label = s.substr(0, 12);
        // The result is ignored because only the bounds matter here. Error boxes pile up in ui and
        // are cleared at the end.
        parse('Q', 5000, "Q5000=" + s + "$#$!A5000=" + s);
        checkLimits("Q " + label);
        parse('A', 5000, "Q5000=" + s + "$#$!A5000=" + s, true);
        checkLimits("A " + label);
    }
    // A NUL byte inside plain text survives the parse.
    ASSERT_TRUE(parse('Q', 1, "Q1=a\0b$#$!A1="s));
    EXPECT_EQ(side.text, "a\0b"s);

    // Random bytes, weighted towards the characters the parser reacts to.
    std::mt19937 random(20240601);
    // Repeated characters weight the draw towards the markers and tag letters. About one byte in
    // four is random instead.
    const std::string alphabet = "<<<<%%%^^BWHMNFXbwhmnf1569=$#!A \0\xff"s;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int length = int(random() % 120);
        for (int i = 0; i < length; ++i)
            text += (random() % 4 == 0) ? char(random() % 256) : alphabet[random() % alphabet.size()];
        // Every third round leaves out the pair frame, and every fifth round parses quietly.
        const std::string pairText = (round % 3 == 0) ? text : "Q9=" + text + "$#$!A9=" + text;
        parse((round % 2) ? 'A' : 'Q', int(random() % 20), pairText, round % 5 == 0);
        checkLimits(pairText);
    }
    ui.clearCalls();
}
