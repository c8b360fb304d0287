/*
 * Derives a deck's related file names by editing the text of its path: the extension picks the
 * deck kind, the last characters give the data, base and intro paths, and the records path sets
 * where the journal and lock files go. The stats copy name adds an FNV-1a hash of the resolved
 * folder, so equal names in different folders stay apart.
 */
#include "deck/deck_paths.h"

#include "util/file_names.h"
#include "util/folders.h"
#include "util/text.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

std::optional<DeckKind> deckKindOf(const std::string& path) {
    const std::string name = fileNameOf(path);
    // A name without a dot has an empty extension and so no kind.
    const auto dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : upperCase(name.substr(dot));
    if (extension == ".KDS") return DeckKind::Source;
    if (extension == ".KDT") return DeckKind::Test;
    if (extension == ".KDZ") return DeckKind::Packaged;
    return std::nullopt;
}

std::string deckDataPath(const std::string& deckPath) {
    // Paths under two characters come back unchanged.
    if (deckPath.size() < 2) return deckPath;
    std::string data = deckPath;
    // Spanish.KDS: the character before the last is 'D', so the last becomes 'D', giving
    // Spanish.KDD.
    data.back() = data[data.size() - 2] == 'D' ? 'D' : 'd';
    return data;
}

std::string deckBasePath(const std::string& deckPath) {
    // A path under four characters gives an empty base.
    return deckPath.substr(0, deckPath.size() >= 4 ? deckPath.size() - 4 : 0);
}

std::string deckIntroPath(const std::string& deckPath) {
    if (deckPath.size() < 3) return {};
    return upperFileName(deckPath.substr(0, deckPath.size() - 3) + "INT");
}

std::string studentRecordsPath(const std::string& deckPath, const std::string& id, bool storeLocal,
                               const std::string& localFolder) {
    if (storeLocal) return joinPath(localFolder, fileNameOf(deckBasePath(deckPath)) + id + ".KDD");
    return deckBasePath(deckPath) + id + ".KDD";
}

std::uint32_t pathHash(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (const unsigned char c : text) {
        h ^= c;
        // Unsigned 32-bit arithmetic wraps, so the multiply needs no overflow check.
        h *= 16777619u;
    }
    return h;
}

namespace {

std::string hiddenBeside(const std::string& path, const char* suffix) {
    return folderOf(path) + "." + fileNameOf(path) + suffix;
}

}  // namespace

std::string statsCopyPath(const std::string& path, const std::string& statsFolder) {
    std::string folder = folderOf(absolutePath(path));
    char real[PATH_MAX];
    // Resolving symlinks makes one folder reached by different paths hash alike; if realpath
    // fails, the absolute path is hashed.
    if (!folder.empty() && ::realpath(folder.c_str(), real)) folder = real;
    char hash[9];
    // Eight hex digits plus the terminator fill the nine bytes exactly.
    std::snprintf(hash, sizeof hash, "%08x", unsigned(pathHash(folder)));
    const std::string name = fileNameOf(path);
    const auto dot = name.rfind('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    return joinPath(statsFolder, stem + "-" + hash + extension);
}

std::string deckJournalPath(const std::string& recordsPath) { return hiddenBeside(recordsPath, ".journal"); }

std::string deckLockPath(const std::string& recordsPath) { return hiddenBeside(recordsPath, ".lock"); }
