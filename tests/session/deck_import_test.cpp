// A new deck from another program's file, opened as the user opens it, and
// the open deck written out again.
#include "session/deck_import.h"

#include "deck/deck_paths.h"
#include "formats/delimited_text_reader.h"
#include "formats/delimited_text_writer.h"
#include "util/file_names.h"
#include "util/folders.h"

#include "support/test_program.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Texts a deck line must keep byte for byte.
const std::vector<ImportedCard> kNastyCards = {
    {.question = "100% sure ^ <b>not bold</b>", .answer = "a < b > c & d", .category = "Signs"},
    {.question = "two\nlines", .answer = "blank line\n\nbetween", .category = "Lines"},
    {.question = "  leading and trailing  ", .answer = "\ttab", .category = ""},
    {.question = "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", .answer = "\"quoted\", comma", .category = "Unicode"},
    {.question = "^^ %% << >>", .answer = "#not a header", .category = "Signs"},
};

struct DeckImport : TestProgram, testing::Test {
    ImportContext context{program.appFile, program.app, ui, clock, program.shuffle, dir.file("tmp")};

    ImportSummary import(const std::string& file, const std::string& deck, bool replace = false) {
        ImportRequest request;
        request.file = dir.file(file);
        request.deckPath = dir.file(deck);
        request.replace = replace;
        return importDeck(request, context);
    }
    std::vector<ImportedCard> openedCards(const std::string& deck) {
        loadOpen(deck);
        return deckCards(program.deck, program.settings, program.folders.programDir + "/").cards;
    }
};

TEST_F(DeckImport, SeparatedTextBecomesADeckThatOpensAndKeepsEveryByte) {
    dir.write("cards.tsv", writeDelimitedText(kNastyCards, TextSeparator::Tab));
    const ImportSummary summary = import("cards.tsv", "NASTY.KDS");
    ASSERT_TRUE(summary.ok()) << *summary.error;
    EXPECT_EQ(importSummaryText(summary, "NASTY.KDS"), "Imported 5 pairs (0 pictures, 0 sounds) into NASTY.KDS; 0 notes skipped.\n");
    // No data file was needed: the deck's first opening makes it.
    EXPECT_FALSE(fileExists(dir.file("NASTY.KDD")));
    EXPECT_EQ(openedCards("NASTY.KDS"), kNastyCards);
    EXPECT_TRUE(ui.calls().empty());

    // Export and import again: the same deck file.
    ASSERT_TRUE(exportCards(deckCards(program.deck, program.settings, "/"), dir.file("again.csv"), ExportFormat::Csv).ok());
    ASSERT_TRUE(import("again.csv", "AGAIN.KDS").ok());
    EXPECT_EQ(dir.read("AGAIN.KDS"), dir.read("NASTY.KDS"));
}

TEST_F(DeckImport, ALargePairDeckGetsItsDataFileAndOpensWithoutAQuestion) {
    const std::string longAnswer(3000, 'a');
    dir.write("long.tsv", "q\t" + longAnswer + "\n");
    ASSERT_TRUE(import("long.tsv", "LONG.KDS").ok());
    ASSERT_TRUE(fileExists(dir.file("LONG.KDD")));
    const std::vector<ImportedCard> cards = openedCards("LONG.KDS");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].answer, longAnswer);
    EXPECT_EQ(program.settings.TwoKLimit, 0);
    EXPECT_TRUE(ui.calls().empty());
}

TEST_F(DeckImport, RefusalsWriteNothing) {
    dir.write("cards.csv", "q,a\n");
    dir.write("empty.csv", "\n\n");
    dir.write("Taken.kds", "[Kardomat]\r\nQ1=old\r\nA1=old\r\n");
    ::mkdir(dir.file("locked").c_str(), 0500);
    struct Case {
        const char* file;
        const char* deck;
        std::string error;
    };
    const Case cases[] = {
        {"cards.csv", "Cards.txt", "The new deck's name \"Cards.txt\" does not end in \".kds\"."},
        {"cards.csv", "Taken.kds", "The deck " + dir.file("Taken.kds") + " already exists; it was not replaced."},
        {"empty.csv", "Empty.kds", "No card of " + dir.file("empty.csv") + " could be made a pair, so no deck was made."},
        {"missing.csv", "Missing.kds", ""},  // the reader's own message
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deck);
        const ImportSummary summary = import(c.file, c.deck);
        ASSERT_FALSE(summary.ok());
        if (!c.error.empty()) {
            EXPECT_EQ(*summary.error, c.error);
        }
        EXPECT_EQ(importSummaryText(summary, c.deck).rfind(*summary.error + "\n", 0), 0u);
    }
    if (::geteuid() != 0) {
        const ImportSummary locked = import("cards.csv", "locked/Deck.kds");
        EXPECT_EQ(locked.error, "The folder " + dir.file("locked") + " cannot be written, so no deck was made there.");
    }
    EXPECT_FALSE(fileExists(dir.file("Cards.txt")));
    EXPECT_FALSE(fileExists(dir.file("Empty.kds")));
    EXPECT_FALSE(fileExists(dir.file("Missing.kds")));
    EXPECT_EQ(dir.read("Taken.kds"), "[Kardomat]\r\nQ1=old\r\nA1=old\r\n");
}

TEST_F(DeckImport, ReplacingADeckRemovesItsOldRecordsAndPairFiles) {
    dir.write("Old.kds", "[Kardomat]\r\nQ1=old\r\nA1=old\r\nQ2=old2\r\nA2=old2\r\n");
    dir.write("Old.kdd", "[Kardomat]\r\nNoPriority=1\r\n");
    dir.write("OLDQ2.JPG", "picture of the old pair 2");
    dir.write("cards.tsv", "new\tpair\n");
    ASSERT_TRUE(import("cards.tsv", "Old.kds", true).ok());
    EXPECT_EQ(dir.read("Old.kds"), "[Kardomat]\r\nIntroAudio=\r\nQ1=new\r\nA1=pair\r\n");
    EXPECT_FALSE(fileExists(dir.file("Old.kdd")));
    EXPECT_FALSE(fileExists(dir.file("OLDQ2.JPG")));
}

}  // namespace
