#pragma once
// The program's run state: everything the windows and the core share while the
// program runs. The windows receive it by reference; a test makes a fresh one.

#include "deck/deck.h"
#include "settings/app_settings.h"
#include "settings/deck_settings.h"
#include "state/pass_control.h"
#include "state/selection_state.h"
#include "state/shell_state.h"
#include "state/shell_view.h"
#include "state/standard_pair_table.h"
#include "state/test_run.h"
#include "util/app_profile.h"
#include "util/clock.h"
#include "util/monotonic_clock.h"
#include "util/file_names.h"
#include "util/shuffle.h"
#include "util/user_interface.h"

#include <memory>
#include <string>

/// A view that does nothing: for the command-line tool and for tests that do
/// not look at the windows.
class NullShellView : public ShellView {
public:
    void setBusy(bool) override {}
    void recentFileOpened(const std::string&) override {}
    void deckMenusChanged() override {}
    void setApplicationTitle(const std::string&) override {}
    void showIntroduction(const std::string&) override {}
    void loadCheersAndJeers() override {}
    void showQuestionWindow() override {}
    void closeEditor() override {}
    void closeStudyWindows() override {}
};

struct Program {
    Program(UserInterface& ui, const Clock& clock, Folders folders, std::string appSettingsPath)
        : ui(ui), clock(clock), folders(std::move(folders)), appFile(std::move(appSettingsPath)) {
        shell.todayNumber = clock.today();
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    UserInterface& ui;
    const Clock& clock;
    /// Measures durations (a test's time limit); the system's steady clock
    /// unless a test sets its own.
    const MonotonicClock* monotonicClock = &steadyClock;
    /// The windows; a view that does nothing until the shell sets its own.
    ShellView* view = &nullView;
    Folders folders;
    ShuffleGenerator shuffle;

    AppProfile appFile;  // the application settings file
    AppSettings app;
    ShellState shell;
    DeckSettings settings;
    DerivedSettings derived;           // worked out when the settings are read
    PoolRolloverCounters rollovers;    // the pool roll-over flags of modes 2 and 3
    Deck deck;
    /// The pairs automatic multiple choice draws its choices from; built at
    /// load when automatic multiple choice is in force.
    StandardPairTable standardPairs;

    // Opening flags.
    bool reopenAfterEdit = false;     // the silent reopen after an edit
    bool resetRecordsOnOpen = false;  // the deck data file had no settings
    bool startNewRun = false;         // the next opening starts a new run-through
    std::string studentId;            // multi-user mode: four characters, upper case
    bool quietJump = false;           // the question window jumps to a pair without checks
    bool retrying = false;            // the answer window's "Try Question Again"
    bool allAnsweredNoticeShown = false;  // a test deck told that every question is answered
    bool textEditorRunning = false;   // a text editor started by the program has not ended
    bool autopilotStopped = false;    // the user stopped the autopilot for the rest of this run
    PendingPair pendingPair;
    /// The glossary of the open test deck: its options-file keys, and the set
    /// the question window shows (starts as UseGlossarySet; the user may
    /// choose another until the next test deck opens).
    TestGlossarySettings testGlossary;
    int glossarySet = 1;
    TestRun test;                     // the open test deck (set when one opens)
    int returnPair = 0;               // the pair to show again after the editor's reopen cycle
    bool lastCloseWritten = true;     // the last close put every file of the deck on disk

    // Run state of the study loop.
    PassControl pass;
    SelectionState selection;  // pools, shares and warnings of the pair selection
    int currentPair = 0;
    int previousPair = 0;
    int statusCorrect = 0;
    int statusIncorrect = 0;

    NullShellView nullView;
    SteadyClock steadyClock;

    /// The deck settings with what their read and write touch besides the
    /// deck data file.
    SettingsScope settingsScope() { return {settings, derived, rollovers, appFile, app, shell.switches.extendedMode}; }
};

/// What the settings checks need to know about the open deck's pairs.
PairAccess pairAccess(Program& program);

/// The program's pending pair while the editor holds the deck (its text then
/// stands for its pair), else null: the `pending` of storedPairText.
const PendingPair* heldPendingPair(const Program& program);

/// The stored text of pair `n` of the open deck as every reader sees it
/// (storedPairText with the held pending pair).
std::string_view storedPairText(const Program& program, int n);

/// What the deck settings read and write of the open deck need.
/// `recordsFile` is the per-student records file when it is not `dataFile`.
SettingsContext settingsContext(Program& program, ProfileFile& dataFile, const ProfileFile* recordsFile);

/// How the pair parser sees the open deck's settings.
SideParseOptions sideParseOptions(const Program& program);

/// Parses side 'Q' or 'A' of pair `n` of the open deck into the deck's
/// currentSide. False when the parse failed (its message was shown).
bool parseDeckSide(Program& program, char side, int n, bool quiet);
