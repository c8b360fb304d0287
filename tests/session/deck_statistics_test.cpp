// The figures of the file statistics dialog and of its Advanced view.
#include "session/deck_statistics.h"

#include "deck/zip_archive.h"
#include "session/deck_closing.h"
#include "session/progress_history.h"
#include "session/recent_files.h"
#include "state/program.h"
#include "util/file_names.h"

#include "support/record_marks.h"
#include "support/deck_text.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

namespace {

// Six pairs: two in "Verbs", two in "Nouns", one without a category and one
// whose category is the "0" that means none.
const std::string kDeck = DeckText()
                              .head()
                              .pair("<NAM>Verbs%q1", "a1")
                              .pair("<NAM>Nouns%q2", "a2")
                              .pair("q3", "a3")
                              .pair("<NAM>0%q4", "a4")
                              .pair("<NAM>Verbs<HC1>a hint%Line one^100%% sure", "a5")
                              .pair("<NAM>Nouns%q6", "a6")
                              .str();

struct Spread {
    RecordMarks marks;
    int reviewDate, reviewTime;
};

// Today is 20261213, 12:00. Pair 1 is disabled and on the priority list.
const Spread kSpread[] = {
    {{0, 1, 3, 1, 2, 2, 5}, 20261212, 120000},
    {{1, 2, 1, 3, 0, 4, 5}, 20261210, 120000},  // box 2 (3 days), reviewed 3 days ago: due
    {{2, 5, 0, 0, 0, 0, 0}, 20261201, 120000},  // box 5 (24 days): not due
    {{0, 7, 2, 0, 1, 0, 1}, 20261101, 120000},  // disabled
    {{1, 3, 0, 2, 1, 4, 5}, 20261207, 130000},  // box 3 (6 days): due only from 13:00
    {{2, 9, 0, 0, 0, 7, 0}, 20261213, 90000},   // reviewed today
};

struct Statistics : TestProgram {
    Statistics() {
        loadOpen("DECK.KDS", kDeck);
        for (int n = 1; n <= 6; ++n) {
            const Spread& s = kSpread[n - 1];
            PairStudyRecord& r = program.deck.records.record(n);
            applyMarks(r, s.marks);
            r.lastReviewDate = s.reviewDate;
            r.lastReviewTime = s.reviewTime;
        }
    }
    void leitnerMode(int boxes) {
        program.settings.NoPriority = StudyMode::Leitner;
        program.settings.LeitnerBoxes = boxes;
    }
    std::vector<std::string> shownTexts() {
        std::vector<std::string> texts;
        for (const StatisticsLine& l : statisticsLines(deckStatistics(program))) texts.push_back(l.label + "=" + l.text);
        return texts;
    }
};

}  // namespace

TEST(DeckStatistics, CountsPairsCategoriesMarksAndAnswers) {
    Statistics f;
    const DeckFigures figures = deckStatistics(f.program).figures;
    EXPECT_EQ(figures.pairs, 6);
    EXPECT_EQ(figures.categories, 2);  // "0" and no category are not counted
    EXPECT_EQ(figures.disabled, 2);
    EXPECT_EQ(figures.priority, 2);    // pair 1 is counted here and as disabled
    EXPECT_EQ(figures.learningCategories, (std::array<int, 3>{2, 2, 2}));
    EXPECT_EQ(figures.boxes, (std::array<int, 9>{1, 1, 1, 0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(figures.correctToday, 6);
    EXPECT_EQ(figures.incorrectToday, 4);
    EXPECT_EQ(figures.correctTotal, 17);
    EXPECT_EQ(figures.incorrectTotal, 16);

    // Outside the Leitner mode the history group shows.
    EXPECT_EQ(f.shownTexts(), (std::vector<std::string>{
                                  "Number Of Pairs=6", "Number Of Categories=2", "Number Of Disabled Pairs=2",
                                  "Number Of Priority Pairs=2", "Unlearned=2", "Short Term Learned=2",
                                  "Long Term Learned=2", "Correct Today=6", "Incorrect Today=4",
                                  "Correct Since Last Cleared=17", "Incorrect Since Last Cleared=16"}));
    EXPECT_EQ(deckStatistics(f.program).group, StatisticsGroup::History);
}

TEST(DeckStatistics, LeitnerModeShowsBoxesOneToThreeAndTheRestUpToLeitnerBoxes) {
    Statistics f;
    f.leitnerMode(5);
    const DeckStatistics s = deckStatistics(f.program);
    EXPECT_EQ(s.group, StatisticsGroup::Leitner);
    EXPECT_EQ(s.shownBoxes, 5);
    EXPECT_EQ(f.shownTexts(), (std::vector<std::string>{
                                  "Number Of Pairs=6", "Number Of Categories=2", "Number Of Disabled Pairs=2",
                                  "Number Of Priority Pairs=2", "Box 1=Box 1 - 1", "Box 2=Box 2 - 1",
                                  "Box 3=Box 3 - 1", "Box 4=Box 4 - 0", "Box 5=Box 5 - 1", "Correct Today=6",
                                  "Incorrect Today=4", "Correct Since Last Cleared=17",
                                  "Incorrect Since Last Cleared=16"}));
    // The boxes above LeitnerBoxes still hold pairs; they are counted, not shown.
    EXPECT_EQ(s.figures.boxes[6], 1);
    f.leitnerMode(3);
    EXPECT_EQ(deckStatistics(f.program).shownBoxes, 3);
    f.leitnerMode(9);
    EXPECT_EQ(deckStatistics(f.program).shownBoxes, 9);
}

TEST(DeckStatistics, CaptionNamesTheStudentOnlyWhenThereIsOne) {
    const struct {
        int multiUser;
        const char* id;
        const char* caption;
    } cases[] = {
        {0, "", "File Statistics For:"},
        {0, "AB12", "File Statistics For:"},
        {1, "AB12", "File Statistics For Student ID AB12 For:"},
        {1, "", "File Statistics For:"},  // the student chose the deck's own records
    };
    Statistics f;
    for (const auto& c : cases) {
        f.program.app.MultiUser = c.multiUser;
        f.program.studentId = c.id;
        EXPECT_EQ(deckStatistics(f.program).caption, c.caption) << c.multiUser << " " << c.id;
    }
}

TEST(DeckStatistics, PathLineIsShortenedWithItsFileNameInUpperCase) {
    const std::pair<std::string, std::string> cases[] = {
        {"/home/ann/decks/old/spanish/verbs.kds", "/home/ann/decks/.../VERBS.KDS"},
        {"/home/ann/decks/old/verbs.kds", "/home/ann/decks/.../VERBS.KDS"},  // five segments
        {"/home/ann/decks/verbs.kds", "/home/ann/decks/VERBS.KDS"},          // four: whole
        {"/Decks/Alt/Verbs.kdz", "/Decks/Alt/VERBS.KDZ"},                    // folders keep their case
        {"verbs.kds", "VERBS.KDS"},
    };
    for (const auto& [path, line] : cases) EXPECT_EQ(statisticsPathLine(path), line) << path;
}

TEST(DeckStatistics, PackagedDeckShowsTheArchiveItself) {
    TestProgram f({.shuffleSeed = 1});
    const std::string archive = f.dir.file("Spanish.kdz");
    ASSERT_TRUE(writeZip(archive, {{"Spanish.KDS", DeckText().head().pairs(3).str()}}, "%tkB39Q&"));
    ASSERT_TRUE(f.open(archive, FirstPair::FirstInDeck));
    const DeckStatistics s = deckStatistics(f.program);
    EXPECT_EQ(s.pathLine, upperFileName(shortenedDeckPath(archive)));
    EXPECT_TRUE(s.pathLine.ends_with("/SPANISH.KDZ")) << s.pathLine;
    EXPECT_EQ(s.figures.pairs, 3);
    // Its close keeps the day in the archive's history.
    ASSERT_TRUE(closeDeck(f.program));
    EXPECT_EQ(readProgressHistory(f.program.folders, {archive, ""}).size(), 1u);
}

TEST(DeckStatistics, DeckWithoutPairsGivesZerosEverywhere) {
    TestProgram f;
    f.program.settings.NoPriority = StudyMode::Leitner;
    const DeckStatistics s = deckStatistics(f.program);
    EXPECT_EQ(s.figures.pairs, 0);
    EXPECT_EQ(s.figures.categories, 0);
    EXPECT_EQ(s.figures.boxes, (std::array<int, 9>{}));
    EXPECT_EQ(s.figures.correctTotal, 0);
    const AdvancedStatistics a = advancedStatistics(f.program);
    EXPECT_EQ(a.dueNow, 0);
    EXPECT_EQ(a.percentCorrectToday, "-");
    EXPECT_EQ(a.percentCorrectTotal, "-");
    EXPECT_TRUE(a.categories.empty());
    EXPECT_TRUE(a.mostMissed.empty());
}

TEST(AdvancedStatistics, DueNowFollowsTheStudyModeAndLeavesDisabledPairsOut) {
    Statistics f;
    // Not answered today: pairs 2, 3 and 5 (1 and 4 are disabled); pair 6
    // carries today's date without an answer today, as a new record does.
    EXPECT_EQ(advancedStatistics(f.program).dueNow, 4);
    f.program.deck.records.record(6).correctToday = 1;
    EXPECT_EQ(advancedStatistics(f.program).dueNow, 3);
    f.program.deck.records.record(6).correctToday = 0;
    f.leitnerMode(9);
    // The Leitner rule: only pair 2; pair 5 becomes due at 13:00.
    EXPECT_EQ(advancedStatistics(f.program).dueNow, 1);
    f.clock.set(20261213, 130000);
    EXPECT_EQ(advancedStatistics(f.program).dueNow, 2);
}

TEST(AdvancedStatistics, PercentCorrectIsADashWithoutAnswersElseAWholeNumber) {
    const struct {
        int right, wrong;
        const char* text;
    } cases[] = {
        {0, 0, "-"},     {3, 1, "75 %"},  {1, 0, "100 %"}, {0, 4, "0 %"},   {2, 1, "67 %"},
        {1, 2, "33 %"},  {1, 1, "50 %"},  {199, 1, "99 %"},  // 99.5 would round to a 100 that hides the wrong one
        {1, 299, "1 %"},                                     // 0.3 would round to a 0 that hides the right one
    };
    for (const auto& c : cases) EXPECT_EQ(percentText(c.right, c.wrong), c.text) << c.right << "/" << c.wrong;

    Statistics f;
    const AdvancedStatistics a = advancedStatistics(f.program);
    EXPECT_EQ(a.percentCorrectToday, "60 %");  // 6 of 10
    EXPECT_EQ(a.percentCorrectTotal, "52 %");  // 17 of 33
}

TEST(AdvancedStatistics, CategoryTableHasOneRowPerNameThenThePairsWithoutOne) {
    Statistics f;
    f.leitnerMode(5);
    const AdvancedStatistics a = advancedStatistics(f.program);
    EXPECT_EQ(a.group, StatisticsGroup::Leitner);
    ASSERT_EQ(a.categories.size(), 3u);
    const CategoryFigures& verbs = a.categories[0];
    EXPECT_EQ(verbs.name, "Verbs");
    EXPECT_FALSE(verbs.noCategory);
    EXPECT_EQ(verbs.pairs, 2);
    EXPECT_EQ(verbs.learningCategories, (std::array<int, 3>{1, 1, 0}));
    EXPECT_EQ(verbs.boxes, (std::array<int, 9>{1, 0, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(verbs.correctTotal, 6);
    EXPECT_EQ(verbs.incorrectTotal, 10);
    EXPECT_EQ(a.categories[1].name, "Nouns");
    EXPECT_EQ(a.categories[1].boxes, (std::array<int, 9>{0, 1, 0, 0, 0, 0, 0, 0, 1}));
    const CategoryFigures& none = a.categories[2];
    EXPECT_EQ(none.name, "(No Category)");
    EXPECT_TRUE(none.noCategory);
    EXPECT_EQ(none.pairs, 2);  // no tag, and the "0" that means none
    EXPECT_EQ(none.learningCategories, (std::array<int, 3>{1, 0, 1}));
    EXPECT_EQ(none.incorrectTotal, 1);
}

TEST(AdvancedStatistics, MostMissedPairsComeByMissesThenFewerRightThenNumber) {
    Statistics f;
    const std::vector<MissedPair> missed = advancedStatistics(f.program).mostMissed;
    ASSERT_EQ(missed.size(), 4u);  // pairs 3 and 6 were never missed
    const struct {
        int pair;
        const char* category;
        const char* question;
    } expected[] = {
        {1, "Verbs", "q1"},                  // 5 wrong, 2 right
        {2, "Nouns", "q2"},                  // 5 wrong, 4 right, before pair 5 by number
        {5, "Verbs", "Line one 100% sure"},  // plain text: no tags, escapes resolved, breaks as blanks
        {4, "", "q4"},                       // 1 wrong; "0" is no category
    };
    for (std::size_t i = 0; i < missed.size(); ++i) {
        EXPECT_EQ(missed[i].pair, expected[i].pair) << i;
        EXPECT_EQ(missed[i].category, expected[i].category) << i;
        EXPECT_EQ(missed[i].question, expected[i].question) << i;
    }
    EXPECT_EQ(missed[0].incorrectTotal, 5);
    EXPECT_EQ(missed[0].correctTotal, 2);

    // Twelve missed pairs: the ten missed most are kept.
    TestProgram g;
    g.loadOpen("MANY.KDS", DeckText().head().pairs(12).str());
    for (int n = 1; n <= 12; ++n) g.program.deck.records.record(n).incorrectTotal = n;
    const std::vector<MissedPair> top = advancedStatistics(g.program).mostMissed;
    ASSERT_EQ(top.size(), 10u);
    EXPECT_EQ(top.front().pair, 12);
    EXPECT_EQ(top.back().pair, 3);
}
