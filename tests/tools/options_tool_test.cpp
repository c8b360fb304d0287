// kardomat-deck options and set-option, run as a user runs them on a small
// deck whose data file the tool's own touch made.
#include "util/folders.h"

#include "support/deck_text.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

// Unlike the helper in the other tool test, getline keeps a last line with no newline, so "a\nb"
// gives {"a", "b"}.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

bool holds(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// D.KDS in <dir>/decks: six pairs, two with a category; its data file made
// by touch; the system folder <dir>/system holds the user's settings file.
class OptionsTool : public ::testing::Test {
protected:
    // A failing ASSERT in SetUp ends the test before its body runs. Every test therefore starts
    // with a data file made by touch.
    void SetUp() override {
        ASSERT_EQ(forceFolders(dir.file("decks")), "");
        ASSERT_EQ(forceFolders(dir.file("system")), "");
        dir.write("decks/D.KDS", source);
        ::setenv("KARDOMAT_SYSTEM_DIR", dir.file("system").c_str(), 1);
        ASSERT_EQ(runTool(dir, {"touch", deck}).exitCode, 0);
    }
    void TearDown() override { ::unsetenv("KARDOMAT_SYSTEM_DIR"); }

    // Prepends "set-option" and the deck path, so cases list only KEY=VALUE arguments and flags
    // such as --yes.
    ToolRun set(std::vector<std::string> args) {
        args.insert(args.begin(), {"set-option", deck});
        return runTool(dir, args);
    }
    std::string data() const { return dir.read("decks/D.KDD"); }
    // Puts pair `n`'s record into Leitner box `box` (the record line's 11th field character).
    void putInBox(int n, char box) {
        std::string text = data();
        const std::string key = "\r\nQ&A" + std::to_string(n) + "=";
        const auto at = text.find(key);
        ASSERT_NE(at, std::string::npos);
        text[at + key.size() + 10] = box;
        dir.write("decks/D.KDD", text);
    }
    char boxOf(int n) const {
        const std::string text = data();
        const std::string key = "\r\nQ&A" + std::to_string(n) + "=";
        return text.at(text.find(key) + key.size() + 10);
    }

    // Members are initialised in declaration order. dir must stay above deck and source, because
    // deck calls dir.file during construction.
    TempDir dir;
    const std::string deck = dir.file("decks/D.KDS");
    // Two pairs carry a category, Verbs and Nouns, and pairs(4) adds four plain ones, six pairs in
    // all.
    std::string source =
        DeckText().head().pair("<NAM>Verbs%to go", "aller").pair("<NAM>Nouns%the house", "la maison").pairs(4);
};

}  // namespace

// Options prints one KEY=VALUE per line: 81 keys from Center to AllowMulti. Values are unpadded
// even where the data file pads them.
TEST_F(OptionsTool, OptionsPrintsWhatTheDialogsChangeAndChangesNothing) {
    const std::string before = data();
    const ToolRun r = runTool(dir, {"options", deck});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> got = lines(r.out);
    ASSERT_EQ(got.size(), 81u) << r.out;
    EXPECT_EQ(got.front(), "Center=0");
    EXPECT_EQ(got.back(), "AllowMulti=0");
    for (const char* line : {"NoPriority=1", "NumSeconds=5", "SelectedRangeString=", "LeitnerBoxes=5",
                             "QFontName=Arial", "QFontStyle=[fsBold]", "GraphicsDIR=", "UseLastOpenDIR=1"})
        EXPECT_NE(std::find(got.begin(), got.end(), line), got.end()) << line;
    EXPECT_EQ(data(), before);
    // Options takes exactly one deck. No deck, or an extra KEY=VALUE, is a usage error (2).
    EXPECT_EQ(runTool(dir, {"options"}).exitCode, 2);
    EXPECT_EQ(runTool(dir, {"options", deck, "CheckCase=1"}).exitCode, 2);
}

TEST_F(OptionsTool, SetOptionWritesWhatPassedAndPrintsItAsNowInForce) {
    const std::string decks = dir.file("decks");
    // The values are echoed as now in force: " 12" becomes 12, and both folders gain a trailing
    // '/'. In the data file, numbers are right-aligned in three characters, so 1 is written "  1"
    // and 12 " 12".
    const ToolRun r = set({"CheckCase=1", "NumSeconds= 12", "UseNamedRange=2", "HighRange=4", "GraphicsDIR=" + decks,
                           "UseLastOpenDIR=0", "StartDIR=" + decks});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "CheckCase=1\nNumSeconds=12\nUseNamedRange=2\nHighRange=4\nGraphicsDIR=" + decks +
                         "/\nUseLastOpenDIR=0\nStartDIR=" + decks + "/\n");
    EXPECT_EQ(r.err, "");
    const std::string d = data();
    for (const char* line : {"\r\nCheckCase=  1\r\n", "\r\nNumSeconds= 12\r\n", "\r\nUseNamedRange=  2\r\n",
                             "\r\nHighRange=  4\r\n"})
        EXPECT_TRUE(holds(d, line)) << line;
    EXPECT_TRUE(holds(d, "\r\nGraphicsDIR=" + decks + "/\r\n"));
    // The application's keys go to the user's settings file: both keys of
    // the .KDS folder choice, and the folder.
    const std::string ini = dir.read("system/kardomat.ini");
    EXPECT_TRUE(holds(ini, "UseLastOpenDIR=  0")) << ini;
    EXPECT_TRUE(holds(ini, "UseStartDIR=  1")) << ini;
    EXPECT_TRUE(holds(ini, "StartDIR=" + decks + "/")) << ini;

    const ToolRun shown = runTool(dir, {"options", deck});
    EXPECT_TRUE(holds(shown.out, "\nNumSeconds=12\n"));
    EXPECT_TRUE(holds(shown.out, "\nUseStartDIR=1\n"));

    // A .KDS folder that does not exist is repaired as the dialog repairs it.
    const ToolRun repaired = set({"UseStartDIR=1", "StartDIR=" + dir.file("missing")});
    ASSERT_EQ(repaired.exitCode, 0) << repaired.err;
    EXPECT_EQ(repaired.err, "Options Data Error: The Directory Specified For .KDS Files Does Not Exist - The Last "
                            "Open .KDS Directory Will Be Used.\n");
    EXPECT_EQ(repaired.out, "UseStartDIR=0\nStartDIR=" + dir.file("missing") + "/\n");
}

// Values the dialog rejects exit 1, while malformed, unknown or out-of-range arguments exit 2. The
// cases also cover cross-key rules, such as the range kind or the sort order, that lock other
// keys.
TEST_F(OptionsTool, SetOptionRefusesWithTheDialogsMessagesAndWritesNothing) {
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    } cases[] = {
        {{"NumSeconds=abc"}, 1,
         "Data Error: The Value Entered For Display Answer After (Seconds) (\"abc\") Is Not A Whole Number - Please "
         "Re-enter\n"},
        {{"CheckCase=1", "NumSeconds=0"}, 1,
         "Data Error: Error In Display Answer After Value - Must Be An Integer Between 1 and 60 - Please Re-enter\n"},
        {{"UnFrequency=90"}, 1, "Data Error: Frequency Values Must Add Up To 100 - Please Re-enter\n"},
        {{"Frequency=-1"}, 1,
         "Data Error: Error In Frequency Value - Must Be An Integer Between 0 And 100 - Please Re-enter\n"},
        {{"NoPriority=4", "QOnly=1"}, 1,
         "Options Data Error: Question Only Cannot Be Used When In Frequency Based On History or Leitner Box "
         "Modes.\n"},
        {{"LowRange=2"}, 1,
         "kardomat-deck: LowRange cannot be changed: the range is not by pair numbers (UseNamedRange=2)\n"},
        {{"Numerical=0", "Reverse=1"}, 1,
         "kardomat-deck: Reverse cannot be changed: the order is random (Numerical=0)\n"},
        {{"MultiUser=1"}, 1,
         "kardomat-deck: MultiUser cannot be changed: multi-user mode is chosen only in the program's extended "
         "mode\n"},
        {{"UseNamedRange=1"}, 1,
         "kardomat-deck: UseNamedRange=1 needs the categories to study: SelectedRangeString=...\n"},
        {{"UseNamedRange=1", "SelectedRangeString=Verbs,Colours"}, 1,
         "kardomat-deck: no pair of the deck has the category 'Colours'\n"},
        {{"UseNamedRange=1", "SelectedRangeString="}, 1, "Kardomat v9.1: You Must Select At Least One Of The "
                                                          "Categories\n"},
        {{"LeitnerBoxes=3"}, 1, ""},  // the question, answered No (below)
        {{"Frobnicate=1"}, 2,
         "kardomat-deck: unknown setting 'Frobnicate' (kardomat-deck options DECK lists them)\n"},
        {{"FlashCI=0"}, 2, "kardomat-deck: FlashCI is not a setting the options dialog changes\n"},
        {{"CheckCase=2"}, 2, "kardomat-deck: CheckCase takes a number from 0 to 1, not '2'\n"},
        {{"NoPriority=8"}, 2, "kardomat-deck: NoPriority takes a number from 1 to 7, not '8'\n"},
        {{"LeitnerBoxes=10"}, 2, "kardomat-deck: LeitnerBoxes takes a number from 3 to 9, not '10'\n"},
        {{"CheckCase"}, 2, "kardomat-deck: 'CheckCase' is not KEY=VALUE\n"},
        {{"CheckCase=1", "CheckCase=0"}, 2, "kardomat-deck: CheckCase is given twice\n"},
        {{"SyncWin=1", "KeepQOpen=1"}, 2, "kardomat-deck: SyncWin and KeepQOpen cannot both be 1\n"},
        {{}, 2, "kardomat-deck: set-option needs at least one KEY=VALUE\n"},
    };
    const std::string before = data();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
        const ToolRun r = set(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        // An empty expected message skips the stderr comparison, as for the LeitnerBoxes question
        // whose full text another test checks.
        if (!c.err.empty()) EXPECT_EQ(r.err, c.err);
        // No case may print anything to standard output or change the data file, even when earlier
        // arguments in the same call were valid.
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(data(), before);
    }
    // No refused MultiUser=1 may have reached the user's settings file.
    EXPECT_FALSE(fileExists(dir.file("system/kardomat.ini")) &&
                 holds(dir.read("system/kardomat.ini"), "MultiUser=  1"));
}

TEST_F(OptionsTool, TheLargerPairLimitIsTakenOnlyWithYes) {
    // Switching to the small limit needs no question. Going back to the large one does.
    ASSERT_EQ(set({"TwoKLimit=1"}).exitCode, 0);  // touch gave the deck the start-up value, the large limit
    const std::string small = data();
    ASSERT_TRUE(holds(small, "\r\nTwoKLimit=  1\r\n"));

    // Without --yes the question is answered No. The whole call fails, so the valid CheckCase=1 is
    // not written either.
    ToolRun r = set({"TwoKLimit=0", "CheckCase=1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(holds(r.err, "Are You Sure You Want To Use The 4095 Character Limit?"));
    EXPECT_TRUE(holds(r.err, "The Pair Character Limit Will Remain At 2000 Characters.\n"));
    EXPECT_EQ(data(), small);

    r = set({"TwoKLimit=0", "CheckCase=1", "--yes"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "TwoKLimit=0\nCheckCase=1\n");
    EXPECT_TRUE(holds(r.err, "The File Will Now Be Closed And Reopened With This Setting.\n"));
    EXPECT_TRUE(holds(data(), "\r\nTwoKLimit=  0\r\n"));
    EXPECT_TRUE(holds(data(), "\r\nCheckCase=  1\r\n"));
}

TEST_F(OptionsTool, GoingBackTo2000CharactersIsRefusedWhileAPairIsLonger) {
    // Pair 3 alone is 2500 characters, over the 2000-character limit. Touch must succeed first so
    // the data file holds the large limit before the switch is tried.
    dir.write("decks/D.KDS", DeckText().head().pairs(2).pair(std::string(2500, 'q'), "a").str());
    ASSERT_EQ(runTool(dir, {"touch", deck}).exitCode, 0);  // the large limit of the start-up settings
    const std::string before = data();
    const ToolRun r = set({"TwoKLimit=1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "Pair Size Limit: The Pair Size Limit Cannot Go Back To 2000 Characters: Pair 3 Is Longer Than That "
              "Limit Allows, And The Deck Could Not Be Opened Again With It.  The Limit Stays At 8200 Characters.  "
              "Shorten The Longer Pairs In The Editor First.\n");
    EXPECT_EQ(data(), before);
    EXPECT_EQ(runTool(dir, {"check", deck}).exitCode, 0);  // and the deck still opens
}

TEST_F(OptionsTool, FewerLeitnerBoxesMoveThePairsDownAfterYes) {
    // Before the change, pairs 3 and 4 are in boxes 5 and 4. Pair 2 stays in box 1, where touch
    // put it.
    putInBox(3, '5');
    putInBox(4, '4');
    const std::string before = data();
    // Reducing the number of boxes asks first. Answered No, nothing is written.
    ToolRun r = set({"LeitnerBoxes=3"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(holds(r.err, "Decrease Number Of Leitner Boxes?: Reducing The Number Of Boxes"));
    EXPECT_EQ(data(), before);

    r = set({"LeitnerBoxes=3", "LeitnerRatio=25", "--yes"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "LeitnerBoxes=3\nLeitnerRatio=25\n");
    EXPECT_TRUE(holds(data(), "\r\nLeitnerBoxes=  3\r\n"));
    // With 3 boxes, pairs in boxes 4 and 5 move down to 3, and box 1 is unchanged.
    EXPECT_EQ(boxOf(2), '1');
    EXPECT_EQ(boxOf(3), '3');
    EXPECT_EQ(boxOf(4), '3');
}

TEST_F(OptionsTool, CategoriesAreTakenInTheDecksForm) {
    // The category is matched regardless of case: "nouns" is stored and printed as the deck spells
    // it, "Nouns".
    const ToolRun r = set({"UseNamedRange=1", "SelectedRangeString=nouns"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "UseNamedRange=1\nSelectedRangeString=Nouns\n");
    EXPECT_TRUE(holds(data(), "\r\nSelectedRangeString=Nouns\r\n"));
}
