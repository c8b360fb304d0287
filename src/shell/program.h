#pragma once
// The program's run state: everything the windows and the core share while the
// program runs. The windows receive it by reference; a test makes a fresh one.

#include "deck/deck.h"
#include "deck/deck_settings.h"
#include "shell/app_settings.h"
#include "shell/shell_state.h"
#include "util/app_profile.h"
#include "util/clock.h"
#include "util/file_names.h"
#include "util/shuffle.h"
#include "util/user_interface.h"

#include <memory>
#include <string>

struct Program {
    Program(UserInterface& ui, const Clock& clock, Folders folders, std::string appSettingsPath)
        : ui(ui), clock(clock), folders(std::move(folders)), appFile(std::move(appSettingsPath)) {
        shell.todayNumber = clock.today();
    }

    UserInterface& ui;
    const Clock& clock;
    Folders folders;
    ShuffleGenerator shuffle;

    AppProfile appFile;  // the application settings file
    AppSettings app;
    ShellState shell;
    DeckSettings settings;
    DerivedSettings derived;           // worked out when the settings are read
    PoolRolloverCounters rollovers;    // the pool roll-over flags of modes 2 and 3
    Deck deck;

    // Opening flags.
    bool reopenAfterEdit = false;     // the silent reopen after an edit
    bool resetRecordsOnOpen = false;  // the deck data file had no settings
    bool startNewRun = false;         // the next opening starts a new run-through
    int lastDayUsed = 19960801;       // date the deck was last closed (YYYYMMDD)
    std::string studentId;            // multi-user mode: four characters, upper case

    // Run state of the study loop.
    int currentPair = 0;
    int previousPair = 0;
    int statusCorrect = 0;
    int statusIncorrect = 0;
};

/// What the deck settings read and write need, taken from the program's state.
/// `recordsFile` is the per-student records file when it is not `dataFile`.
SettingsContext settingsContext(Program& program, ProfileFile& dataFile, const ProfileFile* recordsFile);

/// How the pair parser sees the open deck's settings.
SideParseOptions sideParseOptions(const Program& program);

/// Parses side 'Q' or 'A' of pair `n` of the open deck into the deck's
/// currentSide. False when the parse failed (its message was shown).
bool parseDeckSide(Program& program, char side, int n, bool quiet);
