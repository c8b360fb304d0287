#pragma once
// `kardomat-deck undo`: puts a deck's newest backup (made by the editor before
// it first changed the deck in a session) back in place of its files.

#include <cstdio>
#include <string>

class UserInterface;

/// Restores the newest backup set of the deck whose source file is `deckPath`
/// (the data file beside it; a student's records file in the set is left out,
/// since the tool knows no student) after asking "Restore Backup?" through
/// `ui`. The backups are looked for in the system folder (locateFolders).
/// On success one line goes to `out`: "<deck>: restored the backup of
/// YYYY-MM-DD HH:MM:SS"; the tool's own errors go to `err`, the program's
/// messages through `ui`. Returns the exit status: 0 when the backup was
/// restored; 1 when there is none, the question was answered No, the deck is
/// open elsewhere, or the files could not be written.
int runUndoCommand(const std::string& deckPath, UserInterface& ui, std::FILE* out, std::FILE* err);
