// The introduction window's caption and the choice of the sound file that
// plays with it.
#include "session/introduction.h"

#include "deck/deck.h"
#include "settings/deck_settings.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(IntroductionCaption, ShowsTheNameOfTheFileTheUserOpened) {
    const struct {
        const char* sourcePath;
        DeckKind kind;
        const char* caption;
    } cases[] = {
        {"/decks/Spanish.kds", DeckKind::Source, "Introduction For SPANISH.KDS"},
        // Packaged and test decks are read from an unpacked source copy.
        {"/tmp/KM/1/Capitals.KDS", DeckKind::Test, "Introduction For CAPITALS.KDT"},
        {"/tmp/KM/2/Quick Tour.KDS", DeckKind::Packaged, "Introduction For QUICK TOUR.KDZ"},
        {"Birds.Kds", DeckKind::Source, "Introduction For BIRDS.KDS"},
    };
    for (const auto& c : cases) EXPECT_EQ(introductionCaption(c.sourcePath, c.kind), c.caption) << c.sourcePath;
}

namespace {

// A deck in "decks/" with a sound folder "sounds/" and, for packaged and test
// decks, the unpacked copy in "unpacked/".
struct IntroAudioFiles {
    TempDir dir;
    Deck deck;
    DeckSettings settings;

    IntroAudioFiles() {
        for (const char* folder : {"decks", "sounds", "unpacked", "elsewhere"})
            std::filesystem::create_directories(dir.file(folder));
        deck.openedPath = dir.file("decks/Birds.KDZ");
        deck.deckFolder = dir.file("decks/");
        deck.sourcePath = dir.file("unpacked/Birds.KDS");
        settings.SoundDIR = dir.file("sounds/");
    }
    std::optional<std::string> find(const std::string& introAudio, DeckKind kind) const {
        return findIntroAudio(introAudio, introAudioPlaces(deck, kind, settings));
    }
};

}  // namespace

TEST(IntroAudio, SourceDeckTakesTheFileItselfThenTheDeckFolderThenTheSoundFolder) {
    IntroAudioFiles f;
    f.settings.UseSoundDIR = 1;
    const std::string elsewhere = f.dir.write("elsewhere/song.wav", "x");
    f.dir.write("decks/song.wav", "x");
    f.dir.write("sounds/song.wav", "x");
    f.dir.write("decks/Chime.WAV", "x");
    f.dir.write("sounds/bell.wav", "x");
    EXPECT_EQ(f.find(elsewhere, DeckKind::Source), elsewhere);                  // the path as given
    EXPECT_EQ(f.find("song.wav", DeckKind::Source), f.dir.file("decks/song.wav"));  // the deck's folder first
    EXPECT_EQ(f.find("CHIME.wav", DeckKind::Source), f.dir.file("decks/Chime.WAV"));  // any letter case
    EXPECT_EQ(f.find("bell.wav", DeckKind::Source), f.dir.file("sounds/bell.wav"));
    EXPECT_EQ(f.find("missing.wav", DeckKind::Source), std::nullopt);
    EXPECT_EQ(f.find("", DeckKind::Source), std::nullopt);
    // A folder of that name is no sound file.
    std::filesystem::create_directories(f.dir.file("decks/folder.wav"));
    EXPECT_EQ(f.find("folder.wav", DeckKind::Source), std::nullopt);
}

TEST(IntroAudio, TheSoundFolderIsSearchedOnlyWhileTheDeckUsesIt) {
    IntroAudioFiles f;
    f.dir.write("sounds/bell.wav", "x");
    f.settings.UseSoundDIR = 0;
    EXPECT_EQ(f.find("bell.wav", DeckKind::Source), std::nullopt);
    f.settings.UseSoundDIR = 1;
    EXPECT_EQ(f.find("bell.wav", DeckKind::Source), f.dir.file("sounds/bell.wav"));
}

TEST(IntroAudio, PackagedAndTestDecksTakeOnlyTheFileNameFromTheUnpackedCopy) {
    for (DeckKind kind : {DeckKind::Packaged, DeckKind::Test}) {
        IntroAudioFiles f;
        f.settings.UseSoundDIR = 1;
        f.dir.write("unpacked/FANFARE.WAV", "x");
        const std::string outside = f.dir.write("decks/outside.wav", "x");
        f.dir.write("sounds/outside.wav", "x");
        EXPECT_EQ(f.find("fanfare.wav", kind), f.dir.file("unpacked/FANFARE.WAV"));
        // The folders the author wrote the deck in mean nothing here.
        EXPECT_EQ(f.find("C:\\Sounds\\Fanfare.wav", kind), f.dir.file("unpacked/FANFARE.WAV"));
        EXPECT_EQ(f.find("/somewhere/fanfare.wav", kind), f.dir.file("unpacked/FANFARE.WAV"));
        // Nothing outside the package is played, not even a file named in full.
        EXPECT_EQ(f.find(outside, kind), std::nullopt);
        EXPECT_EQ(f.find("outside.wav", kind), std::nullopt);
    }
}
