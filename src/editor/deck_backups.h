#pragma once
// Copies of a deck's own files, made before the editor first stores a change
// in a session, so that an edit gone wrong can be taken back (the editor, and
// `kardomat-deck undo`).
//
// A backup set holds the deck source file, the deck data file (when the deck
// has one) and, when the deck is studied with a student's records file of its
// own, that file. Pair files (pictures, sounds, rich-text pages) are not part
// of a set. The sets live in <system folder>/Backups, named
//
//   <deck>-<hash>-<YYYYMMDD>-<HHMMSS>[-<n>]<ending>
//
// - <deck>: the deck source file's name without its extension ("Spanish");
// - <hash>: 8 lower-case hex digits, FNV-1a (32 bits) of the deck's absolute
//   source path with its folder resolved (links, "..", "."), so that decks of
//   the same name in different folders never share sets;
// - <YYYYMMDD>-<HHMMSS>: the clock's date and time when the set was made;
// - -<n>: 2, 3 ... for the second, third ... set made in the same second;
// - <ending>: the source file's extension for its copy ("Spanish-...-120000.KDS"),
//   the data file's extension for its copy (".KDD", the name deckDataPath gives),
//   "-records" and the records file's own extension for a student's records
//   file ("Spanish-...-120000-records.KDD").
//
// The source file's copy is written last and marks the set as complete: a set
// without it (a backup cut short by a crash) is never listed, and is removed
// by the next backup. The newest kMaxBackupSets sets of a deck are kept. Only
// regular files whose names follow this scheme are ever deleted; symbolic
// links in the folder are neither followed nor deleted.

#include <string>
#include <vector>

class Clock;
class UserInterface;

/// How many backup sets are kept per deck.
inline constexpr int kMaxBackupSets = 10;

/// One backup set of a deck.
struct BackupSet {
    int date = 0;      ///< YYYYMMDD when the set was made
    int time = 0;      ///< HHMMSS when the set was made
    int sequence = 1;  ///< 1 for the first set of that second, then 2, 3 ...
    std::string sourceCopy;   ///< path of the copy of the deck source file
    std::string dataCopy;     ///< path of the copy of the deck data file; "" when the deck had none
    std::string recordsCopy;  ///< path of the copy of a student's records file; "" when none
};

/// Why a backup was not made.
enum class BackupFailure {
    None,
    NotADeck,       ///< the source path has no extension, or shares it with its data file
    FolderNotMade,  ///< the Backups folder could not be created
    NotRead,        ///< a deck file could not be read (the source file also when missing)
    NotWritten,     ///< a copy could not be written; nothing of the set was kept
};

struct BackupResult {
    BackupFailure failure = BackupFailure::None;
    std::string failedPath;  ///< the file or folder that failed
    BackupSet set;           ///< the set written, when ok()
    bool ok() const { return failure == BackupFailure::None; }
};

/// The folder the backups are kept in: <system folder>/Backups.
std::string backupFolder(const std::string& systemFolder);

/// Copies the deck's files into the Backups folder of `systemFolder` (created
/// when missing) as a new set stamped with the clock's date and time: the
/// source file, the data file when it exists, and the records file when it is
/// not the data file and exists. Each copy is written with writeFileAtomically.
/// When any file cannot be read (a missing data or records file is skipped, a
/// missing source file is not) or written, the copies already written are
/// removed and the failure is returned: the caller tells the user
/// (backupFailureText) and decides whether to go on. After a new set is
/// written the oldest sets beyond kMaxBackupSets, and the remains of sets cut
/// short, are deleted. Takes no lock: the caller holds the deck open.
BackupResult backUpDeck(const std::string& sourcePath, const std::string& dataPath, const std::string& recordsPath,
                        const std::string& systemFolder, const Clock& clock);

/// The complete backup sets of the deck whose source file is `sourcePath`,
/// newest first. Empty when there are none or the folder cannot be read.
std::vector<BackupSet> listBackups(const std::string& sourcePath, const std::string& systemFolder);

/// When the set was made, as "YYYY-MM-DD HH:MM:SS".
std::string backupTimeText(const BackupSet& set);

/// What the user is told when backUpDeck failed: "The Deck <deck> Could Not
/// Be Backed Up: " and the reason ("The File <path> Could Not Be Read.",
/// "... Could Not Be Written.", "The Folder <path> Could Not Be Created.", or
/// "It Is Not A Deck Source File."). Empty for a result that is ok().
std::string backupFailureText(const std::string& deckPath, const BackupResult& result);

/// Asks "Restore Backup?": "Restore <deck> To Its Backup Of <time>?  The
/// Deck's Current Files Are Backed Up First." (Yes/No, question icon).
/// True for Yes.
bool confirmRestore(UserInterface& ui, const std::string& deckPath, const BackupSet& set);

enum class RestoreResult {
    Restored,  ///< the deck's files hold the set (or held it already)
    Refused,   ///< nothing was changed: the deck is open elsewhere, or a file could not be read or backed up
    Failed,    ///< the files could not be put in place (a message said which way)
};

/// Puts the set back in place of the deck's files: the source file, the data
/// file when the set has one, and the records file when the set has one and
/// `recordsPath` is not `dataPath` (a caller that does not know the student's
/// records file leaves that copy out). Files the set does not hold are left as
/// they are. The files are written together through the deck's journal
/// (deckJournalPath of `recordsPath`), so a crash leaves the old files or the
/// restored ones.
/// Only while no one else has the deck open: the deck's lock (deckLockPath of
/// `recordsPath`, and of `dataPath` when that is another file) is taken for
/// the time of the restore; when it is held "Deck In Use" is shown and nothing
/// changes. A save of the deck that was cut short is completed first. The
/// deck's current files are backed up first (backUpDeck, sparing `set` from
/// the pruning) so that the restore can itself be undone, unless they equal
/// the set already. Every failure is shown through `ui`.
RestoreResult restoreBackup(const BackupSet& set, const std::string& sourcePath, const std::string& dataPath,
                            const std::string& recordsPath, const std::string& systemFolder, const Clock& clock,
                            UserInterface& ui);
