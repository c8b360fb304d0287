// Imported cards made into a deck: the pair lines, the deck's limits, the
// pictures and sounds, and the study states.
#include "formats/deck_building.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kHead = "[Kardomat]\r\nIntroAudio=\r\n";

// Wraps the cards in an ImportResult and builds them with the fixed deck path "/decks/Words.kds".
// Copied pictures and sounds are named from that path's base name, upper-cased, as in WORDSQ1.JPG.
// The default empty category leaves cards that have no category of their own without a <NAM> tag.
BuiltDeck build(std::vector<ImportedCard> cards, const std::string& category = "") {
    ImportResult read;
    read.cards = std::move(cards);
    DeckBuildOptions options;
    options.deckPath = "/decks/Words.kds";
    options.category = category;
    return buildDeck(read, options);
}

// Keeps only each skipped row's reason text, in order, so the tests can compare the messages as
// one list.
std::vector<std::string> reasons(const BuiltDeck& deck) {
    std::vector<std::string> out;
    for (const SkippedRow& row : deck.skipped) out.push_back(row.reason);
    return out;
}

// One card and the exact Q and A lines expected after kHead; each case builds a one-card deck, so
// the pair is always number 1.
struct PairCase {
    const char* name;
    ImportedCard card;
    const char* lines;  // the pair's two lines
};

TEST(DeckBuilding, CardsBecomeTheEditorsPairLines) {
    const PairCase cases[] = {
        {"plain", {.question = "bonjour", .answer = "hello"}, "Q1=bonjour\r\nA1=hello\r\n"},
        {"category", {.question = "q", .answer = "a", .category = "Verbs"}, "Q1=<NAM>Verbs%q\r\nA1=a\r\n"},
        {"markers doubled, lines joined",
         {.question = "100% <b> ^x", .answer = "line 1\nline 2\n\nline 4"},
         "Q1=100%% <<b> ^^x\r\nA1=line 1^line 2^ ^line 4\r\n"},
        {"fill-in",
         {.question = "[...] is the capital", .answer = "Paris is the capital", .type = QuestionType::FillIn,
          .fillIns = {"Paris"}},
         "Q1=<FIB>%[...] is the capital\r\nA1=<MC1>Paris%Paris is the capital\r\n"},
        {"several blanks",
         {.question = "[...] and [...]", .answer = "a and b", .type = QuestionType::MultipleFillIn,
          .fillIns = {"a", "b"}},
         "Q1=<FCO>%[...] and [...]\r\nA1=<MC1>a<MC2>b%a and b\r\n"},
        {"hints and comments, line breaks as blanks",
         {.question = "q", .answer = "a", .hints = {"h1"}, .comments = {"c1\nc2", "c<2"}},
         "Q1=<HC1>h1%q\r\nA1=<HC1>c1 c2<HC2>c<<2%a\r\n"},
    };
    // Short single cards must produce exactly one pair, with no skipped rows, no warnings and no
    // large-pair flag.
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        const BuiltDeck deck = build({c.card});
        EXPECT_EQ(deck.sourceText, kHead + c.lines);
        EXPECT_EQ(deck.pairs, 1);
        EXPECT_TRUE(deck.skipped.empty());
        EXPECT_TRUE(deck.warnings.empty());
        EXPECT_FALSE(deck.largePairs);
    }
}

// "Given" goes only to the first card; the second keeps its own "Own" category.
TEST(DeckBuilding, TheCategoryOptionFillsOnlyCardsWithout) {
    const BuiltDeck deck = build({{.question = "q1", .answer = "a1"}, {.question = "q2", .answer = "a2", .category = "Own"}},
                                 "Given");
    EXPECT_EQ(deck.sourceText, kHead + "Q1=<NAM>Given%q1\r\nA1=a1\r\nQ2=<NAM>Own%q2\r\nA2=a2\r\n");
}

TEST(DeckBuilding, WhatAPairCannotHoldIsSkippedWithItsReason) {
    // 4096 characters is one more than the 4095 a question or answer may hold. The reason for card
    // 1 quotes only its first 40 characters, followed by "...".
    const std::string longText(4096, 'x');
    const BuiltDeck deck = build({
        {.question = longText, .answer = "a"},
        {.question = "q", .answer = longText},
        {.question = "split $#$! here", .answer = "a"},
        {.question = "blank", .answer = "a", .type = QuestionType::FillIn},
        {.question = "kept", .answer = "a"},
    });
    // Card 3 contains the question/answer separator "$#$!", and card 4 is a fill-in card with no
    // fillIns. Only the fifth card survives, and it becomes pair 1.
    EXPECT_EQ(reasons(deck), (std::vector<std::string>{
                                 "Card 1 (\"" + std::string(40, 'x') +
                                     "...\") has a question longer than the 4095 characters a pair's question may have.",
                                 "Card 2 (\"q\") has an answer longer than the 4095 characters a pair's answer may have.",
                                 "Card 3 (\"split $#$! here\") holds \"$#$!\", which a deck uses between a question and its answer.",
                                 "Card 4 (\"blank\") is a fill-in card without an answer to fill in.",
                             }));
    // The pair that was made is numbered from 1.
    EXPECT_EQ(deck.sourceText, kHead + "Q1=kept\r\nA1=a\r\n");
}

TEST(DeckBuilding, LongPairsMakeALargePairDeckAndTheDeckStopsAt5000) {
    // 1000 + 1080 characters stays a normal pair, while 1000 + 1100 turns on largePairs; the
    // switch lies between these two sizes.
    EXPECT_FALSE(build({{.question = std::string(1000, 'q'), .answer = std::string(1080, 'a')}}).largePairs);
    EXPECT_TRUE(build({{.question = std::string(1000, 'q'), .answer = std::string(1100, 'a')}}).largePairs);

    // With 5002 cards, 5000 pairs are made and 2 are counted past the limit. A single reason names
    // the first card left out, 5001, rather than one reason per card.
    std::vector<ImportedCard> many(5002, ImportedCard{.question = "q", .answer = "a"});
    const BuiltDeck deck = build(many);
    EXPECT_EQ(deck.pairs, 5000);
    EXPECT_EQ(deck.cardsPastLimit, 2);
    EXPECT_EQ(reasons(deck),
              (std::vector<std::string>{"The cards from card 5001 on were not imported: a deck holds at most 5000 pairs."}));
}

TEST(DeckBuilding, CategoriesAndBoxesBeyondTheLimitsAreSaidAndNeverCutSilently) {
    std::vector<ImportedCard> cards;
    // 101 distinct categories, one more than the 100 a deck may have, so the cards of C101 lose
    // their category.
    for (int i = 1; i <= 101; ++i) cards.push_back({.question = "q", .answer = "a", .category = "C" + std::to_string(i)});
    cards.push_back({.question = "q", .answer = "a", .category = "c1"});  // listed in another case
    cards.push_back({.question = "q", .answer = "a", .category = "Geography/Europe/Capitals"});
    cards.push_back({.question = "q", .answer = "a", .comments = {"1", "2", "3", "4"}});
    // 104 pairs in all: 101 numbered categories plus three more cards.
    const BuiltDeck deck = build(cards);
    EXPECT_EQ(deck.pairs, 104);
    // Pair 101, the C101 card, carries no <NAM> tag.
    EXPECT_NE(deck.sourceText.find("Q101=q\r\n"), std::string::npos);
    // "c1" differs from "C1" only in case, so it joins that category under the spelling listed
    // first.
    EXPECT_NE(deck.sourceText.find("Q102=<NAM>C1%q\r\n"), std::string::npos);
    // The long category is first cut to 20 characters. It then still finds no room among the 100
    // categories, which gives two warnings. The fourth card's comments are cut to 3, and that
    // warning is given by pair number, 104.
    EXPECT_EQ(deck.warnings,
              (std::vector<std::string>{
                  "The cards of category \"C101\" were imported without a category: a deck has at most 100 categories.",
                  "The category \"Geography/Europe/Capitals\" is longer than the 20 characters a category may have; it "
                  "was shortened to \"Geography/Europe/Cap\".",
                  "The cards of category \"Geography/Europe/Capitals\" were imported without a category: a deck has at "
                  "most 100 categories.",
                  "Pair 104 has more comments than the 3 a pair holds; the others were left out.",
              }));
}

TEST(DeckBuilding, PicturesAndSoundsGoBesideTheDeckUnderThePairFileNames) {
    // Pair 1 has a JPEG question picture and an MP3 answer sound. Pair 2 has a PNG picture plus an
    // OGG sound and a WEBP picture of kinds that are refused.
    const BuiltDeck deck = build({
        {.question = "q", .answer = "a", .questionPicture = "/in/cat.jpeg", .answerSound = "/in/meow.mp3"},
        {.question = "q", .answer = "a", .questionPicture = "/in/dog.png", .questionSound = "/in/bark.ogg",
         .answerPicture = "/in/x.webp"},
    });
    // A JPEG is the pair's pasted picture, found without a tag.
    EXPECT_EQ(deck.sourceText,
              kHead + "Q1=q\r\nA1=<WAV>WORDSA1.MP3%a\r\nQ2=<BMP>WORDSQ2.PNG%q\r\nA2=a\r\n");
    // Copies go beside the deck in pair order, question before answer. The refused files get no
    // copy.
    EXPECT_EQ(deck.files, (std::vector<PairFileCopy>{{"/in/cat.jpeg", "/decks/WORDSQ1.JPG"},
                                                     {"/in/meow.mp3", "/decks/WORDSA1.MP3"},
                                                     {"/in/dog.png", "/decks/WORDSQ2.PNG"}}));
    // Only what was kept is counted: two pictures (the JPEG and the PNG) and one sound (the MP3).
    EXPECT_EQ(deck.pictures, 2);
    EXPECT_EQ(deck.sounds, 1);
    // Warnings quote only the file's base name and the pair number.
    EXPECT_EQ(deck.warnings,
              (std::vector<std::string>{
                  "The picture \"x.webp\" of pair 2 is of a kind the program cannot show; the pair was imported without it.",
                  "The sound \"bark.ogg\" of pair 2 is of a kind the program cannot play; the pair was imported without it.",
              }));
}

// importedRecord takes the state plus, as its arguments here, 5 boxes, interval 3 and ratio 20.
TEST(DeckBuilding, StudyStatesBecomeRecords) {
    struct Case {
        const char* name;
        ImportedStudyState state;
        int box;
        LearningCategory category;
    };
    using L = LearningCategory;
    // Boxes 1..5 of 0, 3, 6, 12, 24 days (interval 3, ratio 20).
    const Case cases[] = {
        {"grade 0", {.grade = 0}, 1, L::Unlearned},
        {"grade 1", {.grade = 1}, 1, L::Unlearned},
        {"grade 3", {.grade = 3}, 3, L::ShortTermLearned},
        {"grade 7 in five boxes", {.grade = 7}, 5, L::LongTermLearned},
        {"learning", {.intervalDays = 0}, 1, L::Unlearned},
        {"5 days", {.intervalDays = 5}, 2, L::ShortTermLearned},
        {"12 days", {.intervalDays = 12}, 4, L::ShortTermLearned},
        {"400 days", {.intervalDays = 400}, 5, L::LongTermLearned},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportedRecord r = importedRecord(c.state, 5, 3, 20);
        EXPECT_EQ(r.leitnerBox, c.box);
        EXPECT_EQ(r.category, c.category);
    }
    // Grade 2 gives box 2. Counts are capped, 20000 at 9999 and 150 at 99, and suspended becomes
    // disabled.
    const ImportedRecord counted =
        importedRecord({.grade = 2, .timesCorrect = 20000, .timesWrong = 150, .lastReviewDate = 20261201, .suspended = true},
                       5, 3, 20);
    // importedRecord on its own leaves pair at 0.
    EXPECT_EQ(counted, (ImportedRecord{.pair = 0, .leitnerBox = 2, .category = L::ShortTermLearned, .correctTotal = 9999,
                                       .incorrectTotal = 99, .lastReviewDate = 20261201, .disabled = true}));

    // Only cards with a study state get a record, and buildDeck gives it the 1-based pair number,
    // here 2.
    const BuiltDeck deck = build({{.question = "q1", .answer = "a"},
                                  {.question = "q2", .answer = "a", .study = ImportedStudyState{.grade = 4}}});
    ASSERT_EQ(deck.records.size(), 1u);
    EXPECT_EQ(deck.records[0].pair, 2);
    EXPECT_EQ(deck.records[0].leitnerBox, 4);
}

}  // namespace
