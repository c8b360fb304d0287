#pragma once
// Loading a deck into memory.

#include "deck/deck.h"

#include <cstddef>
#include <string>

class Clock;
class ShuffleGenerator;
class UserInterface;

/// A pair text (question line, separator and answer line) loads only when it
/// is shorter than this many bytes: 2100 in small pair mode (TwoKLimit 1),
/// 8200 in large pair mode. A longer pair stops the load (PairTooLong).
constexpr std::size_t pairTextLimit(bool smallMode) { return smallMode ? 2100 : 8200; }

/// What a load needs to know besides the deck's own paths.
struct DeckLoadRequest {
    DeckKind kind = DeckKind::Source;
    /// The editor's silent reopen after storing a change: the pass state of
    /// the records is kept.
    bool reopenAfterEdit = false;
    /// The deck data file had no settings: every study record starts afresh.
    bool resetRecordsOnOpen = false;
    int today = 0;        // the program's date, YYYYMMDD
    int currentPair = 0;  // the pair on show (a settings write during the load stores it)
};

/// Loads the deck named by the deck's sourcePath, dataPath and recordsPath (set
/// by the opening sequence): the pair texts into the pair store, the category
/// of every pair, the study records and the deck settings (into
/// scope.settings, with what their read fills). The opening has claimed the
/// files first (claimDeckFiles). Shows the loader's own messages (unreadable
/// file, oversize deck, pair too long). Returns false when nothing usable was
/// loaded (the deck file, its data file or its records file could not be read,
/// or a packaged deck could not be unpacked: loadResult NotOpened; a pair too long:
/// PairTooLong, with the deck released); true otherwise, with the deck's
/// loadResult telling Ok, DataError or NoPairs (the caller reports those two).
/// A test deck (request.kind Test, unpacked and prepared by the caller) reads
/// and writes no data or records file: its settings are the test's own and
/// every study record starts afresh.
bool loadDeck(Deck& deck, SettingsScope& scope, const DeckLoadRequest& request, UserInterface& ui,
              const Clock& clock, ShuffleGenerator& shuffle);
