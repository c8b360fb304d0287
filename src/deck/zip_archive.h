#pragma once
// ZIP archives with the traditional (PKWARE) encryption: packaged decks
// (.KDZ), test decks (.KDT) and test result files. Reading lists the entries
// without a password and reads one entry, or all of them, with one; writing
// makes an archive that Info-ZIP's unzip reads with -P.
//
// Nothing here trusts the archive: a read counts only when the entry's data
// reached its end with no error and no warning (a wrong password that passes
// the one-byte check shows up as a bad checksum and counts as wrong), sizes
// are held to what the entry declares, and files are written only by this
// code (never by the archive library's disk writer), created new (O_EXCL,
// O_NOFOLLOW) with mode 0600, inside the folder given.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ZipEntry {
    enum class Kind { File, Folder, Link, Other };
    std::string name;         // as stored, "/" between folders
    std::uint64_t size = 0;   // the uncompressed size the archive declares
    Kind kind = Kind::File;
    bool encrypted = false;
};

/// The entries of the archive at `path`; nothing when it cannot be opened or
/// is not a ZIP archive (or is cut short).
std::optional<std::vector<ZipEntry>> listZipEntries(const std::string& path);

enum class ZipResult {
    Ok,
    NotOpened,      // the archive cannot be opened or is not a ZIP archive
    NoSuchEntry,    // no entry of that name
    WrongPassword,  // the password does not decrypt the entry (also a bad checksum)
    Damaged,        // the data ends early or is corrupt
    TooLarge,       // larger than allowed
    UnsafeName,     // an entry would land outside the folder (absolute, drive letter, "..")
    NotWritten,     // a file could not be written
};

struct ZipRead {
    ZipResult result = ZipResult::NotOpened;
    std::string bytes;  // the entry's data, when Ok
};

/// The data of the entry named exactly `name` (a regular file), decrypted
/// with `password` (empty: the entry is not encrypted). At most `maxBytes`.
ZipRead readZipEntry(const std::string& path, std::string_view name, const std::string& password,
                     std::uint64_t maxBytes = std::uint64_t(256) << 20);

struct ZipExtraction {
    ZipResult result = ZipResult::NotOpened;
    std::string entry;                // the entry that failed, when not Ok
    std::vector<std::string> written;  // the files written, in archive order
};

/// Writes every regular file entry into `folder` (which must exist) under its
/// name, making the folders of the name below `folder` (mode 0700). The whole
/// archive is refused, with nothing written, when
/// any name is absolute, has a drive letter or a ".." part, or is empty;
/// links, devices and folder entries are skipped; the sum of the declared
/// sizes must not exceed `maxTotal`. A file that exists already is not
/// replaced (NotWritten). On any failure the files written so far are removed.
ZipExtraction extractZip(const std::string& path, const std::string& password, const std::string& folder,
                         std::uint64_t maxTotal = std::uint64_t(2) << 30);

struct ZipInput {
    std::string name;   // the entry's name in the archive
    std::string bytes;  // its data
};

/// Writes an archive of `files` to `path` (replacing it in one step), each
/// entry deflated and, with a non-empty `password`, encrypted with the
/// traditional ZIP encryption. False when it could not be written (the old
/// file, if any, is kept).
bool writeZip(const std::string& path, const std::vector<ZipInput>& files, const std::string& password);
