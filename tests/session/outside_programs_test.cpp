// The text editor on the open deck and the character map, with the programs'
// starters stood in for.
#include "session/outside_programs.h"
#include "state/program.h"
#include "util/profile_file.h"

#include "support/deck_text.h"
#include "support/scoped_environment.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include <sys/stat.h>

namespace {

using Command = std::vector<std::string>;

// The warning the editor tests expect. UiCalls are compared whole, so its title, text and icon
// must match what openDeckInTextEditor shows, word for word.
const UiCall kEditorWarning = messageBoxCall(
    "Editor Warning",
    "Changes Made With NotePad (Or The Specified Text Editor) Will Not Take Effect Until The .KDS File Is Closed And "
    "Reopened. Any Changes Made Will Be Overwritten If The Kardomat Editor Has Been Used AT ANY TIME While The "
    "Current .KDS File Has Been Open.  We Recommend Using The Kardomat Editor For More Robust And Error-Checked "
    "Performance, Reserving The Text Editor For Inspection Rather Than Editing. ",
    MessageIcon::Warning);

// The error expected only in the character map cases where no program ends up started.
const UiCall kNoCharacterMap = messageBoxCall(
    "Can't Load CharMap Application",
    "The File CHARMAP.EXE Must Be In Your Windows Directory In Order To Use This Function. For WinNT It Must Be "
    "Located In The \\SYSTEM32 Subdirectory Of The WinNT Directory. See The Help Index Topic CHARMAP If This "
    "Application Is Not Installed. ",
    MessageIcon::Error);

// An executable file below the test's folder.
std::string writeProgram(const TempDir& dir, const std::string& name) {
    // A shell script that exits with 0. The chmod to 0755 below makes it executable, which is what
    // sets it apart from the plain files written in the character map test.
    const std::string path = dir.write(name, "#!/bin/sh\nexit 0\n");
    ::chmod(path.c_str(), 0755);
    // The full path as dir.write returned it, so the tests can compare commands against it.
    return path;
}

// An open deck with an editor named by the TextEditor setting; the runner
// records what it was asked to run.
struct EditorFixture : TestProgram {
    // The name holds a space, and the first test expects the path as one element of the command,
    // not split in two.
    std::string editor = writeProgram(dir, "my editor");
    // Each command handed to the runner, in order; empty means nothing was run.
    std::vector<Command> runs;

    EditorFixture() {
        loadOpen("DECK.KDS", DeckText().head().pairs(3));
        // Drops whatever loading the deck showed, so each test compares only the calls made by the
        // code under test.
        ui.clearCalls();
        program.app.TextEditor = editor;
    }
    // whileRunning lets a test look at the program after the warning and before
    // openDeckInTextEditor returns, since the runner calls it in the middle of a run.
    void run(const std::function<void()>& whileRunning = [] {}) {
        openDeckInTextEditor(program, [&](const Command& command) {
            runs.push_back(command);
            whileRunning();
            // The runner always reports 0; no test here gives any other value.
            return 0;
        });
    }
    // Reads NumSeconds back from the deck's data file, or -1 when the key is absent, to show
    // whether the settings were written out.
    int storedNumSeconds() const { return ProfileFile(program.deck.dataPath).readInt("Kardomat", "NumSeconds", -1); }
};

}  // namespace

// The snapshot taken inside the runner shows textEditorRunning set and the warning already shown
// while the editor runs; afterwards the flag is cleared and no further call was made.
TEST(OpenDeckInTextEditor, RunsTheEditorOnTheSourceFileAfterTheWarningAndWaitsForIt) {
    EditorFixture f;
    bool runningMeanwhile = false;
    std::vector<UiCall> shownBefore;
    f.run([&] {
        runningMeanwhile = f.program.textEditorRunning;
        shownBefore = f.ui.calls();
    });
    EXPECT_EQ(f.runs, (std::vector<Command>{{f.editor, f.dir.file("DECK.KDS")}}));
    EXPECT_EQ(shownBefore, std::vector<UiCall>{kEditorWarning});
    EXPECT_TRUE(runningMeanwhile);
    EXPECT_FALSE(f.program.textEditorRunning);
    EXPECT_EQ(f.ui.calls(), std::vector<UiCall>{kEditorWarning});
}

// Each case sets one refusing condition on a fresh fixture. The message is built after arrange
// because two of them include p.deck.openedPath.
TEST(OpenDeckInTextEditor, RefusesWhileAnEditorRunsAndADeckThatCannotBeEdited) {
    const struct Case {
        const char* name;
        std::function<void(Program&)> arrange;
        std::function<UiCall(const Program&)> message;
    } cases[] = {
        {"an editor still runs", [](Program& p) { p.textEditorRunning = true; },
         [](const Program&) {
             return messageBoxCall("Already Open",
                                   "The Current .KDS File Is Already Open In NotePad (Or The Specified Text Editor)",
                                   MessageIcon::Warning);
         }},
        {"a read-only disk", [](Program& p) { p.deck.readOnly = true; },
         [](const Program& p) {
             return messageBoxCall("Write-Protected Disk Warning",
                                   p.deck.openedPath +
                                       " Is Located On A Write-Protected Or Read-Only Disk (Perhaps a CDROM). It "
                                       "Cannot Be Directly Edited.",
                                   MessageIcon::Information);
         }},
        {"a packaged deck", [](Program& p) { p.shell.deckKind = DeckKind::Packaged; },
         [](const Program& p) {
             return messageBoxCall("Packaged Deck", p.deck.openedPath + " Is A Packaged Deck.  Its Pairs Cannot Be Edited.",
                                   MessageIcon::Information);
         }},
    };
    for (const Case& c : cases) {
        EditorFixture f;
        // Saved so the last check can show the data file is unchanged, even though NumSeconds is
        // set to 7 below.
        const std::string data = f.dir.read("DECK.KDD");
        c.arrange(f.program);
        f.program.settings.NumSeconds = 7;
        f.run();
        EXPECT_EQ(f.ui.calls(), std::vector<UiCall>{c.message(f.program)}) << c.name;
        EXPECT_TRUE(f.runs.empty()) << c.name;
        EXPECT_EQ(f.dir.read("DECK.KDD"), data) << c.name << ": nothing was written";
    }
}

// Both load results still run the editor once, but only with Ok has NumSeconds 7 reached the file
// by the time the editor runs.
TEST(OpenDeckInTextEditor, WritesTheDeckSettingsBeforeTheEditorRunsOnlyWhenTheDeckLoadedWithoutError) {
    for (const DeckLoadResult loaded : {DeckLoadResult::Ok, DeckLoadResult::DataError}) {
        EditorFixture f;
        const int before = f.storedNumSeconds();
        // If 7 were already stored, the Ok and DataError cases would give the same reading and
        // prove nothing.
        ASSERT_NE(before, 7);
        f.program.deck.loadResult = loaded;
        f.program.settings.NumSeconds = 7;
        int seenByEditor = 0;
        f.run([&] { seenByEditor = f.storedNumSeconds(); });
        ASSERT_EQ(f.runs.size(), 1u);
        EXPECT_EQ(seenByEditor, loaded == DeckLoadResult::Ok ? 7 : before);
    }
}

TEST(OpenDeckInTextEditor, SaysWhenNoTextEditorCanBeFound) {
    EditorFixture f;
    // The setting names a file that was never written. PATH then holds only a prog folder below
    // the test's folder, and VISUAL is unset, so no editor can be found.
    f.program.app.TextEditor = f.dir.file("no such editor");
    {
        const ScopedEnvironmentVariable path("PATH", f.dir.path() + "/prog");
        const ScopedEnvironmentVariable visual("VISUAL", std::nullopt);
        f.run();
    }
    EXPECT_TRUE(f.runs.empty());
    EXPECT_FALSE(f.program.textEditorRunning);
    // The warning still comes first, then the No Text Editor message naming the deck's source
    // file.
    EXPECT_EQ(f.ui.calls(),
              (std::vector<UiCall>{
                  kEditorWarning,
                  messageBoxCall("No Text Editor",
                                 "No Text Editor Was Found To Open " + f.dir.file("DECK.KDS") +
                                     ".  Please Name One With The Text Editor Option (The Key TextEditor In "
                                     "kardomat.ini).",
                                 MessageIcon::Warning)}));
}

// gucharmap is tried before kcharselect. A false return from the runner marks a failed start, and
// the next one is tried; a file named charmap does not count.
TEST(StartCharacterMap, StartsTheFirstCharacterMapOnThePathOrSaysThereIsNone) {
    const struct Case {
        const char* name;
        std::vector<std::string> executables;  // in the one folder on PATH
        std::vector<std::string> failing;       // these cannot be started
        std::vector<std::string> started;       // tried, in order
        bool message;
    } cases[] = {
        {"both there", {"gucharmap", "kcharselect"}, {}, {"gucharmap"}, false},
        {"only the second", {"kcharselect"}, {}, {"kcharselect"}, false},
        {"the first fails to start", {"gucharmap", "kcharselect"}, {"gucharmap"}, {"gucharmap", "kcharselect"}, false},
        {"the only one fails to start", {"gucharmap"}, {"gucharmap"}, {"gucharmap"}, true},
        {"none", {"charmap"}, {}, {}, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        for (const std::string& name : c.executables) writeProgram(dir, name);
        // A file of the name that cannot be run does not count.
        for (const std::string name : {"gucharmap", "kcharselect"})
            if (std::find(c.executables.begin(), c.executables.end(), name) == c.executables.end())
                dir.write(name, "not executable");
        // A bare ScriptedUi, since startCharacterMap needs no deck or program.
        ScriptedUi ui;
        std::vector<std::string> started;
        {
            const ScopedEnvironmentVariable path("PATH", dir.path());
            startCharacterMap(ui, [&](const Command& command) {
                EXPECT_EQ(command.size(), 1u) << c.name;
                // Cuts the folder and slash off the full path: "/tmp/x/gucharmap" gives
                // "gucharmap". The next check confirms the command was exactly that folder's file.
                const std::string name = command.at(0).substr(dir.path().size() + 1);
                started.push_back(name);
                EXPECT_EQ(command.at(0), dir.file(name)) << c.name;
                // True, meaning started, unless the case lists the name as failing.
                return std::find(c.failing.begin(), c.failing.end(), name) == c.failing.end();
            });
        }
        EXPECT_EQ(started, c.started) << c.name;
        // The error appears only when every try failed or nothing was found.
        EXPECT_EQ(ui.calls(), c.message ? std::vector<UiCall>{kNoCharacterMap} : std::vector<UiCall>{}) << c.name;
    }
}
