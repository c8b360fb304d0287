#pragma once
// What the deck probe and its deck generator share: a program over a folder
// of their own, with the system clock and a user interface that shows
// nothing, loading a deck the way the program does.

#include "session/deck_opening.h"
#include "state/program.h"
#include "util/clock.h"
#include "util/file_names.h"
#include "util/user_interface.h"

#include <memory>
#include <string>

struct ProbeProgram {
    SilentUserInterface ui;
    SystemClock clock;
    std::unique_ptr<Program> program;

    /// A fresh program whose folders (and settings file) lie in `folder`.
    explicit ProbeProgram(const std::string& folder)
        : program(std::make_unique<Program>(ui, clock, Folders{folder + "/", folder + "/"},
                                            folder + "/kardomat.ini")) {
        program->shuffle = ShuffleGenerator(1);
    }

    /// Loads the deck at `deck` (and its data file beside it) as the opening
    /// does once the files are claimed. True when its pairs were loaded.
    bool load(const std::string& deck) {
        Program& p = *program;
        p.deck.openedPath = p.deck.sourcePath = deck;
        p.deck.dataPath = p.deck.recordsPath = deckDataPath(deck);
        return ::loadDeck(p) && p.deck.loadResult == DeckLoadResult::Ok;
    }
};
