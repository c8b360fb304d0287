/*
 * Checks that deckDataPath turns a deck path into its data file path by replacing the last
 * character with D or d, following the case of the character before it.
 */
#include "deck/deck_paths.h"

#include <gtest/gtest.h>

TEST(DeckDataPath, ReplacesTheLastCharacter) {
    EXPECT_EQ(deckDataPath("/decks/Spanish.KDS"), "/decks/Spanish.KDD");
    EXPECT_EQ(deckDataPath("/decks/Spanish.kds"), "/decks/Spanish.kdd");
    EXPECT_EQ(deckDataPath("/decks/Test.KDT"), "/decks/Test.KDD");
    EXPECT_EQ(deckDataPath("/decks/mixed.kDs"), "/decks/mixed.kDD");
    EXPECT_EQ(deckDataPath("/decks/mixed.KdS"), "/decks/mixed.Kdd");
}
