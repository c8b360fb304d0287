#pragma once
// Cheers and jeers: short sound files played after answers, a cheer every so
// many correct answers and a jeer every so many incorrect ones, each time a
// different file of its list until all of them have played.
//
// The files are found by name: cheers begin with "CJC", jeers with "CJJ"
// (any case, any extension), in the deck's folder or the folder CJDIR names
// (UseCJDIR 1). When that folder lacks either kind, both lists come from the
// "Cheers" folder of the program's folder. Only regular files count, at most
// kMaxFiles of each kind, taken in the order of their names (case ignored),
// so that the choice does not depend on the order a folder lists its files.
//
// This part only decides what to play; the windows play it.

#include "settings/deck_settings.h"
#include "util/shuffle.h"
#include "util/user_interface.h"

#include <optional>
#include <string>
#include <vector>

/// One kind of sound (cheers or jeers): its files, which of them have played
/// since the list was last renewed, and where the answers stand in the cycle
/// of `rate` answers.
class SoundRotation {
public:
    SoundRotation() = default;
    /// `files`: full paths, in list order. `rate` (1 or more): a file every
    /// `rate` answers. `countdown` (1..rate): the position in that cycle; a
    /// file comes with the answer at which it equals `rate`.
    SoundRotation(std::vector<std::string> files, int rate, int countdown);

    /// One answer of this kind: the file to play when the cycle is complete
    /// (the countdown starts again at 1), else nothing (the countdown goes up
    /// by one). The file is drawn at random among those not yet played
    /// (reseeding the generator on each draw); once all have played, all are
    /// unplayed again. Nothing either when the list is empty.
    std::optional<std::string> next(ShuffleGenerator& shuffle);

    const std::vector<std::string>& files() const { return files_; }
    /// Files not yet played since the list was last renewed.
    int left() const { return left_; }
    /// 1..rate().
    int countdown() const { return countdown_; }
    int rate() const { return rate_; }

private:
    std::vector<std::string> files_;
    std::vector<bool> played_;
    int left_ = 0;
    int rate_ = 1;
    int countdown_ = 1;
};

/// The cheers and jeers of the open deck: made when a deck opens with either
/// kind enabled, dropped when another deck opens.
class CheerJeerPlaylists {
public:
    /// At most this many files of each kind are used.
    static constexpr int kMaxFiles = 50;

    /// What the lists are built from.
    struct Sources {
        std::string deckFolder;     // the folder of the deck file
        std::string programFolder;  // the program's folder, which holds "Cheers"
    };

    /// Builds both lists from the folder the settings name (CJDIR when
    /// UseCJDIR is 1, else the deck's folder), or from the program's
    /// "Cheers" folder when that lacks cheers or jeers. The countdowns start
    /// at random within their cycle (the rates of `derived`: CRate and JRate,
    /// a rate below 1 counting as 1). A kind that is enabled but has no file is switched off in
    /// `settings` (EnableC or EnableJ 0) after a plain message that says so.
    static CheerJeerPlaylists load(DeckSettings& settings, const DerivedSettings& derived, const Sources& sources,
                                   ShuffleGenerator& shuffle, UserInterface& ui);

    /// A correct answer: the cheer to play now, if any.
    std::optional<std::string> nextCheer(ShuffleGenerator& shuffle) { return cheers_.next(shuffle); }
    /// An incorrect answer: the jeer to play now, if any.
    std::optional<std::string> nextJeer(ShuffleGenerator& shuffle) { return jeers_.next(shuffle); }

    const SoundRotation& cheers() const { return cheers_; }
    const SoundRotation& jeers() const { return jeers_; }

private:
    SoundRotation cheers_;
    SoundRotation jeers_;
};

/// The regular files of `folder` whose names begin with `prefix` (case
/// ignored), ordered by name (case ignored), at most `limit` of them; full
/// paths. Empty when the folder is missing or cannot be read.
std::vector<std::string> filesNamedLike(const std::string& folder, const std::string& prefix, int limit);
