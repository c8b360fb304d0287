#include "deck/pair_editing.h"

#include "deck/deck.h"
#include "util/file_names.h"
#include "util/folders.h"
#include "util/text.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

struct PairFileKind {
    char side;
    std::string_view extension;
};
constexpr std::array<PairFileKind, 6> kPairFiles{{
    {'Q', "RTF"}, {'A', "RTF"}, {'Q', "WAV"}, {'A', "WAV"}, {'Q', "JPG"}, {'A', "JPG"}}};

// The existing file named `path` without regard to case; folders do not count.
std::optional<std::string> existingFile(const std::string& path) {
    std::optional<std::string> found = findNoCase(path);
    if (found && folderExists(*found)) return std::nullopt;
    return found;
}

// Gives the pair files of pair `from` the names of pair `to`. A file whose new
// name is taken (in any letter case) stays where it is.
void renumberPairFiles(const std::string& sourcePath, int from, int to) {
    for (const PairFileKind& kind : kPairFiles) {
        const std::optional<std::string> file = existingFile(pairFileName(sourcePath, kind.side, from, kind.extension));
        if (!file) continue;
        const std::string target = pairFileName(sourcePath, kind.side, to, kind.extension);
        if (findNoCase(target)) continue;
        std::rename(file->c_str(), target.c_str());
    }
}

// Deletes the pair files of pair `n`, in whatever letter case they exist.
void deletePairFiles(const std::string& sourcePath, int n) {
    for (const PairFileKind& kind : kPairFiles) {
        const std::string name = pairFileName(sourcePath, kind.side, n, kind.extension);
        while (const std::optional<std::string> file = existingFile(name))
            if (std::remove(file->c_str()) != 0) break;
    }
}

// Whether `name` (upper case) is a pair file of the deck whose upper-case
// file name without extension is `base`: base, "Q" or "A", a number, and
// ".RTF", ".WAV" or ".JPG".
bool isPairFileOf(std::string_view name, std::string_view base) {
    if (name.size() < base.size() + 6 || name.substr(0, base.size()) != base) return false;
    name.remove_prefix(base.size());
    if (name.front() != 'Q' && name.front() != 'A') return false;
    name.remove_prefix(1);
    std::size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
    if (digits == 0) return false;
    name.remove_prefix(digits);
    return name == ".RTF" || name == ".WAV" || name == ".JPG";
}

bool isNamedFileOf(std::string_view name, std::string_view base) {
    if (name.size() != base.size() + 4 || name.substr(0, base.size()) != base) return false;
    const std::string_view extension = name.substr(base.size());
    return extension == ".KDS" || extension == ".KDD" || extension == ".~DS" || extension == ".~DD" ||
           extension == ".INT";
}

}  // namespace

std::string newPairText(int k) {
    const std::string n = std::to_string(k);
    return "Q" + n + "=Insert Your New Question Text Here" + std::string(kPairSeparator) + "A" + n +
           "=Insert Your New Answer Text Here";
}

bool insertBlankPair(Deck& deck, int after, const PairStudyRecord& newRecord) {
    const int count = deck.pairCount;  // already raised by the caller
    const int k = after + 1;
    if (!deck.pairStore || after < 0 || k > count || count > deck.pairStore->slotCount() ||
        count > deck.records.capacity())
        return false;

    for (int m = count - 1; m >= k; --m) {
        deck.pairStore->setPair(m, deck.pairStore->getPair(m - 1));
        deck.records.record(m + 1) = deck.records.record(m);
        renumberPairFiles(deck.sourcePath, m, m + 1);
    }
    deck.pairStore->setPair(k - 1, newPairText(k));
    deck.records.record(k) = newRecord;
    return true;
}

bool deletePair(Deck& deck, int n) {
    const int count = deck.pairCount;  // lowered by the caller afterwards
    if (!deck.pairStore || n < 1 || n > count || count > deck.pairStore->slotCount() ||
        count > deck.records.capacity())
        return false;

    deletePairFiles(deck.sourcePath, n);
    for (int m = n; m <= count - 1; ++m) {
        deck.pairStore->setPair(m - 1, deck.pairStore->getPair(m));
        deck.records.record(m) = deck.records.record(m + 1);
        renumberPairFiles(deck.sourcePath, m + 1, m);
    }
    return true;
}

void deleteDeckFiles(const std::string& path) {
    if (path.size() < 4) return;
    const std::string stem = path.substr(0, path.size() - 4);
    const auto slash = stem.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : stem.substr(0, slash + 1);
    const std::string base = upperCase(slash == std::string::npos ? stem : stem.substr(slash + 1));

    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::path> doomed;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kindError;
        if (it->is_directory(kindError)) continue;  // follows a link: a link to a folder is kept too
        const std::string name = upperCase(it->path().filename().string());
        if (isNamedFileOf(name, base) || isPairFileOf(name, base)) doomed.push_back(it->path());
    }
    for (const fs::path& file : doomed) fs::remove(file, error);  // what cannot be removed stays
}
