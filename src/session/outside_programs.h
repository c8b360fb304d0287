#pragma once
// Programs outside Kardomat that the windows start: a text editor on the open
// deck's files, and the desktop's character map. They are started from an
// argument list, never through a shell; how they are run comes in as a
// function, so that tests can stand in for it.

#include "util/process.h"

#include <functional>
#include <string>
#include <vector>

struct Program;
class UserInterface;

/// Opens the open deck's source file in a text editor and waits until the
/// editor ends ("Open Current Q&&A File In &NotePad..."). While an editor the
/// program started still runs it only says so ("Already Open"); a deck that
/// cannot be edited is refused (deckCanBeEdited). Otherwise it warns that
/// changes made there take effect only when the deck is opened again
/// ("Editor Warning"), writes the deck settings into the deck data file when
/// the deck loaded without error, and runs the editor of textEditorCommand
/// through `runAndWaitFn` (argument list: editor, source file) with
/// textEditorRunning set meanwhile; "No Text Editor" when there is none.
/// Does nothing while no deck is open.
void openDeckInTextEditor(Program& program,
                          const std::function<int(const std::vector<std::string>&)>& runAndWaitFn = runAndWait);

/// Starts the desktop's character map, the first of gucharmap and kcharselect
/// found on PATH (findProgram), through `startDetachedFn`, without waiting.
/// When neither is there, or none of them starts, shows the message "Can't
/// Load CharMap Application" (error icon).
void startCharacterMap(UserInterface& ui,
                       const std::function<bool(const std::vector<std::string>&)>& startDetachedFn = startDetached);

// ---- Shared with the other commands that start the text editor -------------

/// While a text editor the program started still runs: the message "Already
/// Open" naming the kind of file (".KDS", ".KDD") and true; else false.
bool refuseWhileTextEditorRuns(Program& program, const std::string& fileKind);

/// Runs the text editor on `file` (textEditorCommand with the TextEditor
/// setting) through `runAndWaitFn` and waits, with textEditorRunning set
/// meanwhile. When no text editor can be found: the message "No Text Editor"
/// and false.
bool runTextEditorOn(Program& program, const std::string& file,
                     const std::function<int(const std::vector<std::string>&)>& runAndWaitFn);
