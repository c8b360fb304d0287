// What the study windows show around the pair: captions, status fields,
// window places, the pane layout and vertical centring.
#include "study/window_texts.h"

#include "deck/pair_text.h"
#include "state/program.h"

#include "support/temp_dir.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A program with a three-pair deck held in memory, studied in `mode`.
struct Windows : TestProgram {
    // Both paths are set to the same file, so the caption name comes straight from it. Each of the
    // three records starts in Leitner box 1, so every pair has a box to report.
    explicit Windows(int mode = 1) {
        program.settings.NoPriority = studyModeOf(mode);
        program.deck.openedPath = "/home/ana/decks/Spanish.kds";
        program.deck.sourcePath = program.deck.openedPath;
        program.deck.pairCount = 3;
        program.deck.records.allocate(3);
        for (int n = 1; n <= 3; ++n) program.deck.records.record(n).leitnerBox = 1;
    }
    // Returns a reference into the program's records, so a test can change a pair's box, flags or
    // category before asking for the status fields.
    PairStudyRecord& rec(int n) { return program.deck.records.record(n); }
    // The autopilot flag is read from the program on every call. Changing AutoPilot or
    // autopilotStopped therefore takes effect on the next status.
    StatusFields status(int pair = 2, const std::string& category = "Verbs", bool previewing = false) {
        return statusFields(program, pair, category, previewing, autopilotOn(program));
    }
};

// The caption takes the file name of openedPath, not sourcePath, in upper case: "Spanish.kds"
// becomes "SPANISH.KDS".
TEST(Captions, NameTheArchiveTheUserOpenedForTestAndPackagedDecks) {
    Windows w;
    EXPECT_EQ(deckCaptionName(w.program), "SPANISH.KDS");

    // Studied from the unpacked copy in the temporary folder.
    w.program.deck.sourcePath = "/home/ana/.local/share/kardomat/TEMP/KM/SPANISH.KDS";
    // The packaged deck is studied from an unpacked copy, yet the caption still names the archive
    // the user opened.
    w.program.deck.openedPath = "/home/ana/decks/Spanish.kdz";
    w.program.shell.deckKind = DeckKind::Packaged;
    EXPECT_EQ(deckCaptionName(w.program), "SPANISH.KDZ");
    w.program.deck.openedPath = "/home/ana/decks/quiz.kdt";
    w.program.deck.sourcePath = "/home/ana/.local/share/kardomat/TEMP/KM/QUIZ.KDS";
    w.program.shell.deckKind = DeckKind::Test;
    EXPECT_EQ(deckCaptionName(w.program), "QUIZ.KDT");

    // With no opened path the caption name is empty rather than falling back to the source path.
    w.program.deck.openedPath.clear();
    EXPECT_EQ(deckCaptionName(w.program), "");
}

TEST(Captions, FollowTheModePreviewAndTestDecks) {
    // Indexed by mode minus one: mode 5 reads modes[4], the Leitner text.
    const std::vector<std::string> modes = {
        "Ask All Questions Equally Often Mode - ", "Frequency Based On List Mode - ",
        "Frequency Based On Range Mode - ",        "Frequency Based On History Mode - ",
        "Leitner Box System Mode - ",              "Unscored Browse Mode - ",
        "Unscored Timed Mode - ",
    };
    Windows w;
    for (int mode = 1; mode <= 7; ++mode) {
        w.program.settings.NoPriority = studyModeOf(mode);
        const std::string& text = modes[std::size_t(mode - 1)];
        // A caption is the window word, the mode text and the deck name, in that order.
        EXPECT_EQ(studyWindowCaption(w.program, StudyWindow::Question, false), "Question - " + text + "SPANISH.KDS");
        EXPECT_EQ(studyWindowCaption(w.program, StudyWindow::Answer, false), "Answer - " + text + "SPANISH.KDS");
    }
    // Previewing puts "Preview From Editor - " in place of the mode text.
    EXPECT_EQ(studyWindowCaption(w.program, StudyWindow::Question, true),
              "Question - Preview From Editor - SPANISH.KDS");
    EXPECT_EQ(studyWindowCaption(w.program, StudyWindow::Answer, true), "Answer - Preview From Editor - SPANISH.KDS");

    // For a test deck the question caption is "Test - " plus the name whether previewing or not.
    // The answer caption still names the mode.
    w.program.settings.NoPriority = StudyMode::PriorityList;
    w.program.deck.openedPath = "/t/Quiz.KDT";
    w.program.shell.deckKind = DeckKind::Test;
    EXPECT_EQ(studyWindowCaption(w.program, StudyWindow::Question, false), "Test - QUIZ.KDT");
    EXPECT_EQ(studyWindowCaption(w.program, StudyWindow::Question, true), "Test - QUIZ.KDT");
    EXPECT_EQ(studyWindowCaption(w.program, StudyWindow::Answer, false),
              "Answer - Frequency Based On List Mode - QUIZ.KDT");
}

// With no scored answer yet, both counts are zero. All four totals are then empty, so the joined
// string is empty.
TEST(StatusFields, TotalsAreEmptyBeforeTheFirstScoredAnswerAndOnAutopilot) {
    Windows w;
    StatusFields f = w.status();
    EXPECT_EQ(f.total + f.correct + f.incorrect + f.percent, "");

    // Two correct and one incorrect make a total of 3; 2 / 3 is 66.7 %, shown as "67 %".
    w.program.statusCorrect = 2;
    w.program.statusIncorrect = 1;
    f = w.status();
    EXPECT_EQ(f.total, "3");
    EXPECT_EQ(f.correct, "2");
    EXPECT_EQ(f.incorrect, "1");
    EXPECT_EQ(f.percent, "67 %");

    // Turning the autopilot on empties the totals again, because autopilotOn feeds the status
    // fields.
    w.program.settings.AutoPilot = 1;
    f = w.status();
    EXPECT_EQ(f.total + f.correct + f.incorrect + f.percent, "");
    // Stopped for this run: the totals come back, and scoring with them.
    w.program.autopilotStopped = true;
    EXPECT_FALSE(autopilotOn(w.program));
    EXPECT_EQ(w.status().percent, "67 %");

    // Resetting zeroes both counts, so the totals go back to empty as before the first answer.
    resetStatusCounts(w.program);
    EXPECT_EQ(w.program.statusCorrect + w.program.statusIncorrect, 0);
    EXPECT_EQ(w.status().total, "");
}

// Halves go to the even neighbour. 1 of 8 is 12.5 and gives "12 %", while 3 of 8 is 37.5 and gives
// "38 %". 1 of 200 is 0.5, giving "0 %", and 199 of 200 is 99.5, giving "100 %".
TEST(StatusFields, PercentIsRoundedToAWholeNumberHalvesToEven) {
    struct Case {
        int correct, incorrect;
        const char* percent;
    };
    const std::vector<Case> cases = {
        {1, 2, "33 %"}, {2, 1, "67 %"}, {1, 7, "12 %"}, {3, 5, "38 %"},
        {0, 4, "0 %"},  {5, 0, "100 %"}, {1, 199, "0 %"}, {199, 1, "100 %"},
    };
    Windows w;
    for (const Case& c : cases) {
        w.program.statusCorrect = c.correct;
        w.program.statusIncorrect = c.incorrect;
        EXPECT_EQ(w.status().percent, c.percent) << c.correct << " of " << c.correct + c.incorrect;
    }
}

TEST(StatusFields, CategoryNumberLeftAndBox) {
    // Mode 5 is the Leitner mode, the only mode here where the box field is shown.
    Windows w(5);
    w.rec(2).leitnerBox = 4;
    // With the pool {1, 3}, "left" reads "2", the number of pairs the pool still holds.
    w.program.selection.wholePool = {1, 3};
    // An empty category, like "0" below, is shown as the word "Category". Any other category text
    // is shown as it is.
    StatusFields f = w.status(2, "");
    EXPECT_EQ(f.category, "Category");
    EXPECT_EQ(f.number, "2");
    EXPECT_EQ(f.left, "2");
    EXPECT_EQ(f.box, "4");
    EXPECT_TRUE(f.showBox);
    EXPECT_TRUE(f.showLeft);
    EXPECT_TRUE(f.showTotals);
    EXPECT_EQ(w.status(2, "0").category, "Category");
    EXPECT_EQ(w.status(2, "Verbs").category, "Verbs");

    // A pair the records do not hold yet: no box, and nothing read out of range.
    EXPECT_EQ(w.status(99).box, "");

    // In mode 1 the box is hidden even though the record has one.
    w.program.settings.NoPriority = StudyMode::AllEqual;
    EXPECT_FALSE(w.status().showBox);
}

// Modes 6 and 7 are unscored, so they hide "left" and the totals. A preview from the editor shows
// both whatever the mode.
TEST(StatusFields, LeftAndTotalsAreHiddenInUnscoredModesUnlessPreviewing) {
    for (int mode : {6, 7}) {
        Windows w(mode);
        const StatusFields f = w.status();
        EXPECT_FALSE(f.showLeft) << mode;
        EXPECT_FALSE(f.showTotals) << mode;
        const StatusFields preview = w.status(2, "Verbs", true);
        EXPECT_TRUE(preview.showLeft) << mode;
        EXPECT_TRUE(preview.showTotals) << mode;
    }
}

// With colour coding off the number is always Normal. In mode 2, being on the priority list gives
// MoneyGreen even when disabled, and being off it gives Normal. In mode 4 the learning category
// decides: short-term gives SkyBlue, long-term MoneyGreen, unlearned Normal even on the list. Mode
// 1 stays Normal.
TEST(StatusFields, PairNumberColourFollowsListAndLearningCategory) {
    using LC = LearningCategory;
    struct Case {
        int colourCoding, mode, listFlags;
        LC category;
        FieldColour expected;
    };
    const std::vector<Case> cases = {
        {1, 2, kOnPriorityList, LC::Unlearned, FieldColour::MoneyGreen},
        {1, 2, kOnPriorityList | kDisabled, LC::Unlearned, FieldColour::MoneyGreen},
        {1, 2, kDisabled, LC::LongTermLearned, FieldColour::Normal},
        {1, 4, 0, LC::ShortTermLearned, FieldColour::SkyBlue},
        {1, 4, 0, LC::LongTermLearned, FieldColour::MoneyGreen},
        {1, 4, kOnPriorityList, LC::Unlearned, FieldColour::Normal},
        {1, 1, kOnPriorityList, LC::LongTermLearned, FieldColour::Normal},
        {0, 2, kOnPriorityList, LC::Unlearned, FieldColour::Normal},
        {0, 4, 0, LC::LongTermLearned, FieldColour::Normal},
    };
    for (const Case& c : cases) {
        // Each case builds a fresh program, so no flags or categories carry over from the case
        // before.
        Windows w(c.mode);
        w.program.app.AllowColorCoding = c.colourCoding;
        w.rec(2).listFlags = c.listFlags;
        w.rec(2).category = c.category;
        EXPECT_EQ(w.status().numberColour, c.expected)
            << "coding " << c.colourCoding << ", mode " << c.mode << ", flags " << c.listFlags;
    }
}

// An edge is reset once the left edge passes width minus 50 or the top passes height minus 50. On
// 1280 × 1024, a left of 1230 stays and 1231 becomes 30. A top of 974 stays and 975 becomes 52.
// Sizes are never changed, and an edge in range, like the top of 40, keeps its value.
TEST(WindowPlace, OffScreenEdgesComeBackSizesStay) {
    const WindowPlace stored{5000, 40, 700, 500};
    EXPECT_EQ(placeOnScreen(stored, 1280, 1024), (WindowPlace{30, 40, 700, 500}));
    EXPECT_EQ(placeOnScreen({1230, 974, 610, 376}, 1280, 1024), (WindowPlace{1230, 974, 610, 376}));
    EXPECT_EQ(placeOnScreen({1231, 975, 610, 376}, 1280, 1024), (WindowPlace{30, 52, 610, 376}));
}

TEST(WindowPlace, TheAnswerWindowSharesTheQuestionsPlaceWhenSynchronised) {
    Windows w;
    DeckSettings& s = w.program.settings;
    const WindowPlace question{10, 20, 800, 600};
    const WindowPlace own{300, 200, 640, 480};
    // Without synchronising, each window's place is stored in its own Q or A fields. The sums
    // check all four values of each window at once.
    s.SyncWin = 0;
    storeWindowPlace(w.program, StudyWindow::Question, question);
    storeWindowPlace(w.program, StudyWindow::Answer, own);
    EXPECT_EQ(s.QLeft + s.QTop + s.QWidth + s.QHeight, 10 + 20 + 800 + 600);
    EXPECT_EQ(s.ALeft + s.ATop + s.AWidth + s.AHeight, 300 + 200 + 640 + 480);

    // Synchronised, and with the question window closed during the answer, both windows read the
    // question's stored place.
    s.SyncWin = 1;
    s.KeepQOpen = 0;
    EXPECT_EQ(questionWindowPlace(w.program), question);
    EXPECT_EQ(answerWindowPlace(w.program), question);
    // Moved while it shows: the question window opens there next time too.
    storeWindowPlace(w.program, StudyWindow::Answer, {50, 60, 700, 500});
    EXPECT_EQ(questionWindowPlace(w.program), (WindowPlace{50, 60, 700, 500}));
    EXPECT_EQ(answerWindowPlace(w.program), (WindowPlace{50, 60, 700, 500}));

    // The question stays open under the answer: each window keeps its own place.
    s.KeepQOpen = 1;
    // With KeepQOpen the answer reads its own A fields. These already hold the place the
    // synchronised store wrote into both.
    EXPECT_EQ(answerWindowPlace(w.program), (WindowPlace{50, 60, 700, 500}));  // stored into A... as well
    // Now each window keeps its own place: storing the answer leaves the question's place alone.
    storeWindowPlace(w.program, StudyWindow::Answer, own);
    EXPECT_EQ(answerWindowPlace(w.program), own);
    EXPECT_EQ(questionWindowPlace(w.program), (WindowPlace{50, 60, 700, 500}));

    // Without synchronising, storing the question window leaves the answer's.
    s.SyncWin = 0;
    s.KeepQOpen = 0;
    // The question's store no longer reaches the answer's fields, which still hold `own`.
    storeWindowPlace(w.program, StudyWindow::Question, question);
    EXPECT_EQ(questionWindowPlace(w.program), question);
    EXPECT_EQ(answerWindowPlace(w.program), own);
}

// Sides read by the deck's own parser, so that the layout rule is checked
// against what the parser really fills in.
struct ParsedSides {
    // Temporary folder that stands for the deck's folder. The test later writes DECKA1.JPG into
    // it, and the answer side then gets a picture pane.
    TempDir dir;
    SilentUserInterface ui;
    SideParseOptions options;

    ParsedSides() {
        // Both switches are on so that picture and sound/video tags are parsed into the side
        // rather than ignored.
        options.enableGraphics = true;
        options.enableAudioVideo = true;
        options.sourcePath = dir.file("DECK.KDS");
    }
    // Parses pair 1 of `pairText`. For the answer side the question is parsed first into the same
    // ParsedSide, so the answer sees what the question parse found.
    ParsedSide side(char which, const std::string& pairText) {
        ParsedSide side;
        // The answer parse keeps what the question parse found out, as in the windows.
        if (which == 'A') {
            EXPECT_TRUE(parseSide(side, 'Q', 1, true, pairText, options, ui)) << pairText;
        }
        EXPECT_TRUE(parseSide(side, which, 1, true, pairText, options, ui)) << pairText;
        return side;
    }
};

// A sound file gets no pane, and a video gets one like a picture does. A side whose text is empty
// after the "%" counts as having no text, so it gets only the picture pane.
TEST(PaneLayout, PictureVideoOrPageGetAPaneAndTheTextPaneGoesWhenThereIsNoText) {
    struct Case {
        char side;
        const char* pair;
        PaneLayout expected;
    };
    const std::vector<Case> cases = {
        {'Q', "Q1=What is the capital of Peru?$#$!A1=Lima", PaneLayout::TextOnly},
        {'Q', "Q1=<BMP>peru.jpg%What is the capital?$#$!A1=Lima", PaneLayout::Split},
        {'Q', "Q1=<BMP>peru.jpg$#$!A1=Lima", PaneLayout::PictureOnly},   // only a picture
        {'Q', "Q1=<BMP>peru.jpg%$#$!A1=Lima", PaneLayout::PictureOnly},  // an empty text is no text
        {'Q', "Q1=<WAV>anthem.mp3%Whose anthem?$#$!A1=Peru", PaneLayout::TextOnly},  // a sound needs no pane
        {'Q', "Q1=<WAV>anthem.mp3$#$!A1=Peru", PaneLayout::TextOnly},
        {'Q', "Q1=<WAV>parade.avi%Which city?$#$!A1=Lima", PaneLayout::Split},
        {'Q', "Q1=<WAV>parade.avi$#$!A1=Lima", PaneLayout::PictureOnly},
        // The choices are shown in the text pane.
        {'Q', "Q1=<BMP>peru.jpg%<MC1>Lima<MC2>Quito%$#$!A1=<FIB>1", PaneLayout::Split},
        // So is the correct answer of a marked answer, and the fill-in answers.
        {'A', "Q1=<MC1>Lima<MC2>Quito%Capital?$#$!A1=<BMP>lima.jpg%<FIB>1", PaneLayout::Split},
        {'A', "Q1=<FIB>%The capital is ____.$#$!A1=<BMP>lima.jpg%<MC1>Lima", PaneLayout::Split},
        {'A', "Q1=Capital of Peru?$#$!A1=<BMP>lima.jpg", PaneLayout::PictureOnly},
    };
    // One parser setup serves every case; each call to side starts from a fresh ParsedSide.
    ParsedSides parsed;
    for (const Case& c : cases) {
        EXPECT_EQ(paneLayout(parsed.side(c.side, c.pair), false), c.expected) << c.pair;
    }
}

TEST(PaneLayout, CommonPicturesPastedPicturesAndPages) {
    ParsedSides parsed;
    const std::string plain = "Q1=Capital of Peru?$#$!A1=Lima";
    const std::string empty = "Q1=$#$!A1=";

    // Passing true gives a picture pane even to a side without a picture tag. A plain question
    // becomes Split, and an empty one becomes PictureOnly.
    EXPECT_EQ(paneLayout(parsed.side('Q', plain), true), PaneLayout::Split);
    EXPECT_EQ(paneLayout(parsed.side('Q', empty), true), PaneLayout::PictureOnly);
    // Without that flag an empty side still gets the text pane: no case ends with neither pane.
    EXPECT_EQ(paneLayout(parsed.side('Q', empty), false), PaneLayout::TextOnly);

    // The picture shown with every text-only question.
    parsed.options.showForAllQ = true;
    parsed.options.allQGraphic = "/pictures/map.jpg";
    EXPECT_EQ(paneLayout(parsed.side('Q', plain), false), PaneLayout::Split);
    EXPECT_EQ(paneLayout(parsed.side('A', plain), false), PaneLayout::TextOnly);
    parsed.options.showForAllQ = false;

    // A picture pasted for the answer.
    parsed.dir.write("DECKA1.JPG", "jpeg");
    // Once DECKA1.JPG exists beside the deck, the plain answer gets a picture pane. An empty
    // answer text then leaves only the picture.
    EXPECT_EQ(paneLayout(parsed.side('A', plain), false), PaneLayout::Split);
    EXPECT_EQ(paneLayout(parsed.side('A', "Q1=Capital of Peru?$#$!A1="), false), PaneLayout::PictureOnly);
}

// The "fit" counts in the cases work out as pane / (line × 1.15): 300 / 23 = 13.04 and 276 / 23 =
// 12. The free lines are halved and cut down to a whole number. With zero lines that gives 13.04 /
// 2 = 6.52, so 6.
TEST(CentringLineBreaks, PutHalfTheFreeLinesInFront) {
    struct Case {
        double pane, line;
        int lines, expected;
    };
    const std::vector<Case> cases = {
        {300, 20, 3, 5},   // 13.04 lines fit: (13.04 - 3) / 2 = 5.02
        {276, 20, 10, 1},  // 12 fit
        {230, 20, 10, 0},  // exactly 10 fit: no room
        {100, 20, 5, 0},   // the text is longer than the pane
        {300, 20, 0, 6},
        {300, 0, 3, 0},    // no line height measured yet
        {300, -5, 3, 0},
    };
    // A negative free space and a zero or negative line height both give 0, never a negative
    // count.
    for (const Case& c : cases) {
        EXPECT_EQ(centringLineBreaks(c.pane, c.line, c.lines), c.expected)
            << c.pane << " / " << c.line << ", " << c.lines << " lines";
    }
}

// The number comes after two spaces, padded on the left to four characters, and two spaces follow
// it. A five-digit number spills past the field rather than being cut, and the text ends in two
// spaces.
TEST(QuestionSyntaxError, PairNumberRightAlignedInFourCharacters) {
    EXPECT_EQ(questionSyntaxErrorText(7),
              "Kardomat Has Encountered An Error In Question     7  And Cannot Correctly Process This Question.  ");
    EXPECT_EQ(questionSyntaxErrorText(1234),
              "Kardomat Has Encountered An Error In Question  1234  And Cannot Correctly Process This Question.  ");
    EXPECT_EQ(questionSyntaxErrorText(12345),
              "Kardomat Has Encountered An Error In Question  12345  And Cannot Correctly Process This Question.  ");
    EXPECT_EQ(kQuestionSyntaxErrorCaption, "Question Syntax Error");
}

}  // namespace
