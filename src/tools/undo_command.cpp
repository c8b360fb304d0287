/*
 * Restores a deck from the command line: it locates the system folder, lists the deck's backup
 * sets there, asks through the UI before restoring the first set listed, and reports the outcome
 * on out or err.
 */
#include "tools/undo_command.h"

#include "deck/deck_paths.h"
#include "editor/deck_backups.h"
#include "util/clock.h"
#include "util/file_names.h"
#include "util/folders.h"

#include <optional>
#include <vector>

int runUndoCommand(const std::string& deckPath, UserInterface& ui, std::FILE* out, std::FILE* err) {
    const std::optional<Folders> folders = locateFolders();
    if (!folders) {
        std::fprintf(err, "kardomat-deck: Could Not Find Windows Directory\n");
        return 1;
    }
    const std::vector<BackupSet> sets = listBackups(deckPath, folders->systemDir);
    if (sets.empty()) {
        std::fprintf(err, "kardomat-deck: %s: no backup of this deck in %s\n", deckPath.c_str(),
                     backupFolder(folders->systemDir).c_str());
        return 1;
    }
    // The first set listed is taken as the newest; any others are left unused.
    const BackupSet& newest = sets.front();
    if (!confirmRestore(ui, deckPath, newest)) return 1;

    const std::string data = deckDataPath(deckPath);
    SystemClock clock;
    if (restoreBackup(newest, deckPath, data, data, folders->systemDir, clock, ui) != RestoreResult::Restored)
        return 1;
    std::fprintf(out, "%s: restored the backup of %s\n", deckPath.c_str(), backupTimeText(newest).c_str());
    // A records copy in the set is only reported, never restored, and the exit status stays 0.
    if (!newest.recordsCopy.empty())
        std::fprintf(err, "kardomat-deck: the backup's copy of a student's records file was not restored: %s\n",
                     newest.recordsCopy.c_str());
    return 0;
}
