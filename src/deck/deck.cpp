/*
 * Tears down the open deck and builds the adapters through which the settings code sees it.
 * release empties every per-pair structure and gives up the lock; storedPairText lets the editor's
 * pending pair stand in for the stored one. pairAccess and deckSettingsContext keep references to
 * the deck and ui inside callbacks, so these must outlive the results.
 */
#include "deck/deck.h"

#include "deck/packaged_deck.h"
#include "util/user_interface.h"

void Deck::release() {
    pairStore.reset();
    categories.clear();
    recordLines.clear();
    selectedCategories.clear();
    records.release();
    currentSide = ParsedSide{};
    testAnswers.clear();
    pairCount = 0;
    capacity = 0;
    lock.release();
    // The unpacked files of a packaged deck belong to this opening only.
    removeUnpackFolder(*this);
}

std::string_view storedPairText(const Deck& deck, const PendingPair* pending, int n) {
    // Pair numbers start at 1, so a pending number of 0 or -1 never matches.
    if (pending && pending->number == n && n >= 1) return pending->text;
    // The store counts from 0, so pair n sits at n - 1; without a store the view is empty.
    return deck.pairStore ? deck.pairStore->pairView(n - 1) : std::string_view();
}

PairAccess pairAccess(Deck& deck, UserInterface& ui) {
    PairAccess pairs;
    pairs.pairCount = deck.pairCount;
    // Evaluated at each call, so it reflects the records as they are then.
    pairs.anyPairEnabled = [&deck] {
        for (int n = 1; n <= deck.records.pairCount(); ++n)
            if (!deck.records.record(n).disabled()) return true;
        return false;
    };
    pairs.reenableDisabledPairs = [&deck, &ui] { deck.records.reenableDisabledPairs(ui); };
    return pairs;
}

SettingsContext deckSettingsContext(Deck& deck, SettingsScope& scope, UserInterface& ui, ProfileFile& dataFile,
                                    const ProfileFile* recordsFile, DeckKind kind, int currentPair,
                                    bool reopenCycle) {
    SettingsContext ctx{dataFile, recordsFile, scope.appFile, scope.app, ui, deck.selectedCategories,
                        scope.rollovers, scope.derived, {}};
    ctx.pairs = pairAccess(deck, ui);
    ctx.readOnly = deck.readOnly;
    ctx.testDeck = kind == DeckKind::Test;
    ctx.extendedMode = scope.extendedMode;
    ctx.currentPair = currentPair;
    ctx.reopenCycle = reopenCycle;
    return ctx;
}
