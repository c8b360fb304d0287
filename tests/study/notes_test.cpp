// Hints and comments: the order of the presses, the captions, and what a
// note's text is taken to name.
#include "study/notes.h"

#include "util/folders.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace {

using Notes = std::array<std::string, 3>;
using Presses = std::vector<std::pair<int, bool>>;  // {index, last} of each press

Presses press(NoteStepper& stepper, const Notes& notes, int times) {
    Presses shown;
    for (int i = 0; i < times; ++i) {
        const NoteStepper::Step step = stepper.next(notes);
        shown.emplace_back(step.index, step.last);
    }
    return shown;
}

TEST(NoteStepper, PressesStepThroughTheNotesAndStartAgainAfterTheLast) {
    struct Case {
        const char* name;
        Notes notes;
        Presses expected;
    };
    const std::vector<Case> cases = {
        {"three notes", {"a", "b", "c"}, {{1, false}, {2, false}, {3, true}, {1, false}}},
        {"two notes", {"a", "b", ""}, {{1, false}, {2, true}, {1, false}}},
        {"one note", {"a", "", ""}, {{1, true}, {1, true}}},
        // The second is missing: the first is the last, the third is never reached.
        {"first and third", {"a", "", "c"}, {{1, true}, {1, true}}},
        {"no first note", {"", "b", "c"}, {{0, false}, {0, false}}},
    };
    for (const Case& c : cases) {
        NoteStepper stepper;
        EXPECT_EQ(press(stepper, c.notes, int(c.expected.size())), c.expected) << c.name;
    }
}

TEST(NoteStepper, ResetAndChangedNotesStartAtTheFirstNote) {
    NoteStepper stepper;
    const Notes three{"a", "b", "c"};
    stepper.next(three);
    EXPECT_EQ(stepper.counter(), 1);
    stepper.reset();
    EXPECT_EQ(press(stepper, three, 1), (Presses{{1, false}}));

    // The window showed another pair without a reset: its single note is shown,
    // not the empty second one.
    EXPECT_EQ(press(stepper, Notes{"x", "", ""}, 1), (Presses{{1, true}}));
    EXPECT_EQ(stepper.counter(), 0);
}

TEST(NoteCaption, NamesMoreLastAndOpenedForHintsAndComments) {
    EXPECT_EQ(noteCaption(NoteKind::Hint, false, false), "There Are More Hints");
    EXPECT_EQ(noteCaption(NoteKind::Hint, false, true), "There Are More Hints");
    EXPECT_EQ(noteCaption(NoteKind::Hint, true, false), "This Is The Last Hint");
    EXPECT_EQ(noteCaption(NoteKind::Hint, true, true), "That Was The Last Hint");
    EXPECT_EQ(noteCaption(NoteKind::Comment, false, false), "There Are More Comments");
    EXPECT_EQ(noteCaption(NoteKind::Comment, true, false), "This Is The Last Comment");
    EXPECT_EQ(noteCaption(NoteKind::Comment, true, true), "That Was The Last Comment");
}

TEST(RunProgramQuestion, NamesTheFile) {
    EXPECT_EQ(runProgramQuestion("/opt/quiz/SETUP.EXE"), "Do You Want To Run The Program /opt/quiz/SETUP.EXE?");
    EXPECT_EQ(kRunProgramCaption, "Run Program?");
}

// A deck folder and a sound folder with a few files:
//   deck/Setup.exe  deck/quiz.sh  deck/song.WAV  deck/both.wav  deck/notes.txt  deck/tools.exe/ (a folder)
//   (Setup.exe, quiz.sh and song.WAV may be executed; notes.txt may not)
//   sounds/bell.mp3  sounds/both.wav
struct NoteFiles {
    TempDir dir;
    std::string deck = dir.path() + "/deck/";
    std::string sounds = dir.path() + "/sounds";  // no trailing "/"

    NoteFiles() {
        std::filesystem::create_directories(dir.file("deck/tools.exe"));
        std::filesystem::create_directories(dir.file("sounds"));
        for (const char* name : {"deck/Setup.exe", "deck/quiz.sh", "deck/song.WAV", "deck/both.wav",
                                 "deck/notes.txt", "sounds/bell.mp3", "sounds/both.wav"})
            dir.write(name, "x");
        for (const char* name : {"deck/Setup.exe", "deck/quiz.sh", "deck/song.WAV"})
            std::filesystem::permissions(dir.file(name), std::filesystem::perms::owner_exec,
                                         std::filesystem::perm_options::add);
    }
    NoteAction classify(const std::string& text) const { return classifyNote(text, deck, sounds); }
};

TEST(ClassifyNote, ProgramsAddressesAndMediaAreFoundAnythingElseIsText) {
    const NoteFiles f;
    struct Case {
        std::string text;
        NoteTarget target;
        std::string path;
    };
    const std::vector<Case> cases = {
        {"", NoteTarget::Text, ""},
        {"Think of the river.", NoteTarget::Text, ""},
        // A program must exist, as a file that may be executed, under the name
        // as given (case ignored).
        {f.deck + "SETUP.EXE", NoteTarget::Program, f.deck + "Setup.exe"},
        {f.deck + "quiz.sh", NoteTarget::Program, f.deck + "quiz.sh"},
        {"Setup.exe", NoteTarget::Text, ""},  // not looked for in the deck folder
        {f.deck + "missing.exe", NoteTarget::Text, ""},
        {f.deck + "tools.exe", NoteTarget::Text, ""},
        {"HTTP://www.example.com/rivers", NoteTarget::WebAddress, "HTTP://www.example.com/rivers"},
        {"https://example.org", NoteTarget::WebAddress, "https://example.org"},
        {"see http://example.org", NoteTarget::Text, ""},
        {"ftp://example.org/x.wav", NoteTarget::Text, ""},
        // Sound and video: as given, then the deck folder, then the sound folder.
        {f.deck + "song.wav", NoteTarget::Media, f.deck + "song.WAV"},  // executable, still a sound
        {"song.wav", NoteTarget::Media, f.deck + "song.WAV"},
        {"bell.mp3", NoteTarget::Media, f.sounds + "/bell.mp3"},
        {"both.wav", NoteTarget::Media, f.deck + "both.wav"},
        {"absent.wav", NoteTarget::Text, ""},
        // Other files a deck names are never opened.
        {"notes.txt", NoteTarget::Text, ""},
        {f.deck + "notes.txt", NoteTarget::Text, ""},
    };
    for (const Case& c : cases) {
        const NoteAction action = f.classify(c.text);
        EXPECT_EQ(action.target, c.target) << c.text;
        EXPECT_EQ(action.path, c.path) << c.text;
    }
}

TEST(ClassifyNote, EmptyFoldersAreSkipped) {
    const NoteFiles f;
    EXPECT_EQ(classifyNote("bell.mp3", "", f.sounds).target, NoteTarget::Media);
    EXPECT_EQ(classifyNote("song.wav", "", "").target, NoteTarget::Text);
}

}  // namespace
