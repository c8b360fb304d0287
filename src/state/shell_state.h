#pragma once
// The shell's run state, read and set by many parts of the program.

#include "deck/deck_paths.h"

/// The command-line switches.
struct CommandLineSwitches {
    bool debugMessages = false;  // "/D": a diagnostic message at start-up
    bool noPromotion = false;    // "/H": history mode never promotes a pair
    bool noRetry = false;        // "/N": no try-again or show-again in the answer window
    bool extendedMode = false;   // "/P": cheers and jeers, automatic question kinds
};

struct ShellState {
    bool deckOpen = false;
    bool deckLoading = false;  // while set, no window may act on the deck
    DeckKind deckKind = DeckKind::Source;
    bool questionActive = false;
    bool editorHoldsDeck = false;
    bool editorVisible = false;
    CommandLineSwitches switches;
    /// Today as YYYYMMDD, read once at start-up; it does not change at midnight.
    int todayNumber = 0;
};
