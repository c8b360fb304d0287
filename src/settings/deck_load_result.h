#pragma once

/// The outcome of the last deck load.
enum class DeckLoadResult {
    DataError = 0,    // the deck settings failed validation
    Ok = 1,
    NotOpened = 2,    // the deck file could not be read or unpacked
    NoPairs = 3,      // the deck has no pairs
    PairTooLong = 4,  // a pair exceeded the length limit
};
