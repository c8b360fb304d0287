#pragma once
// Opening a deck: from the path the user chose to a loaded deck with the
// question window showing. The steps that show something go through the
// program's UserInterface (messages, questions) and ShellView (windows,
// menus, title), so the order of events can be followed in tests.

#include "deck/deck_paths.h"

#include <string>

struct Program;

/// Opens the deck named by the deck's openedPath (set by the caller): works
/// out the data and records files, asks for the student ID in multi-user
/// mode, detects decks that cannot be written, gives a data file without
/// settings the settings in memory, loads the deck and reports what the load
/// found. On success the deck is open (ShellState::deckOpen) and, unless this
/// is the editor's reopen cycle, the introduction is shown and studying
/// starts. Any failure leaves no deck open.
void openDeck(Program& program);

/// Shows the deck's introduction (deckIntroPath of the source path) when that
/// file exists.
void showDeckIntroduction(Program& program);

/// Chooses the pair to show first and, unless this is the reopen cycle,
/// shows the question window.
void startStudying(Program& program);

/// Runs the text editor on the deck data file and waits for it to end, then
/// reads the deck settings again. Refuses ("Already Open") while an editor it
/// started still runs; says so when no text editor can be found.
void openDataFileInEditor(Program& program);
