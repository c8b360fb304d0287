#pragma once
// A whole program over a fresh temporary folder, for tests that open, study and
// close decks as the program does. Below the folder lie the program's folder
// "prog/" and its system folder "sys/" (both made at once, as an installed
// program finds them), the application settings file "kardomat.ini" (not
// made), and whatever deck files the test writes.
//
// Fixtures that need more derive from it, so that their tests still name
// dir, ui, clock and program directly.

#include "session/deck_opening.h"
#include "state/program.h"

#include "support/fixed_clock.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

#include <cstdint>
#include <optional>
#include <string>

struct TestProgramOptions {
    int today = 20261213;  // what the clock says, YYYYMMDD
    int now = 120000;      // HHMMSS
    /// A fixed seed for the program's shuffle generator, so that selections
    /// repeat; none leaves it seeded from the clock, as in the program.
    std::optional<std::uint64_t> shuffleSeed = std::nullopt;
};

struct TestProgram {
    explicit TestProgram(TestProgramOptions options = {});
    TestProgram(const TestProgram&) = delete;
    TestProgram& operator=(const TestProgram&) = delete;

    TempDir dir;
    ScriptedUi ui;
    FixedClock clock;
    Program program;

    /// Points the deck at the source file `name` below the folder and at its
    /// data file (the same name with "D" for its last letter), which holds the
    /// study records too unless `recordsName` names a student's own records
    /// file there; then loads it with the program's state (loadDeck). Only the
    /// loading: no student ID, no read-only check, nothing shown.
    bool loadFile(const std::string& name, const std::string& recordsName = {});
    /// Only the first step of loadFile: points the deck at its files.
    void pointAt(const std::string& name, const std::string& recordsName = {});

    /// Loads the deck file `name` (loadFile) and lets it stand open, as an
    /// opening leaves it, without choosing a pair. The test fails (a
    /// GoogleTest failure) unless the deck loads and its settings pass
    /// (DeckLoadResult::Ok).
    void loadOpen(const std::string& name);
    /// The same after writing the deck source file `name` with `text`.
    void loadOpen(const std::string& name, const std::string& text);

    /// Opens the deck at `path` as the user does (openDeck): an absolute path,
    /// or a bare file name taken from the program's folder.
    bool open(const std::string& path, FirstPair first = FirstPair::Selected);

    /// The text of pair `n` (from 1) as the loaded deck holds it.
    std::string pair(int n) const;
};
