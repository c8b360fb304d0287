#include "state/program.h"

#include "util/folders.h"

PairAccess pairAccess(Program& p) {
    PairAccess pairs;
    Deck& deck = p.deck;
    pairs.pairCount = deck.pairCount;
    pairs.anyPairEnabled = [&deck] {
        for (int n = 1; n <= deck.records.pairCount(); ++n)
            if (!deck.records.record(n).disabled()) return true;
        return false;
    };
    pairs.reenableDisabledPairs = [&p] { p.deck.records.reenableDisabledPairs(p.ui); };
    return pairs;
}

SettingsContext settingsContext(Program& p, ProfileFile& dataFile, const ProfileFile* recordsFile) {
    Deck& deck = p.deck;
    SettingsContext ctx{dataFile, recordsFile, p.appFile, p.app, p.ui, deck.selectedCategories, p.rollovers, p.derived, {}};
    ctx.pairs = pairAccess(p);
    ctx.readOnly = deck.readOnly;
    ctx.testDeck = p.shell.deckKind == DeckKind::Test;
    ctx.extendedMode = p.shell.switches.extendedMode;
    ctx.currentPair = p.currentPair;
    ctx.reopenCycle = p.reopenAfterEdit;
    return ctx;
}

SideParseOptions sideParseOptions(const Program& p) {
    const DeckSettings& s = p.settings;
    SideParseOptions o;
    o.enableGraphics = s.EnableGraphics == 1;
    o.enableAudioVideo = s.EnableAudioVideo == 1;
    o.pseudoMC = p.derived.pseudoMC == 1;
    o.showForAllQ = s.ShowForAllQ == 1;
    o.showForAllA = s.ShowForAllA == 1;
    o.allQGraphic = s.AllQGraphic;
    o.allAGraphic = s.AllAGraphic;
    o.sourcePath = p.deck.sourcePath;
    o.packagedDeck = p.shell.deckKind != DeckKind::Source;
    return o;
}

bool parseDeckSide(Program& p, char side, int n, bool quiet) {
    if (!p.deck.pairStore) return false;
    const int pair = n < 1 ? 1 : n;
    // While the editor holds the deck, its pending pair stands for the stored one.
    const bool pending = p.shell.editorHoldsDeck && p.pendingPair.number == pair;
    const std::string_view text = pending ? std::string_view(p.pendingPair.text) : p.deck.pairStore->pairView(pair - 1);
    return parseSide(p.deck.currentSide, side, n, quiet, text, sideParseOptions(p), p.ui);
}
