// The category selection dialog's steps: the deck's names, the two lists,
// moving names, and OK.
#include "editor/category_selection.h"

#include "support/scripted_ui.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

}  // namespace

TEST(CategorySelection, ListsTheDecksNamesInPairOrderOnceEachWithLetterCaseCounting) {
    // Index 0 is unused; "0" is a pair without category; index 7 lies beyond the pair count.
    const Names pairs = {"", "Verbs", "0", "Nouns", "verbs", "Nouns", "Adjectives", "Adverbs"};
    EXPECT_EQ(deckCategoryNames(pairs, 6), (Names{"Verbs", "Nouns", "verbs", "Adjectives"}));
    EXPECT_EQ(deckCategoryNames({"", "0", "0"}, 2), Names{});
    EXPECT_EQ(deckCategoryNames(pairs, 20), (Names{"Verbs", "Nouns", "verbs", "Adjectives", "Adverbs"}));
}

TEST(CategorySelection, SplitsTheNamesBySelectionWithoutRegardToCaseAndSortsBoth) {
    const struct {
        Names deck, selected, included, excluded;
    } cases[] = {
        {{"Verbs", "Nouns", "verbs", "Adjectives"}, {"VERBS"}, {"Verbs", "verbs"}, {"Adjectives", "Nouns"}},
        {{"b", "C", "a"}, {}, {}, {"a", "b", "C"}},
        // A selected name no pair uses any more appears nowhere.
        {{"Nouns"}, {"Gone", "nouns"}, {"Nouns"}, {}},
        {{}, {"Gone"}, {}, {}},
    };
    for (const auto& c : cases) {
        const CategorySelection selection(c.deck, c.selected);
        EXPECT_EQ(selection.included(), c.included);
        EXPECT_EQ(selection.excluded(), c.excluded);
    }
}

TEST(CategorySelection, MovesNamesBetweenTheListsAndOkTakesTheIncludedOnes) {
    CategorySelection selection({"Verbs", "Nouns", "Adjectives", "Adverbs"}, {"Verbs", "Nouns"});
    selection.include({"Adverbs", "NotListed"});
    selection.exclude({"Verbs"});
    EXPECT_EQ(selection.included(), (Names{"Adverbs", "Nouns"}));
    EXPECT_EQ(selection.excluded(), (Names{"Adjectives", "Verbs"}));

    ScriptedUi ui;
    EXPECT_EQ(selection.accept(ui), (Names{"Adverbs", "Nouns"}));
    EXPECT_TRUE(ui.calls().empty());

    // An empty included list is refused, and the lists stay as they are.
    selection.exclude({"Adverbs", "Nouns"});
    EXPECT_EQ(selection.accept(ui), std::nullopt);
    EXPECT_EQ(ui.calls(), std::vector<UiCall>{plainMessage("You Must Select At Least One Of The Categories")});
    EXPECT_EQ(selection.excluded(), (Names{"Adjectives", "Adverbs", "Nouns", "Verbs"}));
}

TEST(CategorySelection, ADeckWithoutCategoriesCannotBeAccepted) {
    const CategorySelection selection({}, {"Verbs"});
    ScriptedUi ui;
    EXPECT_EQ(selection.accept(ui), std::nullopt);
    EXPECT_EQ(ui.texts(), std::vector<std::string>{"You Must Select At Least One Of The Categories"});
}
