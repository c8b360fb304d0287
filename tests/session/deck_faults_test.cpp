// A deck's files under failures: a read that fails while the deck opens, a
// close cut short at every step, a deck opened twice, decks of the same name
// kept read-only, temporary files left by a crash.

#include "deck/deck_paths.h"
#include "deck/deck_writer.h"
#include "session/deck_closing.h"
#include "session/deck_opening.h"
#include "state/program.h"
#include "util/atomic_file.h"
#include "util/folders.h"

#include "session/deck_set.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

using deckset::State;

// Fails the operations `fail` picks (by their number from 1 among those on
// the paths `counted` picks) while it lives.
struct FaultPlan {
    int count = 0;
    explicit FaultPlan(std::function<bool(int, FileOperation)> fail,
                       std::function<bool(const std::string&)> counted = nullptr) {
        setFileFaultHook([this, fail, counted](FileOperation op, const std::string& path) {
            if (counted && !counted(path)) return false;
            return fail(++count, op);
        });
    }
    ~FaultPlan() { setFileFaultHook(nullptr); }
};

}  // namespace

TEST(DeckFaults, AReadThatFailsWhileTheDeckOpensNeverCostsARecord) {
    // Every read of the data file during the opening fails in turn: the deck
    // either does not open, saying so, or opens with its own records; the
    // close after it never writes fresh records over the real ones.
    bool opened = false;
    int n = 1;
    for (; !opened && n < 50; ++n) {
        TestProgram f;
        const std::string deck = deckset::writeDeck(f.dir);
        const std::string data = f.dir.file("DECK.KDD");
        {
            FaultPlan plan([n](int i, FileOperation op) { return i == n && op != FileOperation::Write; },
                           [&data](const std::string& path) { return path == data; });
            opened = f.open(deck, FirstPair::FirstInDeck);
            if (plan.count < n) {
                ASSERT_TRUE(opened) << "nothing failed";
            }
        }
        if (!opened) {
            EXPECT_EQ(f.ui.calls().back(),
                      messageBoxCall("Error", "The File " + data + " Cannot Be Read.", MessageIcon::Error))
                << n;
            EXPECT_EQ(f.dir.read("DECK.KDD"), deckset::dataText()) << n;
            EXPECT_FALSE(f.program.deck.lock.held());
            continue;
        }
        EXPECT_EQ(deckset::stateOf(f.program), State::Old) << n;
        ASSERT_TRUE(closeDeck(f.program));
        ASSERT_TRUE(f.open(deck, FirstPair::FirstInDeck));
        EXPECT_EQ(deckset::stateOf(f.program), State::Old) << n;
    }
    EXPECT_TRUE(opened);
    EXPECT_GT(n, 3);
}

TEST(DeckFaults, ACloseThatFailsAtAnyStepLeavesTheOldDeckOrTheNewOne) {
    // One deck, opened, edited and closed again and again; the close's Nth
    // file operation fails, for every N, until a close goes through whole.
    TestProgram f;
    bool done = false;
    int n = 1;
    for (; !done && n < 400; ++n) {
        const std::string deck = deckset::writeDeck(f.dir);
        f.ui.clearCalls();
        ASSERT_TRUE(f.open(deck, FirstPair::FirstInDeck)) << n;
        deckset::edit(f.program);
        bool closed;
        {
            FaultPlan plan([n](int i, FileOperation) { return i == n; });
            closed = closeDeck(f.program);
            done = plan.count < n;
        }
        // The next opening finds the deck in one piece, whatever happened.
        ASSERT_TRUE(f.open(deck, FirstPair::FirstInDeck)) << n;
        const State state = deckset::stateOf(f.program);
        EXPECT_NE(state, State::Broken) << "failure at operation " << n;
        EXPECT_EQ(closed, state == State::New) << n;
        if (!closed) {
            const std::vector<UiCall> calls = f.ui.calls();
            ASSERT_GE(calls.size(), 2u);
            EXPECT_EQ(calls[0].text, "The File " + f.dir.file("DECK.KDD") +
                                         " Could Not Be Written.  Its Previous Contents Have Been Kept.");
            EXPECT_EQ(calls[1].text, "The File " + f.dir.file("DECK.KDS") +
                                         " Could Not Be Written.  Its Previous Contents Have Been Kept.");
        }
        releaseDeck(f.program);
        EXPECT_EQ(deckset::entriesStartingWith(f.dir.path(), "."), std::vector<std::string>{}) << n;
    }
    EXPECT_TRUE(done);
    EXPECT_GT(n, 20);
}

TEST(DeckFaults, ADeckOpenElsewhereIsNotOpenedAgain) {
    TestProgram f;
    const std::string deck = deckset::writeDeck(f.dir);
    ASSERT_TRUE(f.open(deck, FirstPair::FirstInDeck));

    ScriptedUi ui;
    Program second(ui, f.clock, f.program.folders, f.dir.file("kardomat.ini"));
    second.deck.openedPath = deck;
    EXPECT_FALSE(openDeck(second, FirstPair::FirstInDeck));
    EXPECT_EQ(ui.calls(),
              std::vector<UiCall>{messageBoxCall(
                  "Deck In Use",
                  deck + " Is Already Open In Another Copy Of Kardomat Or In kardomat-deck, Perhaps By Another User.  "
                         "Close It There First: Otherwise The Study Records Of One Would Overwrite Those Of The "
                         "Other.",
                  MessageIcon::Warning)});
    EXPECT_EQ(second.deck.pairStore, nullptr);

    // Closed there, it opens here.
    f.program.deck.records.record(3).correctTotal = 77;
    ASSERT_TRUE(closeDeck(f.program));
    ui.clearCalls();
    ASSERT_TRUE(openDeck(second, FirstPair::FirstInDeck));
    EXPECT_EQ(second.deck.records.record(3).correctTotal, 77);
    EXPECT_TRUE(closeDeck(second));
}

TEST(DeckFaults, ReadOnlyDecksOfTheSameNameKeepTheirOwnRecords) {
    TestProgram f;
    for (const char* folder : {"a", "b"}) {
        ASSERT_EQ(forceFolders(f.dir.file(folder)), "");
        const std::string deck = f.dir.write(std::string(folder) + "/D.KDS", "Q1=q\r\nA1=a\r\n");
        ::chmod(deck.c_str(), 0444);
    }
    const std::string a = f.dir.file("a/D.KDS"), b = f.dir.file("b/D.KDS");
    ASSERT_TRUE(f.open(a, FirstPair::FirstInDeck));
    f.program.deck.records.record(1).correctTotal = 11;
    ASSERT_TRUE(closeDeck(f.program));
    ASSERT_TRUE(f.open(b, FirstPair::FirstInDeck));
    EXPECT_EQ(f.program.deck.records.record(1).correctTotal, 0);  // not a's
    const std::string bCopy = f.program.deck.dataPath;
    ASSERT_TRUE(closeDeck(f.program));
    const std::string stats = f.dir.path() + "/sys/KMStats";
    EXPECT_NE(statsCopyPath(f.dir.file("a/D.KDD"), stats), bCopy);
    EXPECT_EQ(fileNameOf(bCopy).substr(0, 2), "D-");  // the deck's name stays readable
    ASSERT_TRUE(f.open(a, FirstPair::FirstInDeck));
    EXPECT_EQ(f.program.deck.records.record(1).correctTotal, 11);
}

TEST(DeckFaults, TemporaryFilesOfACloseCutShortGoAtTheNextOpening) {
    TestProgram f;
    const std::string deck = deckset::writeDeck(f.dir);
    f.dir.write(".DECK.KDD.a1B2c3", "half a data file");
    f.dir.write(".DECK.KDS.Zz9Yy8", "half a source file");
    f.dir.write(".OTHER.KDS.a1B2c3", "another deck's");
    ASSERT_TRUE(f.open(deck, FirstPair::FirstInDeck));
    EXPECT_EQ(deckset::entriesStartingWith(f.dir.path(), "."),
              (std::vector<std::string>{".DECK.KDD.lock", ".OTHER.KDS.a1B2c3"}));
    EXPECT_EQ(deckset::stateOf(f.program), State::Old);
}
