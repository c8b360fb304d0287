#include "deck/zip_archive.h"

#include "util/atomic_file.h"
#include "util/folders.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <new>

namespace {

constexpr std::size_t kBlockSize = 10240;

using Reader = std::unique_ptr<archive, decltype(&archive_read_free)>;
using Writer = std::unique_ptr<archive, decltype(&archive_write_free)>;
using Entry = std::unique_ptr<archive_entry, decltype(&archive_entry_free)>;

// libarchive converts entry names to the character set of the current locale,
// and in the "C" locale a name outside ASCII does not convert (it is lost,
// with a warning). While one of these lives, this thread's character type is
// C.UTF-8, so names are UTF-8 whatever the program's locale.
class Utf8Names {
public:
    Utf8Names() {
        static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
        if (utf8) previous_ = ::uselocale(utf8);
    }
    ~Utf8Names() {
        if (previous_) ::uselocale(previous_);
    }
    Utf8Names(const Utf8Names&) = delete;
    Utf8Names& operator=(const Utf8Names&) = delete;

private:
    locale_t previous_ = locale_t(nullptr);
};

// The archive file, open for reading; a regular file only, since a FIFO or a
// device would block or never end. Both passes of an extraction read this one
// file, even when the path is given another file in between.
class ArchiveFile {
public:
    explicit ArchiveFile(const std::string& path) {
        // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; a
        // regular file reads the same with it.
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        struct stat st {};
        if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~ArchiveFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }

    // A reader of the archive from its start; empty when it is not a ZIP
    // archive. Only the reader that starts from the central directory at the
    // archive's end is used: the entries and their sizes are the ones unzip
    // sees, and an archive cut short has no central directory and is refused
    // at once, before any entry is read.
    Reader reader(const std::string& password) const {
        Reader a(nullptr, archive_read_free);
        if (::lseek(fd_, 0, SEEK_SET) != 0) return a;
        a.reset(archive_read_new());
        if (!a || archive_read_support_format_zip_seekable(a.get()) != ARCHIVE_OK ||
            (!password.empty() && archive_read_add_passphrase(a.get(), password.c_str()) != ARCHIVE_OK) ||
            archive_read_open_fd(a.get(), fd_, kBlockSize) != ARCHIVE_OK)
            a.reset();
        return a;
    }

private:
    int fd_ = -1;
};

ZipEntry describe(archive_entry* e) {
    ZipEntry entry;
    entry.name = archive_entry_pathname(e);
    if (archive_entry_size_is_set(e) && archive_entry_size(e) > 0) entry.size = std::uint64_t(archive_entry_size(e));
    switch (archive_entry_filetype(e)) {
        case AE_IFREG: entry.kind = ZipEntry::Kind::File; break;
        case AE_IFDIR: entry.kind = ZipEntry::Kind::Folder; break;
        case AE_IFLNK: entry.kind = ZipEntry::Kind::Link; break;
        default: entry.kind = ZipEntry::Kind::Other; break;
    }
    entry.encrypted = archive_entry_is_data_encrypted(e);
    return entry;
}

enum class Next { Entry, End, Damaged };

// The next entry's header. A warning counts as damage: libarchive warns when
// an entry's local header disagrees with the central directory (its sizes or
// checksum) or when its name does not convert.
Next nextEntry(archive* a, ZipEntry& entry) {
    archive_entry* e = nullptr;
    const int status = archive_read_next_header(a, &e);
    if (status == ARCHIVE_EOF) return Next::End;
    if (status != ARCHIVE_OK || !archive_entry_pathname(e)) return Next::Damaged;
    entry = describe(e);
    return Next::Entry;
}

// Every entry of the archive, headers only; nothing when one is damaged.
std::optional<std::vector<ZipEntry>> listEntries(archive* a) {
    std::vector<ZipEntry> entries;
    for (;;) {
        ZipEntry entry;
        switch (nextEntry(a, entry)) {
            case Next::End: return entries;
            case Next::Damaged: return std::nullopt;
            case Next::Entry: break;
        }
        entries.push_back(std::move(entry));
        if (archive_read_data_skip(a) != ARCHIVE_OK) return std::nullopt;
    }
}

// Reads the data of the entry whose header was read last to its end, handing
// each piece to `sink` (which returns false when it cannot take it: NotWritten).
// It counts only when libarchive reached the end with no error or warning (the
// checksum and the sizes are checked there) and the data is exactly as long as
// the entry declares. An encrypted entry whose data fails in any way counts as
// decrypted with a wrong password: a wrong password that passes the one-byte
// check yields noise, which fails the checksum, breaks the deflate stream or
// inflates to any length.
template <class Sink>
ZipResult readData(archive* a, const ZipEntry& entry, Sink&& sink) {
    const ZipResult damaged = entry.encrypted ? ZipResult::WrongPassword : ZipResult::Damaged;
    const ZipResult tooLong = entry.encrypted ? ZipResult::WrongPassword : ZipResult::TooLarge;
    char buffer[65536];
    std::uint64_t total = 0;
    for (;;) {
        const la_ssize_t n = archive_read_data(a, buffer, sizeof buffer);
        if (n == 0) return total == entry.size ? ZipResult::Ok : damaged;
        if (n < 0) return damaged;
        total += std::uint64_t(n);
        if (total > entry.size) return tooLong;
        if (!sink(std::string_view(buffer, std::size_t(n)))) return ZipResult::NotWritten;
    }
}

// The parts of an entry's name below the folder, "." and empty parts left
// out; nothing when the name is unsafe: empty, absolute ("/x", "\x"), with a
// drive letter ("C:x") or with a ".." part, between "/" or "\" alike
// (libarchive reads a "\" as "/" already; the check does not rely on that).
// Only "/" separates the parts.
std::optional<std::vector<std::string>> safeParts(std::string_view name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return std::nullopt;
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (name.size() >= 2 && letter(name[0]) && name[1] == ':') return std::nullopt;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        for (std::size_t from = 0; from <= part.size();) {
            const std::size_t to = std::min(part.find('\\', from), part.size());
            if (part.substr(from, to - from) == "..") return std::nullopt;
            from = to + 1;
        }
        if (!part.empty() && part != ".") parts.emplace_back(part);
        start = end + 1;
    }
    if (parts.empty()) return std::nullopt;
    return parts;
}

std::string joined(const std::vector<std::string>& parts, std::size_t count) {
    std::string path;
    for (std::size_t i = 0; i < count; ++i) path += (i ? "/" : "") + parts[i];
    return path;
}

// The files and folders an extraction made below its folder, removed again
// unless kept: a failed extraction leaves the folder as it was.
class Extraction {
public:
    explicit Extraction(const std::string& folder)
        : folder_(folder), root_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~Extraction() {
        if (!kept_) {
            for (auto f = files_.rbegin(); f != files_.rend(); ++f) ::unlinkat(root_, f->c_str(), 0);
            for (auto f = folders_.rbegin(); f != folders_.rend(); ++f) ::unlinkat(root_, f->c_str(), AT_REMOVEDIR);
        }
        if (root_ >= 0) ::close(root_);
    }
    Extraction(const Extraction&) = delete;
    Extraction& operator=(const Extraction&) = delete;

    bool isOpen() const { return root_ >= 0; }

    // Creates the file of `parts` below the folder, and the folders on its
    // way (mode 0700); -1 when that fails. No part is followed through a
    // symbolic link, and a file that exists is not replaced.
    int create(const std::vector<std::string>& parts) {
        int dir = root_;
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            const char* part = parts[i].c_str();
            int next = ::openat(dir, part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (next < 0 && errno == ENOENT && ::mkdirat(dir, part, 0700) == 0) {
                folders_.push_back(joined(parts, i + 1));
                next = ::openat(dir, part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            }
            if (dir != root_) ::close(dir);
            if (next < 0) return -1;
            dir = next;
        }
        const int fd = ::openat(dir, parts.back().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (dir != root_) ::close(dir);
        if (fd >= 0) files_.push_back(joined(parts, parts.size()));
        return fd;
    }

    // The paths of the files made, in the order they were made.
    std::vector<std::string> written() const {
        std::vector<std::string> paths;
        for (const std::string& f : files_) paths.push_back(joinPath(folder_, f));
        return paths;
    }

    void keep() { kept_ = true; }

private:
    std::string folder_;
    int root_ = -1;
    std::vector<std::string> files_, folders_;  // relative to the folder
    bool kept_ = false;
};

ZipExtraction failed(ZipResult result, const std::string& entry) {
    ZipExtraction out;
    out.result = result;
    out.entry = entry;
    return out;
}

la_ssize_t appendBytes(archive*, void* target, const void* bytes, size_t length) {
    try {
        static_cast<std::string*>(target)->append(static_cast<const char*>(bytes), length);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return la_ssize_t(length);
}

}  // namespace

std::optional<std::vector<ZipEntry>> listZipEntries(const std::string& path) {
    const Utf8Names utf8;
    const ArchiveFile file(path);
    if (!file.isOpen()) return std::nullopt;
    const Reader a = file.reader("");
    if (!a) return std::nullopt;
    return listEntries(a.get());
}

ZipRead readZipEntry(const std::string& path, std::string_view name, const std::string& password,
                     std::uint64_t maxBytes) {
    const Utf8Names utf8;
    ZipRead out;
    const ArchiveFile file(path);
    if (!file.isOpen()) return out;
    const Reader a = file.reader(password);
    if (!a) return out;
    ZipEntry entry;
    for (;;) {
        const Next next = nextEntry(a.get(), entry);
        if (next == Next::End) {
            out.result = ZipResult::NoSuchEntry;
            return out;
        }
        if (next == Next::Damaged) {
            out.result = ZipResult::Damaged;
            return out;
        }
        if (entry.name == name && entry.kind == ZipEntry::Kind::File) break;
    }
    if (entry.encrypted && password.empty()) {
        out.result = ZipResult::WrongPassword;
        return out;
    }
    if (entry.size > maxBytes) {
        out.result = ZipResult::TooLarge;
        return out;
    }
    try {
        // A lying size asks for no more than a little memory up front.
        out.bytes.reserve(std::size_t(std::min<std::uint64_t>(entry.size, std::uint64_t(1) << 20)));
        out.result = readData(a.get(), entry, [&](std::string_view piece) {
            out.bytes.append(piece);
            return true;
        });
    } catch (const std::bad_alloc&) {
        out.result = ZipResult::TooLarge;
    }
    if (out.result != ZipResult::Ok) out.bytes = std::string();
    return out;
}

ZipResult readZipEntries(const std::string& path, const std::set<std::string, std::less<>>& names,
                         std::uint64_t maxBytes, const std::function<bool(const std::string&, ZipRead&&)>& take) {
    const Utf8Names utf8;
    const ArchiveFile file(path);
    if (!file.isOpen()) return ZipResult::NotOpened;
    const Reader a = file.reader("");
    if (!a) return ZipResult::NotOpened;
    for (;;) {
        ZipEntry entry;
        const Next next = nextEntry(a.get(), entry);
        if (next == Next::End) return ZipResult::Ok;
        if (next == Next::Damaged) return ZipResult::Damaged;
        if (entry.kind != ZipEntry::Kind::File || !names.contains(entry.name)) continue;
        ZipRead read;
        if (entry.encrypted) {
            read.result = ZipResult::WrongPassword;
        } else if (entry.size > maxBytes) {
            read.result = ZipResult::TooLarge;
        } else {
            try {
                read.bytes.reserve(std::size_t(std::min<std::uint64_t>(entry.size, std::uint64_t(1) << 20)));
                read.result = readData(a.get(), entry, [&](std::string_view piece) {
                    read.bytes.append(piece);
                    return true;
                });
            } catch (const std::bad_alloc&) {
                read.result = ZipResult::TooLarge;
            }
            if (read.result != ZipResult::Ok) read.bytes = std::string();
        }
        if (!take(entry.name, std::move(read))) return ZipResult::Ok;
    }
}

ZipExtraction extractZip(const std::string& path, const std::string& password, const std::string& folder,
                         std::uint64_t maxTotal) {
    const Utf8Names utf8;
    const ArchiveFile file(path);
    if (!file.isOpen()) return failed(ZipResult::NotOpened, "");
    std::vector<ZipEntry> entries;
    {
        const Reader a = file.reader("");
        if (!a) return failed(ZipResult::NotOpened, "");
        auto listed = listEntries(a.get());
        if (!listed) return failed(ZipResult::NotOpened, "");
        entries = std::move(*listed);
    }
    // Every name is checked, and every size added up, before anything is written.
    for (const ZipEntry& entry : entries)
        if (!safeParts(entry.name)) return failed(ZipResult::UnsafeName, entry.name);
    std::uint64_t total = 0;
    for (const ZipEntry& entry : entries) {
        if (entry.kind != ZipEntry::Kind::File) continue;
        if (entry.size > maxTotal - total) return failed(ZipResult::TooLarge, entry.name);
        total += entry.size;
    }

    Extraction made(folder);
    if (!made.isOpen()) return failed(ZipResult::NotWritten, "");
    const Reader a = file.reader(password);
    if (!a) return failed(ZipResult::NotOpened, "");
    for (std::size_t i = 0;; ++i) {
        ZipEntry entry;
        const Next next = nextEntry(a.get(), entry);
        if (next == Next::End && i == entries.size()) break;
        // The second pass must meet the entries the first one checked.
        if (next != Next::Entry || i >= entries.size() || entry.name != entries[i].name ||
            entry.size != entries[i].size || entry.kind != entries[i].kind)
            return failed(ZipResult::Damaged, i < entries.size() ? entries[i].name : "");
        if (entry.kind != ZipEntry::Kind::File) continue;
        if (entry.encrypted && password.empty()) return failed(ZipResult::WrongPassword, entry.name);

        const int fd = made.create(*safeParts(entry.name));
        if (fd < 0) return failed(ZipResult::NotWritten, entry.name);
        const std::string target = folder + "/" + entry.name;
        ZipResult result =
            readData(a.get(), entry, [fd, &target](std::string_view piece) { return writeAll(fd, piece, target); });
        if (::close(fd) != 0 && result == ZipResult::Ok) result = ZipResult::NotWritten;
        if (result != ZipResult::Ok) return failed(result, entry.name);
    }
    made.keep();
    ZipExtraction out;
    out.result = ZipResult::Ok;
    out.written = made.written();
    return out;
}

bool writeZip(const std::string& path, const std::vector<ZipInput>& files, const std::string& password) {
    const Utf8Names utf8;
    std::string bytes;
    {
        const Writer a(archive_write_new(), archive_write_free);
        if (!a) return false;
        archive* w = a.get();
        bool ok = archive_write_set_format_zip(w) == ARCHIVE_OK && archive_write_add_filter_none(w) == ARCHIVE_OK &&
                  archive_write_set_options(w, "zip:compression=deflate,zip:hdrcharset=UTF-8") == ARCHIVE_OK &&
                  // No padding after the end of the central directory.
                  archive_write_set_bytes_in_last_block(w, 1) == ARCHIVE_OK;
        if (ok && !password.empty())
            ok = archive_write_set_options(w, "zip:encryption=zipcrypt") == ARCHIVE_OK &&
                 archive_write_set_passphrase(w, password.c_str()) == ARCHIVE_OK;
        ok = ok && archive_write_open2(w, &bytes, nullptr, appendBytes, nullptr, nullptr) == ARCHIVE_OK;
        const std::time_t now = std::time(nullptr);
        for (const ZipInput& input : files) {
            if (!ok) break;
            if (input.name.find('\0') != std::string::npos) return false;
            const Entry e(archive_entry_new(), archive_entry_free);
            if (!e) return false;
            archive_entry_set_pathname(e.get(), input.name.c_str());
            archive_entry_set_filetype(e.get(), AE_IFREG);
            archive_entry_set_perm(e.get(), 0644);
            archive_entry_set_size(e.get(), la_int64_t(input.bytes.size()));
            archive_entry_set_mtime(e.get(), now, 0);
            ok = archive_write_header(w, e.get()) == ARCHIVE_OK;
            std::string_view rest = input.bytes;
            while (ok && !rest.empty()) {
                const la_ssize_t n = archive_write_data(w, rest.data(), rest.size());
                ok = n > 0;
                if (ok) rest.remove_prefix(std::size_t(n));
            }
        }
        if (!ok || archive_write_close(w) != ARCHIVE_OK) return false;
    }
    return writeFileAtomically(path, bytes);
}
