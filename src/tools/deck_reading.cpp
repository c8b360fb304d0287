#include "tools/deck_reading.h"

#include "deck/deck_paths.h"
#include "deck/deck_writer.h"
#include "session/deck_opening.h"
#include "state/program.h"
#include "tools/scratch.h"
#include "util/atomic_file.h"
#include "util/folders.h"

#include <cstdio>

namespace {

// Copies the file at `from` to `to`; a missing file stays missing. False
// (said so) when it exists but cannot be read.
bool copyForReading(Program& p, const std::string& from, const std::string& to) {
    const FileReadResult read = readFile(from);
    if (read.ok()) writeFileAtomically(to, read.bytes);
    if (read.ok() || read.error == FileReadError::Missing) return true;
    reportUnreadableFile(p.ui, from, read.error);
    p.deck.loadResult = DeckLoadResult::NotOpened;
    return false;
}

}  // namespace

bool loadForReading(Program& p, const std::string& path, const Scratch& scratch, const std::string& studentRecords) {
    if (!fileExists(path)) {
        std::fprintf(stderr, "kardomat-deck: %s: no such file\n", path.c_str());
        return false;
    }
    if (scratch.folder.empty()) {
        std::fprintf(stderr, "kardomat-deck: cannot make a temporary folder\n");
        return false;
    }
    p.shell.deckKind = deckKindOf(path).value_or(DeckKind::Source);
    if (p.shell.deckKind == DeckKind::Source && !checkSourceFile(p, path)) return false;
    Deck& deck = p.deck;
    deck.openedPath = deck.sourcePath = path;
    const auto slash = path.rfind('/');
    deck.deckFolder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    // A deck the user may not write keeps its settings and records elsewhere,
    // and is read in large pair mode, as the program does.
    deck.readOnly = isReadOnlyFile(path) || !isFolderWritable(deck.deckFolder.empty() ? "." : deck.deckFolder);
    const std::string data = deckDataPath(path);
    deck.dataPath = deck.recordsPath = joinPath(scratch.folder, fileNameOf(data));
    if (!copyForReading(p, data, deck.dataPath)) return false;
    if (!studentRecords.empty()) {
        deck.recordsPath = joinPath(scratch.folder, fileNameOf(studentRecords));
        if (!copyForReading(p, studentRecords, deck.recordsPath)) return false;
    }
    return prepareDataFile(p) && loadDeck(p);
}

