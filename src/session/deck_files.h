#pragma once
// The main window's file commands that create and copy decks, without the
// windows: "New" (the seven-line starter deck), "Save As" (the deck and
// everything that belongs to it under a new name). The file dialog is passed
// in as a function; messages and questions go through the UserInterface.
// Closing and opening decks around these steps is the caller's.

#include <functional>
#include <optional>
#include <string>

class UserInterface;

/// Shows the file dialog; nothing when it was cancelled.
using ChooseFile = std::function<std::optional<std::string>()>;

/// The text of a new deck: seven lines, each ended by CR LF.
std::string newDeckText();

/// "New": asks for the file until the choice passes the checks (the folder
/// can be written, no file of that name exists, the extension is ".KDS"),
/// with the program's messages; a name without any "." gets ".kds". Writes
/// the new deck and returns its path; nothing when the user cancelled, the
/// folder cannot be written, or the file could not be written (said so).
std::optional<std::string> createNewDeck(UserInterface& ui, const ChooseFile& choose);

/// What "Save As" is to do with the chosen file.
enum class SaveAsAction {
    Cancel,      // nothing
    SamePath,    // the deck's own path: close and open it again
    Copy,        // copy the deck's file set to `path` (an existing deck there was removed)
};
struct SaveAsTarget {
    SaveAsAction action = SaveAsAction::Cancel;
    std::string path;
};

/// "Save As", the choice of the target: asks for the file (a name without any
/// "." gets ".kds"), refuses a folder that cannot be written, and asks before
/// replacing another deck, whose whole file set is then deleted.
SaveAsTarget chooseSaveAsTarget(UserInterface& ui, const ChooseFile& choose, const std::string& current);

/// "Save As", the copy (the current deck closed and written): the deck file,
/// its data file, its introduction, the pair files of pairs 1..pairCount
/// (rich text, sound, pasted picture of both sides; a target file with no
/// source is deleted) and, after asking, the per-student records files.
/// Failures to copy or delete are not reported; the copy goes on.
void copyDeckFileSet(UserInterface& ui, const std::string& current, const std::string& target, int pairCount);
