/*
 * Starts programs outside Kardomat: a text editor on the open deck's files, and a character-map
 * program. refuseWhileTextEditorRuns and runTextEditorOn share the textEditorRunning flag on
 * Program. The first only reads it and warns. The second sets it around a blocking run, so a
 * second request made during that run is refused. openDeckInTextEditor checks the deck, the flag
 * and editability in turn, warns, writes the settings to the deck data file, and then runs the
 * editor on the source file. How the processes are run is passed in as a function.
 */
#include "session/outside_programs.h"

#include "deck/deck_writer.h"
#include "session/pair_storing.h"
#include "state/program.h"
#include "util/profile_file.h"
#include "util/text_editor.h"
#include "util/user_interface.h"

bool refuseWhileTextEditorRuns(Program& p, const std::string& fileKind) {
    if (!p.textEditorRunning) return false;
    p.ui.messageBox("Already Open",
                    "The Current " + fileKind + " File Is Already Open In NotePad (Or The Specified Text Editor)",
                    MessageIcon::Warning, MessageButtons::Ok);
    return true;
}

bool runTextEditorOn(Program& p, const std::string& file,
                     const std::function<int(const std::vector<std::string>&)>& runAndWaitFn) {
    // An empty argument list from textEditorCommand means that no editor was found.
    const std::vector<std::string> command = textEditorCommand(p.app.TextEditor, file);
    if (command.empty()) {
        p.ui.messageBox("No Text Editor",
                        "No Text Editor Was Found To Open " + file +
                            ".  Please Name One With The Text Editor Option (The Key TextEditor In kardomat.ini).",
                        MessageIcon::Warning, MessageButtons::Ok);
        return false;
    }
    // The flag is set only while the blocking call runs, and the editor's exit code is ignored.
    p.textEditorRunning = true;
    runAndWaitFn(command);
    p.textEditorRunning = false;
    return true;
}

void openDeckInTextEditor(Program& p, const std::function<int(const std::vector<std::string>&)>& runAndWaitFn) {
    if (!p.shell.deckOpen) return;
    // The Already Open check comes before deckCanBeEdited, so a running editor is reported first.
    if (refuseWhileTextEditorRuns(p, ".KDS")) return;
    if (!deckCanBeEdited(p)) return;
    p.ui.messageBox("Editor Warning",
                    "Changes Made With NotePad (Or The Specified Text Editor) Will Not Take Effect Until The .KDS File "
                    "Is Closed And Reopened. Any Changes Made Will Be Overwritten If The Kardomat Editor Has Been "
                    "Used AT ANY TIME While The Current .KDS File Has Been Open.  We Recommend Using The Kardomat "
                    "Editor For More Robust And Error-Checked Performance, Reserving The Text Editor For Inspection "
                    "Rather Than Editing. ",
                    MessageIcon::Warning, MessageButtons::Ok);
    // The deck data file gets the settings in memory, as a close would leave
    // them; the deck stays open.
    if (p.deck.loadResult == DeckLoadResult::Ok) {
        // Settings are written only when the deck loaded without error, so a failed load does not
        // write them into the data file.
        ProfileFile dataFile(p.deck.dataPath);
        SettingsContext ctx = settingsContext(p, dataFile, nullptr);
        writeSettingsIntoDataFile(p.settings, ctx);
    }
    // The result is not needed here: runTextEditorOn shows its own message when no editor exists.
    runTextEditorOn(p, p.deck.sourcePath, runAndWaitFn);
}

void startCharacterMap(UserInterface& ui, const std::function<bool(const std::vector<std::string>&)>& startDetachedFn) {
    // The names are tried in this order. The loop moves on when a name is not found on PATH or
    // fails to start, and returns at the first start that succeeds.
    for (const char* name : {"gucharmap", "kcharselect"}) {
        const std::string program = findProgram(name);
        if (!program.empty() && startDetachedFn({program})) return;
    }
    // Reached only when no candidate started.
    ui.messageBox("Can't Load CharMap Application",
                  "The File CHARMAP.EXE Must Be In Your Windows Directory In Order To Use This Function. For WinNT It "
                  "Must Be Located In The \\SYSTEM32 Subdirectory Of The WinNT Directory. See The Help Index Topic "
                  "CHARMAP If This Application Is Not Installed. ",
                  MessageIcon::Error, MessageButtons::Ok);
}
