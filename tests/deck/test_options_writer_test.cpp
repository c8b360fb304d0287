// The options file of a test deck, read back by the program's own reading of
// a test's settings.
#include "deck/test_options_writer.h"

#include "settings/deck_settings.h"
#include "util/profile_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Each line break, whether CRLF, a lone CR or a lone LF, is expected to become one "^". A literal
// "^" is expected to become "#$%#$%". So "\n\n" gives "^^", and "^^" gives four "#$%".
TEST(TestOptionsWriter, EncodesTheMessageSoThatItReadsBackAsTyped) {
    struct Case {
        std::string typed, written;
    };
    for (const Case& c : std::vector<Case>{
             {"Good luck", "Good luck"},
             {"Line one\nLine two^3", "Line one^Line two#$%#$%3"},
             {"a\r\nb\rc\n\nd", "a^b^c^^d"},
             {"^^", "#$%#$%#$%#$%"},
         }) {
        // The typed text is attached to any failure, so it shows which case broke.
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(encodeTestMessage(c.typed), c.written);
    }
}

TEST(TestOptionsWriter, NamesTheOptionsEntryAfterTheDeckEntry) {
    // The stem is upper-cased and the extension replaced, so "Quiz.KDS" gives "QUIZ.CFG" whatever
    // case the deck name has.
    EXPECT_EQ(testOptionsName("Quiz.KDS"), "QUIZ.CFG");
    EXPECT_EQ(testOptionsName("CAPITALS.KDS"), "CAPITALS.CFG");
}

// The deck's data file has padded values ("  1", " 14"), a NoPriority setting and a Q&A line. The
// expected text carries only the trimmed display values and drops the other two.
TEST(TestOptionsWriter, WritesTheTestAndTheDecksDisplaySettings) {
    TempDir dir;
    dir.write("Deck.KDD",
              "[Kardomat]\r\nCheckCase=  1\r\nQFontName=Courier New\r\nQFontSize= 14\r\nNoPriority=  5\r\n"
              "Q&A1=...\r\n");
    const ProfileFile data(dir.file("Deck.KDD"));
    TestOptionsToWrite options;
    options.testName = "Capitals";
    options.message = "Read carefully.\nNo notes.";
    options.resultDirectory = "/srv/results/";
    options.timeLimit = 20;
    options.onePass = true;
    options.glossarySet = 4;
    // Passing the data file is what lets the deck's display settings be copied into the Kardomat
    // section.
    const std::string text = testOptionsText(options, &data);
    EXPECT_EQ(text,
              "[Test Options]\r\nTestName=Capitals\r\nMessage=Read carefully.^No notes.\r\n"
              "ResultDirectory=/srv/results/\r\nTimeLimitEnabled=1\r\nTimeLimit=20\r\nOnePassTest=1\r\n"
              "[Kardomat]\r\nCheckCase=1\r\nQFontName=Courier New\r\nQFontSize=14\r\n"
              "ShowGlossary=1\r\nUseGlossarySet=4\r\n");

    // The program's reading of a test takes them; a study setting is not carried.
    dir.write("TEST.CFG", text);
    // The fresh settings keep their defaults, so the expected NoPriority value shows that the
    // deck's 5 was not carried through the options file.
    DeckSettings settings;
    AppSettings app;
    const TestGlossarySettings glossary = applyTestSettings(ProfileFile(dir.file("TEST.CFG")), settings, app);
    EXPECT_EQ(settings.CheckCase, 1);
    EXPECT_EQ(settings.QFontName, "Courier New");
    EXPECT_EQ(settings.QFontSize, 14);
    EXPECT_EQ(settings.NoPriority, StudyMode::AllEqual);
    EXPECT_EQ(glossary.ShowGlossary, 1);
    EXPECT_EQ(glossary.UseGlossarySet, 4);
}

// With no data file, the Kardomat section holds only the two glossary lines. The unset options
// give "No Message", an empty directory, a disabled limit of 1 and glossary set 1.
TEST(TestOptionsWriter, WithoutADataFileOrOptionsTheDefaultsHold) {
    TestOptionsToWrite options;
    options.testName = "Quiz";
    EXPECT_EQ(testOptionsText(options, nullptr),
              "[Test Options]\r\nTestName=Quiz\r\nMessage=No Message\r\nResultDirectory=\r\n"
              "TimeLimitEnabled=0\r\nTimeLimit=1\r\nOnePassTest=0\r\n"
              "[Kardomat]\r\nShowGlossary=1\r\nUseGlossarySet=1\r\n");
}
