// Glossary sets in the application settings file, the button faces, and when
// the question window shows a row of buttons.
#include "study/glossary.h"

#include "util/app_profile.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// `count` copies of `piece`.
std::string repeated(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

}  // namespace

// A key joins "G", the button number, "Q" or "A" for the side, "String" and the set number, with
// no padding for two-digit numbers.
TEST(Glossary, KeysNameTheButtonTheSideAndTheSet) {
    EXPECT_EQ(glossaryKey(1, GlossarySide::Question, 1), "G1QString1");
    EXPECT_EQ(glossaryKey(1, GlossarySide::Answer, 1), "G1AString1");
    EXPECT_EQ(glossaryKey(10, GlossarySide::Question, 9), "G10QString9");
    EXPECT_EQ(glossaryKey(10, GlossarySide::Answer, 9), "G10AString9");
}

TEST(Glossary, LoadingASetWithoutKeysWritesAllTwentyEmpty) {
    TempDir dir;
    // The file already holds another setting and a key of set 1; both must survive the keys added
    // for set 4.
    const std::string path = dir.write("kardomat.ini", "[Kardomat]\r\nMainSkin=None\r\nG1AString1=kept\r\n");
    {
        // The profile lives only in this block, so it is gone before the file is read back below.
        AppProfile file(path);
        // Set 4 has no keys in the file, so all ten strings on each side are empty.
        const GlossarySet set = loadGlossarySet(file, 4);
        for (const GlossarySide side : {GlossarySide::Question, GlossarySide::Answer})
            for (const std::string& s : set.strings(side)) EXPECT_EQ(s, "");
    }
    // Written at once, each key once, in button order with the question side first.
    std::string expected = "[Kardomat]\r\nMainSkin=None\r\nG1AString1=kept\r\n";
    // Twenty new keys follow the existing lines: buttons 1 to 10 on the question side, then on the
    // answer side, each with an empty value.
    for (const char* side : {"Q", "A"})
        for (int button = 1; button <= 10; ++button)
            expected += "G" + std::to_string(button) + side + "String4=\r\n";
    EXPECT_EQ(dir.read("kardomat.ini"), expected);

    // A second load finds every key: the file stays as it is.
    AppProfile again(path);
    // All twenty keys now exist, so nothing is queued to be written and the file's text is
    // unchanged.
    loadGlossarySet(again, 4);
    EXPECT_FALSE(again.file().hasPendingWrites());
    EXPECT_EQ(dir.read("kardomat.ini"), expected);
}

TEST(Glossary, LoadingReadsEachButtonsStringsCutAtTwoHundredFiftySixCharacters) {
    TempDir dir;
    // That is 300 characters but 600 bytes, so a cut at 256 bytes and a cut at 256 characters give
    // different results.
    const std::string longAccents = repeated("\xC3\xA9", 300);  // 300 × "é", two bytes each
    const std::string path = dir.write("kardomat.ini", "[Kardomat]\r\n"
                                                       "G1QString2=el ni\xC3\xB1o\r\n"
                                                       "G10QString2=  spaced  \r\n"
                                                       "G3AString2=" + longAccents + "\r\n"
                                                       "G10AString2=\xC2\xBF\r\n"
                                                       "G1AString1=another set\r\n");
    AppProfile file(path);
    // Only keys ending in "String2" belong to set 2; the set 1 key fills no button here.
    const GlossarySet set = loadGlossarySet(file, 2);
    EXPECT_EQ(set.questionStrings[0], "el ni\xC3\xB1o");
    // Spaces around a value are dropped.
    EXPECT_EQ(set.questionStrings[9], "spaced");
    // The cut keeps 256 whole characters, which is 512 bytes, not 256 bytes.
    EXPECT_EQ(set.answerStrings[2], repeated("\xC3\xA9", 256));
    EXPECT_EQ(set.answerStrings[9], "\xC2\xBF");
    EXPECT_EQ(set.answerStrings[0], "");  // G1AString1 belongs to set 1
}

TEST(Glossary, ASetOutsideOneToNineIsHeldToTheNearest) {
    TempDir dir;
    const std::string path = dir.write("kardomat.ini", "[Kardomat]\r\nG2QString9=nine\r\nG2QString1=one\r\n");
    AppProfile file(path);
    // Set 12 is held to 9 and set 0 to 1; index 1 is button 2, whose keys for sets 9 and 1 hold
    // different text.
    EXPECT_EQ(loadGlossarySet(file, 12).questionStrings[1], "nine");
    EXPECT_EQ(loadGlossarySet(file, 0).questionStrings[1], "one");
    // The missing keys that loading writes use the held set number, never 12 or 0.
    EXPECT_FALSE(file.file().hasKey(AppProfile::kSection, "G1QString12"));
    EXPECT_FALSE(file.file().hasKey(AppProfile::kSection, "G1QString0"));
}

// Mode 1 gives the first character, mode 2 the first two, and any other mode the button number.
// Characters are counted as whole UTF-8 sequences, and a string shorter than the mode asks for
// gives what it has.
TEST(Glossary, FacesAreCharactersOrButtonNumbers) {
    struct Case {
        const char* name;
        std::string text;
        int button;
        int mode;
        std::string face;
    };
    const std::vector<Case> cases = {
        {"numbers", "hello", 3, 0, "3"},
        {"number ten", "hello", 10, 0, "10"},
        {"any other mode is numbers", "hello", 7, 3, "7"},
        {"negative mode is numbers", "hello", 1, -1, "1"},
        {"empty string with numbers", "", 4, 0, "4"},
        {"first character", "hello", 1, 1, "h"},
        {"first two characters", "hello", 1, 2, "he"},
        {"one character with two", "x", 1, 2, "x"},
        {"empty string with one", "", 5, 1, ""},
        {"empty string with two", "", 5, 2, ""},
        {"two-byte first character", "\xC3\xA9t\xC3\xA9", 1, 1, "\xC3\xA9"},
        {"two two-byte characters", "\xC3\xB1\xC3\xB3x", 1, 2, "\xC3\xB1\xC3\xB3"},
        {"three-byte characters", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 1, 2, "\xE6\x97\xA5\xE6\x9C\xAC"},
        {"four-byte character", "\xF0\x9F\x98\x80x", 1, 1, "\xF0\x9F\x98\x80"},
        {"one multi-byte character with two", "\xE2\x82\xAC", 1, 2, "\xE2\x82\xAC"},
        {"a byte that is not UTF-8 counts as one", "\xE9t\xE9", 1, 1, "\xE9"},
    };
    for (const Case& c : cases) EXPECT_EQ(glossaryFace(c.text, c.button, c.mode), c.face) << c.name;
}

// A row shows only for a Test deck whose ShowGlossary is exactly 1. Fill-in questions get a single
// row and fill-in-multiple questions a several-blanks row; any other kind, deck or setting gets
// none.
TEST(Glossary, OnlyFillInQuestionsOfATestDeckThatAllowsItShowARow) {
    const TestGlossarySettings shown{.ShowGlossary = 1};
    const TestGlossarySettings off{.ShowGlossary = 0};
    // ShowGlossary 2 counts as off, not as on.
    const TestGlossarySettings other{.ShowGlossary = 2};
    struct Case {
        DeckKind deck;
        TestGlossarySettings glossary;
        QuestionKind kind;
        GlossaryRowKind row;
    };
    const std::vector<Case> cases = {
        {DeckKind::Test, shown, QuestionKind::FillIn, GlossaryRowKind::Single},
        {DeckKind::Test, shown, QuestionKind::FillInMultiple, GlossaryRowKind::Several},
        {DeckKind::Test, shown, QuestionKind::Standard, GlossaryRowKind::None},
        {DeckKind::Test, shown, QuestionKind::MultipleChoice, GlossaryRowKind::None},
        {DeckKind::Test, shown, QuestionKind::TrueFalse, GlossaryRowKind::None},
        {DeckKind::Test, shown, QuestionKind::YesNo, GlossaryRowKind::None},
        {DeckKind::Test, off, QuestionKind::FillIn, GlossaryRowKind::None},
        {DeckKind::Test, other, QuestionKind::FillInMultiple, GlossaryRowKind::None},
        {DeckKind::Source, shown, QuestionKind::FillIn, GlossaryRowKind::None},
        {DeckKind::Source, shown, QuestionKind::FillInMultiple, GlossaryRowKind::None},
        {DeckKind::Packaged, shown, QuestionKind::FillIn, GlossaryRowKind::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(glossaryRowFor(c.deck, c.glossary, c.kind), c.row)
            << "deck " << int(c.deck) << ", ShowGlossary " << c.glossary.ShowGlossary << ", kind " << int(c.kind);
}

TEST(Glossary, ASideIsTheQuestionsOnlyWhenTheStudentTypesTheQuestion) {
    // By default a fill-in question shows its faces from the answer side.
    EXPECT_EQ(glossaryFaceSide(QuestionForm{.kind = QuestionKind::FillIn}), GlossarySide::Answer);
    // Only answer-first together with reversed fill-in has the student type the question, which
    // gives the question side.
    EXPECT_EQ(glossaryFaceSide(QuestionForm{.kind = QuestionKind::FillIn, .answerFirst = true, .reversedFillIn = true}),
              GlossarySide::Question);
    // Automatic fill-in on its own leaves the answer side.
    EXPECT_EQ(glossaryFaceSide(QuestionForm{.kind = QuestionKind::FillIn, .automaticFillIn = true}),
              GlossarySide::Answer);

    // The single row inserts from the faces' side; the several-blanks row
    // always from the answer side.
    EXPECT_EQ(glossaryPressSide(GlossaryRowKind::Single, GlossarySide::Question), GlossarySide::Question);
    EXPECT_EQ(glossaryPressSide(GlossaryRowKind::Single, GlossarySide::Answer), GlossarySide::Answer);
    // The several-blanks row inserts from the answer side even when the faces come from the
    // question side.
    EXPECT_EQ(glossaryPressSide(GlossaryRowKind::Several, GlossarySide::Question), GlossarySide::Answer);
}
