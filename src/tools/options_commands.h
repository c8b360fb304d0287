#pragma once
// The options dialog from the command line: `kardomat-deck options` prints
// what the options dialog and its study-mode dialogs show, `set-option`
// changes it through the same model (session/options_model.h) and the same
// checks as their OK buttons.

#include <cstdio>
#include <string>
#include <vector>

class ConsoleUi;

/// `options DECK`: loads the deck as `dump` does (nothing on disk changes)
/// and prints every setting the options dialog and the study-mode dialogs
/// edit, one "KEY=VALUE" line each, in a fixed order: the deck's keys in the
/// order of its data file, then the application keys read from the user's
/// application settings file. Returns 0, or 1 when the deck does not load.
int runOptionsCommand(const std::string& deck, ConsoleUi& ui, std::FILE* out, std::FILE* err);

/// `set-option DECK KEY=VALUE...`: opens the deck as the program does and
/// gives each value to the control of its key: check boxes and choices take
/// the numbers the deck data file stores (a value such a control cannot hold
/// is a usage error), text boxes take the text as typed. Then the study-mode
/// dialogs' OK for their keys and the options dialog's OK run, with their
/// checks and messages (on `ui`, "Caption: text" on standard error) and
/// their questions (answered as `ui` says: No unless --yes). A control the
/// dialog keeps disabled for this deck refuses its key.
///
/// Only when everything passed is the deck closed with its settings written
/// (and, for application keys, the user's application settings file
/// changed); a deck whose pair size limit grew is closed and reopened first,
/// as the program does. Then the values now in force are printed to `out`,
/// "KEY=VALUE" for each key given. Returns 0 done; 1 refused, a question
/// answered No, or a file not written; 2 for a usage error (an unknown key,
/// a key the dialogs do not edit, a malformed value, a key given twice).
int runSetOptionCommand(const std::string& deck, const std::vector<std::string>& assignments, ConsoleUi& ui,
                        std::FILE* out, std::FILE* err);
