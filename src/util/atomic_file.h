#pragma once
// Whole-file reading and writing. A file the program rewrites whole (deck data
// file, records file, deck source file, settings file) is written to a
// temporary file in the same folder and renamed over the old one, so a crash or
// a full disk leaves either the old file or the new one, never half of one.
// Files that must change together (a deck's source file and its records) are
// written as one set through a journal: see writeFilesTogether.
//
// Only regular files are read, and none larger than kMaxFileBytes: a FIFO, a
// device or a link to one is refused at once instead of blocking or being read
// without end.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Largest file read (deck, data, records and settings files): 64 MiB.
inline constexpr std::size_t kMaxFileBytes = std::size_t(64) << 20;

/// Why a file could not be read.
enum class FileReadError {
    None,
    Missing,     ///< no file at the path
    NotRegular,  ///< a folder, FIFO, device or socket
    TooLarge,    ///< larger than kMaxFileBytes
    Failed,      ///< could not be opened or read (permissions, an I/O error)
};

struct FileReadResult {
    std::string bytes;
    FileReadError error = FileReadError::None;
    bool ok() const { return error == FileReadError::None; }
};

/// The bytes of a regular file, or why there are none.
FileReadResult readFile(const std::string& path);

/// The first `limit` bytes of a regular file (all of it when shorter), or why
/// there are none: checked and read as readFile does, up to `limit`.
FileReadResult readFileStart(const std::string& path, std::size_t limit);

/// The bytes of a regular file of at most `maxBytes` (TooLarge above it), for
/// the few files that may be larger than kMaxFileBytes; checked and read as
/// readFile does.
FileReadResult readFileUpTo(const std::string& path, std::size_t maxBytes);

/// The bytes of a file; nothing when it cannot be read (readFile).
std::optional<std::string> readWholeFile(const std::string& path);

/// What the user is told about a file that could not be read: "The File
/// <path> Cannot Be Read.", or the reason when it is not a regular file or is
/// too large.
std::string fileReadErrorMessage(const std::string& path, FileReadError error);

/// Replaces the file at `path` with `bytes`. A symbolic link is followed, so the
/// file it points to is replaced. An existing file keeps its permission bits; a
/// new one gets the usual permissions (0666 less the umask). Fails, leaving the
/// old file untouched, when the file exists but may not be written (no write
/// permission for this user, or none for anyone: that holds for root as well),
/// is not a regular file, when the folder does not exist or may not be
/// written, or when any write fails.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

/// Writes all of `bytes` to the open file `fd`, going on after interruptions.
/// `path` names the file for the test hook (setFileFaultHook). False when a
/// write fails.
bool writeAll(int fd, std::string_view bytes, const std::string& path);

/// Appends `bytes` to the file (created when missing). False when it fails.
bool appendToFile(const std::string& path, std::string_view bytes);

// ---- Several files as one -----------------------------------------------------

struct FileContents {
    std::string path;
    std::string bytes;
};

enum class SetWriteResult {
    Written,     ///< every file holds its new contents
    NotWritten,  ///< every file holds its old contents
    /// Some files were replaced, the others are still waiting under their
    /// temporary names; the journal stays, and completeInterruptedWrite
    /// finishes the set (the next opening does).
    Interrupted,
};

/// Replaces several files so that they change together: every new file is
/// written and put on disk under a temporary name beside its file, then the
/// journal at `journalPath` (written in one piece) names them, then they are
/// renamed over the old files and the journal is removed. A failure before the
/// journal is on disk removes the temporary files and leaves every old file;
/// after it, completeInterruptedWrite finishes the set. One file alone is
/// written without a journal.
SetWriteResult writeFilesTogether(const std::string& journalPath, const std::vector<FileContents>& files);

/// Finishes a set that was interrupted after its journal reached the disk
/// (a crash, a kill, a failed rename): the temporary files the journal names
/// are renamed over their files, then the journal is removed. True when no
/// journal is left (also when there was none).
bool completeInterruptedWrite(const std::string& journalPath);

/// Removes the temporary files that writes of `path` left behind when they
/// were cut short (".<name>.XXXXXX" in its folder). Only while no one else
/// may be writing that file.
void removeLeftoverTemporaries(const std::string& path);

// ---- Test seam --------------------------------------------------------------

/// The operations of this file layer that a test may make fail.
enum class FileOperation { Open, Read, Write, Sync, Rename };

/// When set, the hook is asked before each operation on `path`; true makes the
/// operation fail as an I/O error would. For tests only; empty by default.
using FileFaultHook = std::function<bool(FileOperation operation, const std::string& path)>;
void setFileFaultHook(FileFaultHook hook);
