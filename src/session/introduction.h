#pragma once
// What the introduction window shows of the open deck besides its text: its
// caption and the sound file that plays with it (the deck's IntroAudio).

#include "deck/deck_paths.h"

#include <optional>
#include <string>

struct Deck;
struct DeckSettings;

/// "Introduction For " and the file name of `sourcePath` (the deck source file
/// read) in upper case. A packaged or test deck is read from an unpacked
/// source copy, so the name's last character becomes "Z" or "T": the caption
/// shows the extension the user opened.
std::string introductionCaption(const std::string& sourcePath, DeckKind kind);

/// Where the introduction's sound file is looked for.
struct IntroAudioPlaces {
    /// A packaged or test deck: only the file name of IntroAudio counts, and
    /// only `unpackedFolder` is searched.
    bool unpacked = false;
    std::string unpackedFolder;  // folder of the unpacked source copy, ending with "/"
    std::string deckFolder;      // the deck's folder, ending with "/" (may be empty)
    /// SoundDIR when UseSoundDIR is 1, else empty (not searched).
    std::string soundFolder;
};

/// The places of the open deck: `deck`'s folders, and the sound folder of
/// `settings`.
IntroAudioPlaces introAudioPlaces(const Deck& deck, DeckKind kind, const DeckSettings& settings);

/// The sound file to play with the introduction, `introAudio` being the
/// deck's IntroAudio. For a source deck the first existing of: `introAudio`
/// itself (a relative name from the working folder, which the opening sets to
/// the deck's folder), the deck folder + `introAudio`, the sound folder +
/// `introAudio`. For a packaged or test deck: the unpacked folder + the file
/// name of `introAudio`. File names match without regard to case; only
/// regular files count. Nothing when `introAudio` is empty or no file is found.
std::optional<std::string> findIntroAudio(const std::string& introAudio, const IntroAudioPlaces& places);
