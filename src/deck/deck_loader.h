#pragma once
// Loading a deck into memory, and releasing it.

struct Program;

/// Loads the deck named by the deck's sourcePath, dataPath and recordsPath (set
/// by the opening sequence): the pair texts into the pair store, the category
/// of every pair, the study records and the deck settings. Shows the loader's
/// own messages (oversize deck, pair too long). Returns false when nothing
/// usable was loaded (unpacking failed, or a pair too long); true otherwise,
/// with the deck's loadResult telling Ok, DataError or NoPairs (the caller
/// reports those two).
bool loadDeck(Program& program);

/// Frees the pair store and every per-pair array, and clears editorHoldsDeck.
void releaseDeck(Program& program);
