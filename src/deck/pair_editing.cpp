#include "deck/pair_editing.h"

#include "deck/deck.h"
#include "util/file_names.h"
#include "util/folders.h"
#include "util/text.h"

#include <array>
#include <map>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include <sys/stat.h>

namespace {

struct PairFileKind {
    char side;
    std::string_view extension;
};
constexpr std::array<PairFileKind, 6> kPairFiles{{
    {'Q', "RTF"}, {'A', "RTF"}, {'Q', "WAV"}, {'A', "WAV"}, {'Q', "JPG"}, {'A', "JPG"}}};

// The pair files of one deck as they exist, by their upper-case name; one
// upper-case name may stand for several files that differ in letter case.
class PairFileIndex {
public:
    explicit PairFileIndex(const std::string& sourcePath) : sourcePath_(sourcePath) {
        const std::string stem = sourcePath.size() < 4 ? std::string() : sourcePath.substr(0, sourcePath.size() - 4);
        const auto slash = stem.rfind('/');
        folder_ = slash == std::string::npos ? std::string() : stem.substr(0, slash + 1);
        namespace fs = std::filesystem;
        std::error_code error;
        for (fs::directory_iterator it(folder_.empty() ? "." : folder_, error), end; !error && it != end;
             it.increment(error)) {
            std::error_code kindError;
            if (it->is_directory(kindError)) continue;
            const std::string name = it->path().filename().string();
            files_[upperCase(name)].push_back(folder_ + name);
        }
    }
    // The files of pair `n`'s kind, in whatever letter case they exist.
    const std::vector<std::string>* find(char side, int n, std::string_view extension) const {
        const std::string wanted = pairFileName(sourcePath_, side, n, extension);
        const auto it = files_.find(upperCase(wanted.substr(folder_.size())));
        return it == files_.end() ? nullptr : &it->second;
    }
    std::string name(char side, int n, std::string_view extension) const {
        return pairFileName(sourcePath_, side, n, extension);
    }

private:
    std::string sourcePath_;
    std::string folder_;
    std::map<std::string, std::vector<std::string>> files_;
};

// Plans giving the pair files of pair `from` the names of pair `to`.
void planRenumber(const PairFileIndex& index, int from, int to, PairFilePlan& plan) {
    for (const PairFileKind& kind : kPairFiles)
        if (const std::vector<std::string>* files = index.find(kind.side, from, kind.extension))
            plan.push_back({files->front(), index.name(kind.side, to, kind.extension)});
}

// Plans deleting the pair files of pair `n`, in whatever letter case they exist.
void planDelete(const PairFileIndex& index, int n, PairFilePlan& plan) {
    for (const PairFileKind& kind : kPairFiles)
        if (const std::vector<std::string>* files = index.find(kind.side, n, kind.extension))
            for (const std::string& file : *files) plan.push_back({file, {}});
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

bool insertBlankPair(Deck& deck, int after, const PairStudyRecord& newRecord, PairFilePlan& files) {
    const int count = deck.pairCount;  // already raised by the caller
    const int k = after + 1;
    if (!deck.pairStore || after < 0 || k > count || count > deck.pairStore->slotCount() ||
        count > deck.records.capacity())
        return false;

    const PairFileIndex index(deck.sourcePath);
    for (int m = count - 1; m >= k; --m) {
        deck.pairStore->setPair(m, deck.pairStore->getPair(m - 1));
        deck.records.record(m + 1) = deck.records.record(m);
        planRenumber(index, m, m + 1, files);
    }
    deck.pairStore->setPair(k - 1, newPairText(k));
    deck.records.record(k) = newRecord;
    return true;
}

bool deletePair(Deck& deck, int n, PairFilePlan& files) {
    const int count = deck.pairCount;  // lowered by the caller afterwards
    if (!deck.pairStore || n < 1 || n > count || count > deck.pairStore->slotCount() ||
        count > deck.records.capacity())
        return false;

    const PairFileIndex index(deck.sourcePath);
    planDelete(index, n, files);
    for (int m = n; m <= count - 1; ++m) {
        deck.pairStore->setPair(m - 1, deck.pairStore->getPair(m));
        deck.records.record(m) = deck.records.record(m + 1);
        planRenumber(index, m + 1, m, files);
    }
    return true;
}

namespace {

bool pathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Renames `from` to `to` unless a file of that name exists: in any letter
// case for a new name, exactly for a name the file had before.
bool renameIfFree(const std::string& from, const std::string& to, bool anyCase = true) {
    if (anyCase ? findNoCase(to).has_value() : pathExists(to)) return false;
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

PairFileResult applyPairFilePlan(const PairFilePlan& plan) {
    PairFileResult result;
    for (const PairFileChange& change : plan) {
        if (!change.to.empty()) {
            if (!renameIfFree(change.from, change.to)) result.failed.push_back(change);
            continue;
        }
        // Kept whole before it goes, so that an undo can bring it back.
        FileReadResult read = readFile(change.from);
        if (!read.ok() || std::remove(change.from.c_str()) != 0) {
            result.failed.push_back(change);
            continue;
        }
        result.deleted.push_back({change.from, std::move(read.bytes)});
    }
    return result;
}

PairFileResult revertPairFilePlan(const PairFilePlan& plan, const std::vector<FileContents>& deleted) {
    PairFileResult result;
    for (auto it = plan.rbegin(); it != plan.rend(); ++it) {
        if (it->to.empty()) continue;
        if (!renameIfFree(it->to, it->from, false)) result.failed.push_back({it->to, it->from});
    }
    for (const FileContents& file : deleted)
        if (pathExists(file.path) || !writeFileAtomically(file.path, file.bytes)) result.failed.push_back({file.path, {}});
    return result;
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
