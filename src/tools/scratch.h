#pragma once
// A temporary folder of the tool's own, removed with everything in it when
// the command ends.

#include <string>

struct Folders;

struct Scratch {
    std::string folder;  // empty when none could be made
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
};

/// A copy of the user's application settings file (in the system folder) in
/// the scratch folder, for a command that opens and closes decks: it reads
/// the user's settings but never changes them (a deck's close writes some of
/// them back). Empty when there is no scratch folder.
std::string settingsCopy(const Scratch& scratch, const Folders& folders);
