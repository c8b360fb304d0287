#pragma once
// Opening a deck: from the path the user chose to a loaded deck with the
// question window showing. The steps that show something go through the
// program's UserInterface (messages, questions) and ShellView (windows,
// menus, title), so the order of events can be followed in tests.

#include "deck/deck_paths.h"

#include <string>

struct Program;

/// How the first pair of a freshly opened deck is chosen.
enum class FirstPair {
    /// By the study engine's selection, as the program does when it opens a
    /// deck for studying.
    Selected,
    /// Pair 1, with no selection: nothing of the pass changes (a deck opened
    /// only to be written back, as `kardomat-deck touch` does).
    FirstInDeck,
};

/// Opens the deck named by the deck's openedPath (set by the caller): refuses
/// a source file that is no deck before anything else (checkSourceFile), works
/// out the data and records files, asks for the student ID in multi-user
/// mode, detects decks that cannot be written, gives a data file without
/// settings the settings in memory, loads the deck and reports what the load
/// found. On success the deck is open (ShellState::deckOpen) and, unless this
/// is the editor's reopen cycle, the introduction is shown and studying
/// starts. A test deck (.KDT) is unpacked and takes the test steps
/// (session/test_opening.h) instead of the student ID, the read-only checks
/// and the data file: nothing is written beside it; a refusal removes what
/// was unpacked at once. Any failure leaves no deck open. True when the deck was opened;
/// the first selection may have closed it again at once (the user declined
/// to go on), which leaves deckOpen false.
bool openDeck(Program& program, FirstPair first = FirstPair::Selected);

/// The steps of openDeck that `kardomat-deck` also takes when it reads a deck
/// from copies of its files:
/// A deck source file (.KDS) is looked at before anything of the deck is
/// asked, warned about or written (deck/source_check.h). One that holds no
/// text, or no pair, is refused with one message, caption "Data Error":
/// loadResult becomes NotOpened (not text) or NoPairs, and the result is
/// false. A file that cannot be read passes; the load reports it.
bool checkSourceFile(Program& program, const std::string& path);
/// A deck data file without settings (hasDeckSettings) receives the settings
/// in memory (QOnly off unless a test deck), and every study record of the
/// deck will start afresh (resetRecordsOnOpen). A data file that exists but
/// cannot be read is reported ("Error") and false returned: the deck must not
/// open as if it had no records.
bool prepareDataFile(Program& program);
/// Loads the open deck's files with the program's state (deck/deck_loader.h),
/// with deckLoading set meanwhile. When nothing usable was loaded the deck is
/// released and the result is false. After a load whose result is Ok the
/// standard pairs of automatic multiple choice are built.
bool loadDeck(Program& program);

/// Closes the open deck, writing it as a close does, and opens it again at
/// once on the same current pair: what the options dialog asks for after
/// the pair size limit grew. The reopen is the editor's quiet one (no
/// student ID, no introduction, the pass and the answer counts kept); then
/// the question window shows the pair. False when the deck could not be
/// written or opened again (said so); the deck is then closed.
bool reopenDeckKeepingPair(Program& program);

/// Shows the deck's introduction (deckIntroPath of the source path) when that
/// file exists.
void showDeckIntroduction(Program& program);

/// Chooses the pair to show first and, unless this is the reopen cycle,
/// shows the question window. The selection may close the deck (the user
/// declined to go on); then no window is shown.
void startStudying(Program& program, FirstPair first = FirstPair::Selected);

/// Runs the text editor on the deck data file and waits for it to end, then
/// reads the deck settings again. Refuses ("Already Open") while an editor it
/// started still runs; says so when no text editor can be found.
void openDataFileInEditor(Program& program);
