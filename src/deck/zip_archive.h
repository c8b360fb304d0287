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
//
// The entries and their sizes are those of the central directory at the
// archive's end, as unzip reads them: an archive cut short has none and is
// not opened at all. Entry names are UTF-8 whatever the program's locale, and
// a "\" in a stored name reads as "/" (as archives made on Windows mean it).

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct ZipEntry {
    enum class Kind { File, Folder, Link, Other };
    std::string name;         // as stored, "/" between folders
    std::uint64_t size = 0;   // the uncompressed size the archive declares
    Kind kind = Kind::File;   // Other never occurs: a device or FIFO entry reads as a File
    bool encrypted = false;   // an empty file is not (it has nothing to encrypt)
};

/// The entries of the archive at `path`, in archive order, read without a
/// password; nothing when it cannot be opened, is not a regular file or not a
/// ZIP archive, is cut short, or when an entry's local header disagrees with
/// the central directory (its sizes or checksum).
std::optional<std::vector<ZipEntry>> listZipEntries(const std::string& path);

enum class ZipResult {
    Ok,
    NotOpened,      // the archive cannot be opened or is not a ZIP archive
    NoSuchEntry,    // no entry of that name
    WrongPassword,  // the password does not decrypt the entry: any failure of an encrypted entry's data
                    // (noise from a wrong password fails the checksum, breaks the deflate stream
                    // or inflates to any length), and an encrypted entry asked for with no password
    Damaged,        // the data ends early or is corrupt
    TooLarge,       // larger than allowed
    UnsafeName,     // an entry would land outside the folder (absolute, drive letter, "..")
    NotWritten,     // a file could not be written
};

struct ZipRead {
    ZipResult result = ZipResult::NotOpened;
    std::string bytes;  // the entry's data, when Ok
};

/// The data of the entry named exactly `name` (a regular file: a folder or a
/// link of that name is NoSuchEntry), decrypted with `password` (empty: the
/// entry is not encrypted). TooLarge when the entry declares more than
/// `maxBytes` or its data runs past the size it declares; Damaged when the
/// data ends early or fails its checksum (for an encrypted entry both are
/// WrongPassword); Damaged too when a header before it is damaged.
ZipRead readZipEntry(const std::string& path, std::string_view name, const std::string& password,
                     std::uint64_t maxBytes = std::uint64_t(256) << 20);

/// Reads the unencrypted regular file entries whose names are in `names`, in
/// one pass over the archive (the cost of reading many entries grows with the
/// archive, not with the archive times the entries), handing each to `take`
/// in archive order with its result as readZipEntry gives it (TooLarge past
/// `maxBytes`, Damaged when its data is damaged, WrongPassword when it is
/// encrypted). `take` returns false to stop. The result is Ok when the pass
/// reached the archive's end or was stopped, NotOpened or Damaged (a damaged
/// header) otherwise; names not in the archive are not reported.
ZipResult readZipEntries(const std::string& path, const std::set<std::string, std::less<>>& names,
                         std::uint64_t maxBytes, const std::function<bool(const std::string&, ZipRead&&)>& take);

struct ZipExtraction {
    ZipResult result = ZipResult::NotOpened;
    std::string entry;                // the entry that failed, when not Ok ("" when the archive
                                      // or the folder could not be opened)
    std::vector<std::string> written;  // the paths of the files written (`folder` + "/" + the name
                                       // without "." and empty parts), in archive order; empty
                                       // when not Ok
};

/// Writes every regular file entry into `folder` (which must exist) under its
/// name, making the folders of the name below `folder` (mode 0700). The whole
/// archive is refused, with nothing written, when any entry's name is
/// absolute, has a drive letter or a ".." part (between "/" or "\" alike), or
/// is empty (UnsafeName), or when the sizes its files declare add up to more
/// than `maxTotal` (TooLarge). Links and folder entries are skipped (a device
/// or FIFO entry reads as a regular file and is written as one, mode 0600). A
/// file that exists already is not replaced (NotWritten), and no folder of a
/// name is entered through a symbolic link (NotWritten). On any failure the
/// files and folders written so far are removed. The data is read in a second
/// pass over the same open file; when it meets other entries than the first
/// pass checked, Damaged.
ZipExtraction extractZip(const std::string& path, const std::string& password, const std::string& folder,
                         std::uint64_t maxTotal = std::uint64_t(2) << 30);

struct ZipInput {
    std::string name;   // the entry's name in the archive
    std::string bytes;  // its data
};

/// Writes an archive of `files` to `path` (replacing it in one step), each
/// entry deflated and, with a non-empty `password`, encrypted with the
/// traditional ZIP encryption (an empty file stays unencrypted: it has nothing
/// to encrypt). The entries are regular files, mode 0644, dated now; a name
/// outside ASCII is stored as UTF-8 and marked so. The archive is made in
/// memory, then written as writeFileAtomically does. False when it could not
/// be written (the old file, if any, is kept). An archive of no files is
/// written, but libarchive, and so listZipEntries, does not open it.
bool writeZip(const std::string& path, const std::vector<ZipInput>& files, const std::string& password);
