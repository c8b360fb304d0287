#include "editor/pair_search.h"

#include "support/deck_text.h"
#include "support/scripted_ui.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr SearchOptions kPlain{};
constexpr SearchOptions kWholeWords{false, true};
constexpr SearchOptions kMatchCase{true, false};

// ---------------------------------------------------------------------------
// One pair text against one search text.

struct MatchCase {
    const char* name;
    std::string pairText;
    std::string search;
    SearchOptions options;
    std::optional<std::size_t> position;  // 1-based; nothing: no match
};

class PairMatchesTest : public testing::TestWithParam<MatchCase> {};

TEST_P(PairMatchesTest, FindsTheFirstOccurrenceUnderTheConditions) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(pairMatches(c.pairText, c.search, c.options), c.position);
}

const MatchCase kMatchCases[] = {
    {"WordBeforeFullStop", "Q1=A cat.$#$!A1=x", "cat", kWholeWords, 6},
    {"WordBeforeSpace", "Q1=A cat sat$#$!A1=x", "cat", kWholeWords, 6},
    {"InsideALongerWord", "Q1=Two cats$#$!A1=x", "cat", kWholeWords, std::nullopt},
    {"InsideALongerWordWithoutWholeWords", "Q1=Two cats$#$!A1=x", "cat", kPlain, 8},
    {"BeforeAColon", "Q1=cat: a pet$#$!A1=x", "cat", kWholeWords, std::nullopt},
    // The stored line break "^" is no delimiter.
    {"EndsALineAnotherFollows", "Q1=a cat^a dog$#$!A1=x", "cat", kWholeWords, std::nullopt},
    {"AfterAChoiceTag", "Q1=<MC1>dog<MC2>cat%Which?$#$!A1=<FIB>2", "cat", kWholeWords, 17},
    // "<" is no delimiter: a choice followed by the next choice tag is no word.
    {"BeforeAChoiceTag", "Q1=<MC1>cat<MC2>dog%Which?$#$!A1=<FIB>1", "cat", kWholeWords, std::nullopt},
    {"AfterTheEqualsSignOfTheAnswerLine", "Q1=Which pet?$#$!A1=cat", "cat", kWholeWords, 21},
    // Only the first occurrence is tested.
    {"ConcatenateBeforeASeparateCat", "Q1=concatenate$#$!A1=cat", "cat", kWholeWords, std::nullopt},
    {"ConcatenateWithoutWholeWords", "Q1=concatenate$#$!A1=cat", "cat", kPlain, 7},
    // The start and the end of the pair text count as "=".
    {"WholeTextIsTheWord", "cat", "cat", kWholeWords, 1},
    {"TagLettersWithoutMatchCase", "Q1=<BMP>pic.jpg%What?$#$!A1=x", "bmp", kPlain, 5},
    {"TagLettersWithMatchCase", "Q1=<BMP>pic.jpg%What?$#$!A1=x", "bmp", kMatchCase, std::nullopt},
    {"CapitalsFoldWithoutMatchCase", "Q1=The Cat$#$!A1=x", "cAT", kPlain, 8},
    {"CapitalsCountWithMatchCase", "Q1=The Cat$#$!A1=x", "cat", kMatchCase, std::nullopt},
    // A "%" typed by the user is stored doubled; the stored text still holds it.
    {"PercentStoredDoubled", "Q1=Save 50%% now$#$!A1=x", "50%", kPlain, 9},
    {"PercentStoredDoubledAsAWord", "Q1=Save 50%% now$#$!A1=x", "50%", kWholeWords, 9},
    {"LessThanStoredDoubled", "Q1=1 << 2$#$!A1=x", "1 <", kPlain, 4},
    // Only A to Z are lower-cased: an accented capital keeps its bytes.
    {"AccentedCapitalDoesNotFindSmall", "Q1=caf\xC3\xA9$#$!A1=x", "CAF\xC3\x89", kPlain, std::nullopt},
    {"AccentedSmallDoesNotFindCapital", "Q1=CAF\xC3\x89$#$!A1=x", "caf\xC3\xA9", kPlain, std::nullopt},
    {"AccentedLetterWithFoldedCapitals", "Q1=CAF\xC3\xA9$#$!A1=x", "caf\xC3\xA9", kPlain, 4},
    {"EmptySearchFindsNothing", "Q1=a$#$!A1=b", "", kPlain, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, PairMatchesTest, testing::ValuesIn(kMatchCases),
                         [](const testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

TEST(PairMatches, ExactlyTwelveCharactersDelimitWords) {
    for (char d : std::string(" !$%(),.;=>?"))
        EXPECT_EQ(pairMatches(std::string("x") + d + "cat" + d + "x", "cat", kWholeWords), 3u) << "'" << d << "'";
    for (char d : std::string("<:-^\"'\t\r\n_/*#&+[]{}@~`|\\0aZ\x80"))
        EXPECT_EQ(pairMatches(std::string("x") + d + "cat" + d + "x", "cat", kWholeWords), std::nullopt)
            << "'" << d << "'";
}

TEST(PairMatches, OneMatcherGivesEachPairItsOwnAnswer) {
    // The buffer reused from pair to pair must not carry one pair into the next.
    PairMatcher matcher("cat", kWholeWords);
    EXPECT_EQ(matcher.match("Q1=a long text with the word cat in it"), 30u);
    EXPECT_EQ(matcher.match("Q2=cats"), std::nullopt);
    EXPECT_EQ(matcher.match("cat"), 1u);
    EXPECT_EQ(matcher.match(""), std::nullopt);
}

TEST(SearchTextForDeck, IsTheTypedTextInTheDecksBytes) {
    EXPECT_EQ(searchTextForDeck("caf\xC3\xA9", true), "caf\xC3\xA9");
    EXPECT_EQ(searchTextForDeck("caf\xC3\xA9 \xE2\x82\xAC", false), "caf\xE9 \x80");
    EXPECT_EQ(searchTextForDeck("\xCE\xB1", false), std::nullopt);  // Greek alpha: no such byte
}

// ---------------------------------------------------------------------------
// Searching the open deck.

// A deck of `count` pairs "Q<n>=question <n>", "A<n>=answer <n>", where the
// pairs listed in `withApple` have "apple" in their answer.
std::string appleDeck(int count, const std::vector<int>& withApple) {
    DeckText text;
    text.head();
    for (int n = 1; n <= count; ++n) {
        const bool apple = std::find(withApple.begin(), withApple.end(), n) != withApple.end();
        text.pair("question " + std::to_string(n), apple ? "an apple" : "answer " + std::to_string(n));
    }
    return text;
}

struct SearchDeck : TestProgram {
    // Loads the deck; what the load itself may say is not looked at.
    void load(const std::string& text) {
        loadOpen("DECK.KDS", text);
        ui.clearCalls();
    }
    const Deck& deck() const { return program.deck; }
    int inRange(const std::string& typed, int from, int to, SearchDirection direction,
                SearchOptions options = kPlain) {
        return findPairInRange(program.deck, heldPendingPair(program), typed, options, from, to, direction);
    }
    SearchOutcome next(const std::string& typed, int current, SearchDirection direction = SearchDirection::Forward) {
        return findNextPair(program.deck, heldPendingPair(program), PairSearch{typed, kPlain, direction}, current, ui);
    }
};

TEST(FindPairInRange, GivesTheFirstPairInTheDirectionOfTheScan) {
    SearchDeck f;
    f.load(appleDeck(6, {2, 4, 5}));
    EXPECT_EQ(f.inRange("apple", 1, 6, SearchDirection::Forward), 2);
    EXPECT_EQ(f.inRange("apple", 3, 6, SearchDirection::Forward), 4);
    EXPECT_EQ(f.inRange("apple", 1, 6, SearchDirection::Backward), 5);
    EXPECT_EQ(f.inRange("apple", 1, 3, SearchDirection::Backward), 2);
    EXPECT_EQ(f.inRange("apple", 6, 6, SearchDirection::Forward), 0);
    EXPECT_EQ(f.inRange("pear", 1, 6, SearchDirection::Forward), 0);
    // An empty range, and one reaching past the deck.
    EXPECT_EQ(f.inRange("apple", 5, 4, SearchDirection::Forward), 0);
    EXPECT_EQ(f.inRange("apple", 0, 99, SearchDirection::Backward), 5);
    // The search sees the stored lines, numbers and separator included.
    EXPECT_EQ(f.inRange("$#$!A3=", 1, 6, SearchDirection::Forward), 3);
    EXPECT_TRUE(f.ui.calls().empty());
}

TEST(FindPairInRange, ThePendingPairStandsForItsPairWhileTheEditorHoldsTheDeck) {
    SearchDeck f;
    f.load(appleDeck(4, {2}));
    f.program.pendingPair = {3, "Q3=question 3$#$!A3=a pear"};
    // Not held by the editor: the stored texts count.
    EXPECT_EQ(f.inRange("pear", 1, 4, SearchDirection::Forward), 0);
    EXPECT_EQ(f.inRange("answer 3", 1, 4, SearchDirection::Forward), 3);

    f.program.shell.editorHoldsDeck = true;
    EXPECT_EQ(f.inRange("pear", 1, 4, SearchDirection::Forward), 3);
    EXPECT_EQ(f.inRange("answer 3", 1, 4, SearchDirection::Forward), 0);
    // A pending pair that replaces the pair holding the text hides it.
    f.program.pendingPair = {2, "Q2=question 2$#$!A2=no fruit"};
    EXPECT_EQ(f.inRange("apple", 1, 4, SearchDirection::Forward), 0);
}

const std::string kNotToTheEnd =
    "The Search String \"apple\" Was Not Found Searching To The End Of The File.  Do You Wish To Search The "
    "Remainder Of The File?";
const std::string kNotToTheBeginning =
    "The Search String \"apple\" Was Not Found Searching To The Beginning Of The File.  Do You Wish To Search The "
    "Remainder Of The File?";

UiCall continueQuestion(const std::string& text) {
    return messageBoxCall("Continue Search?", text, MessageIcon::Information, MessageButtons::YesNo);
}
const UiCall kNotFoundMessage = messageBoxCall("String Not Found", "The Search String apple Was Not Found.",
                                               MessageIcon::Information);
const UiCall kOnlyCurrentMessage =
    messageBoxCall("Only In Current Pair", "The Search String apple Was Only Found In The Current Pair.",
                   MessageIcon::Information);

using Kind = SearchOutcome::Kind;

struct CommandCase {
    const char* name;
    std::vector<int> withApple;  // in a deck of 5 pairs
    int current;
    SearchDirection direction;
    std::optional<MessageResult> answer;  // to "Continue Search?"
    SearchOutcome outcome;
    std::vector<UiCall> calls;
};

class FindNextPairTest : public testing::TestWithParam<CommandCase> {};

TEST_P(FindNextPairTest, AsksAndTellsAsTheCommandDoes) {
    const CommandCase& c = GetParam();
    SearchDeck f;
    f.load(appleDeck(5, c.withApple));
    if (c.answer) f.ui.answer(*c.answer);
    EXPECT_EQ(f.next("apple", c.current, c.direction), c.outcome);
    EXPECT_EQ(f.ui.calls(), c.calls);
}

constexpr SearchDirection kDown = SearchDirection::Forward;
constexpr SearchDirection kUp = SearchDirection::Backward;
constexpr MessageResult kYes = MessageResult::Yes;
constexpr MessageResult kNo = MessageResult::No;

const CommandCase kCommandCases[] = {
    {"FoundFurtherOn", {1, 2, 4}, 2, kDown, std::nullopt, {Kind::Found, 4}, {}},
    {"WrapsToTheStartOnYes", {2}, 4, kDown, kYes, {Kind::Found, 2}, {continueQuestion(kNotToTheEnd)}},
    {"DeclinedOnNo", {2}, 4, kDown, kNo, {Kind::Declined, 0}, {continueQuestion(kNotToTheEnd)}},
    {"OnlyInTheCurrentPair", {4}, 4, kDown, kYes, {Kind::OnlyCurrent, 0},
     {continueQuestion(kNotToTheEnd), kOnlyCurrentMessage}},
    {"FromTheLastPairOnlyInIt", {5}, 5, kDown, kYes, {Kind::OnlyCurrent, 0},
     {continueQuestion(kNotToTheEnd), kOnlyCurrentMessage}},
    {"NowhereAfterWrapping", {}, 4, kDown, kYes, {Kind::NotFound, 0},
     {continueQuestion(kNotToTheEnd), kNotFoundMessage}},
    {"UpwardFoundBefore", {1, 2, 4}, 4, kUp, std::nullopt, {Kind::Found, 2}, {}},
    // Upward the remainder is scanned from the last pair down to the current one.
    {"UpwardWrapsToTheEnd", {4, 5}, 2, kUp, kYes, {Kind::Found, 5}, {continueQuestion(kNotToTheBeginning)}},
    {"UpwardDeclined", {4}, 2, kUp, kNo, {Kind::Declined, 0}, {continueQuestion(kNotToTheBeginning)}},
    {"UpwardOnlyInTheCurrentPair", {2}, 2, kUp, kYes, {Kind::OnlyCurrent, 0},
     {continueQuestion(kNotToTheBeginning), kOnlyCurrentMessage}},
    {"UpwardNowhere", {}, 3, kUp, kYes, {Kind::NotFound, 0},
     {continueQuestion(kNotToTheBeginning), kNotFoundMessage}},
    // No current pair: the whole deck, without the question.
    {"WholeDeckDown", {3, 5}, 0, kDown, std::nullopt, {Kind::Found, 3}, {}},
    {"WholeDeckUp", {3, 5}, 0, kUp, std::nullopt, {Kind::Found, 5}, {}},
    {"WholeDeckNowhere", {}, 0, kDown, std::nullopt, {Kind::NotFound, 0}, {kNotFoundMessage}},
};

INSTANTIATE_TEST_SUITE_P(Cases, FindNextPairTest, testing::ValuesIn(kCommandCases),
                         [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

TEST(FindNextPair, AnEmptySearchTextDoesNothing) {
    SearchDeck f;
    f.load(appleDeck(3, {1}));
    EXPECT_EQ(f.next("", 2), (SearchOutcome{Kind::NotFound, 0}));
    EXPECT_TRUE(f.ui.calls().empty());
}

TEST(FindNextPair, UsesTheSearchSettings) {
    SearchDeck f;
    f.load(DeckText().head().pair("The Cat", "x").pair("a cat", "x").pair("cats", "x"));
    const PendingPair* none = nullptr;
    EXPECT_EQ(findNextPair(f.deck(), none, {"cat", {true, false}}, 0, f.ui), (SearchOutcome{Kind::Found, 2}));
    EXPECT_EQ(findNextPair(f.deck(), none, {"Cat", {false, true}, kUp}, 0, f.ui), (SearchOutcome{Kind::Found, 2}));
    EXPECT_EQ(findNextPair(f.deck(), none, {"cat", {false, false}, kUp}, 0, f.ui), (SearchOutcome{Kind::Found, 3}));
    EXPECT_TRUE(f.ui.calls().empty());
}

// A deck whose bytes are not UTF-8 is read as Windows-1252: the typed text is
// turned into that code page to search it and to name it in the messages.
TEST(FindNextPair, SearchesAWindows1252DeckInItsCodePage) {
    SearchDeck f;
    f.load(DeckText().head().pair("plain", "x").pair("caf\xE9 au lait", "x").pair("Caf\xC9", "x"));
    ASSERT_FALSE(f.deck().utf8);

    EXPECT_EQ(f.next("caf\xC3\xA9", 0), (SearchOutcome{Kind::Found, 2}));
    // The accented capital is not folded to the small letter (nor back).
    EXPECT_EQ(f.next("CAF\xC3\x89", 0), (SearchOutcome{Kind::Found, 3}));
    EXPECT_EQ(f.inRange("caf\xC3\x89", 1, 2, SearchDirection::Forward), 0);
    EXPECT_TRUE(f.ui.calls().empty());

    f.ui.answer(MessageResult::Yes);
    EXPECT_EQ(f.next("th\xC3\xA9", 1), (SearchOutcome{Kind::NotFound, 0}));
    EXPECT_EQ(f.ui.calls(),
              (std::vector<UiCall>{
                  continueQuestion("The Search String \"th\xE9\" Was Not Found Searching To The End Of The File.  Do "
                                   "You Wish To Search The Remainder Of The File?"),
                  messageBoxCall("String Not Found", "The Search String th\xE9 Was Not Found.",
                                 MessageIcon::Information)}));
}

TEST(FindNextPair, ATextTheCodePageCannotHoldIsFoundNowhere) {
    SearchDeck f;
    // "\xCE\xB1" read as Windows-1252 is two letters, not the Greek alpha typed.
    f.load(DeckText().head().pair("caf\xE9", "\xCE\xB1"));
    ASSERT_FALSE(f.deck().utf8);
    EXPECT_EQ(f.inRange("\xCE\xB1", 1, 1, SearchDirection::Forward), 0);
    EXPECT_EQ(f.next("\xCE\xB1", 0), (SearchOutcome{Kind::NotFound, 0}));
    // The message keeps the typed UTF-8, which the windows recognise.
    EXPECT_EQ(f.ui.texts(), std::vector<std::string>{"The Search String \xCE\xB1 Was Not Found."});
}

}  // namespace
