#include "util/atomic_file.h"

#include "util/folders.h"
#include "util/memory_hints.h"

#include <cerrno>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <new>
#include <set>

namespace {

FileFaultHook& faultHook() {
    static FileFaultHook hook;
    return hook;
}

// Whether a test wants this operation to fail; sets errno as an I/O error would.
bool injectedFault(FileOperation operation, const std::string& path) {
    const FileFaultHook& hook = faultHook();
    if (!hook || !hook(operation, path)) return false;
    errno = EIO;
    return true;
}

}  // namespace

bool writeAll(int fd, std::string_view bytes, const std::string& path) {
    while (!bytes.empty()) {
        if (injectedFault(FileOperation::Write, path)) return false;
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

namespace {

bool syncFile(int fd, const std::string& path) {
    if (injectedFault(FileOperation::Sync, path)) return false;
    return ::fsync(fd) == 0;
}

bool renameFile(const std::string& from, const std::string& to) {
    if (injectedFault(FileOperation::Rename, to)) return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// Puts the folder's entries (a rename, a removal) on disk as well. A failure
// here changes nothing that could still be undone, so it is not reported.
void syncFolder(const std::string& folder) {
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    if (!injectedFault(FileOperation::Sync, folder)) ::fsync(dir);
    ::close(dir);
}

// The path the bytes really go to: a symbolic link is replaced by its target.
std::string resolveTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char real[PATH_MAX];
        if (::realpath(path.c_str(), real)) return real;
    }
    return path;
}

// A file that is replaced whole: resolved through a link, and checked that it
// may be written. A file with no write permission for anyone stays as it is
// even for root, as it does for everyone else.
struct Target {
    std::string path;
    bool exists = false;
    struct stat old {};
};

std::optional<Target> writableTarget(const std::string& path) {
    Target t;
    t.path = resolveTarget(path);
    t.exists = ::stat(t.path.c_str(), &t.old) == 0;
    if (t.exists && (!S_ISREG(t.old.st_mode) || (t.old.st_mode & 0222) == 0 || ::access(t.path.c_str(), W_OK) != 0))
        return std::nullopt;
    return t;
}

// Writes `bytes` to a new temporary file beside the target, with the target's
// permissions (and owner, where we may give it), and puts it on disk. Returns
// the temporary file's path; nothing (and no file) when any step failed.
std::optional<std::string> writeTemporary(const Target& target, std::string_view bytes) {
    const std::string folder = folderOf(target.path);
    std::string temp = folder + "." + fileNameOf(target.path) + ".XXXXXX";
    if (injectedFault(FileOperation::Open, temp)) return std::nullopt;
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return std::nullopt;

    mode_t mode;
    if (target.exists) {
        mode = target.old.st_mode & 07777;
        if (::fchown(fd, target.old.st_uid, target.old.st_gid) != 0) { /* not ours to give away */ }
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes, temp) && syncFile(fd, temp);
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(temp.c_str());
        return std::nullopt;
    }
    return temp;
}

constexpr std::string_view kJournalHeader = "KARDOMAT-JOURNAL-1";
constexpr std::string_view kJournalEnd = "END";

struct Rename {
    std::string temp;
    std::string target;
};

// The journal's text: the header, then each temporary file and its target,
// every field ended by a NUL (no path holds one), then the end mark.
std::string journalText(const std::vector<Rename>& renames) {
    std::string text(kJournalHeader);
    text += '\0';
    for (const Rename& r : renames) {
        text.append(r.temp).push_back('\0');
        text.append(r.target).push_back('\0');
    }
    text.append(kJournalEnd);
    return text;
}

// The renames a journal names; nothing when it is not a whole journal.
std::optional<std::vector<Rename>> parseJournal(std::string_view text) {
    std::vector<std::string_view> fields;
    while (!text.empty()) {
        const auto nul = text.find('\0');
        if (nul == std::string_view::npos) {
            fields.push_back(text);
            break;
        }
        fields.push_back(text.substr(0, nul));
        text.remove_prefix(nul + 1);
    }
    if (fields.size() < 2 || fields.front() != kJournalHeader || fields.back() != kJournalEnd ||
        fields.size() % 2 != 0)
        return std::nullopt;
    std::vector<Rename> renames;
    for (std::size_t i = 1; i + 1 < fields.size(); i += 2) {
        if (fields[i].empty() || fields[i + 1].empty()) return std::nullopt;
        renames.push_back({std::string(fields[i]), std::string(fields[i + 1])});
    }
    return renames;
}

// Renames every temporary file that is still there over its target, then
// removes the journal. A temporary file already gone was renamed before.
bool finishRenames(const std::vector<Rename>& renames, const std::string& journalPath) {
    std::set<std::string> folders;
    for (const Rename& r : renames) {
        struct stat st {};
        if (::lstat(r.temp.c_str(), &st) != 0) continue;
        if (!renameFile(r.temp, r.target)) return false;
        folders.insert(folderOf(r.target));
    }
    for (const std::string& folder : folders) syncFolder(folder);
    if (::unlink(journalPath.c_str()) != 0 && errno != ENOENT) return false;
    syncFolder(folderOf(journalPath));
    return true;
}

}  // namespace

void setFileFaultHook(FileFaultHook hook) { faultHook() = std::move(hook); }

FileReadResult readFile(const std::string& path) { return readFileStart(path, kMaxFileBytes + 1); }

namespace {

// The first `limit` bytes of a regular file of at most `maxBytes`.
FileReadResult readRegularFile(const std::string& path, std::size_t limit, std::size_t maxBytes) {
    FileReadResult result;
    if (injectedFault(FileOperation::Open, path)) {
        result.error = FileReadError::Failed;
        return result;
    }
    // Not blocking: a FIFO must not hold the program until someone writes to it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.error = errno == ENOENT || errno == ENOTDIR ? FileReadError::Missing : FileReadError::Failed;
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.error = FileReadError::Failed;
    } else if (!S_ISREG(st.st_mode)) {
        result.error = FileReadError::NotRegular;
    } else if (std::size_t(st.st_size) > maxBytes) {
        result.error = FileReadError::TooLarge;
    } else {
        try {
            if (st.st_size > 0) {
                result.bytes.reserve(std::min(std::size_t(st.st_size), limit));
                adviseLargePages(result.bytes.data(), result.bytes.capacity());
            }
            char chunk[65536];
            while (result.bytes.size() < limit) {
                if (injectedFault(FileOperation::Read, path)) {
                    result.error = FileReadError::Failed;
                    break;
                }
                const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, limit - result.bytes.size()));
                if (n < 0) {
                    if (errno == EINTR) continue;
                    result.error = FileReadError::Failed;
                    break;
                }
                if (n == 0) break;
                result.bytes.append(chunk, std::size_t(n));
                if (result.bytes.size() > maxBytes) {  // grew while being read
                    result.error = FileReadError::TooLarge;
                    break;
                }
            }
        } catch (const std::bad_alloc&) {
            result.error = FileReadError::TooLarge;
        }
    }
    ::close(fd);
    if (!result.ok()) result.bytes.clear();
    return result;
}

}  // namespace

FileReadResult readFileStart(const std::string& path, std::size_t limit) {
    return readRegularFile(path, limit, kMaxFileBytes);
}

FileReadResult readFileUpTo(const std::string& path, std::size_t maxBytes) {
    return readRegularFile(path, maxBytes + 1, maxBytes);
}

std::optional<std::string> readWholeFile(const std::string& path) {
    FileReadResult read = readFile(path);
    if (!read.ok()) return std::nullopt;
    return std::move(read.bytes);
}

std::string fileReadErrorMessage(const std::string& path, FileReadError error) {
    switch (error) {
        case FileReadError::NotRegular:
            return "The File " + path + " Is Not A Regular File And Cannot Be Read.";
        case FileReadError::TooLarge:
            return "The File " + path + " Is Larger Than 64 MB And Cannot Be Read.";
        case FileReadError::None:
        case FileReadError::Missing:
        case FileReadError::Failed:
            break;
    }
    return "The File " + path + " Cannot Be Read.";
}

bool writeFileAtomically(const std::string& path, std::string_view bytes) {
    const std::optional<Target> target = writableTarget(path);
    if (!target) return false;
    const std::optional<std::string> temp = writeTemporary(*target, bytes);
    if (!temp) return false;
    if (!renameFile(*temp, target->path)) {
        ::unlink(temp->c_str());
        return false;
    }
    syncFolder(folderOf(target->path));
    return true;
}

bool appendToFile(const std::string& path, std::string_view bytes) {
    if (injectedFault(FileOperation::Open, path)) return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat st {};
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && writeAll(fd, bytes, path);
    return (::close(fd) == 0) && ok;
}

SetWriteResult writeFilesTogether(const std::string& journalPath, const std::vector<FileContents>& files) {
    if (files.empty()) return SetWriteResult::Written;
    if (files.size() == 1)
        return writeFileAtomically(files[0].path, files[0].bytes) ? SetWriteResult::Written
                                                                   : SetWriteResult::NotWritten;
    std::vector<Rename> renames;
    const auto dropTemporaries = [&renames] {
        for (const Rename& r : renames) ::unlink(r.temp.c_str());
    };
    for (const FileContents& file : files) {
        std::optional<Target> target = writableTarget(absolutePath(file.path));
        std::optional<std::string> temp = target ? writeTemporary(*target, file.bytes) : std::nullopt;
        if (!temp) {
            dropTemporaries();
            return SetWriteResult::NotWritten;
        }
        renames.push_back({std::move(*temp), std::move(target->path)});
    }
    // From here on the new set is on disk, and the journal says where.
    if (!writeFileAtomically(journalPath, journalText(renames))) {
        dropTemporaries();
        return SetWriteResult::NotWritten;
    }
    if (finishRenames(renames, journalPath) || completeInterruptedWrite(journalPath)) return SetWriteResult::Written;
    return SetWriteResult::Interrupted;
}

bool completeInterruptedWrite(const std::string& journalPath) {
    const FileReadResult journal = readFile(journalPath);
    if (journal.error == FileReadError::Missing) return true;
    if (!journal.ok()) return false;
    const std::optional<std::vector<Rename>> renames = parseJournal(journal.bytes);
    if (!renames) {
        // Not a journal we wrote whole: it names nothing we could finish.
        return ::unlink(journalPath.c_str()) == 0;
    }
    return finishRenames(*renames, journalPath);
}

void removeLeftoverTemporaries(const std::string& path) {
    const std::string folder = folderOf(path);
    const std::string prefix = "." + fileNameOf(path) + ".";
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) continue;
        bool temporary = true;
        for (const char c : name.substr(prefix.size())) temporary = temporary && std::isalnum((unsigned char)c);
        struct stat st {};
        if (temporary && ::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}
