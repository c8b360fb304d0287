/*
 * Tests loading a deck source file into the program. Each case writes the source, and sometimes
 * its data file, into a temporary folder through the fixture and loads it. It then checks the
 * pairs, their count and spare capacity, the load result, the messages the fake UI recorded, and
 * what ended up in the data file. A loaded pair is stored as its question line, the separator
 * "$#$!" and its answer line. The cases cover line endings, the 5000-pair cap, length limits per
 * pair mode, record lines attached by position, read-only decks copied into a statistics folder,
 * and random garbage.
 */
#include "deck/deck_writer.h"
#include "session/deck_closing.h"
#include "session/deck_opening.h"
#include "state/program.h"
#include "util/atomic_file.h"
#include "util/folders.h"

#include "support/deck_text.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <random>

#include <sys/stat.h>

namespace {

// A program over a deck in a temporary folder.
struct Fixture : TestProgram {
    // A fixed shuffle seed keeps any shuffled order produced during a load the same from run to
    // run.
    Fixture() : TestProgram({.shuffleSeed = 1}) {}

    /// Writes the deck source file `name` and loads it.
    bool load(const std::string& name, const std::string& text) {
        // The source is rewritten on every call, so a second load in the same fixture reads the
        // new text.
        dir.write(name, text);
        return loadFile(name);
    }
    /// Loads the deck the program points at, as the opening does after claiming its files.
    bool loadDeckOnly() { return loadDeck(program); }
};

// A deck of `pairs` pairs "Q<n>=q<n>", "A<n>=a" behind the editor's head.
std::string deckOf(int pairs) { return DeckText().head().pairs(pairs, "q#", "a"); }

}  // namespace

TEST(LoadDeck, ReadsPairsByTheirOrderInTheFile) {
    // Each case holds the source text and the pairs expected at positions 1 onward, in order; an
    // empty string is a slot the loader leaves empty.
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> pairs;
    } cases[] = {
        {"plain", "Q1=a\r\nA1=b\r\nQ2=c\r\nA2=d\r\n", {"Q1=a$#$!A1=b", "Q2=c$#$!A2=d"}},
        {"answer taken from the next answer line", "Q1=a\r\nQ2=b\r\nA2=c\r\n", {"Q1=a$#$!A2=c", ""}},
        {"lower case", "q1=x\na1=y\n", {"q1=x$#$!a1=y"}},
        {"not pair lines", "Q0=no\r\nQA=no\r\nQ10=yes\r\nA10=ok\r\n", {"Q10=yes$#$!A10=ok"}},
        {"others ignored", "; c\r\n[Kardomat]\r\nX1=x\r\n\r\nQ5=a\r\nX1=y\r\nA7=b\r\n", {"Q5=a$#$!A7=b"}},
        {"CR only", "Q1=a\rA1=b\rQ2=c\rA2=d", {"Q1=a$#$!A1=b", "Q2=c$#$!A2=d"}},
        {"question without answer", "Q1=a\r\nA1=b\r\nQ2=c\r\n", {"Q1=a$#$!A1=b", "Q2=c$#$!"}},
    };
    // The cases show that pairing goes by order, not by number: Q5 pairs with A7, an answer is
    // taken from the next answer line, and Q0 or QA are not pair lines at all.
    for (const Case& c : cases) {
        Fixture f;
        ASSERT_TRUE(f.load("DECK.KDS", c.text)) << c.name;
        ASSERT_EQ(f.program.deck.pairCount, int(c.pairs.size())) << c.name;
        // Capacity is expected to be eleven slots beyond the pair count, the spare slots an editor
        // can append into; two pairs give a capacity of 13.
        EXPECT_EQ(f.program.deck.capacity, int(c.pairs.size()) + 11) << c.name;
        // Pairs are numbered from 1, so case index i is checked against pair i + 1.
        for (std::size_t i = 0; i < c.pairs.size(); ++i) EXPECT_EQ(f.pair(int(i) + 1), c.pairs[i]) << c.name;
        EXPECT_EQ(f.program.deck.loadResult, DeckLoadResult::Ok) << c.name;
        EXPECT_FALSE(f.program.shell.deckLoading);
    }
}

TEST(LoadDeck, LimitsADeckTo5000Pairs) {
    {
        Fixture f;
        ASSERT_TRUE(f.load("BIG.KDS", deckOf(5000)));
        EXPECT_EQ(f.program.deck.pairCount, 5000);
        // Exactly 5000 pairs is within the cap, so no message is shown.
        EXPECT_TRUE(f.ui.calls().empty());
    }
    Fixture f;
    ASSERT_TRUE(f.load("BIG.KDS", deckOf(5001)));
    EXPECT_EQ(f.program.deck.pairCount, 5000);
    // The last pair kept is the 5000th, so only the pairs past the cap are dropped.
    EXPECT_EQ(f.pair(5000), "Q5000=q5000$#$!A5000=a");
    ASSERT_FALSE(f.ui.calls().empty());
    EXPECT_EQ(f.ui.calls()[0].caption, "Oversize .KDS File");
    EXPECT_EQ(f.ui.calls()[0].icon, MessageIcon::Warning);
    EXPECT_EQ(f.ui.calls()[0].text,
              "For Performance Considerations, Kardomat Limits The Deck Size To 5000 Question/Answer Pairs.  This "
              "Deck Exceeds That Limit - Only The First 5000 Pairs Will Be Loaded.  DO NOT MAKE ANY EDITS TO THIS "
              "DECK WHILE IT IS OPEN - IF YOU DO, THE FILE WILL BE TRUNCATED TO THE FIRST 5000 PAIRS!!!!");
}

TEST(LoadDeck, RefusesAPairTooLongForItsMode) {
    // The prefixes "Q1=" and "A1=" are three characters each, so these lines are 1000 and 1095
    // characters long.
    const std::string q1000 = "Q1=" + std::string(997, 'q');
    const std::string a1095 = "A1=" + std::string(1092, 'a');
    {
        Fixture f;  // 1000 + 4 + 1095 = 2099: fits small pair mode
        ASSERT_TRUE(f.load("DECK.KDS", q1000 + "\r\n" + a1095 + "\r\n"));
        EXPECT_EQ(f.pair(1), q1000 + "$#$!" + a1095);
    }
    // One more answer character makes the total 1000 + 4 + 1096 = 2100, which small pair mode
    // refuses.
    const std::string tooLong = q1000 + "\r\n" + a1095 + "a\r\n";
    {
        Fixture f;
        // Answering Yes to the confirmation raises the limit: the data file gets TwoKLimit=0, and
        // a second message says so.
        f.ui.answer(MessageResult::Yes);
        EXPECT_FALSE(f.load("DECK.KDS", tooLong));
        EXPECT_EQ(f.program.deck.loadResult, DeckLoadResult::PairTooLong);
        EXPECT_FALSE(f.program.shell.deckLoading);
        ASSERT_EQ(f.ui.calls().size(), 2u);
        EXPECT_EQ(f.ui.calls()[0].kind, UiCall::Kind::Confirm);
        // Only the first 110 characters of the confirmation are compared.
        EXPECT_EQ(f.ui.calls()[0].text.substr(0, 110),
                  "Cannot Load This File. Q&&A Pair 1 Exceeds The Currently-set Character Limit Of 2000 Characters.  "
                  "This Pair Wa");
        EXPECT_EQ(f.ui.calls()[1], plainMessage("The Pair Character Limit Has Been Increased To 4095 Characters Per "
                                                "Q AND/OR A.  You May Now Reopen This File To See If It Will Fit "
                                                "Within The New Limits."));
        // TwoKLimit=0 in the data file is what puts the next load of this deck into large pair
        // mode.
        EXPECT_NE(f.dir.read("DECK.KDD").find("TwoKLimit=0"), std::string::npos);

        f.ui.clearCalls();  // opened again: large pair mode now
        ASSERT_TRUE(f.loadFile("DECK.KDS"));
        // The pair that was refused now loads whole: 1000 + 4 + 1096 = 2100 characters.
        EXPECT_EQ(f.pair(1).size(), 2100u);
    }
    {
        Fixture f;
        // Answering No keeps the limit, shows a second message saying the pair must be shortened,
        // and writes no TwoKLimit key.
        f.ui.answer(MessageResult::No);
        EXPECT_FALSE(f.load("DECK.KDS", tooLong));
        EXPECT_EQ(f.ui.calls()[1], plainMessage("The Q&&A Pair 1 Exceeds The Currently-set Character Limit Of 2000 "
                                                "Characters.  It Must Be Reduced Below The 2000 Character Limit "
                                                "Before The File Can Be Opened."));
        EXPECT_EQ(f.dir.read("DECK.KDD").find("TwoKLimit"), std::string::npos);
    }
    {
        Fixture f;  // large pair mode: 8200 is the limit
        f.dir.write("DECK.KDD", "[Kardomat]\r\nTwoKLimit=0\r\n");
        // The lines are 4003 and 4203 characters, so the total is 4003 + 4 + 4203 = 8210, past the
        // 8200 limit of large mode.
        EXPECT_FALSE(f.load("DECK.KDS", "Q1=" + std::string(4000, 'q') + "\r\nA1=" + std::string(4200, 'a') + "\r\n"));
        // In large mode there is no higher limit to offer, so only one plain message appears and
        // nothing is confirmed.
        ASSERT_EQ(f.ui.calls().size(), 1u);
        EXPECT_EQ(f.ui.calls()[0], plainMessage("Cannot Load This File. Q&&A Pair 1 Exceeds The Maximum Total "
                                                "Character Limit Of 8200 Characters.  This Pair Was Probably "
                                                "Constructed Outside The Kardomat Editor.  It Must Be Reduced Below "
                                                "The 8200 Character Limit Before The File Can Be Opened."));
    }
}

TEST(LoadDeck, MeasuresPairsAgainstTheLimitOfTheirMode) {
    // Question line + 4 + answer line must stay below the limit of the pair mode.
    struct Case {
        const char* name;
        std::string data;  // the deck data file
        bool readOnly;
        std::size_t total;  // question line + 4 + answer line
        bool loads;
        // A refusal in small mode, or with TwoKLimit=2, is raised as a confirmation; in large mode
        // it is a plain message.
        UiCall::Kind asked;  // how a pair too long is reported
    } cases[] = {
        {"large, at the limit", "TwoKLimit=0", false, 8199, true, UiCall::Kind::Message},
        {"large, over it", "TwoKLimit=0", false, 8200, false, UiCall::Kind::Message},
        {"TwoKLimit 2 is large too", "TwoKLimit=2", false, 8199, true, UiCall::Kind::Confirm},
        {"TwoKLimit 2 asks to raise the limit", "TwoKLimit=2", false, 8200, false, UiCall::Kind::Confirm},
        {"a read-only deck is always large", "TwoKLimit=1", true, 8199, true, UiCall::Kind::Message},
        {"small", "TwoKLimit=1", false, 2100, false, UiCall::Kind::Confirm},
    };
    for (const Case& c : cases) {
        Fixture f;
        // The case's TwoKLimit line is written into the data file ahead of the load; in the
        // read-only case, TwoKLimit=1 still yields large mode.
        f.dir.write("DECK.KDD", "[Kardomat]\r\nNoPriority=  1\r\n" + c.data + "\r\n");
        f.program.deck.readOnly = c.readOnly;
        // Every question is answered No, so no confirmation can raise the limit partway through a
        // case.
        f.ui.answerEveryQuestion(MessageResult::No);
        // The total is split between the two lines. For 8199: answer = 4097, the Q7 line is 8199 -
        // 4 - 4097 = 4098 characters (3 for "Q7=" plus 4095), and the A7 line is 3 + 4094 = 4097.
        const std::size_t answer = (c.total - 4) / 2;
        // Pair 1 is short, so the long pair is the second one; it is numbered 7 in the file but
        // reported as pair 2.
        const std::string text = "Q1=a\r\nA1=b\r\nQ7=" + std::string(c.total - 4 - answer - 3, 'q') + "\r\nA7=" +
                                 std::string(answer - 3, 'a') + "\r\n";
        EXPECT_EQ(f.load("DECK.KDS", text), c.loads) << c.name;
        if (c.loads) {
            // A loaded pair's length equals question line + 4 + answer line, which is how the
            // total is checked.
            EXPECT_EQ(f.pair(2).size(), c.total) << c.name;
            continue;
        }
        ASSERT_FALSE(f.ui.calls().empty()) << c.name;
        EXPECT_EQ(f.ui.calls()[0].kind, c.asked) << c.name;
        EXPECT_NE(f.ui.calls()[0].text.find("Q&&A Pair 2 Exceeds"), std::string::npos) << c.name;  // its position
        // Nothing half-built is left behind.
        EXPECT_EQ(f.program.deck.pairStore, nullptr) << c.name;
        EXPECT_EQ(f.program.deck.pairCount, 0) << c.name;
    }
}

TEST(LoadDeck, SaysTheLimitWasNotRaisedWhenItCouldNotBeWritten) {
    Fixture f;
    ::chmod(f.dir.write("DECK.KDD", "[Kardomat]\r\n").c_str(), 0444);  // a data file nobody may write, root neither
    // With MultiUser set, the load is also given a per-student records file name, DECKAB12.KDD.
    f.program.app.MultiUser = 1;
    // Each line is 1103 characters, so the total is 1103 + 4 + 1103 = 2210, past small pair mode's
    // limit.
    f.dir.write("DECK.KDS", "Q1=" + std::string(1100, 'q') + "\r\nA1=" + std::string(1100, 'a') + "\r\n");
    f.ui.answer(MessageResult::Yes);
    // The data file cannot be written, so the Yes answer cannot raise the limit. The second
    // message is then the refusal text, not the one announcing the higher limit.
    EXPECT_FALSE(f.loadFile("DECK.KDS", "DECKAB12.KDD"));
    ASSERT_EQ(f.ui.calls().size(), 2u);
    EXPECT_EQ(f.ui.calls()[1].text.rfind("The Q&&A Pair 1 Exceeds The Currently-set Character Limit", 0), 0u);
}

TEST(LoadDeck, ReadsLinesAsTheDeckFileHoldsThem) {
    {
        Fixture f;  // the rest of a line beyond 8400 characters is skipped, whatever it holds
        // "X" plus 8399 x's fill exactly 8400 characters, so "Q9=hidden" falls in the skipped rest
        // of that line.
        ASSERT_TRUE(f.load("DECK.KDS", "X" + std::string(8399, 'x') + "Q9=hidden\r\nQ1=a\r\nA1=b\r\n"));
        EXPECT_EQ(f.program.deck.pairCount, 1);
        EXPECT_EQ(f.pair(1), "Q1=a$#$!A1=b");
    }
    {
        Fixture f;  // a byte-order mark in front does not hide the first pair
        ASSERT_TRUE(f.load("DECK.KDS", "\xEF\xBB\xBFQ1=first\r\nA1=one\r\nQ2=second\r\nA2=two\r\n"));
        EXPECT_EQ(f.program.deck.pairCount, 2);
        EXPECT_EQ(f.pair(1), "Q1=first$#$!A1=one");
    }
    {
        Fixture f;  // a deck file that cannot be read touches nothing
        // forceFolders makes a folder named DECK.KDS and returns an empty string on success, so
        // the deck path names a folder instead of a file.
        ASSERT_EQ(forceFolders(f.dir.file("DECK.KDS")), "");
        EXPECT_FALSE(f.loadFile("DECK.KDS"));
        EXPECT_EQ(f.ui.calls().at(0),
                  messageBoxCall("Error", "The File " + f.dir.file("DECK.KDS") + " Is Not A Regular File And Cannot Be Read.",
                                 MessageIcon::Error));
        // A failed read creates no data file beside the deck.
        EXPECT_FALSE(fileExists(f.dir.file("DECK.KDD")));
    }
}

TEST(LoadDeck, TakesIntroAudioFromTheDecksOwnSection) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"present", "[Kardomat]\r\nIntroAudio=welcome.wav\r\nQ1=a\r\nA1=b\r\n", "welcome.wav"},
        {"absent", "Q1=a\r\nA1=b\r\n", ""},
        {"in another section", "[Other]\r\nIntroAudio=no.wav\r\nQ1=a\r\nA1=b\r\n", ""},
        {"cut to 256", "[Kardomat]\r\nIntroAudio=" + std::string(300, 'w') + "\r\nQ1=a\r\nA1=b\r\n",
         std::string(256, 'w')},
        {"after the 5000th pair", DeckText().pairs(5001, "q#", "a").head("late.wav"), "late.wav"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.dir.write("DECK.KDD", "[Kardomat]\r\nNoPriority=  1\r\n");
        ASSERT_TRUE(f.load("DECK.KDS", c.text)) << c.name;
        EXPECT_EQ(f.program.deck.introAudio, c.expected) << c.name;
    }
}

TEST(LoadDeck, CarriesAnOlderDecksSettingsIntoANewRecordsFile) {
    // A student's first records file for a deck whose settings lines still
    // stand in its source file.
    Fixture f;
    f.dir.write("OLD.KDD", "[Kardomat]\r\nNoPriority=  1\r\nLastDayUsed=20261213\r\n");
    // The source carries AllowMulti, ShowCountdown and Resume lines; of these, the new records
    // file takes only Resume.
    f.dir.write("OLD.KDS", "AllowMulti=1\r\nShowCountdown=1\r\nResume=1\r\nQ1=a\r\nA1=b\r\n");
    f.program.app.MultiUser = 1;
    // The records file OLDAB12.KDD does not exist yet, so this load creates it.
    ASSERT_TRUE(f.loadFile("OLD.KDS", "OLDAB12.KDD"));
    const std::string records = f.dir.read("OLDAB12.KDD");
    // The new records file starts with range, window and font defaults, then the Resume line from
    // the source, then the record lines.
    const std::string expected =
        "[Kardomat]\r\nRangeName=\r\nQLeft=  30\r\nQTop=  52\r\nQWidth= 610\r\nQHeight= 376\r\n"
        "ALeft=  30\r\nATop=  52\r\nAWidth= 610\r\nAHeight= 376\r\nQFontName=Arial\r\nQFontSize=  12\r\n"
        "QFontStyle=fsBold\r\nQFontColor=   0\r\nAFontName=Arial\r\nAFontSize=  12\r\nAFontStyle=fsBold\r\n"
        "AFontColor=   0\r\nResume=1\r\nQ&A1=";
    EXPECT_EQ(records.substr(0, expected.size()), expected);
    EXPECT_EQ(records.find("AllowMulti"), std::string::npos);
    EXPECT_EQ(records.find("ShowCountdown"), std::string::npos);
    EXPECT_EQ(f.program.settings.HighLeitner, 3);
}

// Record lines attach by their position, not the number after "Q&A": the Q&A3 line goes to pair 1
// and the Q&A1 line to pair 2.
TEST(LoadDeck, AttachesRecordLinesByPosition) {
    Fixture f;
    f.dir.write("DECK.KDD",
                "[Kardomat]\r\nNoPriority=  1\r\nLastDayUsed=20261213\r\n"
                "Q&A3=20261201 3100000000000120000202612011200001111111100000000\r\n"
                "Q&A1=20261202 2100000000000120000202612021200002222222200000000\r\n");
    ASSERT_TRUE(f.load("DECK.KDS", deckOf(3)));
    EXPECT_EQ(f.program.deck.recordLines[1].substr(0, 14), "Q&A3=20261201 ");
    EXPECT_EQ(f.program.deck.recordLines[2].substr(0, 14), "Q&A1=20261202 ");
    // Pair 3 has no record line, so its slot holds "Z".
    EXPECT_EQ(f.program.deck.recordLines[3], "Z");
}

TEST(LoadDeck, AttachesTheRecordLinesOfOddDataFiles) {
    // From the first line whose second and third characters are "&A", every
    // line belongs to the next pair, whatever it holds; the settings before
    // them are read as ever. `lines` are the lines pairs 1..3 get.
    const std::string head = "[Kardomat]\r\nNoPriority=  1\r\nLastDayUsed=20261213\r\n";
    const std::string r1 = "Q&A1=20261201 3100000000000120000202612011200001111111100000000";
    const std::string r2 = "Q&A2=20261202 2100000000000120000202612021200002222222200000000";
    struct Case {
        const char* name;
        std::string data;
        std::vector<std::string> lines;
        // The NoPriority value the data file's settings should yield; most cases leave it at 1.
        int noPriority = 1;
    } cases[] = {
        {"duplicate record lines", head + r1 + "\r\n" + r1 + "\r\n" + r2 + "\r\n", {r1, r1, r2}},
        {"blank lines among them take a pair's place", head + "\r\n" + r1 + "\r\n\r\n" + r2 + "\r\n",
         {r1, "", r2}},
        {"lone CR and mixed ends", head + r1 + "\r" + r2 + "\n" + r1 + "\r\n", {r1, r2, r1}},
        {"CR CR LF", head + r1 + "\r\r\n" + r2, {r1, "", r2}},
        {"in another section", head + "[Other]\r\nB=1\r\n" + r1 + "\r\n[Kardomat]\r\n" + r2 + "\r\n",
         {r1, "[Kardomat]", r2}},
        {"lines without = and comments", head + r1 + "\r\nno equals\r\n;Q&A3=x\r\n", {r1, "no equals", ";Q&A3=x"}},
        {"leading blanks: not the first record line, but taken after it",
         head + " " + r1 + "\r\n" + r2 + "\r\n  " + r1 + "\r\n", {r2, "  " + r1, "Z"}},
        {"any first character", head + "X&A9=1\r\n" + r2, {"X&A9=1", r2, "Z"}},
        {"cut to 76 characters", head + r1 + std::string(30, '7') + "\r\n", {(r1 + std::string(30, '7')).substr(0, 76), "Z", "Z"}},
        {"byte-order mark and settings read past", "\xEF\xBB\xBF[Kardomat]\r\nNoPriority=  2\r\n" + r1 + "\n", {r1, "Z", "Z"}, 2},
        {"the first of two NoPriority keys", head + "NoPriority=  3\r\n" + r2, {r2, "Z", "Z"}},
        {"records before the settings", r1 + "\r\n" + head, {r1, "[Kardomat]", "NoPriority=  1"}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.dir.write("DECK.KDD", c.data);
        ASSERT_TRUE(f.load("DECK.KDS", deckOf(3))) << c.name;
        const std::vector<std::string>& got = f.program.deck.recordLines;
        // Slot 0 of recordLines is unused, so three pairs need at least four entries.
        ASSERT_GE(got.size(), 4u) << c.name;
        EXPECT_EQ(std::vector<std::string>(got.begin() + 1, got.begin() + 4), c.lines) << c.name;
        EXPECT_EQ(modeNumber(f.program.settings.NoPriority), c.noPriority) << c.name;
        EXPECT_EQ(f.program.deck.loadResult, DeckLoadResult::Ok) << c.name;
    }
}

TEST(LoadDeck, ReportsSettingsThatFailAndDecksWithoutPairs) {
    for (const int rangeKind : {2, 3}) {
        // An empty deck: a range of pair numbers is repaired first, and said
        // so; the whole deck as range has nothing to repair.
        Fixture f;
        f.program.settings.UseNamedRange = rangeKind;
        // A source holding only a comment line still loads, with the result NoPairs.
        ASSERT_TRUE(f.load("EMPTY.KDS", "; nothing yet\r\n"));
        EXPECT_EQ(f.program.deck.loadResult, DeckLoadResult::NoPairs);
        if (rangeKind == 3) {
            EXPECT_TRUE(f.ui.calls().empty());
            continue;
        }
        ASSERT_EQ(f.ui.calls().size(), 1u);
        EXPECT_EQ(f.ui.calls()[0].caption, "Low/High Range Settings Changed");
    }
    Fixture f;
    // NumSeconds=0 lies outside 1 to 60, so the load still returns true but reports DataError with
    // a warning box.
    f.dir.write("DECK.KDD", "[Kardomat]\r\nNoPriority=  1\r\nNumSeconds=  0\r\n");
    ASSERT_TRUE(f.load("DECK.KDS", deckOf(4)));
    EXPECT_EQ(f.program.deck.loadResult, DeckLoadResult::DataError);
    EXPECT_EQ(f.ui.calls().at(0),
              messageBoxCall("Data Error",
                             "Error In Display Answer After Value - Must Be An Integer Between 1 and 60 - Please "
                             "Re-enter",
                             MessageIcon::Warning));
    EXPECT_FALSE(f.program.shell.deckLoading);
}

TEST(LoadDeck, GivesADataFileWithoutSettingsItsSettingsAndRecords) {
    Fixture f;
    // The data file holds only the section header, so the load writes the settings and a record
    // line for each of the three pairs.
    f.dir.write("DECK.KDD", "[Kardomat]");
    ASSERT_TRUE(f.load("DECK.KDS", deckOf(3)));
    EXPECT_EQ(f.program.deck.loadResult, DeckLoadResult::Ok);
    const ProfileFile data(f.dir.file("DECK.KDD"));
    // The default of 8 passed to readInt would fail this check if the load had not written
    // NoPriority.
    EXPECT_EQ(data.readInt("Kardomat", "NoPriority", 8), 1);
    const std::string text = f.dir.read("DECK.KDD");
    EXPECT_LT(text.find("NoPriority="), text.find("Q&A1="));  // the settings stay ahead of the records
    EXPECT_NE(text.find("Q&A3="), std::string::npos);
}

TEST(LoadDeck, IgnoresRecordLinesBeyondTheLastPair) {
    Fixture f;
    std::string data = "[Kardomat]\r\nNoPriority=  1\r\n";
    // Six record lines are written for a deck of only two pairs.
    for (int n = 1; n <= 6; ++n) data += "Q&A" + std::to_string(n) + "=20261201 " + std::to_string(n) + "100000000000120000202612011200001111111100000000\r\n";
    f.dir.write("DECK.KDD", data);
    ASSERT_TRUE(f.load("DECK.KDS", deckOf(2)));
    EXPECT_EQ(f.program.deck.records.record(2).correctToday, 0);  // an earlier day: today's counts cleared
    EXPECT_EQ(f.program.deck.records.record(2).leitnerBox, 1);
    EXPECT_EQ(f.dir.read("DECK.KDD"), data);  // nothing appended, nothing cut
}

TEST(LoadDeck, TakesCategoriesFromTheNamTag) {
    Fixture f;
    ASSERT_TRUE(f.load("DECK.KDS", "Q1=<NAM>Fruit%What is red?\r\nA1=Apple\r\n"
                                   "Q2=<NAM><HC1>hint%Q\r\nA2=x\r\n"
                                   "Q3=plain\r\nA3=y\r\n"));
    // The category is the text between the NAM tag and "%". A tag followed directly by another tag
    // gives an empty category, and a question without the tag gives "0".
    EXPECT_EQ(f.program.deck.categories[1], "Fruit");
    EXPECT_EQ(f.program.deck.categories[2], "");
    EXPECT_EQ(f.program.deck.categories[3], "0");
}

TEST(LoadDeck, KeepsAReadOnlyDecksRecordsInKMStats) {
    Fixture f;
    f.dir.write("DECK.KDD", "[Kardomat]\r\nNoPriority=  1\r\nLastDayUsed=20261213\r\n");
    f.dir.write("DECK.KDS", deckOf(2));
    const std::string stats = f.dir.path() + "/sys/KMStats";
    // The deck is pointed at, marked read-only, claimed, then loaded, in that order; loading only
    // follows a successful claim.
    const auto claimAndLoad = [&f, &stats] {
        f.pointAt("DECK.KDS");
        f.program.deck.readOnly = true;
        return claimDeckFiles(f.program.deck, stats, f.ui) && f.loadDeckOnly();
    };
    ASSERT_TRUE(claimAndLoad());
    const std::string copy = statsCopyPath(f.dir.file("DECK.KDD"), stats);
    // A read-only deck's data and records both go to its copy in the KMStats folder, and the
    // original data file is left as it was.
    EXPECT_EQ(f.program.deck.dataPath, copy);
    EXPECT_EQ(f.program.deck.recordsPath, copy);
    EXPECT_EQ(f.dir.read("DECK.KDD"), "[Kardomat]\r\nNoPriority=  1\r\nLastDayUsed=20261213\r\n");
    const std::string first = readWholeFile(copy).value_or("");
    EXPECT_NE(first.find("Q&A2="), std::string::npos);

    // Opened again: the copy is used as it is, never emptied or copied anew.
    f.program.shell.editorHoldsDeck = true;
    releaseDeck(f.program);
    EXPECT_FALSE(f.program.shell.editorHoldsDeck);
    EXPECT_EQ(f.program.deck.pairStore, nullptr);
    ASSERT_TRUE(claimAndLoad());
    EXPECT_EQ(readWholeFile(copy).value_or(""), first);
}

TEST(LoadDeck, KeepsAStudentsRecordsApartFromTheDeckDataFileInKMStats) {
    Fixture f;
    // The shared data file and the student's file carry different identifiers for pair 1, so the
    // loaded identifier shows which file was read.
    f.dir.write("DECK.KDD", "[Kardomat]\r\nNoPriority=  1\r\nLastDayUsed=20261213\r\n"
                            "Q&A1=20261201 0100000000000120000202612011200001111111100000000\r\n");
    f.dir.write("DECKAB12.KDD", "[Kardomat]\r\nLastDayUsed=20261213\r\n"
                                "Q&A1=20261201 0100000000000120000202612011200002222222200000000\r\n");
    f.program.app.MultiUser = 1;
    f.dir.write("DECK.KDS", "Q1=a\r\nA1=b\r\n");
    Deck& d = f.program.deck;
    f.pointAt("DECK.KDS", "DECKAB12.KDD");
    d.readOnly = true;
    const std::string stats = f.dir.path() + "/sys/KMStats";
    ASSERT_TRUE(claimDeckFiles(d, stats, f.ui));
    ASSERT_TRUE(f.loadDeckOnly());
    EXPECT_EQ(d.dataPath, statsCopyPath(f.dir.file("DECK.KDD"), stats));
    EXPECT_EQ(d.recordsPath, statsCopyPath(f.dir.file("DECKAB12.KDD"), stats));
    EXPECT_EQ(d.records.record(1).pairId, 22222222);  // the student's own record

    // The editor's reopen keeps the records path, which is a copy already.
    const std::string records = d.recordsPath;
    // After the release, the data path is set back to the original to stand for a reopen; the
    // claim copies it to the same copy path and leaves the records path alone.
    d.release();
    d.dataPath = f.dir.file("DECK.KDD");
    ASSERT_TRUE(claimDeckFiles(d, stats, f.ui));
    EXPECT_EQ(d.recordsPath, records);
    EXPECT_EQ(d.dataPath, statsCopyPath(f.dir.file("DECK.KDD"), stats));
}

TEST(LoadDeck, PackagedDecksCannotBeUnpackedYet) {
    Fixture f;
    f.program.shell.deckKind = DeckKind::Packaged;
    // A packaged deck fails to load with an error message. It is then treated as a source deck
    // again, and the loading flag is cleared.
    EXPECT_FALSE(f.load("DECK.KDZ", "PK"));
    EXPECT_EQ(f.ui.calls().at(0), plainMessage("An Error Occurred Opening " + f.dir.file("DECK.KDZ")));
    EXPECT_EQ(f.program.shell.deckKind, DeckKind::Source);
    EXPECT_FALSE(f.program.shell.deckLoading);
}

TEST(LoadDeck, SurvivesGarbage) {
    std::mt19937 rng(7);
    // 150 rounds of bytes from a fixed seed: about half are drawn from characters the parser
    // reacts to, the rest are any byte.
    for (int round = 0; round < 150; ++round) {
        Fixture f;
        std::string bytes(std::size_t(rng() % 3000), '\0');
        const char special[] = "QqAa19=<>%^$#!\r\n;[";
        // Subtracting one from sizeof special leaves out the terminating NUL.
        for (char& b : bytes) b = (rng() % 2) ? special[rng() % (sizeof special - 1)] : char(rng() % 256);
        // Every tenth round adds a run of 100000 Q's, far longer than the 8400-character line cut.
        if (round % 10 == 0) bytes += std::string(100000, 'Q');
        // All questions are answered No, so no round raises a limit; only the pair cap and the
        // loading flag are checked, not the load's result.
        f.ui.answerEveryQuestion(MessageResult::No);
        f.load("R.KDS", bytes);
        EXPECT_LE(f.program.deck.pairCount, 5000);
        EXPECT_FALSE(f.program.shell.deckLoading);
    }
}
