/*
 * Checks how a deck's settings move between a DeckSettings struct, the deck's data file and the
 * separate application settings file, and how validateSettings judges and resets them. The fixture
 * opens both files with files() or noFiles(). context() then binds them, the UI recorder, the
 * category list, the rollover counters and the derived values into a SettingsContext for
 * readDeckSettings and writeDeckSettings. read() and write() flush the data file so tests can
 * compare the bytes on disk. Conversion helpers, the validation table and applyTestSettings are
 * tested on their own, and message checks compare the whole ordered list of recorded UI calls, so
 * an extra, missing or reordered message fails a case.
 */
#include "settings/app_settings.h"
#include "settings/deck_settings.h"
#include "settings/settings_validation.h"

#include "support/scripted_ui.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

// Joins lines into file text with the line end the program writes.
std::string crlf(const std::vector<std::string>& lines) {
    std::string out;
    // Every line gets its terminator, the last one too: {"[S]", "a=1"} gives "[S]\r\na=1\r\n",
    // which is how every expected file text here ends.
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}

// A deck data file, the application settings file and the deck state the
// settings read and write work with.
class DeckSettingsTest : public ::testing::Test {
protected:
    // Folder holding deck.kdd and kardomat.ini; tests also pass its path wherever a folder that
    // exists is needed.
    TempDir dir;
    // Records message boxes and plain messages in call order instead of showing them; tests
    // compare ui.calls() as a whole list.
    ScriptedUi ui;
    // Application-wide settings: the deck read fills some of them from the application file and
    // the write stores them there, never in the deck file.
    AppSettings app;
    DeckSettings settings;
    // Category names: write joins them into SelectedRangeString and read rebuilds them from that
    // key, as EveryKeyReadsBackAsWritten shows.
    std::vector<std::string> selectedCategories;
    // Pool flags of the current run: write copies them into the rollover keys in list and range
    // modes, and read sets them from those keys.
    PoolRolloverCounters rollovers;
    // Values the read works out without storing them as keys, such as the Leitner interval table,
    // the question timer and the effective cheer and jeer rates.
    DerivedSettings derived;
    // Rebuilt by files() and noFiles(); context() dereferences both, so one of those must run
    // before any read or write.
    std::unique_ptr<ProfileFile> dataFile;
    std::unique_ptr<AppProfile> appFile;
    // Number of pairs handed to validation through PairAccess; the pair range is checked against
    // it, and 0 makes an empty deck.
    int pairCount = 10;
    // Copied into each new context; while it is false the derived pseudoMC stays 0 whatever the
    // stored key says.
    bool extendedMode = false;

    // Puts `text` into the deck data file (and `appText` into the application
    // settings file) and opens both.
    void files(const std::string& text, const std::string& appText = "") {
        dir.write("deck.kdd", text);
        // The settings file is written only for non-empty appText, so a later call without appText
        // leaves the file from an earlier call in place.
        if (!appText.empty()) dir.write("kardomat.ini", appText);
        // Both profiles are opened after the text is in place, replacing any profile objects left
        // from an earlier call.
        dataFile = std::make_unique<ProfileFile>(dir.file("deck.kdd"));
        appFile = std::make_unique<AppProfile>(dir.file("kardomat.ini"));
    }
    void noFiles() {
        // Opens the two paths without writing anything to them first.
        dataFile = std::make_unique<ProfileFile>(dir.file("deck.kdd"));
        appFile = std::make_unique<AppProfile>(dir.file("kardomat.ini"));
    }

    SettingsContext context() {
        // Binds the fixture's members; context fields not named here (currentPair, reopenCycle,
        // testDeck, readOnly, screen size) stay at their defaults, so tests that need them build a
        // context and set them before the call.
        return SettingsContext{.dataFile = *dataFile,
                               .recordsFile = nullptr,
                               .appFile = *appFile,
                               .app = app,
                               .ui = ui,
                               .selectedCategories = selectedCategories,
                               .rollovers = rollovers,
                               .derived = derived,
                               .pairs = PairAccess{.pairCount = pairCount},
                               .extendedMode = extendedMode};
    }

    // A read, and what it wrote put on disk as the deck loader does.
    SettingsReadResult read() {
        // A fresh context per call picks up any change to pairCount or extendedMode made since the
        // last one.
        SettingsContext ctx = context();
        const SettingsReadResult result = readDeckSettings(settings, ctx);
        // Flushed after reading because a read can also write: a data file without settings
        // receives the ones held in memory.
        dataFile->flush();
        return result;
    }
    bool write() {
        SettingsContext ctx = context();
        writeDeckSettings(settings, ctx);
        // Returns the flush result, so tests can assert on it.
        return dataFile->flush();
    }
};

// The section as a deck with nothing but its mode carries it.
std::string deckWith(const std::vector<std::string>& lines) {
    // NoPriority=1 marks the file as carrying settings, so its keys are read instead of the
    // in-memory settings being kept, which is what a file without NoPriority gets in
    // DataFileWithoutSettingsReceivesThoseInMemory. Mode 1 with every other key at its read
    // default validates, so only the added lines matter.
    std::vector<std::string> all{"[Kardomat]", "NoPriority=1"};
    all.insert(all.end(), lines.begin(), lines.end());
    return crlf(all);
}

// ---------------------------------------------------------------------------
// Writing

TEST_F(DeckSettingsTest, WritesEveryKeyInOrderWithItsWidth) {
    // No file has been written, so the whole expected text below comes from the write alone.
    noFiles();
    // White is written as 16777215, that is 255 + 255*256 + 255*65536, the packing tested in
    // Colours.
    settings.MWCurBkGndColor = kWhite;
    // Written as the bracketed list [fsBold][fsItalic]; AFontStyle keeps its default and shows as
    // [fsBold].
    settings.QFontStyle = FontStyle{.bold = true, .italic = true};
    ASSERT_TRUE(write());

    // Numbers are right-aligned in fixed widths: most take 3 characters ("  0", " 50"), the pass
    // total, window places and font sizes take 4 ("  30", " 610"), and colours take 10. Strings
    // are written bare, so an empty RangeName gives "RangeName=". Some write defaults differ from
    // read defaults: HighLeitner is 1 here against 3 when the key is missing.
    EXPECT_EQ(dir.read("deck.kdd"),
              crlf({"[Kardomat]",
                    "Center=  0", "CenterV=  0", "CheckCase=  0", "CheckOrder=  0", "QOnly=  0", "NoScale=  0",
                    "ConfirmDelete=  1", "ClearFIB=  1", "RandomizeMC=  0", "ContinueOnCorrect=  0", "SyncWin=  1",
                    "KeepQOpen=  0", "NoPriority=  1", "PriorityFromBrowse=  1", "EnterBrowseQNumber=  0",
                    "ExitBrowseQNumber=  0", "AnsFirst=  0", "RandAnsFirst=  0", "IncludeDisabled=  0",
                    "FIBAsStandard=  0", "PseudoMC=  0", "PseudoFIB=  0", "UseTimer=  0", "ShowCountdown=  0",
                    "Resume=  0", "IntermediatePassTotal=   0", "NumSeconds=  5", "OnePass=  0", "TwoKLimit=  0",
                    "Numerical=  1", "Reverse=  0", "GoToMode=  0", "UseNamedRange=  3", "RangeName=",
                    "SelectedRangeString=", "LowRange=  1", "HighRange=  3", "LowLeitner=  1", "HighLeitner=  1",
                    "Frequency= 50", "UnFrequency= 80", "ShortFrequency= 10", "LongFrequency= 10",
                    "PromoMessage=  0", "LeitnerBoxes=  5", "LeitnerRatio= 20", "LeitnerInterval=  3",
                    "LeitnerAskBeforeDue=  0", "LeitnerPromoteBeforeDue=  0", "LeitnerAllowRetry=  0",
                    "ShortThreshold=  2", "LongAnsThreshold=  2", "LongDayThreshold=  2", "UnlearnedRollover=  0",
                    "STLearnedRollover=  0", "LTLearnedRollover=  0", "QLeft=  30", "QTop=  52", "QWidth= 610",
                    "QHeight= 376", "ALeft=  30", "ATop=  52", "AWidth= 610", "AHeight= 376", "PrintResult=",
                    "PrintTestResult=", "QFontName=Arial", "QFontSize=  12", "QPTFontSize=  12",
                    "QPCFontSize=  12", "QPTestFontSize=  12", "QFontStyle=[fsBold][fsItalic]",
                    "QFontColor=         0", "AFontName=Arial", "AFontSize=  12", "APTFontSize=  12",
                    "APCFontSize=  12", "AFontStyle=[fsBold]", "AFontColor=         0",
                    "MWCurBkGndColor=  16777215", "QCurBkGndColor=  12632256", "ACurBkGndColor=  12632256",
                    "IntCurBkGndColor=  12632256", "GraphicsDIR=", "SoundDIR=", "CJDIR=1", "UseGraphicsDIR=  0",
                    "UseSoundDIR=  0", "UseCJDIR=  0", "EnableHints=  1", "EnableComments=  1", "EnableTips=  1",
                    "EnableGraphics=  1", "FlashCI=  1", "AutoPlayAudio=  1", "EnableAudioVideo=  1",
                    "EnableRTFLinks=  1", "SpeechLanguage=", "NoComment=  0", "ShowForAllQ=  0", "AllQGraphic=", "ShowForAllA=  0",
                    "AllAGraphic=", "EnableC=  0", "EnableJ=  0", "CRate=  1", "JRate=  1", "AutoPilot=  0",
                    "AutoQTime=  5", "AutoATime=  5"}));
    // The application keys go to their own file, in the same order, never into the deck's.
    EXPECT_EQ(dir.read("kardomat.ini"),
              crlf({"[Kardomat]", "MultiUser=  0", "StoreLocal=  0", "StartDIR=", "UseLastOpenDIR=  1",
                    "AllowColorCoding=  1", "UseStartDIR=  0", "TextEditor=", "GraphicsEditor=", "AllowMulti=  0"}));
}

// Keys already in the application file keep their place and unrelated keys such as MainLeft and
// MainSkin survive; keys not yet present are appended after them in write order.
TEST_F(DeckSettingsTest, SharedApplicationKeysUpdateTheSettingsFileInPlace) {
    files("", crlf({"[Kardomat]", "MainLeft=10", "MultiUser=1", "StoreLocal=1", "MainSkin=None"}));
    app.MultiUser = 0;
    app.StoreLocal = 1;  // stays only while MultiUser is on
    app.StartDIR = "/home/ann/decks/";
    app.TextEditor = "/usr/bin/kate";
    app.AllowMulti = 1;
    write();
    EXPECT_EQ(dir.read("kardomat.ini"),
              crlf({"[Kardomat]", "MainLeft=10", "MultiUser=  0", "StoreLocal=  0", "MainSkin=None",
                    "StartDIR=/home/ann/decks/", "UseLastOpenDIR=  1", "AllowColorCoding=  1", "UseStartDIR=  0",
                    "TextEditor=/usr/bin/kate", "GraphicsEditor=", "AllowMulti=  1"}));
    // StoreLocal is cleared in memory as well as in the file when MultiUser is 0.
    EXPECT_EQ(app.StoreLocal, 0);

    // With MultiUser on, the same StoreLocal=1 is written unchanged.
    app.MultiUser = 1;
    app.StoreLocal = 1;
    write();
    EXPECT_NE(dir.read("kardomat.ini").find("StoreLocal=  1\r\n"), std::string::npos);
}

// Write first rewrites parts of the in-memory settings from the run (current pair, pass total,
// pool flags, screen size) and then stores them; each case checks the changed memory, and a read
// checks that the file agrees.
TEST_F(DeckSettingsTest, WriteRecordsTheRunStateFirst) {
    struct Case {
        const char* name;
        std::function<void(DeckSettings&, SettingsContext&)> setup;
        std::function<void(const DeckSettings&)> check;
    };
    // Setup sets the run inputs through ctx, which writeDeckSettings then receives; check looks at
    // the settings struct after the write.
    const std::vector<Case> cases = {
        {"browse position kept in browse mode",
         [](DeckSettings& s, SettingsContext& c) { s.NoPriority = StudyMode::Browse; s.ExitBrowseQNumber = 2; c.currentPair = 7; },
         [](const DeckSettings& s) { EXPECT_EQ(s.ExitBrowseQNumber, 7); }},
        {"and in Leitner mode",
         [](DeckSettings& s, SettingsContext& c) { s.NoPriority = StudyMode::Leitner; s.ExitBrowseQNumber = 2; c.currentPair = 7; },
         [](const DeckSettings& s) { EXPECT_EQ(s.ExitBrowseQNumber, 7); }},
        {"but not in other modes",
         [](DeckSettings& s, SettingsContext& c) { s.NoPriority = StudyMode::AllEqual; s.ExitBrowseQNumber = 2; c.currentPair = 7; },
         [](const DeckSettings& s) { EXPECT_EQ(s.ExitBrowseQNumber, 2); }},
        {"pass total dropped without Resume",
         [](DeckSettings& s, SettingsContext&) { s.Resume = 0; s.IntermediatePassTotal = 12; },
         [](const DeckSettings& s) { EXPECT_EQ(s.IntermediatePassTotal, 0); }},
        {"pass total kept by the editor's reopen",
         [](DeckSettings& s, SettingsContext& c) { s.Resume = 0; s.IntermediatePassTotal = 12; c.reopenCycle = true; },
         [](const DeckSettings& s) { EXPECT_EQ(s.IntermediatePassTotal, 12); }},
        {"pass total kept with Resume",
         [](DeckSettings& s, SettingsContext&) { s.Resume = 1; s.IntermediatePassTotal = 12; },
         [](const DeckSettings& s) { EXPECT_EQ(s.IntermediatePassTotal, 12); }},
        {"priority list counters stored",
         [](DeckSettings& s, SettingsContext& c) {
             // In priority list mode listPool goes to UnlearnedRollover and offListPool to
             // STLearnedRollover, while LTLearnedRollover is cleared, so the 1 set here becomes 0.
             s.NoPriority = StudyMode::PriorityList;
             s.LTLearnedRollover = 1;
             c.rollovers = {.listPool = 1, .offListPool = 0, .rangePool = 0, .outsidePool = 1};
         },
         [](const DeckSettings& s) {
             EXPECT_EQ(s.UnlearnedRollover, 1);
             EXPECT_EQ(s.STLearnedRollover, 0);
             EXPECT_EQ(s.LTLearnedRollover, 0);
         }},
        {"range counters stored",
         [](DeckSettings& s, SettingsContext& c) {
             // In range mode rangePool 0 gives UnlearnedRollover 0 and outsidePool 1 gives
             // STLearnedRollover 1; the list pools play no part.
             s.NoPriority = StudyMode::Range;
             c.rollovers = {.listPool = 1, .offListPool = 0, .rangePool = 0, .outsidePool = 1};
         },
         [](const DeckSettings& s) {
             EXPECT_EQ(s.UnlearnedRollover, 0);
             EXPECT_EQ(s.STLearnedRollover, 1);
         }},
        {"history flags kept as they are",
         [](DeckSettings& s, SettingsContext& c) {
             // History mode leaves the rollover keys as they were set, even with every pool flag
             // cleared.
             s.NoPriority = StudyMode::History;
             s.UnlearnedRollover = 1;
             s.LTLearnedRollover = 1;
             c.rollovers = {};
         },
         [](const DeckSettings& s) {
             EXPECT_EQ(s.UnlearnedRollover, 1);
             EXPECT_EQ(s.LTLearnedRollover, 1);
         }},
        {"windows pulled onto the screen",
         [](DeckSettings& s, SettingsContext& c) {
             // Negative positions go to 0 and sizes larger than the known screen shrink to it:
             // QWidth 2000 becomes 1920 and AHeight 1200 becomes 1050.
             s.QLeft = -5;
             s.ATop = -1;
             s.QWidth = 2000;
             s.AHeight = 1200;
             c.screenWidth = 1920;
             c.screenHeight = 1050;
         },
         [](const DeckSettings& s) {
             EXPECT_EQ(s.QLeft, 0);
             EXPECT_EQ(s.ATop, 0);
             EXPECT_EQ(s.QWidth, 1920);
             EXPECT_EQ(s.AHeight, 1050);
         }},
        {"sizes kept when the screen is unknown",
         [](DeckSettings& s, SettingsContext&) { s.QWidth = 5000; },
         [](const DeckSettings& s) { EXPECT_EQ(s.QWidth, 5000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reopens the files and starts from default settings, so no case inherits the
        // previous case's settings or profile objects.
        noFiles();
        settings = DeckSettings{};
        SettingsContext ctx = context();
        c.setup(settings, ctx);
        // No flush here: the write and the read below go through the same dataFile object, not the
        // disk.
        writeDeckSettings(settings, ctx);
        c.check(settings);
        // What is in memory is what was written.
        DeckSettings back;
        SettingsContext readCtx = context();
        // Read into a separate struct, so the comparison is between what the file holds and what
        // the write left in memory.
        readDeckSettings(back, readCtx);
        EXPECT_EQ(back.QLeft, settings.QLeft);
        EXPECT_EQ(back.QWidth, settings.QWidth);
        EXPECT_EQ(back.UnlearnedRollover, settings.UnlearnedRollover);
        EXPECT_EQ(back.IntermediatePassTotal, settings.IntermediatePassTotal);
    }
}

// Sets every key away from its default, writes, then reads into a cleared struct; comparing whole
// structs catches any key that is dropped, misnamed or read into the wrong field.
TEST_F(DeckSettingsTest, EveryKeyReadsBackAsWritten) {
    noFiles();
    DeckSettings s;
    // Values away from every default, and valid together for a deck of 10 pairs.
    int v = 0;
    // Flags whose default is 0 become 1 here, and those whose default is 1 become 0 below, so a
    // key that failed to round-trip would come back different.
    for (int* field : {&s.Center, &s.CenterV, &s.CheckCase, &s.CheckOrder, &s.NoScale, &s.RandomizeMC,
                       &s.ContinueOnCorrect, &s.KeepQOpen, &s.AnsFirst, &s.RandAnsFirst, &s.IncludeDisabled,
                       &s.FIBAsStandard, &s.PseudoMC, &s.PseudoFIB, &s.UseTimer, &s.ShowCountdown, &s.OnePass,
                       &s.Reverse, &s.GoToMode, &s.LeitnerAskBeforeDue, &s.LeitnerPromoteBeforeDue,
                       &s.LeitnerAllowRetry, &s.UnlearnedRollover, &s.STLearnedRollover, &s.LTLearnedRollover,
                       &s.NoComment, &s.ShowForAllQ, &s.ShowForAllA, &s.EnableC, &s.EnableJ, &s.AutoPilot})
        *field = 1;
    for (int* field : {&s.ConfirmDelete, &s.ClearFIB, &s.SyncWin, &s.Numerical, &s.EnableHints, &s.EnableComments,
                       &s.EnableTips, &s.EnableGraphics, &s.FlashCI, &s.AutoPlayAudio, &s.EnableAudioVideo,
                       &s.EnableRTFLinks})
        *field = 0;
    s.QOnly = 1;
    // Range mode keeps ExitBrowseQNumber, which write replaces with the current pair only in
    // browse and Leitner modes; Resume=1 keeps both browse numbers and the pass total.
    s.NoPriority = StudyMode::Range;
    s.PriorityFromBrowse = StudyMode::PriorityList;
    s.EnterBrowseQNumber = 4;
    s.ExitBrowseQNumber = 5;
    s.Resume = 1;
    s.IntermediatePassTotal = 1234;
    s.NumSeconds = 60;
    s.TwoKLimit = 1;
    // Category selection, so neither the pair nor the box range is validated; the values still lie
    // within 10 pairs and 9 boxes.
    s.UseNamedRange = 1;
    s.RangeName = "Irregular Verbs";
    s.LowRange = 2;
    s.HighRange = 9;
    s.LowLeitner = 2;
    s.HighLeitner = 7;
    s.Frequency = 0;
    // The three shares add up to 60 + 30 + 10 = 100, as validation requires.
    s.UnFrequency = 60;
    s.ShortFrequency = 30;
    s.LongFrequency = 10;
    s.PromoMessage = 2;
    s.LeitnerBoxes = 9;
    s.LeitnerRatio = 15;
    s.LeitnerInterval = 1;
    s.ShortThreshold = 9;
    s.LongAnsThreshold = 1;
    s.LongDayThreshold = 3;
    for (int* field : {&s.QLeft, &s.QTop, &s.QWidth, &s.QHeight, &s.ALeft, &s.ATop, &s.AWidth, &s.AHeight})
        *field = 100 + ++v;
    s.PrintResult = "0201503000150000200";
    s.PrintTestResult = "00000110020";
    s.QFontName = "DejaVu Serif";
    s.QFontSize = 14;
    s.QPTFontSize = 8;
    s.QPCFontSize = 9;
    s.QPTestFontSize = 10;
    s.QFontStyle = FontStyle{.underline = true, .strikeOut = true};
    s.QFontColor = 255;
    s.AFontName = "Liberation Sans";
    s.AFontSize = 16;
    s.APTFontSize = 11;
    s.APCFontSize = 7;
    s.AFontStyle = FontStyle{};
    s.AFontColor = 65280;
    s.MWCurBkGndColor = 1;
    s.QCurBkGndColor = 2;
    s.ACurBkGndColor = 3;
    s.IntCurBkGndColor = 4;
    // Existing folders with their Use flags on, so the folder checks on read find them and show no
    // message.
    s.GraphicsDIR = dir.path() + "/";
    s.SoundDIR = dir.path() + "/";
    s.CJDIR = dir.path() + "/";
    s.UseGraphicsDIR = 1;
    s.UseSoundDIR = 1;
    s.UseCJDIR = 1;
    s.AllQGraphic = "star.png";
    s.AllAGraphic = "moon.png";
    s.CRate = 3;
    s.JRate = 4;
    s.AutoQTime = 7;
    s.AutoATime = 8;
    s.SpeechLanguage = "fr_FR";
    s.QOnly = 0;
    s.AutoPilot = 0;
    s.LTLearnedRollover = 0;  // mode 3 keeps its pool flags in the other two
    // In range mode write copies rangePool into UnlearnedRollover and outsidePool into
    // STLearnedRollover, matching the 1 both keys already hold.
    rollovers = {.rangePool = 1, .outsidePool = 1};
    selectedCategories = {"Verbs", "Nouns"};
    // Must equal the join of selectedCategories, which is what the write stores; after the clear
    // below, the read has to rebuild the same two names.
    s.SelectedRangeString = "Verbs,Nouns";

    settings = s;
    ASSERT_TRUE(write());
    // The write must leave every field alone, which is why the run inputs were chosen to agree
    // with s.
    ASSERT_EQ(settings, s);

    settings = DeckSettings{};
    selectedCategories.clear();
    const SettingsReadResult result = read();
    EXPECT_EQ(result.loadResult, DeckLoadResult::Ok);
    // No message at all means validation passed every value on the read.
    EXPECT_TRUE(ui.calls().empty());
    EXPECT_EQ(settings, s);
    EXPECT_EQ(selectedCategories, (std::vector<std::string>{"Verbs", "Nouns"}));
}

// ---------------------------------------------------------------------------
// Reading

TEST_F(DeckSettingsTest, MissingKeysTakeTheReadDefaults) {
    // Only NoPriority is present, so the file counts as having settings and every other key takes
    // its read default rather than the value in memory.
    files(crlf({"[Kardomat]", "NoPriority=  1"}));
    const SettingsReadResult result = read();
    ASSERT_EQ(result.loadResult, DeckLoadResult::Ok);
    // With no LastDayUsed key the result carries the read default "1".
    EXPECT_EQ(result.lastDayUsed, "1");
    EXPECT_TRUE(ui.calls().empty());
    EXPECT_EQ(settings.ShowCountdown, 1);
    EXPECT_EQ(settings.TwoKLimit, 1);
    EXPECT_EQ(settings.HighLeitner, 3);
    EXPECT_EQ(settings.UseNamedRange, 2);  // 0 read, no UseEntireFile
    EXPECT_EQ(settings.EnterBrowseQNumber, 1);
    EXPECT_EQ(settings.ExitBrowseQNumber, 1);
    // Text keys default to "1": RangeName and SelectedRangeString keep it, while the category list
    // built from "1" is empty.
    EXPECT_EQ(settings.RangeName, "1");
    EXPECT_EQ(settings.SelectedRangeString, "1");
    EXPECT_TRUE(selectedCategories.empty());
    EXPECT_EQ(settings.PrintResult, "0201503000150000200");
    EXPECT_EQ(settings.PrintTestResult, "00000110020");
    EXPECT_EQ(settings.GraphicsDIR, "1");  // kept: only the three below read "1" as empty
    EXPECT_EQ(settings.SoundDIR, "1");
    EXPECT_EQ(settings.CJDIR, "");
    EXPECT_EQ(settings.AllQGraphic, "");
    EXPECT_EQ(settings.AllAGraphic, "");
    // Missing background colours read as white, while the write default for the three panes is
    // 12632256.
    EXPECT_EQ(settings.MWCurBkGndColor, kWhite);
    EXPECT_EQ(settings.IntCurBkGndColor, kWhite);
    EXPECT_EQ(settings.QFontName, "Arial");  // "A": the standard font
    // Bold is the style taken when no font name is stored.
    EXPECT_EQ(settings.QFontStyle, FontStyle{.bold = true});
    EXPECT_EQ(settings.QWidth, 610);
    EXPECT_EQ(settings.AHeight, 376);
    // The application keys as the deck read takes them from an empty file.
    EXPECT_EQ(app.UseLastOpenDIR, 1);
    EXPECT_EQ(app.AllowColorCoding, 0);
    EXPECT_EQ(app.UseStartDIR, 0);
}

// A stored language is kept only if it is pieces of letters joined by '_' or '-', with no piece
// empty or over 8 letters and at most 16 characters in all; a lone letter such as "e" is refused
// and anything refused reads as empty. "abc_Defghijk_LMN" is 3+1+8+1+3 = 16 characters and passes;
// one more letter fails.
TEST_F(DeckSettingsTest, SpeechLanguageKeepsOnlyShortLocaleNames) {
    struct Case {
        const char* stored;  // null: no key
        const char* read;
    };
    const Case cases[] = {
        {nullptr, ""},       // missing: the system's language
        {"es", "es"},
        {"fr_FR", "fr_FR"},
        {"pt-BR", "pt-BR"},
        {"zh_Hant_TW", "zh_Hant_TW"},
        {"e", ""},           // too short for a language
        {"fr_", ""},         // an empty piece
        {"en__US", ""},
        {"_en", ""},
        {"de DE", ""},       // no blanks, digits or other signs
        {"es_419", ""},
        {"en;rm", ""},
        {"1", ""},
        {"fr_FRANCEFRANCE", ""},        // a piece longer than 8 letters
        {"abc_Defghijk_LMN", "abc_Defghijk_LMN"},  // 16 characters
        {"abc_Defghijk_LMNO", ""},                 // 17
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        files(c.stored ? deckWith({std::string("SpeechLanguage=") + c.stored}) : deckWith({}));
        settings.SpeechLanguage = "it";  // the last deck's language never carries over
        ASSERT_EQ(read().loadResult, DeckLoadResult::Ok);
        EXPECT_EQ(settings.SpeechLanguage, c.read);
    }
    // What was refused is written back empty.
    files(deckWith({"SpeechLanguage=en;rm"}));
    // The refused value leaves SpeechLanguage empty in memory, so the write stores an empty key;
    // the \r\n on both sides makes the search match the whole line.
    read();
    ASSERT_TRUE(write());
    EXPECT_NE(dir.read("deck.kdd").find("\r\nSpeechLanguage=\r\n"), std::string::npos);
}

// With NoPriority=0 the mode comes from the older flags, with UseList (2) winning over UseRange
// (3) and UseRange over UseHistory (4), else mode 1; a non-zero NoPriority stands even with
// UseList set. UseNamedRange 0 becomes 3 with UseEntireFile=1 and 2 without it, and 4 is kept as
// it is.
TEST_F(DeckSettingsTest, OlderDecksChooseModeAndRangeByFlags) {
    struct Case {
        std::vector<std::string> lines;
        int mode;
        int rangeType;
    };
    const std::vector<Case> cases = {
        {{"NoPriority=0"}, 1, 2},
        {{"NoPriority=0", "UseList=1"}, 2, 2},
        {{"NoPriority=0", "UseRange=1"}, 3, 2},
        {{"NoPriority=0", "UseHistory=1"}, 4, 2},
        {{"NoPriority=0", "UseHistory=1", "UseRange=1", "UseList=1"}, 2, 2},
        {{"NoPriority=0", "UseHistory=1", "UseRange=1"}, 3, 2},
        {{"NoPriority=5", "UseList=1"}, 5, 2},
        {{"NoPriority=0", "UseNamedRange=0", "UseEntireFile=1"}, 1, 3},
        {{"NoPriority=0", "UseNamedRange=4", "UseEntireFile=1"}, 1, 4},
        {{"NoPriority=0", "UseNamedRange=0", "UseEntireFile=0"}, 1, 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines{"[Kardomat]"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        files(crlf(lines));
        // Reset each round so a mode left by the previous read cannot show through.
        settings = DeckSettings{};
        read();
        EXPECT_EQ(modeNumber(settings.NoPriority), c.mode) << testing::PrintToString(c.lines);
        EXPECT_EQ(settings.UseNamedRange, c.rangeType) << testing::PrintToString(c.lines);
    }
}

TEST_F(DeckSettingsTest, DataFileWithoutSettingsReceivesThoseInMemory) {
    // The file has no NoPriority key, so its settings are ignored: the in-memory values win and
    // are written into it ahead of the record lines, while LastDayUsed is still taken from the
    // file.
    files(crlf({"[Kardomat]", "NumSeconds=7", "LastDayUsed=20240101", "Q&A 1 record line"}));
    settings.QOnly = 1;
    settings.NoPriority = StudyMode::PriorityList;
    settings.Resume = 1;
    settings.ExitBrowseQNumber = 4;
    const SettingsReadResult result = read();
    EXPECT_EQ(result.loadResult, DeckLoadResult::Ok);
    EXPECT_EQ(result.lastDayUsed, "20240101");
    EXPECT_EQ(settings.NoPriority, StudyMode::PriorityList);
    // QOnly is cleared for an ordinary deck in this case; a test deck keeps it, as the next test
    // shows.
    EXPECT_EQ(settings.QOnly, 0);
    EXPECT_EQ(settings.NumSeconds, 5);  // the settings in memory won
    EXPECT_EQ(settings.ExitBrowseQNumber, 4);

    const std::string text = dir.read("deck.kdd");
    // PriorityList is stored as mode number 2.
    EXPECT_NE(text.find("NoPriority=  2\r\n"), std::string::npos);
    EXPECT_NE(text.find("QOnly=  0\r\n"), std::string::npos);
    EXPECT_NE(text.find("NumSeconds=  5\r\n"), std::string::npos);
    // The record lines stay after the settings.
    EXPECT_TRUE(text.ends_with("AutoATime=  5\r\nQ&A 1 record line\r\n")) << text;
    EXPECT_LT(text.find("AutoATime="), text.find("Q&A 1"));
}

TEST_F(DeckSettingsTest, TestDeckWithoutSettingsKeepsQuestionsOnly) {
    // The same situation with testDeck set: QOnly=1 survives the read and is written into the
    // file.
    files(crlf({"[Kardomat]"}));
    settings.QOnly = 1;
    SettingsContext ctx = context();
    ctx.testDeck = true;
    readDeckSettings(settings, ctx);
    EXPECT_EQ(settings.QOnly, 1);
    // Not flushed, so the written text is checked through the open profile rather than on disk.
    EXPECT_NE(dataFile->text().find("QOnly=  1\r\n"), std::string::npos);
}

TEST_F(DeckSettingsTest, MissingFontNameGivesTheStandardFont) {
    // The question keys lack QFontName, so the whole question font falls back to the standard one
    // (size 12, bold, colour 0) despite the stored size, style and colour; the answer side has a
    // name, so its keys stand.
    files(deckWith({"QFontSize=20", "QFontStyle=[fsItalic][fsUnderline]", "QFontColor=255", "AFontName=Times",
                    "AFontSize=20", "AFontStyle=fsItalic fsStrikeOut", "AFontColor=  65280"}));
    read();
    EXPECT_EQ(settings.QFontName, "Arial");
    EXPECT_EQ(settings.QFontSize, 12);
    EXPECT_EQ(settings.QFontStyle, FontStyle{.bold = true});
    EXPECT_EQ(settings.QFontColor, 0);
    EXPECT_EQ(settings.QPTFontSize, 20);  // the print sizes default to the size as read
    EXPECT_EQ(settings.AFontName, "Times");
    EXPECT_EQ(settings.AFontSize, 20);
    // Style names are found without brackets too, because parseStyleList matches them anywhere in
    // the text.
    EXPECT_EQ(settings.AFontStyle, (FontStyle{.italic = true, .strikeOut = true}));
    EXPECT_EQ(settings.AFontColor, 65280);
    // APCFontSize is not stored, so it takes AFontSize as read, 20.
    EXPECT_EQ(settings.APCFontSize, 20);
}

TEST_F(DeckSettingsTest, ColoursPrintStringsAndFontsAreTakenOnlyFromValidSettings) {
    // NumSeconds=0 fails validation, so the read returns DataError with one warning. The plain
    // keys are stored, but colours, fonts and print strings are taken only from settings that
    // validate and so stay as they were.
    files(deckWith({"NumSeconds=0", "MWCurBkGndColor=255", "QFontName=Times", "PrintResult=123",
                    "CheckCase=1"}));
    const DeckSettings before = settings;
    const SettingsReadResult result = read();
    EXPECT_EQ(result.loadResult, DeckLoadResult::DataError);
    EXPECT_EQ(ui.calls(), std::vector<UiCall>{messageBoxCall(
                              "Data Error",
                              "Error In Display Answer After Value - Must Be An Integer Between 1 and 60 - Please "
                              "Re-enter",
                              MessageIcon::Warning)});
    // The invalid value itself stays in memory as read.
    EXPECT_EQ(settings.NumSeconds, 0);
    EXPECT_EQ(settings.CheckCase, 1);
    EXPECT_EQ(settings.MWCurBkGndColor, before.MWCurBkGndColor);
    EXPECT_EQ(settings.QFontName, before.QFontName);
    EXPECT_EQ(settings.PrintResult, before.PrintResult);
}

TEST_F(DeckSettingsTest, ValuesThatAreNoNumbersReadAsZero) {
    // A value that does not start with digits reads as 0, and digits followed by other text read
    // as their leading number, so "40x" gives 40.
    files(deckWith({"NumSeconds=soon", "MWCurBkGndColor=white", "QCurBkGndColor=  255", "Frequency= 40x"}));
    read();
    EXPECT_EQ(settings.NumSeconds, 0);
    EXPECT_EQ(settings.Frequency, 40);
    // The NumSeconds read as 0 above fails validation, which keeps colours from being taken, so
    // the colours are tried in a file that validates: "white" gives 0 and the blanks before 255
    // are skipped.
    files(deckWith({"MWCurBkGndColor=white", "QCurBkGndColor=  255"}));
    read();
    EXPECT_EQ(settings.MWCurBkGndColor, 0);
    EXPECT_EQ(settings.QCurBkGndColor, 255);
}

TEST_F(DeckSettingsTest, ReadOnlyDeckUsesLargePairs) {
    // A read-only deck reads TwoKLimit=1 as 0.
    files(deckWith({"TwoKLimit=1"}));
    SettingsContext ctx = context();
    ctx.readOnly = true;
    readDeckSettings(settings, ctx);
    EXPECT_EQ(settings.TwoKLimit, 0);
}

TEST_F(DeckSettingsTest, ResumeKeepsTheBrowsePositions) {
    // Resume=1 keeps the stored browse numbers; with Resume=0 both go back to 1 although the file
    // holds 4 and 6.
    files(deckWith({"Resume=1", "EnterBrowseQNumber=4", "ExitBrowseQNumber=6"}));
    read();
    EXPECT_EQ(settings.EnterBrowseQNumber, 4);
    EXPECT_EQ(settings.ExitBrowseQNumber, 6);
    files(deckWith({"Resume=0", "EnterBrowseQNumber=4", "ExitBrowseQNumber=6"}));
    read();
    EXPECT_EQ(settings.EnterBrowseQNumber, 1);
    EXPECT_EQ(settings.ExitBrowseQNumber, 1);
}

TEST_F(DeckSettingsTest, ReadWorksOutTheDerivedValues) {
    // Mode 7 is unscored with a 10 ms question timer, where mode 3 below uses 1000 ms. Interval 5
    // with ratio 15 grows by 1.5 a box: 5, 7.5 to 8, 11.25 to 11, 16.875 to 17, and so on.
    files(crlf({"[Kardomat]", "NoPriority=7", "LeitnerInterval=5", "LeitnerRatio=15", "PseudoMC=1",
                "UnlearnedRollover=1", "STLearnedRollover=1"}));
    read();
    EXPECT_TRUE(derived.unscored);
    EXPECT_EQ(derived.questionTimerMs, 10);
    EXPECT_EQ(derived.leitnerIntervals, (LeitnerIntervals{0, 0, 5, 8, 11, 17, 25, 38, 57, 85}));
    EXPECT_EQ(derived.pseudoMC, 0);  // not in extended mode
    EXPECT_EQ(settings.PseudoMC, 1);  // the stored key is kept and written back
    // Mode 7 is neither list nor range, so the rollover keys set no pool flag.
    EXPECT_EQ(rollovers.rangePool, 0);

    files(crlf({"[Kardomat]", "NoPriority=3", "PseudoMC=1", "PseudoFIB=1", "UnlearnedRollover=1",
                "STLearnedRollover=1"}));
    // A context of its own carries extendedMode, so the fixture field stays false.
    SettingsContext ctx = context();
    ctx.extendedMode = true;
    readDeckSettings(settings, ctx);
    EXPECT_FALSE(derived.unscored);
    EXPECT_EQ(derived.questionTimerMs, 1000);
    EXPECT_EQ(derived.pseudoMC, 1);
    EXPECT_EQ(derived.pseudoFIB, 1);
    // In range mode UnlearnedRollover feeds rangePool and STLearnedRollover feeds outsidePool,
    // while listPool stays 0.
    EXPECT_EQ(rollovers.rangePool, 1);
    EXPECT_EQ(rollovers.outsidePool, 1);
    EXPECT_EQ(rollovers.listPool, 0);
}

TEST_F(DeckSettingsTest, LastDayUsedComesFromTheRecordsFileInMultiUserMode) {
    // Both files carry LastDayUsed with different values, so the result shows which file was
    // asked.
    files(deckWith({"LastDayUsed=20240101"}));
    dir.write("deckAB12.kdd", crlf({"[Kardomat]", "LastDayUsed=20250202"}));
    ProfileFile records(dir.file("deckAB12.kdd"));
    SettingsContext ctx = context();
    // The records file is present for both reads; only MultiUser decides whether its value is
    // used.
    ctx.recordsFile = &records;
    EXPECT_EQ(readDeckSettings(settings, ctx).lastDayUsed, "20240101");
    app.MultiUser = 1;
    EXPECT_EQ(readDeckSettings(settings, ctx).lastDayUsed, "20250202");
}

// The deck file holds application keys too, but the read takes them only from the application
// file. A flag of 30000 falls back to its default, "1" reads as an empty editor path, and a key
// that is absent replaces a leftover value rather than keeping it.
TEST_F(DeckSettingsTest, ReadTakesFiveApplicationKeysFromTheirFile) {
    struct Case {
        std::vector<std::string> lines;
        int useLastOpenDir, allowColorCoding, useStartDir;
        std::string textEditor, graphicsEditor;
    };
    const std::vector<Case> cases = {
        {{}, 1, 0, 0, "", ""},
        {{"UseLastOpenDIR=0", "AllowColorCoding=1", "UseStartDIR=1", "TextEditor=/usr/bin/kate",
          "GraphicsEditor=/usr/bin/gimp"},
         0, 1, 1, "/usr/bin/kate", "/usr/bin/gimp"},
        {{"UseLastOpenDIR=30000", "AllowColorCoding=30000", "TextEditor=1", "GraphicsEditor=1"}, 1, 0, 0, "", ""},
        {{"UseLastOpenDIR=  0", "AllowColorCoding=  1", "UseStartDIR=  0"}, 0, 1, 0, "", ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines{"[Kardomat]"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        files(deckWith({"UseLastOpenDIR=0", "TextEditor=/wrong"}), crlf(lines));
        // Reset each round so that only this round's file shapes the result.
        app = AppSettings{};
        app.StartDIR = dir.path() + "/";  // an existing folder, so that UseStartDIR=1 stands
        app.TextEditor = "left over";
        app.AllowMulti = 1;
        read();
        SCOPED_TRACE(testing::PrintToString(c.lines));
        EXPECT_TRUE(ui.calls().empty());
        EXPECT_EQ(app.UseLastOpenDIR, c.useLastOpenDir);
        EXPECT_EQ(app.AllowColorCoding, c.allowColorCoding);
        EXPECT_EQ(app.UseStartDIR, c.useStartDir);
        EXPECT_EQ(app.TextEditor, c.textEditor);
        EXPECT_EQ(app.GraphicsEditor, c.graphicsEditor);
        EXPECT_EQ(app.AllowMulti, 1);  // read at start-up only
    }
}

// ---------------------------------------------------------------------------
// Conversions

TEST(StyleList, WritesTheStylesInOrderAndFindsThemAnywhere) {
    // Styles are written in the fixed order bold, italic, underline, strike-out, each in brackets;
    // no style gives an empty string.
    EXPECT_EQ(styleListText(FontStyle{}), "");
    EXPECT_EQ(styleListText(FontStyle{.bold = true, .italic = true}), "[fsBold][fsItalic]");
    EXPECT_EQ(styleListText(FontStyle{.bold = true, .italic = true, .underline = true, .strikeOut = true}),
              "[fsBold][fsItalic][fsUnderline][fsStrikeOut]");
    EXPECT_EQ(styleListText(FontStyle{.strikeOut = true}), "[fsStrikeOut]");

    // Parsing looks for each exact, case-sensitive name anywhere in the text, ignoring brackets,
    // commas and other characters, so "[FSBOLD]" and "1" give no style.
    EXPECT_EQ(parseStyleList("1"), FontStyle{});
    EXPECT_EQ(parseStyleList(""), FontStyle{});
    EXPECT_EQ(parseStyleList("fsBold"), FontStyle{.bold = true});
    EXPECT_EQ(parseStyleList("[fsStrikeOut],fsBold"), (FontStyle{.bold = true, .strikeOut = true}));
    EXPECT_EQ(parseStyleList("xfsUnderlinex"), FontStyle{.underline = true});
    EXPECT_EQ(parseStyleList("[FSBOLD]"), FontStyle{});
}

TEST(Colours, NumbersHoldBlueGreenRed) {
    // A colour number is red + green*256 + blue*65536, so 8454143 = 128*65536 + 255*256 + 255
    // splits into red 255, green 255 and blue 128.
    EXPECT_EQ(colourNumber(Rgb{255, 255, 255}), kWhite);
    EXPECT_EQ(colourNumber(Rgb{.red = 1, .green = 2, .blue = 3}), 3 * 65536 + 2 * 256 + 1);
    EXPECT_EQ(colourParts(8454143), (Rgb{.red = 255, .green = 255, .blue = 128}));
    EXPECT_EQ(colourParts(255), (Rgb{.red = 255}));
    EXPECT_EQ(colourParts(0), Rgb{});
}

TEST(LeitnerIntervalTable, GrowsUnroundedAndRoundsHalvesToEven) {
    // The table has ten entries: two zeros, then the interval, each later entry being the previous
    // unrounded value times ratio/10, rounded half to even. For 1 and 25 that is 1, 2.5 to 2, 6.25
    // to 6, 15.625 to 16, and so on up to 610.
    EXPECT_EQ(leitnerIntervalTable(3, 20), (LeitnerIntervals{0, 0, 3, 6, 12, 24, 48, 96, 192, 384}));
    // 4.5 -> 4, then 6.75 10.125 15.19 22.78 34.17 51.26 from the unrounded value.
    EXPECT_EQ(leitnerIntervalTable(3, 15), (LeitnerIntervals{0, 0, 3, 4, 7, 10, 15, 23, 34, 51}));
    // 7.5 -> 8; 2.5 -> 2.
    EXPECT_EQ(leitnerIntervalTable(5, 15), (LeitnerIntervals{0, 0, 5, 8, 11, 17, 25, 38, 57, 85}));
    EXPECT_EQ(leitnerIntervalTable(1, 25), (LeitnerIntervals{0, 0, 1, 2, 6, 16, 39, 98, 244, 610}));
    // Values from a hand-edited file must not overflow.
    EXPECT_EQ(leitnerIntervalTable(9, 999)[9], INT_MAX);
}

TEST(SelectedCategories, SplitsAtCommasWithTheEmptyPieceRule) {
    using Names = std::vector<std::string>;
    struct Case {
        std::string text;
        Names names;
    };
    // Text is split at every comma; a whole text of "1" or "" means no categories, and a final
    // empty piece is dropped, so "a," gives {"a"} while "," gives {""}. "1,2" shows that only a
    // lone "1" counts as the empty marker.
    const std::vector<Case> cases = {
        {"Verbs,Nouns", {"Verbs", "Nouns"}},
        {"1", {}},
        {"", {}},
        {"Verbs", {"Verbs"}},
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"a,", {"a"}},
        {",", {""}},
        {"1,2", {"1", "2"}},
    };
    for (const Case& c : cases) EXPECT_EQ(parseSelectedCategories(c.text), c.names) << '"' << c.text << '"';

    // Every list must survive join then parse, including lists that end in an empty name, which a
    // plain comma join could not carry because parse drops a final empty piece.
    for (const Names& names : {Names{}, Names{"Verbs", "Nouns"}, Names{"a", "", "b"}, Names{"a", ""}, Names{""},
                               Names{"", ""}})
        EXPECT_EQ(parseSelectedCategories(joinSelectedCategories(names)), names) << joinSelectedCategories(names);
    EXPECT_EQ(joinSelectedCategories({"Verbs", "Nouns"}), "Verbs,Nouns");
    EXPECT_EQ(joinSelectedCategories({}), "");
}

// ---------------------------------------------------------------------------
// Validation

struct ValidationCase {
    // One table row: the setup applied to the starting settings, the calling context, the verdict,
    // the warnings expected in order as caption and text, and an optional check of the values left
    // afterwards.
    const char* name;
    std::function<void(DeckSettings&, AppSettings&)> setup;
    // Reading resets a bad range with a reset message and stays Valid, while the options dialog
    // reports the same faults as errors.
    SettingsCaller caller;
    SettingsVerdict verdict;
    std::vector<std::pair<std::string, std::string>> messages;  // caption, text
    std::function<void(const DeckSettings&, const AppSettings&)> check = nullptr;
    // Deck size passed as PairAccess.pairCount; 0 makes an empty deck and the verdict NoPairs.
    int pairCount = 10;
    bool extendedMode = true;  // cheers and jeers can play
};

// Texts must match the recorded calls character for character, because the expected calls are
// compared whole.
const std::string kDisplayAfter =
    "Error In Display Answer After Value - Must Be An Integer Between 1 and 60 - Please Re-enter";
const std::string kFrequency = "Error In Frequency Value - Must Be An Integer Between 0 And 100 - Please Re-enter";
const std::string kLowRange = "Error In Low Range Value - Must Be A Positive Integer - Please Re-enter";
const std::string kRangeOrder =
    "Error In Range Value(s) - Low Range Must Be Less Than High Range - Please Re-enter";
const std::string kLowLeitner = "Error In Low Leitner Box Value - Must Be A Positive Integer - Please Re-enter";
const std::string kLeitnerOrder =
    "Error In Leitner Box Value(s) - Low Leitner Box Must Be Less Than Or Equal To High Leitner Box - Please Re-enter";
const std::string kRangeReset =
    "A Recent Change Made To This Deck Has Caused The LowRange And/Or HighRange Values To Be Invalid.  These Values "
    "Have Been Reset To \"1\" And \"3\" Respectively To Allow Kardomat To Continue Without An Error.  You May Wish To "
    "Change These Settings To Your Desired Values Consistent With The Current Deck Status.";
const std::string kLeitnerReset =
    "A Recent Change Made To This Deck Has Caused The Low Leitner Box And/Or High Leitner Box Values To Be Invalid.  "
    "These Values Have Been Reset To \"1\" And \"3\" Respectively To Allow Kardomat To Continue Without An Error.  "
    "You May Wish To Change These Settings To Your Desired Values Consistent With The Current Deck Status.";
const std::string kRangeCaption = "Low/High Range Settings Changed";
const std::string kLeitnerCaption = "Low/High Leitner Box Range Settings Changed";
const std::string kUnFrequency = "Unlearned Frequency Value Must Be An Integer Between 0 And 100 - Please Re-enter";
const std::string kShortFrequency =
    "Short Term Frequency Value Must Be An Integer Between 0 And 100 - Please Re-enter";
const std::string kLongFrequency = "Long Term Frequency Value Must Be An Integer Between 0 And 100 - Please Re-enter";
const std::string kSum = "Frequency Values Must Add Up To 100 - Please Re-enter";
const std::string kShortThreshold =
    "Unlearned To Short Term Promotion Value Must Be An Integer Between 1 And 9 - Please Re-enter";
const std::string kLongAnsThreshold =
    "Short Term To Long Term Promotion Value Must Be An Integer Between 1 And 9 - Please Re-enter";
const std::string kLongDayThreshold =
    "Number Of Days Threshold Value Must Be An Integer Between 1 And 9 - Please Re-enter";
const std::string kStartDir =
    "The Directory Specified For .KDS Files Does Not Exist - The Last Open .KDS Directory Will Be Used.";
const std::string kGraphicsDir = "The Directory Specified For Graphics Files Does Not Exist.";
const std::string kSoundDir = "The Directory Specified For Audio & Video Files Does Not Exist.";
const std::string kCJDir = "The Directory Specified For Cheers & Jeers Files Does Not Exist.";
const std::string kQOnly =
    "Question Only Cannot Be Used When In Frequency Based On History or Leitner Box Modes.";
const std::string kAutoPilot =
    "The AutoPilot Cannot Be Used When In Frequency Based On History or Leitner Box Modes.";

// Short names that keep each table row on few lines.
constexpr auto Reading = SettingsCaller::Reading;
constexpr auto Dialog = SettingsCaller::OptionsDialog;
constexpr auto Valid = SettingsVerdict::Valid;
constexpr auto Invalid = SettingsVerdict::Invalid;

using Setup = std::function<void(DeckSettings&, AppSettings&)>;
// Builds a setup that assigns one field through a pointer to member; the value is captured by
// copy, so one Setup such as pairKind can serve several rows.
template <class Value>
Setup set(Value DeckSettings::*field, Value value) {
    return [field, value](DeckSettings& s, AppSettings&) { s.*field = value; };
}
// Runs a, then b, so b wins where both set the same field.
Setup both(Setup a, Setup b) {
    return [a, b](DeckSettings& s, AppSettings& app) {
        a(s, app);
        b(s, app);
    };
}

Setup all(std::initializer_list<Setup> setups) {
    // Copied into a vector because the array behind an initializer_list lives only until the call
    // ends, while the returned lambda outlives it.
    std::vector<Setup> list(setups);
    return [list](DeckSettings& s, AppSettings& app) {
        for (const Setup& setup : list) setup(s, app);
    };
}

// Builds the reset message for a stored mode outside the seven, naming key and number:
// ("NoPriority", 99) gives "...(NoPriority=99)...".
std::string modeReset(const char* key, int value) {
    return std::string("The Study Mode Stored For This Deck (") + key + "=" + std::to_string(value) +
           ") Is Not One Of The Seven Study Modes.  It Has Been Reset To 1 (All Pairs Equally) To Allow Kardomat To "
           "Continue Without An Error.";
}

std::vector<ValidationCase> validationCases(const std::string& existingFolder) {
    // A path below the temporary folder that no row creates, used wherever a folder must not
    // exist.
    const std::string missing = existingFolder + "/missing/";
    using S = DeckSettings;
    // UseNamedRange 2 checks LowRange and HighRange against the pair count, 4 checks LowLeitner
    // and HighLeitner against LeitnerBoxes, and 1 and 3 check neither.
    const Setup pairKind = set(&S::UseNamedRange, 2);
    const Setup boxKind = set(&S::UseNamedRange, 4);
    // Every range and box value invalid at once, to show which faults each range kind reports.
    const Setup badRanges = [](S& s, AppSettings&) {
        s.LowRange = 0; s.HighRange = -1; s.LowLeitner = 0; s.HighLeitner = -1; s.LeitnerBoxes = -2;
    };
    // Check helpers for the range or box values left after validation, used where a read resets
    // them.
    const auto ranges = [](int low, int high) {
        return [low, high](const DeckSettings& s, const AppSettings&) {
            EXPECT_EQ(s.LowRange, low);
            EXPECT_EQ(s.HighRange, high);
        };
    };
    const auto boxes = [](int low, int high) {
        return [low, high](const DeckSettings& s, const AppSettings&) {
            EXPECT_EQ(s.LowLeitner, low);
            EXPECT_EQ(s.HighLeitner, high);
        };
    };
    // Seconds, frequency, shares and thresholds report only their first fault and stop the checks
    // there, so seconds 0 with frequency 101 shows only the seconds message. Range and folder
    // faults are listed together, and folder faults stop the mode checks.
    return {
        {"defaults", [](S&, AppSettings&) {}, Reading, Valid, {}},
        {"seconds 0", set(&S::NumSeconds, 0), Reading, Invalid, {{"Data Error", kDisplayAfter}}},
        {"seconds 61", set(&S::NumSeconds, 61), Dialog, Invalid, {{"Data Error", kDisplayAfter}}},
        {"seconds 1", set(&S::NumSeconds, 1), Dialog, Valid, {}},
        {"seconds 60", set(&S::NumSeconds, 60), Dialog, Valid, {}},
        {"frequency -1", set(&S::Frequency, -1), Reading, Invalid, {{"Data Error", kFrequency}}},
        {"frequency 101", set(&S::Frequency, 101), Reading, Invalid, {{"Data Error", kFrequency}}},
        {"frequency 0 and 100", set(&S::Frequency, 100), Dialog, Valid, {}},
        {"only the first of seconds and frequency",
         both(set(&S::NumSeconds, 0), set(&S::Frequency, 101)), Dialog, Invalid, {{"Data Error", kDisplayAfter}}},
        // Pair and box ranges from a dialog: every fault of the range in use is shown.
        {"high range beyond the deck", all({pairKind, set(&S::LowRange, 1), set(&S::HighRange, 9)}), Dialog,
         Invalid,
         {{"Data Error",
           "Error In High Range Value - High Range Must Be <= 5, The Highest Q/A Pair Number - Please Re-enter"}},
         ranges(1, 9), 5},
        {"low range 0 and not below high", all({pairKind, set(&S::LowRange, 0), set(&S::HighRange, 0)}), Dialog,
         Invalid, {{"Data Error", kLowRange}, {"Data Error", kRangeOrder}}},
        {"low range equal to high", all({pairKind, set(&S::LowRange, 3), set(&S::HighRange, 3)}), Dialog, Invalid,
         {{"Data Error", kRangeOrder}}},
        {"low box 0", all({boxKind, set(&S::LowLeitner, 0), set(&S::HighLeitner, 2)}), Dialog, Invalid,
         {{"Data Error", kLowLeitner}}},
        {"boxes reversed", all({boxKind, set(&S::LowLeitner, 3), set(&S::HighLeitner, 2)}), Dialog, Invalid,
         {{"Data Error", kLeitnerOrder}}},
        {"equal boxes", all({boxKind, set(&S::LowLeitner, 2), set(&S::HighLeitner, 2)}), Dialog, Valid, {}},
        {"high box beyond the boxes", all({boxKind, set(&S::HighLeitner, 6), set(&S::LeitnerBoxes, 5)}), Dialog,
         Invalid,
         {{"Data Error",
           "Error In High Leitner Box Value - This Value Must Be <= 5, The Number Of The Highest Allowed Leitner Box "
           "- Please Re-enter"}}},
        {"several pair range faults, all shown", all({pairKind, badRanges}), Dialog, Invalid,
         {{"Data Error", kLowRange}, {"Data Error", kRangeOrder}}},
        {"several box range faults, all shown", all({boxKind, badRanges}), Dialog, Invalid,
         {{"Data Error", kLowLeitner}, {"Data Error", kLeitnerOrder},
          {"Data Error",
           "Error In High Leitner Box Value - This Value Must Be <= -2, The Number Of The Highest Allowed Leitner "
           "Box - Please Re-enter"}}},
        // A range that is not in use is not looked at, neither from a dialog
        // nor when reading.
        {"by category: neither range", all({set(&S::UseNamedRange, 1), badRanges}), Dialog, Valid, {},
         [](const DeckSettings& s, const AppSettings&) { EXPECT_EQ(s.LowRange, 0); }},
        {"entire deck: neither range", all({set(&S::UseNamedRange, 3), badRanges}), Reading, Valid, {},
         [](const DeckSettings& s, const AppSettings&) {
             // Entire-deck mode leaves even the negative values untouched.
             EXPECT_EQ(s.HighRange, -1);
             EXPECT_EQ(s.HighLeitner, -1);
         }},
        {"pair numbers: not the boxes", all({pairKind, set(&S::HighLeitner, 8)}), Dialog, Valid, {}},
        {"Leitner boxes: not the pairs", all({boxKind, set(&S::HighRange, 80)}), Dialog, Valid, {}},
        {"a deck of one pair opens with its default range", [](S&, AppSettings&) {}, Reading, Valid, {}, nullptr,
         1},
        {"a deck of two pairs opens with its default range", [](S&, AppSettings&) {}, Reading, Valid, {}, nullptr,
         2},
        // Reading repairs them.
        {"reading: high range beyond the deck", both(pairKind, set(&S::HighRange, 9)), Reading, Valid,
         {{kRangeCaption, kRangeReset}}, ranges(1, 3), 5},
        {"reading: low range 0", both(pairKind, set(&S::LowRange, 0)), Reading, Valid,
         {{kRangeCaption, kRangeReset}}, ranges(1, 3)},
        {"reading: range reversed", all({pairKind, set(&S::LowRange, 5), set(&S::HighRange, 4)}), Reading, Valid,
         {{kRangeCaption, kRangeReset}}, ranges(1, 3)},
        {"reading: pair numbers in a deck of two pairs", pairKind, Reading, Valid, {{kRangeCaption, kRangeReset}},
         ranges(1, 3), 2},
        {"reading: boxes", all({boxKind, set(&S::HighLeitner, 6), set(&S::LeitnerBoxes, 5)}), Reading, Valid,
         {{kLeitnerCaption, kLeitnerReset}}, boxes(1, 3)},
        {"reading: low box 0", both(boxKind, set(&S::LowLeitner, 0)), Reading, Valid,
         {{kLeitnerCaption, kLeitnerReset}}, boxes(1, 3)},
        {"a dialog repairs once the settings are invalid",
         all({pairKind, set(&S::NumSeconds, 0), set(&S::HighRange, 11)}), Dialog, Invalid,
         {{"Data Error", kDisplayAfter}, {kRangeCaption, kRangeReset}}, ranges(1, 3)},
        {"empty deck: the range comes first, nothing else is checked",
         all({pairKind, set(&S::NumSeconds, 0), set(&S::UnFrequency, 500)}), Reading, SettingsVerdict::NoPairs,
         {{kRangeCaption, kRangeReset}}, nullptr, 0},
        {"empty deck studied whole: nothing is checked",
         all({set(&S::NumSeconds, 0), set(&S::UnFrequency, 500)}), Reading, SettingsVerdict::NoPairs, {}, nullptr,
         0},
        // Learning shares and thresholds: the first fault only.
        {"unlearned -1", set(&S::UnFrequency, -1), Reading, Invalid, {{"Data Error", kUnFrequency}}},
        {"unlearned 101", set(&S::UnFrequency, 101), Dialog, Invalid, {{"Data Error", kUnFrequency}}},
        {"short term 101", set(&S::ShortFrequency, 101), Reading, Invalid, {{"Data Error", kShortFrequency}}},
        {"long term -5", set(&S::LongFrequency, -5), Reading, Invalid, {{"Data Error", kLongFrequency}}},
        {"shares add to 110", set(&S::UnFrequency, 90), Reading, Invalid, {{"Data Error", kSum}}},
        {"shares add to 90", set(&S::ShortFrequency, 0), Reading, Invalid, {{"Data Error", kSum}}},
        {"shares 100/0/0", [](S& s, AppSettings&) { s.UnFrequency = 100; s.ShortFrequency = 0; s.LongFrequency = 0; },
         Reading, Valid, {}},
        {"huge shares", [](S& s, AppSettings&) { s.UnFrequency = INT_MAX; s.ShortFrequency = INT_MAX; },
         Reading, Invalid, {{"Data Error", kUnFrequency}}},
        {"short threshold 0", set(&S::ShortThreshold, 0), Reading, Invalid, {{"Data Error", kShortThreshold}}},
        {"short threshold 10", set(&S::ShortThreshold, 10), Reading, Invalid, {{"Data Error", kShortThreshold}}},
        {"answer threshold 0", set(&S::LongAnsThreshold, 0), Reading, Invalid, {{"Data Error", kLongAnsThreshold}}},
        {"answer threshold 10", set(&S::LongAnsThreshold, 10), Dialog, Invalid,
         {{"Data Error", kLongAnsThreshold}}},
        {"day threshold 0", set(&S::LongDayThreshold, 0), Reading, Invalid, {{"Data Error", kLongDayThreshold}}},
        {"day threshold 10", set(&S::LongDayThreshold, 10), Reading, Invalid, {{"Data Error", kLongDayThreshold}}},
        {"thresholds 1 and 9", [](S& s, AppSettings&) { s.ShortThreshold = 1; s.LongAnsThreshold = 9; }, Reading,
         Valid, {}},
        {"share fault hides a threshold fault", both(set(&S::UnFrequency, 101), set(&S::ShortThreshold, 0)), Reading,
         Invalid, {{"Data Error", kUnFrequency}}},
        // Folders.
        {"missing start folder falls back to the last folder",
         [missing](S&, AppSettings& a) { a.UseStartDIR = 1; a.UseLastOpenDIR = 0; a.StartDIR = missing; }, Dialog,
         Valid, {{"Options Data Error", kStartDir}},
         [](const DeckSettings&, const AppSettings& a) {
             // A missing start folder is reported but leaves the verdict Valid; the application
             // switches to the last open folder instead.
             EXPECT_EQ(a.UseStartDIR, 0);
             EXPECT_EQ(a.UseLastOpenDIR, 1);
         }},
        {"existing start folder",
         [existingFolder](S&, AppSettings& a) { a.UseStartDIR = 1; a.StartDIR = existingFolder + "/"; },
         Dialog, Valid, {}},
        {"unused missing folders", [missing](S& s, AppSettings& a) {
             // Each folder here has its Use flag off, so its absence is never looked at.
             a.StartDIR = missing; s.GraphicsDIR = missing; s.SoundDIR = missing; s.CJDIR = missing; },
         Reading, Valid, {}},
        {"every folder missing", [missing](S& s, AppSettings& a) {
             // Start, graphics, sound and cheers folders are reported in that order; the sound
             // path "1" and the empty cheers path both count as missing.
             a.UseStartDIR = 1; a.StartDIR = missing;
             s.UseGraphicsDIR = 1; s.GraphicsDIR = missing;
             s.UseSoundDIR = 1; s.SoundDIR = "1";
             s.UseCJDIR = 1; s.CJDIR = ""; },
         Dialog, Invalid,
         {{"Options Data Error", kStartDir}, {"Options Data Error", kGraphicsDir}, {"Options Data Error", kSoundDir},
          {"Options Data Error", kCJDir}}},
        {"missing cheers folder outside extended mode", [missing](S& s, AppSettings&) {
             // Reading reports no missing cheers folder here with extendedMode false, nor in the
             // next row with it true.
             s.UseCJDIR = 1; s.CJDIR = missing; },
         Reading, Valid, {}, nullptr, 10, false},
        {"missing cheers folder does not stop a deck opening", [missing](S& s, AppSettings&) {
             s.UseCJDIR = 1; s.CJDIR = missing; },
         Reading, Valid, {}},
        {"sound folder missing", [missing](S& s, AppSettings&) { s.UseSoundDIR = 1; s.SoundDIR = missing; },
         Reading, Invalid, {{"Options Data Error", kSoundDir}}},
        {"existing folders", [existingFolder](S& s, AppSettings&) {
             s.UseGraphicsDIR = s.UseSoundDIR = s.UseCJDIR = 1;
             s.GraphicsDIR = s.SoundDIR = s.CJDIR = existingFolder + "/"; },
         Reading, Valid, {}},
        {"folders not checked after a share fault", [missing](S& s, AppSettings&) {
             // UnFrequency 0 makes the shares add up to 0 + 10 + 10 = 20, so the sum message ends
             // the checks before the missing graphics folder is seen.
             s.UnFrequency = 0; s.UseGraphicsDIR = 1; s.GraphicsDIR = missing; },
         Reading, Invalid, {{"Data Error", kSum}}},
        // Modes that pace themselves.
        {"history with questions only", both(set(&S::NoPriority, StudyMode::History), set(&S::QOnly, 1)), Dialog, Invalid,
         {{"Options Data Error", kQOnly}}},
        {"Leitner with autopilot", both(set(&S::NoPriority, StudyMode::Leitner), set(&S::AutoPilot, 1)), Reading, Invalid,
         {{"Options Data Error", kAutoPilot}}},
        {"history with both", [](S& s, AppSettings&) { s.NoPriority = StudyMode::History; s.QOnly = 1; s.AutoPilot = 1; }, Dialog,
         Invalid, {{"Options Data Error", kQOnly}, {"Options Data Error", kAutoPilot}}},
        {"range mode with both", [](S& s, AppSettings&) { s.NoPriority = StudyMode::Range; s.QOnly = 1; s.AutoPilot = 1; }, Dialog,
         Valid, {}},
        // A mode number outside the seven is put back to mode 1.
        {"mode 99", set(&S::NoPriority, studyModeOf(99)), Reading, Valid,
         {{"Study Mode Setting Changed", modeReset("NoPriority", 99)}},
         [](const DeckSettings& s, const AppSettings&) { EXPECT_EQ(s.NoPriority, StudyMode::AllEqual); }},
        {"mode 0 and a return to browsing", both(set(&S::NoPriority, studyModeOf(0)),
                                                 set(&S::PriorityFromBrowse, StudyMode::Browse)), Reading, Valid,
         {{"Study Mode Setting Changed", modeReset("NoPriority", 0)},
          {"Study Mode Setting Changed", modeReset("PriorityFromBrowse", 6)}},
         [](const DeckSettings& s, const AppSettings&) { EXPECT_EQ(s.PriorityFromBrowse, StudyMode::AllEqual); }},
        {"modes 6 and 7 are modes", both(set(&S::NoPriority, StudyMode::Browse),
                                         set(&S::PriorityFromBrowse, StudyMode::FastTimed)), Reading, Valid, {}},
        {"modes not checked after a folder fault", [missing](S& s, AppSettings&) {
             // From the dialog the missing cheers folder is reported, and the History with QOnly
             // fault behind it is never checked.
             s.NoPriority = StudyMode::History; s.QOnly = 1; s.UseCJDIR = 1; s.CJDIR = missing; },
         Dialog, Invalid, {{"Options Data Error", kCJDir}}},
    };
}

TEST(ValidateSettings, ShowsEachMessageAndRepairsInOrder) {
    // One folder for the whole table; rows take their existing and missing paths from it.
    TempDir folder;
    for (const ValidationCase& c : validationCases(folder.path())) {
        SCOPED_TRACE(c.name);
        DeckSettings settings;
        // Starts at 3, the read default, rather than the struct's 1, so box rows begin from the
        // range a read would give.
        settings.HighLeitner = 3;
        AppSettings app;
        c.setup(settings, app);
        ScriptedUi ui;
        const SettingsVerdict verdict =
            validateSettings(c.caller, settings, app, PairAccess{.pairCount = c.pairCount}, ui, c.extendedMode);
        EXPECT_EQ(verdict, c.verdict);
        std::vector<UiCall> expected;
        // Every expected message is a warning box, in the listed order.
        for (const auto& [caption, text] : c.messages)
            expected.push_back(messageBoxCall(caption, text, MessageIcon::Warning));
        EXPECT_EQ(ui.calls(), expected);
        // Runs after the messages, so it sees the values as validation left them.
        if (c.check) c.check(settings, app);
    }
}

TEST(ValidateSettings, ReenablesADeckWithoutEnabledPairs) {
    struct Case {
        int numSeconds;
        bool anyEnabled;
        int pairCount;
        bool expectReenable;
    };
    // A deck with pairs, valid seconds and none enabled is re-enabled once; a seconds fault, an
    // enabled pair or an empty deck prevents it.
    for (const Case& c : {Case{5, false, 10, true}, Case{5, true, 10, false}, Case{0, false, 10, false},
                          Case{5, false, 0, false}}) {
        DeckSettings settings;
        settings.HighLeitner = 3;
        settings.NumSeconds = c.numSeconds;
        settings.UnFrequency = 500;  // checked after the re-enabling
        AppSettings app;
        ScriptedUi ui;
        int reenabled = 0;
        PairAccess pairs{.pairCount = c.pairCount,
                         .anyPairEnabled = [&] { return c.anyEnabled; },
                         .reenableDisabledPairs = [&] {
                             ++reenabled;
                             ui.showMessage("re-enabled");
                         }};
        validateSettings(SettingsCaller::DisablingPairs, settings, app, pairs, ui, false);
        EXPECT_EQ(reenabled, c.expectReenable ? 1 : 0);
        if (c.expectReenable) {
            EXPECT_EQ(ui.calls(), (std::vector<UiCall>{
                                      messageBoxCall("No Enabled Questions",
                                                     "There Are Now No Enabled Questions - All Questions Will Be "
                                                     "Re-enabled",
                                                     MessageIcon::Warning),
                                      plainMessage("re-enabled"),
                                      messageBoxCall("Data Error", kUnFrequency, MessageIcon::Warning)}));
        }
    }
}

TEST_F(DeckSettingsTest, CheersThatCannotPlayDoNotStopTheDeck) {
    // The cheers folder named here does not exist, and both rates are below 1.
    const std::vector<std::string> cheers = {"EnableC=  1", "EnableJ=  1", "CRate=  0", "JRate= -3", "UseCJDIR=  1",
                                             "CJDIR=" + dir.file("missing") + "/"};
    files(deckWith(cheers));
    EXPECT_EQ(read().loadResult, DeckLoadResult::Ok);
    EXPECT_TRUE(ui.calls().empty());
    EXPECT_EQ(derived.cheerRate, 1);  // below 1: every answer
    EXPECT_EQ(derived.jeerRate, 1);
    EXPECT_EQ(settings.CRate, 0);  // kept as stored
    EXPECT_EQ(settings.JRate, -3);

    // In extended mode they play; a folder that went away still lets the
    // deck open (the cheers then come from the program's own folder).
    extendedMode = true;
    // Reopened after extendedMode is set, and read() builds a new context, so this read sees the
    // change.
    files(deckWith(cheers));
    EXPECT_EQ(read().loadResult, DeckLoadResult::Ok);
    EXPECT_TRUE(ui.calls().empty());
}

TEST_F(DeckSettingsTest, ReadReportsTheVerdictAsLoadResult) {
    struct Case {
        std::vector<std::string> lines;
        int pairs;
        DeckLoadResult result;
    };
    // Valid becomes Ok, Invalid becomes DataError and NoPairs stays NoPairs; a high range that
    // reading resets still gives Ok.
    const std::vector<Case> cases = {
        {{}, 10, DeckLoadResult::Ok},
        {{"Frequency=200"}, 10, DeckLoadResult::DataError},
        {{"LongDayThreshold=0"}, 10, DeckLoadResult::DataError},
        {{"HighRange=9"}, 5, DeckLoadResult::Ok},  // repaired
        {{}, 0, DeckLoadResult::NoPairs},
    };
    for (const Case& c : cases) {
        files(deckWith(c.lines));
        // Set before read(), whose new context passes it on to validation.
        pairCount = c.pairs;
        ui.clearCalls();
        EXPECT_EQ(read().loadResult, c.result) << testing::PrintToString(c.lines);
    }
}

// ---------------------------------------------------------------------------
// Test decks

TEST(ApplyTestSettings, FixesTheStudySettingsAndTakesTheDisplayFromTheOptionsFile) {
    TempDir dir;
    // Test settings pin the study options to fixed values whatever the deck held, and take the
    // display keys from the options file's second section, with absent keys at their read
    // defaults. Keys there outside the display set, such as NumSeconds, Resume, EnableComments and
    // ConfirmDelete, have no effect.
    dir.write("TEST.CFG", crlf({"[Test Options]", "TestName=Capitals", "[Kardomat]", "Center=1", "SyncWin=0",
                                "QLeft=-3", "AHeight=500", "MWCurBkGndColor=255", "IntCurBkGndColor=  65280",
                                "QFontName=Times", "QFontSize=14", "QFontStyle=[fsItalic]", "QFontColor=255",
                                "AFontSize=30", "EnableTips=0", "AutoPlayAudio=0", "NumSeconds=30", "Resume=1",
                                "EnableComments=1", "ConfirmDelete=0", "ShowGlossary=0", "UseFirstCharacter=2"}));
    ProfileFile options(dir.file("TEST.CFG"));
    DeckSettings s;
    // Each flag the test settings clear starts at 1 here, and the numeric study values start away
    // from the applied ones, so every check below shows a change.
    for (int* field : {&s.QOnly, &s.AnsFirst, &s.RandAnsFirst, &s.IncludeDisabled, &s.UseTimer, &s.ShowCountdown,
                       &s.Resume, &s.OnePass, &s.Reverse, &s.GoToMode, &s.RandomizeMC, &s.ContinueOnCorrect,
                       &s.NoComment, &s.EnableC, &s.EnableJ, &s.AutoPilot, &s.UnlearnedRollover,
                       &s.STLearnedRollover, &s.LTLearnedRollover})
        *field = 1;
    s.NoPriority = StudyMode::Leitner;
    s.NumSeconds = 9;
    s.Numerical = 0;
    s.Frequency = 20;
    s.LowRange = 4;
    s.HighRange = 8;
    s.UseNamedRange = 1;
    s.PromoMessage = 2;
    s.UnFrequency = 0;
    s.ShortFrequency = 50;
    s.LongFrequency = 50;
    s.ShortThreshold = s.LongAnsThreshold = s.LongDayThreshold = 7;
    s.ClearFIB = 0;
    s.AutoQTime = s.AutoATime = 9;
    s.ConfirmDelete = 1;
    AppSettings app;
    // MultiUser and StoreLocal are cleared as well.
    app.MultiUser = 1;
    app.StoreLocal = 1;

    // Also returns the glossary keys read from the same section.
    const TestGlossarySettings glossary = applyTestSettings(options, s, app);

    for (const int* field : {&s.QOnly, &s.AnsFirst, &s.RandAnsFirst, &s.IncludeDisabled, &s.UseTimer,
                             &s.ShowCountdown, &s.Resume, &s.OnePass, &s.Reverse, &s.GoToMode, &s.RandomizeMC,
                             &s.ContinueOnCorrect, &s.NoComment, &s.EnableC, &s.EnableJ, &s.AutoPilot,
                             &s.UnlearnedRollover, &s.STLearnedRollover, &s.LTLearnedRollover, &s.PromoMessage,
                             &s.EnableComments})
        EXPECT_EQ(*field, 0);
    EXPECT_EQ(s.NoPriority, StudyMode::AllEqual);
    EXPECT_EQ(s.NumSeconds, 5);
    EXPECT_EQ(s.Numerical, 1);
    EXPECT_EQ(s.Frequency, 50);
    EXPECT_EQ(s.LowRange, 1);
    EXPECT_EQ(s.HighRange, 3);
    EXPECT_EQ(s.UseNamedRange, 3);
    EXPECT_EQ(s.RangeName, "None");
    EXPECT_EQ(s.UnFrequency, 80);
    EXPECT_EQ(s.ShortFrequency, 10);
    EXPECT_EQ(s.LongFrequency, 10);
    EXPECT_EQ(s.ShortThreshold, 2);
    EXPECT_EQ(s.LongAnsThreshold, 2);
    EXPECT_EQ(s.LongDayThreshold, 2);
    EXPECT_EQ(s.ClearFIB, 1);
    EXPECT_EQ(s.AutoQTime, 5);
    EXPECT_EQ(s.AutoATime, 5);
    EXPECT_EQ(app.MultiUser, 0);
    EXPECT_EQ(app.StoreLocal, 0);
    EXPECT_EQ(s.ConfirmDelete, 1);  // not one of the test's keys

    // Display keys from the options file, missing ones at their read defaults.
    EXPECT_EQ(s.Center, 1);
    EXPECT_EQ(s.SyncWin, 0);
    EXPECT_EQ(s.CheckCase, 0);
    // QLeft keeps -3, since nothing clamps window places here.
    EXPECT_EQ(s.QLeft, -3);
    EXPECT_EQ(s.QWidth, 610);
    EXPECT_EQ(s.AHeight, 500);
    EXPECT_EQ(s.MWCurBkGndColor, 255);
    // The absent background reads as white, its read default.
    EXPECT_EQ(s.QCurBkGndColor, kWhite);
    EXPECT_EQ(s.IntCurBkGndColor, 65280);
    EXPECT_EQ(s.QFontName, "Times");
    EXPECT_EQ(s.QFontSize, 14);
    EXPECT_EQ(s.QFontStyle, FontStyle{.italic = true});
    EXPECT_EQ(s.QFontColor, 255);
    EXPECT_EQ(s.AFontName, "Arial");  // missing name: the standard font, whatever the size says
    EXPECT_EQ(s.AFontSize, 12);
    EXPECT_EQ(s.AFontStyle, FontStyle{.bold = true});
    EXPECT_EQ(s.EnableTips, 0);
    EXPECT_EQ(s.AutoPlayAudio, 0);
    EXPECT_EQ(s.EnableHints, 1);
    // ShowGlossary and UseFirstCharacter come from the file; UseGlossarySet is absent and reads as
    // 1.
    EXPECT_EQ(glossary.ShowGlossary, 0);
    EXPECT_EQ(glossary.UseFirstCharacter, 2);
    EXPECT_EQ(glossary.UseGlossarySet, 1);
}

}  // namespace
