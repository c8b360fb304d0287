// A new deck from another program's file, opened as the user opens it, and
// the open deck written out again.
#include "session/deck_import.h"

#include "deck/deck_paths.h"
#include "formats/delimited_text_reader.h"
#include "formats/delimited_text_writer.h"
#include "util/file_names.h"
#include "util/folders.h"

#include "support/anki_package.h"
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

// Bases are initialized before members, so the context can use the program, ui, clock and folder
// that the TestProgram base has already set up; tmp under the test folder is the import's scratch
// folder.
struct DeckImport : TestProgram, testing::Test {
    ImportContext context{program.appFile, program.app, ui, clock, program.shuffle, dir.file("tmp")};

    // Both names are relative to the test folder; with replace left false, an existing deck is
    // refused, as the Taken.kds case shows.
    ImportSummary import(const std::string& file, const std::string& deck, bool replace = false) {
        ImportRequest request;
        request.file = dir.file(file);
        request.deckPath = dir.file(deck);
        request.replace = replace;
        return importDeck(request, context);
    }
    std::vector<ImportedCard> openedCards(const std::string& deck) {
        // Opens the deck as the user would, then reads its pairs back with the program folder as
        // the base for media paths.
        loadOpen(deck);
        return deckCards(program.deck, program.settings, program.folders.programDir + "/").cards;
    }
};

TEST_F(DeckImport, SeparatedTextBecomesADeckThatOpensAndKeepsEveryByte) {
    // The input comes from the delimited writer, so the cards reach the import in whatever quoted
    // form the writer gives newlines, tabs and quotes.
    dir.write("cards.tsv", writeDelimitedText(kNastyCards, TextSeparator::Tab));
    const ImportSummary summary = import("cards.tsv", "NASTY.KDS");
    ASSERT_TRUE(summary.ok()) << *summary.error;
    // The summary names the deck and counts pairs, pictures, sounds and skipped notes; five cards
    // give five pairs.
    EXPECT_EQ(importSummaryText(summary, "NASTY.KDS"), "Imported 5 pairs (0 pictures, 0 sounds) into NASTY.KDS; 0 notes skipped.\n");
    // No data file was needed: the deck's first opening makes it.
    EXPECT_FALSE(fileExists(dir.file("NASTY.KDD")));
    // Every field comes back byte for byte: carets, percent signs, angle brackets, embedded and
    // doubled newlines, leading and trailing spaces, a tab, an empty category and multi-byte
    // UTF-8.
    EXPECT_EQ(openedCards("NASTY.KDS"), kNastyCards);
    EXPECT_TRUE(ui.calls().empty());

    // Export and import again: the same deck file.
    ASSERT_TRUE(exportCards(deckCards(program.deck, program.settings, "/"), dir.file("again.csv"), ExportFormat::Csv).ok());
    ASSERT_TRUE(import("again.csv", "AGAIN.KDS").ok());
    EXPECT_EQ(dir.read("AGAIN.KDS"), dir.read("NASTY.KDS"));
}

TEST_F(DeckImport, ALargePairDeckGetsItsDataFileAndOpensWithoutAQuestion) {
    // A 3000-byte answer; unlike the short pairs above, this pair makes the import write a data
    // file.
    const std::string longAnswer(3000, 'a');
    dir.write("long.tsv", "q\t" + longAnswer + "\n");
    ASSERT_TRUE(import("long.tsv", "LONG.KDS").ok());
    ASSERT_TRUE(fileExists(dir.file("LONG.KDD")));
    const std::vector<ImportedCard> cards = openedCards("LONG.KDS");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].answer, longAnswer);
    // With that data file present, opening leaves TwoKLimit at 0 and shows no message box.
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
    // Each refusal in turn: a name not ending in .kds, an existing deck without replace, a file of
    // only blank lines that yields no pair, and a missing file whose error text comes from the
    // reader and is therefore not compared.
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
        // rfind at position 0 returns 0 only when the summary text starts with the error followed
        // by a newline.
        EXPECT_EQ(importSummaryText(summary, c.deck).rfind(*summary.error + "\n", 0), 0u);
    }
    if (::geteuid() != 0) {
        const ImportSummary locked = import("cards.csv", "locked/Deck.kds");
        EXPECT_EQ(locked.error, "The folder " + dir.file("locked") + " cannot be written, so no deck was made there.");
    }
    // No refused case leaves a deck behind, and the existing deck keeps its bytes.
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
    // replace is true, so the existing deck is overwritten: the new text has one pair, the old
    // data file goes, and so does OLDQ2.JPG, a file of the old second pair that the new deck
    // lacks.
    ASSERT_TRUE(import("cards.tsv", "Old.kds", true).ok());
    // The written deck starts with an empty IntroAudio line after the section header, then the
    // pairs.
    EXPECT_EQ(dir.read("Old.kds"), "[Kardomat]\r\nIntroAudio=\r\nQ1=new\r\nA1=pair\r\n");
    EXPECT_FALSE(fileExists(dir.file("Old.kdd")));
    EXPECT_FALSE(fileExists(dir.file("OLDQ2.JPG")));
}

TEST_F(DeckImport, APackageOpensWithItsPicturesSoundsBlanksAndReviewState) {
    using namespace anki_fixture;
    const long long march9Noon = 1773057600000;
    Package package(dir);
    package
        .collection({{kBasic, {"<img src=\"cat.png\">Which animal?", "[sound:meow.mp3]A cat"}, " Animals::Pets "},
                     {kCloze, {"{{c1::Paris}} is the capital of {{c2::France}}", "Europe"}},
                     {kBasic, {"<img src=\"dog.jpg\">set aside", "dog"}}},
                    {{1, 0, 2, 2, 12, 5, 1, {march9Noon}}, {3, 0, 2, -1, 400, 9, 0, {march9Noon}}})
        .file("media", R"({"0": "cat.png", "1": "meow.mp3", "2": "dog.jpg"})")
        .file("0", "PNG bytes")
        .file("1", "MP3 bytes")
        .file("2", "JPEG bytes");
    package.read();  // builds the package file
    // The cloze note with two deletions becomes two fill-in pairs, one for each deletion, so three
    // notes make four pairs; the tag, trimmed of spaces, becomes a <NAM> path with :: turned into
    // /.
    ASSERT_TRUE(import("deck.apkg", "PETS.KDS").ok());
    // Media are copied under the deck's upper-cased base plus Q or A, the pair number and the
    // upper-cased extension, so cat.png in pair 1's question becomes PETSQ1.PNG.
    EXPECT_EQ(dir.read("PETS.KDS"),
              "[Kardomat]\r\nIntroAudio=\r\n"
              "Q1=<NAM>Animals/Pets<BMP>PETSQ1.PNG%Which animal?\r\nA1=<WAV>PETSA1.MP3%A cat\r\n"
              "Q2=<FIB>%[...] is the capital of France\r\nA2=<MC1>Paris<HC1>Europe%Paris is the capital of France\r\n"
              "Q3=<FIB>%Paris is the capital of [...]\r\nA3=<MC1>France<HC1>Europe%Paris is the capital of France\r\n"
              "Q4=set aside\r\nA4=dog\r\n");
    EXPECT_EQ(dir.read("PETSQ1.PNG"), "PNG bytes");
    EXPECT_EQ(dir.read("PETSA1.MP3"), "MP3 bytes");
    EXPECT_EQ(dir.read("PETSQ4.JPG"), "JPEG bytes");  // the pair's pasted picture

    loadOpen("PETS.KDS");
    EXPECT_EQ(program.deck.pairCount, 4);
    // Record numbers follow pair numbers; record 1, the first basic note's pair, carries the
    // imported review state: box, category, counts and day of last review.
    const PairStudyRecord& reviewed = program.deck.records.record(1);
    EXPECT_EQ(reviewed.leitnerBox, 4);  // 12 days: boxes of 0, 3, 6, 12, 24 days
    EXPECT_EQ(reviewed.category, LearningCategory::ShortTermLearned);
    EXPECT_EQ(reviewed.correctTotal, 4);
    EXPECT_EQ(reviewed.incorrectTotal, 1);
    EXPECT_EQ(reviewed.lastReviewDate, 20260309);
    EXPECT_EQ(program.deck.records.record(2).leitnerBox, 1);
    const PairStudyRecord& suspended = program.deck.records.record(4);
    // The set-aside note's pair is disabled, yet it keeps a box and a category.
    EXPECT_TRUE(suspended.disabled());
    EXPECT_EQ(suspended.leitnerBox, 5);
    EXPECT_EQ(suspended.category, LearningCategory::LongTermLearned);
    EXPECT_TRUE(ui.calls().empty());
    // Nothing of the package's media stays in the scratch folder.
    EXPECT_TRUE(!folderExists(dir.file("tmp")) || std::filesystem::is_empty(dir.file("tmp")));
}

TEST_F(DeckImport, APackageWhoseMediaListLeavesItsFolderIsRefused) {
    using namespace anki_fixture;
    Package package(dir);
    package.collection({{kBasic, {"<img src=\"x.png\">q", "a"}}})
        .file("media", R"({"0": "../x.png"})")
        .file("0", "PNG bytes");
    package.read();
    // The media list maps entry 0 to "../x.png", a name that leaves the package's folder, and the
    // whole import is refused.
    const ImportSummary summary = import("deck.apkg", "BAD.KDS");
    ASSERT_FALSE(summary.ok());
    EXPECT_EQ(*summary.error,
              "The package's media list names \"../x.png\", a path outside the package, so nothing was imported.");
    // Neither the deck nor x.png in the test folder is written.
    EXPECT_FALSE(fileExists(dir.file("BAD.KDS")));
    EXPECT_FALSE(fileExists(dir.file("x.png")));
}

TEST_F(DeckImport, AVocabularyFileOpensWithItsLessonsCommentsPicturesAndGrades) {
    // The vocabulary file names its image as media/owl.png, a path that is found here beside the
    // file in the test folder.
    forceFolders(dir.file("media"));
    dir.write("media/owl.png", "PNG bytes");
    dir.write("birds.kvtml", R"(<?xml version="1.0" encoding="UTF-8"?>
<kvtml version="2.0">
  <identifiers><identifier id="0"><name>English</name></identifier><identifier id="1"><name>Spanish</name></identifier></identifiers>
  <entries>
    <entry id="0">
      <translation id="0"><text>owl</text><comment>a night bird</comment><image>media/owl.png</image></translation>
      <translation id="1"><text>b&#250;ho</text><comment>masculine</comment>
        <grade><currentgrade>3</currentgrade><count>5</count><errorcount>2</errorcount><date>2026-12-01T10:00:00</date></grade>
      </translation>
    </entry>
    <entry id="1">
      <translation id="0"><text>duck</text></translation>
      <translation id="1"><text>pato</text></translation>
    </entry>
  </entries>
  <lessons><container><name>Animals</name><container><name>Birds</name><entry id="0"/><entry id="1"/></container></container></lessons>
</kvtml>
)");
    ASSERT_TRUE(import("birds.kvtml", "BIRDS.KDS").ok());
    // Each entry becomes a pair of its two translations: the nested lessons give
    // <NAM>Animals/Birds on both questions, comments become <HC1> text, the image is copied as
    // BIRDSQ1.PNG, and the &#250; entity is stored as UTF-8.
    EXPECT_EQ(dir.read("BIRDS.KDS"),
              "[Kardomat]\r\nIntroAudio=\r\n"
              "Q1=<NAM>Animals/Birds<HC1>a night bird<BMP>BIRDSQ1.PNG%owl\r\nA1=<HC1>masculine%b\xC3\xBAho\r\n"
              "Q2=<NAM>Animals/Birds%duck\r\nA2=pato\r\n");
    EXPECT_EQ(dir.read("BIRDSQ1.PNG"), "PNG bytes");

    const std::vector<ImportedCard> cards = openedCards("BIRDS.KDS");
    // The grade sits on the answer translation: currentgrade 3 gives box 3, count 5 with
    // errorcount 2 gives 3 correct (5 - 2) and 2 incorrect, and the grade's day becomes
    // lastReviewDate as a yyyymmdd number.
    const PairStudyRecord& graded = program.deck.records.record(1);
    EXPECT_EQ(graded.leitnerBox, 3);
    EXPECT_EQ(graded.category, LearningCategory::ShortTermLearned);
    EXPECT_EQ(graded.correctTotal, 3);
    EXPECT_EQ(graded.incorrectTotal, 2);
    EXPECT_EQ(graded.lastReviewDate, 20261201);
    EXPECT_TRUE(ui.calls().empty());

    // Written back, the file reads as the same deck, and the picture is named
    // where it lies.
    forceFolders(dir.file("out"));
    // Exported with "/" as the base, the image is written as the absolute path of BIRDSQ1.PNG, so
    // it still resolves from the out folder.
    ASSERT_TRUE(exportCards(deckCards(program.deck, program.settings, "/"), dir.file("out/birds.kvtml"), ExportFormat::Kvtml).ok());
    EXPECT_NE(dir.read("out/birds.kvtml").find("<image>" + dir.file("BIRDSQ1.PNG") + "</image>"), std::string::npos);
    ASSERT_TRUE(import("out/birds.kvtml", "AGAIN.KDS").ok());
    std::string again = dir.read("AGAIN.KDS");
    // Imported again as AGAIN.KDS, the text differs only in the copied picture's name: the 7-byte
    // AGAINQ1 is set back to BIRDSQ1 before the comparison.
    EXPECT_EQ(again.replace(again.find("AGAINQ1"), 7, "BIRDSQ1"), dir.read("BIRDS.KDS"));
}

}  // namespace
