/*
 * Builds a Program on the scripted UI and a fixed clock, over a temporary folder in which it makes
 * the prog and sys folders. Its helpers set the deck's paths to files in that folder and then load
 * or open the deck. pointAt has to run before loadDeck, which reads the paths that pointAt sets.
 */
#include "support/test_program.h"

#include "util/folders.h"

#include <gtest/gtest.h>

TestProgram::TestProgram(TestProgramOptions options)
    : clock(options.today, options.now),
      program(ui, clock, Folders{dir.path() + "/prog/", dir.path() + "/sys/"}, dir.path() + "/kardomat.ini") {
    forceFolders(dir.file("prog"));
    forceFolders(dir.file("sys"));
    if (options.shuffleSeed) program.shuffle = ShuffleGenerator(*options.shuffleSeed);
}

void TestProgram::pointAt(const std::string& name, const std::string& recordsName) {
    Deck& d = program.deck;
    d.openedPath = d.sourcePath = dir.file(name);
    // Drops the last character of the source name and appends "D", so "D.KDS" gives the data file
    // "D.KDD".
    d.dataPath = dir.file(name.substr(0, name.size() - 1) + "D");
    d.recordsPath = recordsName.empty() ? d.dataPath : dir.file(recordsName);
    d.deckFolder = dir.path() + "/";
}

bool TestProgram::loadFile(const std::string& name, const std::string& recordsName) {
    pointAt(name, recordsName);
    return loadDeck(program);
}

void TestProgram::loadOpen(const std::string& name) {
    // A fatal assertion in this helper returns only from the helper, so on failure the deck is not
    // marked open, but the calling test goes on.
    ASSERT_TRUE(loadFile(name)) << name;
    ASSERT_EQ(program.deck.loadResult, DeckLoadResult::Ok) << name;
    program.shell.deckOpen = true;
}

void TestProgram::loadOpen(const std::string& name, const std::string& text) {
    dir.write(name, text);
    loadOpen(name);
}

bool TestProgram::open(const std::string& path, FirstPair first) {
    program.deck.openedPath = path;
    return openDeck(program, first);
}

// The pair store counts from 0, so pair 1 is getPair(0).
std::string TestProgram::pair(int n) const { return program.deck.pairStore->getPair(n - 1); }
