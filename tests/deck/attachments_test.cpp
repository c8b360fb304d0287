/*
 * Tests the attachment lookup. validateFile searches for a file in a set order: the folder in the
 * stored path, the deck folder, the GraphicsDIR or SoundDIR folder, and the program folder. The
 * tests cover that order, names matched without regard to case, and paths written with
 * backslashes. They also check folders and empty paths, the extension lists, which path each
 * request kind reads, and the exact wording of the warnings. The fixture builds the folders under
 * a temporary directory, and its fake UI records every message so the tests can compare them.
 */
#include "deck/attachments.h"
#include "state/program.h"

#include "support/test_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

// Four folders: where the pair says the file is, the deck's folder, the
// GraphicsDIR / SoundDIR folder and the program's folder.
struct Fixture : TestProgram {
    // Sets the deck folder and both DIR settings with a trailing slash, under the temporary
    // directory.
    Fixture() {
        for (const char* folder : {"given", "deck", "pics", "sounds", "prog"})
            std::filesystem::create_directories(dir.file(folder));
        program.deck.deckFolder = dir.path() + "/deck/";
        program.settings.GraphicsDIR = dir.path() + "/pics/";
        program.settings.SoundDIR = dir.path() + "/sounds/";
    }
    // Only the file's existence matters, so the content is a single "x"; the full path written is
    // returned for comparison.
    std::string put(const std::string& name) { return dir.write(name, "x"); }
    // editorField stays empty for the kinds that take their path from the deck or settings.
    std::string check(AttachmentRequest request, const std::string& editorField = {}) {
        return validateFile(ui, program.settings, program.deck, program.folders.programDir, request, editorField);
    }
};

std::string missingPicture(const std::string& path) {
    return "Kardomat Cannot Locate The Graphics File " + path +
           " Referenced By The Currently-Displayed Question Or Answer. Please Check Its Path In The Editor's "
           "Associated Files Page.";
}

// With UseGraphicsDIR 1, pics is tried first, then the stored folder, then deck, then prog; with
// 0, pics moves to third place. For example, {1, given/deck/prog} has no copy in pics and so takes
// the one in given.
TEST(Attachments, SearchOrderFollowsTheUseFolderSetting) {
    struct Case {
        int useFolder;
        std::vector<std::string> present;  // folders holding map.bmp
        std::string expected;              // folder it is taken from; "" for missing
    };
    const std::vector<Case> cases = {
        {1, {"given", "deck", "pics", "prog"}, "pics"},
        {1, {"given", "deck", "prog"}, "given"},
        {1, {"deck", "prog"}, "deck"},
        {1, {"prog"}, "prog"},
        {0, {"given", "deck", "pics", "prog"}, "given"},
        {0, {"deck", "pics", "prog"}, "deck"},
        {0, {"pics", "prog"}, "pics"},
        {0, {"prog"}, "prog"},
        {0, {}, ""},
        {1, {"sounds"}, ""},  // pictures never look in the sound folder
    };
    for (const Case& c : cases) {
        // A fresh fixture per row keeps files from earlier rows out of the search.
        Fixture f;
        for (const std::string& folder : c.present) f.put(folder + "/map.bmp");
        f.program.settings.UseGraphicsDIR = c.useFolder;
        const std::string requested = f.dir.file("given/map.bmp");
        f.program.deck.currentSide.picturePath = requested;
        // An empty expectation means validateFile returns "" and shows exactly one warning, which
        // names the requested path.
        const std::string expected = c.expected.empty() ? "" : f.dir.file(c.expected + "/map.bmp");
        EXPECT_EQ(f.check(AttachmentRequest::SidePicture), expected) << c.useFolder << " " << c.expected;
        if (c.expected.empty())
            EXPECT_EQ(f.ui.calls(), std::vector<UiCall>{messageBoxCall("Missing Graphics File",
                                                                       missingPicture(requested),
                                                                       MessageIcon::Warning)});
        else
            EXPECT_TRUE(f.ui.calls().empty());
    }
}

// The deck holds MAP.BMP while Map.bmp is asked for in given, which has no copy, so the match is
// made by name regardless of case.
TEST(Attachments, FileNamesMatchWithoutRegardToCaseAndAfterABackslash) {
    Fixture f;
    const std::string stored = f.put("deck/MAP.BMP");
    f.program.deck.currentSide.picturePath = f.dir.file("given/Map.bmp");
    EXPECT_EQ(f.check(AttachmentRequest::SidePicture), stored);

    // A path written on another system: its file name is the part after the last "\".
    f.program.deck.currentSide.picturePath = "C:\\Old\\map.bmp";
    // No folder named after the Windows path exists here, so the file is found by its bare name in
    // the deck folder.
    EXPECT_EQ(f.check(AttachmentRequest::SidePicture), stored);
    // The name is the part after the last separator, whichever of "/" or "\" comes last.
    EXPECT_EQ(attachmentFileName("C:\\Old/sub\\map.bmp"), "map.bmp");
    EXPECT_TRUE(f.ui.calls().empty());
}

TEST(Attachments, FoldersAndEmptyPathsAreNeverFound) {
    Fixture f;
    f.program.settings.UseGraphicsDIR = 1;
    // A directory named map.bmp in the deck folder must not count as the file.
    std::filesystem::create_directories(f.dir.file("deck/map.bmp"));
    EXPECT_EQ(findAttachment(f.dir.file("given/map.bmp"),
                             AttachmentSearch{true, f.dir.path() + "/pics/", f.dir.path() + "/deck/",
                                              f.dir.path() + "/prog/"}),
              std::nullopt);
    // An empty path is reported missing; the message then carries an empty name.
    f.program.deck.currentSide.picturePath = "";
    EXPECT_EQ(f.check(AttachmentRequest::SidePicture), "");
    EXPECT_EQ(f.ui.calls(),
              std::vector<UiCall>{messageBoxCall("Missing Graphics File", missingPicture(""), MessageIcon::Warning)});
}

// Only the last extension counts, compared without regard to case: "bmp" with no dot, "dir.bmp/a"
// and "a.wav.txt" are refused, and jpeg is accepted only as media (as mpeg).
TEST(Attachments, TypeGatePerList) {
    struct Case {
        const char* name;
        AttachmentType type;
        bool accepted;
    };
    const Case cases[] = {
        {"a.bmp", AttachmentType::Picture, true},  {"a.CMS", AttachmentType::Picture, true},
        {"a.Gif", AttachmentType::Picture, true},  {"a.ico", AttachmentType::Picture, true},
        {"a.jpg", AttachmentType::Picture, true},  {"a.pcx", AttachmentType::Picture, true},
        {"a.png", AttachmentType::Picture, true},  {"a.scm", AttachmentType::Picture, true},
        {"a.wmf", AttachmentType::Picture, true},  {"map.tif", AttachmentType::Picture, false},
        {"a.jpeg", AttachmentType::Picture, false}, {"a.wav", AttachmentType::Picture, false},
        {"bmp", AttachmentType::Picture, false},   {"dir.bmp/a", AttachmentType::Picture, false},
        {"a.aif", AttachmentType::Media, true},    {"a.aiff", AttachmentType::Media, true},
        {"song.asf", AttachmentType::Media, true}, {"a.au", AttachmentType::Media, true},
        {"a.mid", AttachmentType::Media, true},    {"a.mpa", AttachmentType::Media, true},
        {"a.mp2", AttachmentType::Media, true},    {"a.MP3", AttachmentType::Media, true},
        {"a.rmi", AttachmentType::Media, true},    {"a.snd", AttachmentType::Media, true},
        {"a.wav", AttachmentType::Media, true},    {"a.avi", AttachmentType::Media, true},
        {"a.mov", AttachmentType::Media, true},    {"a.mpe", AttachmentType::Media, true},
        {"a.mpeg", AttachmentType::Media, true},   {"a.mpg", AttachmentType::Media, true},
        {"a.qt", AttachmentType::Media, true},     {"a.ogg", AttachmentType::Media, false},
        {"a.mp4", AttachmentType::Media, false},   {"a.bmp", AttachmentType::Media, false},
        {"a.wav.txt", AttachmentType::Media, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(acceptedAttachmentType(c.name, c.type), c.accepted) << c.name;
}

// Every stored path points to /nowhere, so a file can be found only by name in pics or sounds;
// pictures lie in pics and media in sounds, which shows each kind searching its own folder.
TEST(Attachments, EachKindTakesItsPathFolderAndTypeList) {
    struct Case {
        AttachmentRequest request;
        const char* file;  // where the file lies, below the temporary folder
    };
    using R = AttachmentRequest;
    const Case cases[] = {
        {R::SidePicture, "pics/side.png"},           {R::PictureForAllQuestions, "pics/allq.gif"},
        {R::PictureForAllAnswers, "pics/alla.jpg"},  {R::EditorQuestionPicture, "pics/eq.bmp"},
        {R::EditorAnswerPicture, "pics/ea.bmp"},     {R::SideMedia, "sounds/side.wav"},
        {R::EditorQuestionMedia, "sounds/eq.mp3"},   {R::EditorAnswerMedia, "sounds/ea.avi"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.program.settings.UseGraphicsDIR = 1;
        f.program.settings.UseSoundDIR = 1;
        const std::string stored = f.put(c.file);
        const std::string requested = "/nowhere/" + attachmentFileName(c.file);
        f.program.deck.currentSide.picturePath = "/nowhere/side.png";
        f.program.deck.currentSide.mediaPath = "/nowhere/side.wav";
        f.program.settings.AllQGraphic = "/nowhere/allq.gif";
        f.program.settings.AllAGraphic = "/nowhere/alla.jpg";
        // The request's number labels a failing row.
        EXPECT_EQ(f.check(c.request, requested), stored) << int(c.request);
        EXPECT_TRUE(f.ui.calls().empty()) << int(c.request);
    }
}

TEST(Attachments, Messages) {
    Fixture f;
    // Both files exist, so the refusals that follow come from their types, not from a failed
    // search.
    const std::string tif = f.put("deck/map.tif");
    const std::string ogg = f.put("deck/song.ogg");
    f.program.deck.currentSide.mediaPath = "/nowhere/song.wav";

    EXPECT_EQ(f.check(AttachmentRequest::EditorQuestionPicture, tif), "");
    EXPECT_EQ(f.check(AttachmentRequest::EditorAnswerMedia, ogg), "");
    EXPECT_EQ(f.check(AttachmentRequest::SideMedia), "");
    // Recorded with an error icon, unlike the three warnings before it.
    showMediaOpenError(f.ui, "/deck/clip.avi", "https://media.example.org/");

    const std::vector<UiCall> expected = {
        messageBoxCall("Incompatible Graphics File",
                       "The Graphics File " + tif +
                           " Referenced By The Currently-Displayed Question Or Answer Is Not One Of The Types (BMP, "
                           "CMS, ICO, GIF, JPG, PCX, PNG, SCM, and  WMF) That Is Compatible With Kardomat.",
                       MessageIcon::Warning),
        messageBoxCall("Incompatible Multi-Media File",
                       "The Multi-Media File " + ogg +
                           " Referenced By The Currently-Displayed Question Or Answer Is Not One Of The Types (.AIF, "
                           ".AIFF, .AU, .MID, .MPA, .MP2, .MP3, .RMI, .SND, .WAV, .AVI, .MOV, .MPE, .MPEG, .MPG, "
                           ".QT) That Is Compatible With Kardomat.",
                       MessageIcon::Warning),
        messageBoxCall("Missing Multi-Media File",
                       "Kardomat Cannot Locate The Multi-Media File /nowhere/song.wav Referenced By The "
                       "Currently-Displayed Question Or Answer Please Check Its Path In The Editor's Associated "
                       "Files Page.",
                       MessageIcon::Warning),
        messageBoxCall("Can't Open File",
                       "Your System Indicates It Doesn't Know How To Open The File /deck/clip.avi. Either The "
                       "Driver Or The Associated Program For This File Type Is Not Installed. To Check For This, "
                       "Try Double-Clicking On The Indicated File In Windows Explorer. To Download The Latest Media "
                       "Player And Associated Drivers From Microsoft, Go To https://media.example.org/",
                       MessageIcon::Error),
    };
    // All four calls must appear in this order, and their texts must match character for
    // character, spacing and punctuation included.
    EXPECT_EQ(f.ui.calls(), expected);
}

}  // namespace
