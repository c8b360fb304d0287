// Fuzz target: the ZIP layer over arbitrary archive files. The input is the
// archive, written to the scratch folder in memory (fuzz_support.h); it is
// listed, its first file entry is read, and it is extracted into a fresh
// folder with the password "fuzz" (the password of the encrypted seeds),
// which is removed again.
//
// Checked: an archive that cannot be listed is not extracted either; an entry
// read whole has exactly the size it declares; an extraction that succeeds
// wrote one plain file (mode 0600, never a link) per file entry, as large as
// the entry declares, at its name below the folder; one that fails leaves the
// folder empty and names no file.

#include "fuzz_support.h"

#include "deck/zip_archive.h"
#include "util/folders.h"

#include <cstdint>
#include <string>

#include <dirent.h>
#include <sys/stat.h>

namespace {

const std::string kPassword = "fuzz";
// Small limits: an archive of a few kilobytes may declare gigabytes.
constexpr std::uint64_t kMaxBytes = std::uint64_t(8) << 20;

bool isEmptyFolder(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    int entries = 0;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") ++entries;
    }
    ::closedir(dir);
    return entries == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzz::require;
    const std::string archive = fuzz::scratchFolder() + "/FUZZ.ZIP";
    const std::string folder = fuzz::scratchFolder() + "/out";
    fuzz::writeFile(archive, fuzz::asText(data, size));

    const auto entries = listZipEntries(archive);
    if (entries) {
        for (const ZipEntry& entry : *entries) {
            if (entry.kind != ZipEntry::Kind::File) continue;
            const ZipRead read = readZipEntry(archive, entry.name, kPassword, kMaxBytes);
            if (read.result == ZipResult::Ok) require(read.bytes.size() == entry.size);
            else require(read.bytes.empty());
            break;
        }
    }

    deleteTree(folder);
    require(::mkdir(folder.c_str(), 0700) == 0);
    const ZipExtraction extracted = extractZip(archive, kPassword, folder, kMaxBytes);
    if (!entries) require(extracted.result == ZipResult::NotOpened);
    if (extracted.result == ZipResult::Ok) {
        std::size_t n = 0;
        for (const ZipEntry& entry : *entries) {
            if (entry.kind != ZipEntry::Kind::File) continue;
            require(n < extracted.written.size());
            const std::string& path = extracted.written[n++];
            require(path.compare(0, folder.size() + 1, folder + "/") == 0);
            struct stat st {};
            require(::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode));
            require((st.st_mode & 07777) == 0600 && std::uint64_t(st.st_size) == entry.size);
        }
        require(n == extracted.written.size());
    } else {
        require(extracted.written.empty() && isEmptyFolder(folder));
    }
    deleteTree(folder);
    return 0;
}
