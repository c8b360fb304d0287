/*
 * Backs up a deck's source, data and records files into the "Backups" folder under the system
 * folder, and restores them. Each backup is a set of files that share one stem,
 * "<deck>-<hash>-YYYYMMDD-HHMMSS[-n]". The hash of the resolved source path keeps same-named decks
 * in different folders apart. The folder listing is the only index, and parseCopyName reads it
 * back. backUp reads every file before it writes, writes the source copy last so that the copy
 * marks the set complete, then prunes. restoreBackup locks the deck, finishes an interrupted save,
 * and backs up the current files while sparing the set it restores.
 */
#include "editor/deck_backups.h"

#include "deck/deck_paths.h"
#include "util/atomic_file.h"
#include "util/clock.h"
#include "util/file_lock.h"
#include "util/folders.h"
#include "util/user_interface.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ---- Names --------------------------------------------------------------------

// When a set was made; orders sets oldest first.
struct SetKey {
    int date = 0;
    int time = 0;
    int sequence = 1;
    // Compares date, then time, then sequence; the std::map in scanFolder keeps sets in this
    // order, and date and time as YYYYMMDD and HHMMSS numbers sort by time.
    auto operator<=>(const SetKey&) const = default;
};

SetKey keyOf(const BackupSet& set) { return {set.date, set.time, set.sequence}; }

enum class Role { Source, Data, Records };

// The parts of a deck's backup names that do not change from set to set.
struct DeckNames {
    std::string prefix;          // "<deck>-<hash>-"
    std::string sourceEnding;    // the source file's extension, ".KDS"
    std::string dataEnding;      // the data file's extension, ".KDD"
};

// The extension of a file name, from its last "." ("" when there is none).
std::string extensionOf(const std::string& path) {
    const std::string name = fileNameOf(path);
    // A name without a dot gives "", while ".hidden" gives ".hidden" as a whole, because the dot
    // is found at position 0.
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

// The deck's absolute source path with its folder resolved, so that
// "./D.KDS", "sub/../D.KDS" and "/home/u/D.KDS" name one deck.
std::string resolvedDeckPath(const std::string& sourcePath) {
    const std::string absolute = absolutePath(sourcePath);
    std::string folder = folderOf(absolute);
    char real[PATH_MAX];
    // When realpath fails, the absolute but unresolved folder is used as it stands.
    if (!folder.empty() && ::realpath(folder.c_str(), real)) folder = real;
    return joinPath(folder, fileNameOf(absolute));
}

std::optional<DeckNames> deckNames(const std::string& sourcePath) {
    const std::string name = fileNameOf(sourcePath);
    const std::string sourceEnding = extensionOf(name);
    const std::string dataEnding = extensionOf(deckDataPath(name));
    // The copies of one set differ only in their endings, so a source path without an extension,
    // or one whose data path has the same extension, would make two copies share a name.
    if (sourceEnding.empty() || sourceEnding == dataEnding) return std::nullopt;
    char hash[9];
    // Eight hex digits plus the terminating NUL fill hash[9].
    std::snprintf(hash, sizeof hash, "%08x", unsigned(pathHash(resolvedDeckPath(sourcePath))));
    // For "Spanish.KDS" the prefix is "Spanish-" followed by the eight hex digits and "-".
    return DeckNames{name.substr(0, name.size() - sourceEnding.size()) + "-" + hash + "-", sourceEnding, dataEnding};
}

std::string stampOf(const SetKey& key) {
    char text[32];
    // A sequence of 3 adds "-3" after the HHMMSS part, while sequence 1 adds nothing;
    // parseCopyName accepts suffixes only from 2, so each set has one spelling.
    if (key.sequence > 1)
        std::snprintf(text, sizeof text, "%08d-%06d-%d", key.date, key.time, key.sequence);
    else
        std::snprintf(text, sizeof text, "%08d-%06d", key.date, key.time);
    return text;
}

std::string copyName(const DeckNames& names, const SetKey& key, Role role, const std::string& recordsPath) {
    const std::string start = names.prefix + stampOf(key);
    switch (role) {
        case Role::Source: return start + names.sourceEnding;
        case Role::Data: return start + names.dataEnding;
        // The records copy keeps the records file's own extension after "-records", or has none
        // when that file has none.
        case Role::Records: return start + "-records" + extensionOf(recordsPath);
    }
    return start;
}

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reads "<digits>" of at most 8 characters (checked by the caller) as a number.
int numberOf(std::string_view digits) { return std::atoi(std::string(digits).c_str()); }

// A file name of the deck's scheme: its set and its role. Nothing for any
// other name.
std::optional<std::pair<SetKey, Role>> parseCopyName(const DeckNames& names, std::string_view name) {
    // substr clamps to the name's length, so a name shorter than the prefix simply fails the
    // comparison.
    if (name.substr(0, names.prefix.size()) != names.prefix) return std::nullopt;
    std::string_view rest = name.substr(names.prefix.size());
    // YYYYMMDD-HHMMSS
    if (rest.size() < 15 || !allDigits(rest.substr(0, 8)) || rest[8] != '-' || !allDigits(rest.substr(9, 6)))
        return std::nullopt;
    // The sequence stays 1 unless a suffix follows.
    SetKey key{numberOf(rest.substr(0, 8)), numberOf(rest.substr(9, 6)), 1};
    rest.remove_prefix(15);
    // -<n>, n from 2, without leading zeros
    if (rest.size() >= 2 && rest[0] == '-' && rest[1] >= '1' && rest[1] <= '9') {
        std::size_t end = 1;
        while (end < rest.size() && rest[end] >= '0' && rest[end] <= '9') ++end;
        // `end` counts the '-' as well, so at most six digits are taken, which stays within
        // numberOf's limit and within int.
        if (end > 7) return std::nullopt;
        key.sequence = numberOf(rest.substr(1, end - 1));
        // The first digit is 1 to 9, so this rejects only "-1": sequence 1 is written without a
        // suffix, and accepting "-1" would give one set two names.
        if (key.sequence < 2) return std::nullopt;
        rest.remove_prefix(end);
    }
    if (rest == names.sourceEnding) return std::pair{key, Role::Source};
    if (rest == names.dataEnding) return std::pair{key, Role::Data};
    constexpr std::string_view records = "-records";
    if (rest.substr(0, records.size()) == records) {
        const std::string_view ending = rest.substr(records.size());
        // Accepts "-records" alone, or with one extension that has at least one character and no
        // further dot or slash: "-records.x" is a records copy, "-records.a.b" is not.
        if (ending.empty() || (ending.size() > 1 && ending[0] == '.' && ending.find_first_of("./", 1) == ending.npos))
            return std::pair{key, Role::Records};
    }
    return std::nullopt;
}

// ---- The sets in the folder ----------------------------------------------------------

struct FoundSet {
    BackupSet set;
    std::vector<std::string> files;  // its regular files, to delete it
    bool complete = false;           // its source copy is a regular file
};

// Every set of the deck in the folder, oldest first, with the sets made in
// the same second in order. Names taken by links and other non-files count as
// taken (`taken`) but are never part of a set.
std::map<SetKey, FoundSet> scanFolder(const std::string& folder, const DeckNames& names,
                                      std::vector<SetKey>* taken = nullptr) {
    std::map<SetKey, FoundSet> sets;
    // A folder that is missing or cannot be read gives no sets, and freeKey then treats every name
    // as free.
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return sets;
    while (const dirent* entry = ::readdir(dir)) {
        const auto parsed = parseCopyName(names, entry->d_name);
        if (!parsed) continue;
        const auto& [key, role] = *parsed;
        // The key is recorded before the file type is checked, so a link or folder that has a
        // set's name still blocks that key in freeKey.
        if (taken) taken->push_back(key);
        const std::string path = joinPath(folder, entry->d_name);
        struct stat st {};
        // lstat does not follow a symbolic link, so a link never joins a set and is never deleted
        // with one.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // operator[] creates the set on its first file, and later files with the same key add to
        // it.
        FoundSet& found = sets[key];
        found.set.date = key.date;
        found.set.time = key.time;
        found.set.sequence = key.sequence;
        found.files.push_back(path);
        switch (role) {
            case Role::Source:
                found.set.sourceCopy = path;
                found.complete = true;
                break;
            case Role::Data: found.set.dataCopy = path; break;
            case Role::Records: found.set.recordsCopy = path; break;
        }
    }
    ::closedir(dir);
    return sets;
}

void removeFiles(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) ::unlink(path.c_str());
}

// Deletes the complete sets beyond the newest kMaxBackupSets, never the set
// just made (`newest`: a clock set back makes it look old) nor `spare`, and
// what is left of sets cut short before `newest`.
void pruneSets(const std::string& folder, const DeckNames& names, const SetKey& newest,
               const std::optional<SetKey>& spare) {
    const std::map<SetKey, FoundSet> sets = scanFolder(folder, names);
    int count = 0;
    // The walk goes newest first, so `count` numbers complete sets from the newest. Because
    // ++count is evaluated first, every complete set is counted, `newest` and `spare` included.
    for (auto it = sets.rbegin(); it != sets.rend(); ++it) {
        const auto& [key, found] = *it;
        // An incomplete set older than `newest` is removed; one at or after `newest` is kept.
        const bool kept = found.complete ? ++count <= kMaxBackupSets || key == newest || (spare && key == *spare)
                                         : !(key < newest);
        if (!kept) removeFiles(found.files);
    }
}

// The key of a new set made now: the first sequence number of this second
// whose names are all free.
SetKey freeKey(const std::string& folder, const DeckNames& names, const Clock& clock) {
    std::vector<SetKey> taken;
    // Only the taken keys are used; the sets the scan returns are discarded.
    scanFolder(folder, names, &taken);
    // Example: when names of sequences 1 and 2 of this second exist, the loop below stops at 3.
    SetKey key{clock.today(), clock.now(), 1};
    while (std::find(taken.begin(), taken.end(), key) != taken.end()) ++key.sequence;
    return key;
}

BackupResult failed(BackupFailure failure, const std::string& path) {
    BackupResult result;
    result.failure = failure;
    result.failedPath = path;
    return result;
}

BackupResult backUp(const std::string& sourcePath, const std::string& dataPath, const std::string& recordsPath,
                    const std::string& systemFolder, const Clock& clock, const std::optional<SetKey>& spare) {
    const std::optional<DeckNames> names = deckNames(sourcePath);
    if (!names) return failed(BackupFailure::NotADeck, sourcePath);

    // Read everything before anything is written: the copies, records first,
    // the source copy last (it marks the set as complete).
    struct Copy {
        Role role;
        std::string bytes;
    };
    std::vector<Copy> copies;
    // When the records file is the data file, it is copied once, as data.
    const bool separateRecords = !recordsPath.empty() && recordsPath != dataPath;
    // The list order is the write order: records, then data, then source last.
    for (const auto& [role, path] : {std::pair{Role::Records, separateRecords ? recordsPath : std::string()},
                                     std::pair{Role::Data, dataPath}, std::pair{Role::Source, sourcePath}}) {
        // An empty path is skipped, and a data path equal to the source path is not copied a
        // second time.
        if (path.empty() || (role == Role::Data && path == sourcePath)) continue;
        FileReadResult read = readFile(path);
        // A missing data or records file is left out of the set, but a missing source fails the
        // backup.
        if (read.error == FileReadError::Missing && role != Role::Source) continue;
        if (!read.ok()) return failed(BackupFailure::NotRead, path);
        copies.push_back({role, std::move(read.bytes)});
    }

    const std::string folder = backupFolder(systemFolder);
    // The failure names the path forceFolders reports, or the backup folder itself when
    // forceFolders reports none but the folder still does not exist.
    if (const std::string notMade = forceFolders(folder); !notMade.empty() || !folderExists(folder))
        return failed(BackupFailure::FolderNotMade, notMade.empty() ? folder : notMade);

    BackupResult result;
    // The key is chosen after the folder exists, from the names taken at that moment.
    const SetKey key = freeKey(folder, *names, clock);
    result.set.date = key.date;
    result.set.time = key.time;
    result.set.sequence = key.sequence;
    std::vector<std::string> written;
    for (const Copy& copy : copies) {
        const std::string path = joinPath(folder, copyName(*names, key, copy.role, recordsPath));
        // On a failed write, the copies already written are deleted so that no partial set stays
        // behind.
        if (!writeFileAtomically(path, copy.bytes)) {
            removeFiles(written);
            return failed(BackupFailure::NotWritten, path);
        }
        // The ternary picks which path of the result set this copy fills.
        written.push_back(path);
        (copy.role == Role::Source ? result.set.sourceCopy
                                   : copy.role == Role::Data ? result.set.dataCopy : result.set.recordsCopy) = path;
    }
    // Pruning runs only after the whole set is written; `spare` keeps the set being restored when
    // restoreBackup calls this.
    pruneSets(folder, *names, key, spare);
    return result;
}

// ---- Restoring -------------------------------------------------------------------

void showError(UserInterface& ui, const std::string& text) {
    ui.messageBox("Error", text, MessageIcon::Error, MessageButtons::Ok);
}

// Takes the deck's lock on its records file and on its data file. False, after
// "Deck In Use", when another program holds either.
bool lockDeck(FileLock& records, FileLock& data, const std::string& deckPath, const std::string& dataPath,
              const std::string& recordsPath, UserInterface& ui) {
    // The records lock is taken first, and the data lock only when the data file is separate; when
    // the records lock is busy, || skips the data lock. Any result other than Busy lets the caller
    // go on.
    const bool busy = records.acquire(deckLockPath(recordsPath)) == FileLock::Result::Busy ||
                      (dataPath != recordsPath && data.acquire(deckLockPath(dataPath)) == FileLock::Result::Busy);
    if (!busy) return true;
    // Either lock may have been taken before the other proved busy, so both are released.
    records.release();
    data.release();
    ui.messageBox("Deck In Use",
                  deckPath +
                      " Is Open In Kardomat Or In kardomat-deck, Perhaps By Another User.  Close It There First: "
                      "Otherwise Its Backup Would Be Overwritten When It Is Closed.",
                  MessageIcon::Warning, MessageButtons::Ok);
    return false;
}

}  // namespace

std::string backupFolder(const std::string& systemFolder) { return joinPath(systemFolder, "Backups"); }

BackupResult backUpDeck(const std::string& sourcePath, const std::string& dataPath, const std::string& recordsPath,
                        const std::string& systemFolder, const Clock& clock) {
    return backUp(sourcePath, dataPath, recordsPath, systemFolder, clock, std::nullopt);
}

std::vector<BackupSet> listBackups(const std::string& sourcePath, const std::string& systemFolder) {
    std::vector<BackupSet> list;
    const std::optional<DeckNames> names = deckNames(sourcePath);
    if (!names) return list;
    // Newest first, and only complete sets: a set without its source copy cannot be restored.
    const std::map<SetKey, FoundSet> sets = scanFolder(backupFolder(systemFolder), *names);
    for (auto it = sets.rbegin(); it != sets.rend(); ++it)
        if (it->second.complete) list.push_back(it->second.set);
    return list;
}

std::string backupTimeText(const BackupSet& set) {
    char text[40];
    // Example: time 93005 gives 9 from /10000, 30 from /100%100 and 5 from %100, printed as
    // "09:30:05".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", set.date / 10000, set.date / 100 % 100,
                  set.date % 100, set.time / 10000, set.time / 100 % 100, set.time % 100);
    return text;
}

std::string backupFailureText(const std::string& deckPath, const BackupResult& result) {
    const std::string start = "The Deck " + deckPath + " Could Not Be Backed Up: ";
    switch (result.failure) {
        case BackupFailure::None: return {};
        case BackupFailure::NotADeck: return start + "It Is Not A Deck Source File.";
        case BackupFailure::FolderNotMade: return start + "The Folder " + result.failedPath + " Could Not Be Created.";
        case BackupFailure::NotRead: return start + "The File " + result.failedPath + " Could Not Be Read.";
        case BackupFailure::NotWritten: return start + "The File " + result.failedPath + " Could Not Be Written.";
    }
    return {};
}

bool confirmRestore(UserInterface& ui, const std::string& deckPath, const BackupSet& set) {
    return ui.messageBox("Restore Backup?",
                         "Restore " + deckPath + " To Its Backup Of " + backupTimeText(set) +
                             "?  The Deck's Current Files Are Backed Up First.",
                         MessageIcon::Question, MessageButtons::YesNo) == MessageResult::Yes;
}

RestoreResult restoreBackup(const BackupSet& set, const std::string& sourcePath, const std::string& dataPath,
                            const std::string& recordsPath, const std::string& systemFolder, const Clock& clock,
                            UserInterface& ui) {
    FileLock recordsLock, dataLock;
    // The locks are held to the end of the restore, so the deck's files are read, backed up and
    // replaced while no other program has the deck open.
    if (!lockDeck(recordsLock, dataLock, sourcePath, dataPath, recordsPath, ui)) return RestoreResult::Refused;

    const std::string journal = deckJournalPath(recordsPath);
    // An earlier interrupted write is completed first, so that the files compared and backed up
    // below are the finished ones.
    if (!completeInterruptedWrite(journal)) {
        showError(ui, "The Last Save Of " + sourcePath +
                          " Was Interrupted And Cannot Be Completed Now, So Its Backup Was Not Restored.  Check "
                          "That The File " + journal + " And Its Folder Can Be Read And Written.");
        return RestoreResult::Refused;
    }

    // The set's files, read before anything is written (the backup of the
    // current files below must not prune what is being restored).
    std::vector<FileContents> files;
    // A records path equal to the data path gets an empty target, because the data copy already
    // covers that file.
    for (const auto& [copy, target] : {std::pair{set.sourceCopy, sourcePath}, std::pair{set.dataCopy, dataPath},
                                       std::pair{set.recordsCopy, recordsPath != dataPath ? recordsPath : ""}}) {
        // A file the set lacks is not restored, and the current file stays as it is.
        if (copy.empty() || target.empty()) continue;
        FileReadResult read = readFile(copy);
        if (!read.ok()) {
            showError(ui, fileReadErrorMessage(copy, read.error) + "  The Backup Was Not Restored.");
            return RestoreResult::Refused;
        }
        files.push_back({target, std::move(read.bytes)});
    }
    // The source comes first in the list, so when its copy was read it is files.front(); a set
    // without it is refused.
    if (files.empty() || files.front().path != sourcePath) {
        showError(ui, "The Backup Of " + backupTimeText(set) + " Holds No Deck Source File.");
        return RestoreResult::Refused;
    }

    // Only the files the set holds are compared; when all of them already hold its bytes, nothing
    // is written and no new backup is made.
    const bool unchanged = std::all_of(files.begin(), files.end(), [](const FileContents& file) {
        const FileReadResult now = readFile(file.path);
        return now.ok() && now.bytes == file.bytes;
    });
    if (unchanged) return RestoreResult::Restored;

    // keyOf(set) is passed as the spare key, so pruning in this backup cannot delete the set being
    // restored even when it lies beyond the limit.
    const BackupResult before = backUp(sourcePath, dataPath, recordsPath, systemFolder, clock, keyOf(set));
    if (!before.ok()) {
        showError(ui, backupFailureText(sourcePath, before) + "  Its Backup Was Not Restored.");
        return RestoreResult::Refused;
    }

    // The files are written as one group through the journal; Interrupted leaves the journal so
    // that the write is completed when the deck is next opened.
    switch (writeFilesTogether(journal, files)) {
        case SetWriteResult::Written: return RestoreResult::Restored;
        case SetWriteResult::NotWritten:
            showError(ui, "The Backup Of " + backupTimeText(set) + " Could Not Be Put In Place.  The Deck " +
                              sourcePath + " Keeps Its Current Files.");
            return RestoreResult::Failed;
        case SetWriteResult::Interrupted:
            showError(ui, "The Files Of " + sourcePath +
                              " Could Not All Be Put In Place.  This Will Be Completed When The Deck Is Next "
                              "Opened.");
            return RestoreResult::Failed;
    }
    // Reached only for a value outside the three that the switch lists.
    return RestoreResult::Failed;
}
