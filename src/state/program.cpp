/*
 * Passes the parts of Program that the deck and settings helpers need. parseDeckSide reads pair
 * text through storedPairText, which uses the pending pair while the editor holds the deck, and
 * parses it with options taken from the deck settings.
 */
#include "state/program.h"

PairAccess pairAccess(Program& p) { return pairAccess(p.deck, p.ui); }

SettingsContext settingsContext(Program& p, ProfileFile& dataFile, const ProfileFile* recordsFile) {
    SettingsScope scope = p.settingsScope();
    return deckSettingsContext(p.deck, scope, p.ui, dataFile, recordsFile, p.shell.deckKind, p.currentPair,
                               p.reopenAfterEdit);
}

SideParseOptions sideParseOptions(const Program& p) {
    const DeckSettings& s = p.settings;
    SideParseOptions o;
    // A setting counts as on only when it is exactly 1; 2 gives false.
    o.enableGraphics = s.EnableGraphics == 1;
    o.enableAudioVideo = s.EnableAudioVideo == 1;
    o.pseudoMC = p.derived.pseudoMC == 1;
    o.showForAllQ = s.ShowForAllQ == 1;
    o.showForAllA = s.ShowForAllA == 1;
    o.allQGraphic = s.AllQGraphic;
    o.allAGraphic = s.AllAGraphic;
    o.sourcePath = p.deck.sourcePath;
    // Any deck kind other than Source counts as packaged.
    o.packagedDeck = p.shell.deckKind != DeckKind::Source;
    return o;
}

const PendingPair* heldPendingPair(const Program& p) { return p.shell.editorHoldsDeck ? &p.pendingPair : nullptr; }

std::string_view storedPairText(const Program& p, int n) { return storedPairText(p.deck, heldPendingPair(p), n); }

bool parseDeckSide(Program& p, char side, int n, bool quiet) {
    // With no pair store there is nothing to read, so it returns false without parsing.
    if (!p.deck.pairStore) return false;
    // The text of pair 1 stands in when n is below 1 (n = 0 reads pair 1), but parseSide still
    // receives the original n.
    const std::string_view text = storedPairText(p, n < 1 ? 1 : n);
    return parseSide(p.deck.currentSide, side, n, quiet, text, sideParseOptions(p), p.ui);
}
