#include "study/cheers_and_jeers.h"

#include "util/file_names.h"
#include "util/folders.h"
#include "util/text.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

const char* const kCheerPrefix = "CJC";
const char* const kJeerPrefix = "CJJ";

const char* const kNoCheers =
    "This File Does Not Have At Least One Cheer Available.  The Enable Cheers Option Will Be Deselected.";
const char* const kNoJeers =
    "This File Does Not Have At Least One Jeer Available.  The Enable Jeers Option Will Be Deselected.";

// The first position of a cycle of `rate` answers: 1..rate at random.
int startOfCycle(int rate, ShuffleGenerator& shuffle, bool reseed) { return shuffle.draw(rate - 1, reseed) + 1; }

}  // namespace

std::vector<std::string> filesNamedLike(const std::string& folder, const std::string& prefix, int limit) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    if (folder.empty()) return {};
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        // A folder (or anything else) named like a sound file is no sound file.
        if (!it->is_regular_file(typeError)) continue;
        const std::string name = it->path().filename().string();
        if (name.size() >= prefix.size() && equalsNoCase(std::string_view(name).substr(0, prefix.size()), prefix))
            names.push_back(name);
    }
    // A folder lists its files in no particular order: by name, the same
    // files are chosen on every machine.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string ua = upperCase(a), ub = upperCase(b);
        return ua != ub ? ua < ub : a < b;
    });
    if (int(names.size()) > limit) names.resize(std::size_t(std::max(limit, 0)));
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const std::string& name : names) paths.push_back(joinPath(folder, name));
    return paths;
}

SoundRotation::SoundRotation(std::vector<std::string> files, int rate, int countdown)
    : files_(std::move(files)),
      played_(files_.size(), false),
      left_(int(files_.size())),
      rate_(std::max(rate, 1)),
      countdown_(std::clamp(countdown, 1, rate_)) {}

std::optional<std::string> SoundRotation::next(ShuffleGenerator& shuffle) {
    if (countdown_ < rate_) {
        ++countdown_;
        return std::nullopt;
    }
    countdown_ = 1;
    if (files_.empty()) return std::nullopt;

    // The k-th of the files not yet played, in list order.
    int k = shuffle.draw(left_, true);
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < files_.size(); ++i) {
        if (played_[i]) continue;
        if (k-- == 0) {
            chosen = i;
            break;
        }
    }
    played_[chosen] = true;
    if (--left_ == 0) {
        std::fill(played_.begin(), played_.end(), false);
        left_ = int(files_.size());
    }
    return files_[chosen];
}

CheerJeerPlaylists CheerJeerPlaylists::load(DeckSettings& settings, const DerivedSettings& derived,
                                            const Sources& sources, ShuffleGenerator& shuffle, UserInterface& ui) {
    const int cheerRate = derived.cheerRate;
    const int jeerRate = derived.jeerRate;
    const int cheerStart = startOfCycle(cheerRate, shuffle, true);
    const int jeerStart = startOfCycle(jeerRate, shuffle, false);

    std::string folder = settings.UseCJDIR == 1 ? settings.CJDIR : sources.deckFolder;
    std::vector<std::string> cheers = filesNamedLike(folder, kCheerPrefix, kMaxFiles);
    std::vector<std::string> jeers = filesNamedLike(folder, kJeerPrefix, kMaxFiles);
    if (cheers.empty() || jeers.empty()) {
        // Both kinds come from one folder: the program's own sounds.
        const std::string programSounds = joinPath(sources.programFolder, "Cheers");
        folder = findNoCase(programSounds).value_or(programSounds);
        cheers = filesNamedLike(folder, kCheerPrefix, kMaxFiles);
        jeers = filesNamedLike(folder, kJeerPrefix, kMaxFiles);
    }

    // Only a kind that is on can be switched off: a deck with jeers alone
    // hears nothing about cheers.
    if (cheers.empty() && settings.EnableC == 1) {
        ui.showMessage(kNoCheers);
        settings.EnableC = 0;
    }
    if (jeers.empty() && settings.EnableJ == 1) {
        ui.showMessage(kNoJeers);
        settings.EnableJ = 0;
    }

    CheerJeerPlaylists lists;
    lists.cheers_ = SoundRotation(std::move(cheers), cheerRate, cheerStart);
    lists.jeers_ = SoundRotation(std::move(jeers), jeerRate, jeerStart);
    return lists;
}
