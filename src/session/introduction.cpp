/*
 * Builds the introduction window's caption and finds the deck's introduction audio file.
 * introAudioPlaces gathers the folders to search from the deck and its settings, and
 * findIntroAudio tries them in a fixed order, taking the first candidate that exists, matched
 * without regard to case, as a regular file.
 */
#include "session/introduction.h"

#include "deck/attachments.h"
#include "deck/deck.h"
#include "settings/deck_settings.h"
#include "util/file_names.h"
#include "util/folders.h"
#include "util/text.h"

#include <filesystem>
#include <system_error>
#include <vector>

std::string introductionCaption(const std::string& sourcePath, DeckKind kind) {
    std::string name = upperCase(fileNameOf(sourcePath));
    // The last character marks the kind: "DECK.KDS" as a test deck gives "Introduction For
    // DECK.KDT", and as a packaged deck "DECK.KDZ".
    if (!name.empty() && kind == DeckKind::Test) name.back() = 'T';
    if (!name.empty() && kind == DeckKind::Packaged) name.back() = 'Z';
    return "Introduction For " + name;
}

IntroAudioPlaces introAudioPlaces(const Deck& deck, DeckKind kind, const DeckSettings& settings) {
    IntroAudioPlaces places;
    // Any kind but Source is searched as unpacked.
    places.unpacked = kind != DeckKind::Source;
    places.unpackedFolder = folderOf(deck.sourcePath);
    places.deckFolder = deck.deckFolder;
    // The sound folder is a choice of the deck's: it is searched only while
    // the deck says to use it.
    if (settings.UseSoundDIR == 1) places.soundFolder = settings.SoundDIR;
    return places;
}

std::optional<std::string> findIntroAudio(const std::string& introAudio, const IntroAudioPlaces& places) {
    if (introAudio.empty()) return std::nullopt;
    std::vector<std::string> candidates;
    if (places.unpacked) {
        // Everything a package brings lies in the folder it was unpacked into.
        if (!places.unpackedFolder.empty())
            candidates.push_back(joinPath(places.unpackedFolder, attachmentFileName(introAudio)));
    } else {
        // The stored name as written is tried first, then the deck's folder, then the sound
        // folder.
        candidates.push_back(introAudio);
        if (!places.deckFolder.empty()) candidates.push_back(joinPath(places.deckFolder, introAudio));
        if (!places.soundFolder.empty()) candidates.push_back(joinPath(places.soundFolder, introAudio));
    }
    for (const std::string& candidate : candidates) {
        const std::optional<std::string> found = findNoCase(candidate);
        // The error_code form of is_regular_file does not throw, so a candidate that cannot be
        // checked just counts as not found.
        std::error_code error;
        if (found && std::filesystem::is_regular_file(*found, error)) return found;
    }
    return std::nullopt;
}
