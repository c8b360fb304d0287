#pragma once
// Closing a deck: the editor and the study windows let go of it, it is
// written back (deck/deck_writer.h says what each file holds afterwards),
// released, and the temporary folders are cleared.

#include <string>

struct Program;

/// Closes the open deck, in this order: closes the editor window when it
/// holds the deck (the editor may hand over the pair it shows); clears
/// deckOpen and lets the study windows close; unless it is a test deck,
/// writes the deck back (`saveDeck`); releases the deck; and, unless the
/// application setting AllowMulti is 1, deletes both temporary folders with
/// everything in them (links are removed, never followed).
///
/// Returns false when a file could not be written: the user was told which,
/// and that file keeps its previous contents. The deck is closed either way.
bool closeDeck(Program& program);

/// How a save rewrites the deck source file beyond the pairs in memory.
struct SourceRewrite {
    bool convertToUtf8 = false;              // a Windows-1252 deck becomes UTF-8
    const std::string* sourceText = nullptr;  // these bytes instead (an undo)
};

/// Writes the open deck back (writeDeck), with the wait cursor on: the deck
/// settings, LastDayUsed and the study records; the deck source file while
/// the editor holds the deck. Then reports what could not be done: each pair
/// left out of the source file ("Pair <i> Could Not Be Successfully Stored
/// Back Into The .KDS File And Was Lost.") and each file that could not be
/// written ("The File <path> Could Not Be Written.  Its Previous Contents
/// Have Been Kept."; the other files were still written).
///
/// Then records the day in the deck's progress history
/// (session/progress_history.h), silently.
///
/// Writes nothing for a test deck or when no deck is loaded (true). False
/// when a file could not be written.
bool saveDeck(Program& program, const SourceRewrite& rewrite = {});

/// The end of a close, once the deck is written: releases the deck
/// (releaseDeck) and, unless AllowMulti is 1, deletes the temporary folders.
void finishClose(Program& program);

/// Frees the deck's pairs and records (Deck::release); the editor no longer
/// holds it.
void releaseDeck(Program& program);
