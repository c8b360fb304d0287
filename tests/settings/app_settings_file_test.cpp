/*
 * Tests for reading the program's settings at startup, writing them back when the main window
 * closes, finding the settings file, and turning font styles into text and back. SettingsFixture
 * builds a private folder tree for each test; a test writes the settings text, runs
 * readAppSettingsAtStartup or writeAppSettingsOnClose, and then checks two things. The values in
 * memory are compared through dump. The file is compared byte for byte, so key order, CRLF line
 * ends and padded numbers such as "  700" are all part of what is checked.
 */
#include "settings/app_settings_file.h"
#include "settings/font_style.h"

#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "util/folders.h"

#include <gtest/gtest.h>

#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every field of the settings as one line each, so that a difference shows by name.
std::string dump(const AppSettings& a) {
    // Writes one field per line, so a failed EXPECT_EQ between two dumps names the field that
    // differs. The sixteen colours share one line, joined without separators.
    std::ostringstream out;
    out << "MainLeft=" << a.MainLeft << "\nMainTop=" << a.MainTop << "\nMainWidth=" << a.MainWidth
        << "\nMainHeight=" << a.MainHeight << "\nMainSkin=" << a.MainSkin << "\nAllowColorCoding=" << a.AllowColorCoding
        << "\nStartDIR=" << a.StartDIR << "\nUseLastOpenDIR=" << a.UseLastOpenDIR << "\nUseStartDIR=" << a.UseStartDIR
        << "\nAllowMulti=" << a.AllowMulti << "\nIAmFirst=" << a.IAmFirst << "\nAutoSavePair=" << a.AutoSavePair
        << "\nAutoResetPage=" << a.AutoResetPage << "\nUpdateGrid=" << a.UpdateGrid << "\nFindUp=" << a.FindUp
        << "\nIncludeRTF=" << a.IncludeRTF << "\nIncludeCategories=" << a.IncludeCategories
        << "\nWholeWords=" << a.WholeWords << "\nMatchCase=" << a.MatchCase
        << "\nEnableStartupTips=" << a.EnableStartupTips << "\nLastStartupTip=" << a.LastStartupTip
        << "\nImageSet=" << a.ImageSet << "\nReadQuestionsAloud=" << a.ReadQuestionsAloud << "\nColors=" << a.ColorA << a.ColorB << a.ColorC << a.ColorD << a.ColorE
        << a.ColorF << a.ColorG << a.ColorH << a.ColorI << a.ColorJ << a.ColorK << a.ColorL << a.ColorM << a.ColorN
        << a.ColorO << a.ColorP << "\nWFontName=" << a.WFontName << "\nWFontSize=" << a.WFontSize
        << "\nWFontStyle=" << a.WFontStyle << "\nWFontColor=" << a.WFontColor << "\nMultiUser=" << a.MultiUser
        << "\nStoreLocal=" << a.StoreLocal << "\nTextEditor=" << a.TextEditor
        << "\nGraphicsEditor=" << a.GraphicsEditor << "\nPackagePassword=" << a.PackagePassword;
    // One line per recent path, so a missing, extra or reordered path shows as its own line.
    for (const std::string& path : a.UsedFilePath) out << "\nUsedFilePath=" << path;
    // The four editor numbers share one line, in the order left, top, width, height.
    out << "\nEditor=" << a.EditorLeft << "," << a.EditorTop << "," << a.EditorWidth << "," << a.EditorHeight;
    return out.str();
}

// A program folder and a system folder below one temporary folder, the
// current folder beside them, and the settings file in the program folder.
struct SettingsFixture {
    // Each fixture has its own temporary folder, so tests and loop cases never see each other's
    // files.
    TempDir dir;
    // Both folders end in a slash, so the tests can add names directly, as in programDir +
    // "Skins".
    Folders folders{dir.path() + "/prog/", dir.path() + "/sys/"};
    std::string currentFolder = dir.path() + "/cwd";
    // The same file that text() and setText reach through the relative path "prog/kardomat.ini".
    std::string settingsPath = dir.path() + "/prog/kardomat.ini";

    // Creates the program, system and current folders up front, so a test only has to add the
    // files it needs.
    SettingsFixture() {
        for (const std::string& f : {folders.programDir, folders.systemDir, currentFolder}) forceFolders(f);
    }
    std::string text() const { return dir.read("prog/kardomat.ini"); }
    void setText(const std::string& text) const { dir.write("prog/kardomat.ini", text); }

    // Opens a new AppProfile on each call, so a read sees whatever an earlier read wrote to disk.
    // It starts from a default AppSettings, so any key that is not read keeps its built-in value.
    AppSettings read() const {
        AppProfile file(settingsPath);
        AppSettings app;
        readAppSettingsAtStartup(file, app, folders, currentFolder);
        return app;
    }
};

// The file a first start should leave behind. IAmFirst is written before the read, so it comes
// first; every other key follows in the order the read writes its defaults. Keys the read fills in
// without writing them back do not appear.
constexpr const char* kFreshFile =
    "[Kardomat]\r\n"
    "IAmFirst=1\r\n"
    "MainLeft=10\r\n"
    "MainTop=10\r\n"
    "MainWidth=600\r\n"
    "MainHeight=240\r\n"
    "MainSkin=Blue Glow\r\n"
    "AllowColorCoding=1\r\n"
    "StartDIR=\r\n"
    "UseLastOpenDIR=1\r\n"
    "AllowMulti=0\r\n"
    "UseStartDIR=0\r\n"
    "AutoSavePair=1\r\n"
    "AutoResetPage=0\r\n"
    "UpdateGrid=1\r\n"
    "FindUp=0\r\n"
    "IncludeRTF=0\r\n"
    "IncludeCategories=0\r\n"
    "WholeWords=0\r\n"
    "MatchCase=0\r\n"
    "MultiUser=0\r\n"
    "StoreLocal=0\r\n";

// Two starts in a row. The second finds every key present, so the file must come out byte for byte
// the same.
TEST(StartupSettingsRead, FreshStartFillsTheFileInOrderAndASecondStartWritesNothing) {
    SettingsFixture f;
    forceFolders(f.folders.programDir + "Skins");
    f.dir.write("prog/Skins/Blue Glow.skn", "[Colors]\n");  // shipped with the program
    {
        // The single-copy rule writes IAmFirst before the settings are read.
        AppProfile singleCopy(appSettingsFileIn(f.folders.programDir));
        // Stands in for the single-copy check that runs before the settings are read; it puts
        // IAmFirst at the top of an otherwise empty file.
        singleCopy.writeAppSetting("IAmFirst", "1");
        // The value must be on disk before the read; otherwise IAmFirst would be written back in
        // its read-order place, as the next test shows.
        ASSERT_TRUE(singleCopy.flush());
    }
    EXPECT_EQ(dump(f.read()), dump(AppSettings{}));
    EXPECT_EQ(f.text(), kFreshFile);

    // Same values and same text a second time, so the read does not rewrite keys that are already
    // present.
    EXPECT_EQ(dump(f.read()), dump(AppSettings{}));
    EXPECT_EQ(f.text(), kFreshFile);
}

TEST(StartupSettingsRead, WithoutTheSingleCopyWriteIAmFirstIsWrittenBackInItsPlace) {
    SettingsFixture f;
    f.read();
    // The search string pins IAmFirst between AllowMulti and UseStartDIR, which is where the read
    // handles it.
    EXPECT_NE(f.text().find("AllowMulti=0\r\nIAmFirst=1\r\nUseStartDIR=0\r\n"), std::string::npos) << f.text();
}

TEST(StartupSettingsRead, ReadsStoredValuesMarkersAndLimits) {
    SettingsFixture f;
    f.setText(
        "[kardomat]\r\n"
        "MainLeft=-20\r\n"          // negative positions are kept
        "MainTop=30000\r\n"         // the missing-key marker: default, written back
        "MainWidth=  700\r\n"       // right-aligned form
        "MainHeight= 300 \r\n"
        "AllowColorCoding=abc\r\n"  // not a number: 0, present, so no write-back
        "StartDIR=/home/ann/decks/\r\n"
        "UseLastOpenDIR=  0\r\n"
        "AllowMulti=  0\r\n"
        "IAmFirst=0\r\n"
        "UseStartDIR=  1\r\n"
        "AutoSavePair=0\r\n"
        "AutoResetPage=1\r\n"
        "UpdateGrid=0\r\n"
        "FindUp=1\r\n"
        "IncludeRTF=1\r\n"
        "IncludeCategories=1\r\n"
        "WholeWords=1\r\n"
        "MatchCase=1\r\n"
        "EnableStartupTips=30000\r\n"  // marker, but no write-back for this key
        "LastStartupTip=  7\r\n"
        "ImageSet=  3\r\n"
        "ColorA=808022\r\n"  // counts as missing: the built-in colour stays
        "ColorB=112233\r\n"
        "ColorK=445566778899\r\n"  // six characters
        "WFontName=Liberation Sans With A Name Longer Than Allowed\r\n"
        "WFontSize=  12\r\n"
        "WFontStyle=[fsBold][fsUnderline]\r\n"
        "WFontColor=  16711680\r\n"
        "MultiUser=0\r\n"
        "StoreLocal=1\r\n"  // acts as 0 while MultiUser is 0
        "TextEditor=1\r\n"  // the marker of a missing editor
        "GraphicsEditor=/usr/bin/gimp\r\n"
        "PackagePassword=Secret12\r\n"
        "ReadQuestionsAloud=  1\r\n");
    // Kept so the expected file can be built by editing the original text instead of writing it
    // out again.
    const std::string before = f.text();
    const AppSettings app = f.read();

    AppSettings want;
    want.MainLeft = -20;
    // 30000 stands for a missing key, so the default 10 is used, and the key is written back
    // later.
    want.MainTop = 10;
    want.MainWidth = 700;
    want.MainHeight = 300;
    // MainSkin is absent from the input, so the default skin name is used and then appended to the
    // file.
    want.MainSkin = "Blue Glow";
    // "abc" is not a number, so the value reads as 0. The key is present, so nothing is written
    // back.
    want.AllowColorCoding = 0;
    want.StartDIR = "/home/ann/decks/";
    want.UseLastOpenDIR = 0;
    want.IAmFirst = 0;
    want.UseStartDIR = 1;
    want.AutoSavePair = 0;
    want.AutoResetPage = 1;
    want.UpdateGrid = 0;
    want.FindUp = 1;
    want.IncludeRTF = 1;
    want.IncludeCategories = 1;
    want.WholeWords = 1;
    want.MatchCase = 1;
    want.LastStartupTip = 7;
    want.ImageSet = 3;
    want.ColorB = "112233";
    // Only the first six of the twelve characters are kept.
    want.ColorK = "445566";
    // The name is cut to its first 32 characters.
    want.WFontName = "Liberation Sans With A Name Long";
    want.WFontSize = 12;
    want.WFontStyle = "[fsBold][fsUnderline]";
    want.WFontColor = "16711680";
    // StoreLocal=1 in the file becomes 0 because MultiUser is 0.
    want.StoreLocal = 0;
    want.GraphicsEditor = "/usr/bin/gimp";
    want.PackagePassword = "Secret12";
    want.ReadQuestionsAloud = 1;
    // EnableStartupTips, ColorA and TextEditor are not set here, so their defaults must survive
    // the stored 30000, 808022 and 1.
    EXPECT_EQ(dump(app), dump(want));

    // Only the missing MainTop and MainSkin were written back; a new key goes last.
    std::string expected = before;
    // 13 is the length of "MainTop=30000". The line is rewritten in place, and the value is
    // written without padding.
    expected.replace(expected.find("MainTop=30000"), 13, "MainTop=10");
    // A key that was not in the file goes after the last line.
    expected += "MainSkin=Blue Glow\r\n";
    EXPECT_EQ(f.text(), expected);
}

// A present but empty StartDIR stays empty instead of taking a default. A missing PackagePassword
// gets its default in memory only.
TEST(StartupSettingsRead, EmptyStartDirAndPasswordDefault) {
    SettingsFixture f;
    f.setText("[Kardomat]\r\nStartDIR=\r\n");
    const AppSettings app = f.read();
    EXPECT_EQ(app.StartDIR, "");
    EXPECT_EQ(app.PackagePassword, "%tkB39Q&");
    EXPECT_EQ(f.text().find("PackagePassword"), std::string::npos);  // set by the user only
    // find and rfind agree only when "\nStartDIR" occurs exactly once.
    EXPECT_EQ(f.text().find("\nStartDIR"), f.text().rfind("\nStartDIR"));  // not added twice
}

// Each case sets three inputs: whether noskins.txt exists, what MainSkin holds, and whether
// Skins/Ocean.skn exists. It then checks the skin in memory and the key left on disk.
TEST(StartupSettingsRead, SkinChoice) {
    struct Case {
        const char* name;
        bool noSkinsFile;
        const char* stored;  // nullptr: key missing
        bool skinFileExists;
        const char* skin;
        const char* storedAfter;  // nullptr: key still missing
    };
    const Case cases[] = {
        {"noskins.txt wins over the key", true, "Ocean", true, "None", "Ocean"},
        {"noskins.txt with no key writes nothing", true, nullptr, false, "None", nullptr},
        {"a skin with its file", false, "Ocean", true, "Ocean", "Ocean"},
        {"a skin without its file", false, "Ocean", false, "None", "Ocean"},
        {"an empty key", false, "", false, "Blue Glow", "Blue Glow"},
        {"a missing key", false, nullptr, false, "Blue Glow", "Blue Glow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFixture f;
        // A null stored value leaves a section header with no MainSkin line.
        f.setText(std::string("[Kardomat]\r\n") + (c.stored ? std::string("MainSkin=") + c.stored + "\r\n" : ""));
        // noskins.txt is looked for in the current folder, not in the program folder.
        if (c.noSkinsFile) f.dir.write("cwd/noskins.txt", "");
        if (c.skinFileExists) {
            forceFolders(f.folders.programDir + "Skins");
            f.dir.write("prog/Skins/Ocean.skn", "[Colors]\n");
        }
        EXPECT_EQ(f.read().MainSkin, c.skin);
        // A new AppProfile reads what the startup read actually left on disk.
        AppProfile after(f.settingsPath);
        if (c.storedAfter)
            EXPECT_EQ(after.readAppSetting("MainSkin"), c.storedAfter);
        else
            EXPECT_FALSE(after.file().hasKey(AppProfile::kSection, "MainSkin"));
    }
}

// Only the case with AllowMulti=1 and IAmFirst=1 removes the TEMP/KM folders. The other two cases
// leave them.
TEST(StartupSettingsRead, TemporaryFoldersAreDeletedOnlyByTheFirstOfSeveralCopies) {
    struct Case {
        int allowMulti;
        int iAmFirst;
        bool deleted;
    };
    for (const Case c : {Case{1, 1, true}, Case{1, 0, false}, Case{0, 1, false}}) {
        SCOPED_TRACE(testing::Message() << "AllowMulti=" << c.allowMulti << " IAmFirst=" << c.iAmFirst);
        SettingsFixture f;
        f.setText("[Kardomat]\r\nAllowMulti=" + std::to_string(c.allowMulti) +
                  "\r\nIAmFirst=" + std::to_string(c.iAmFirst) + "\r\n");
        // Nested content under the system folder's TEMP/KM, so a removal has to handle subfolders.
        forceFolders(f.folders.systemDir + "TEMP/KM/sub");
        forceFolders(f.folders.programDir + "TEMP/KM");
        f.dir.write("sys/TEMP/KM/sub/DECK.KDS", "x");
        f.dir.write("prog/TEMP/KM/DECK.KDS", "x");
        // A file outside TEMP/KM that must survive in every case.
        f.dir.write("prog/keep.txt", "x");

        f.read();
        EXPECT_EQ(folderExists(f.folders.systemDir + "TEMP/KM"), !c.deleted);
        EXPECT_EQ(folderExists(f.folders.programDir + "TEMP/KM"), !c.deleted);
        // Only the KM folder goes; its parent TEMP stays.
        EXPECT_TRUE(folderExists(f.folders.programDir + "TEMP"));
        EXPECT_TRUE(fileExists(f.folders.programDir + "keep.txt"));
    }
}

// When MultiUser is 1, StoreLocal keeps its stored 1 instead of being forced to 0.
TEST(StartupSettingsRead, StoreLocalStaysWithMultiUser) {
    SettingsFixture f;
    f.setText("[Kardomat]\r\nMultiUser=  1\r\nStoreLocal=  1\r\n");
    const AppSettings app = f.read();
    EXPECT_EQ(app.MultiUser, 1);
    EXPECT_EQ(app.StoreLocal, 1);
}

// Every write-back fails, but the read still fills memory with the defaults.
TEST(StartupSettingsRead, AFileThatCannotBeWrittenLeavesTheValuesInMemory) {
    SettingsFixture f;
    // A folder where the file should be makes every write fail.
    forceFolders(f.settingsPath);
    const AppSettings app = f.read();
    EXPECT_EQ(dump(app), dump(AppSettings{}));
    // The failed writes leave the folder in place, and no file replaces it.
    EXPECT_TRUE(folderExists(f.settingsPath));
}

// The main window's close.

constexpr const char* kClosedFile =
    "[Kardomat]\r\n"
    "MainLeft=20\r\n"
    "MainTop=5\r\n"
    "MainHeight=300\r\n"
    "MainWidth=700\r\n"
    "EnableStartupTips=  0\r\n"
    "LastStartupTip= 18\r\n"
    "ImageSet=  5\r\n"
    "WFontName=DejaVu Sans\r\n"
    "WFontSize=  10\r\n"
    "MainSkin=Ocean\r\n"
    "WFontStyle=[fsItalic]\r\n"
    "WFontColor=  16711680\r\n"
    "ColorA=3397FB\r\nColorB=227488\r\nColorC=D8FEFC\r\nColorD=EF9B34\r\n"
    "ColorE=FBAAFD\r\nColorF=DABCBA\r\nColorG=76E7AB\r\nColorH=ECECB9\r\n"
    "ColorI=FAD1CB\r\nColorJ=B0FDCD\r\nColorK=0000FF\r\nColorL=C9E391\r\n"
    "ColorM=24CCEA\r\nColorN=7777FF\r\nColorO=73C6CC\r\nColorP=57FDF0\r\n"
    "ReadQuestionsAloud=1\r\n";

// Values chosen to match kClosedFile key for key, for the tests that compare the written text.
AppSettings closingSettings() {
    AppSettings app;
    app.EnableStartupTips = 0;
    app.LastStartupTip = 18;
    app.ImageSet = 5;
    app.WFontName = "DejaVu Sans";
    app.WFontSize = 10;
    app.MainSkin = "Ocean";
    app.WFontStyle = "[fsItalic]";
    app.WFontColor = "16711680";
    app.ColorK = "0000FF";
    app.ReadQuestionsAloud = 1;
    return app;
}

// In the window place the first four numbers become MainLeft, MainTop, MainWidth and MainHeight.
// kClosedFile shows the -20 written as 20, MainHeight before MainWidth, and some numbers padded
// with spaces.
TEST(AppSettingsCloseTest, WritesItsKeysInOrderAndInTheirForms) {
    SettingsFixture f;
    AppSettings app = closingSettings();
    AppProfile file(f.settingsPath);
    EXPECT_TRUE(writeAppSettingsOnClose(file, app, {-20, 5, 700, 300, 1920, 1080}));
    EXPECT_EQ(f.text(), kClosedFile);
    // Kept in memory as written: without the sign.
    EXPECT_EQ(app.MainLeft, 20);
}

// The default place 10, 10, 600, 240 is used only when the window fills or exceeds the screen in
// both width and height. Filling just one of them keeps the real place.
TEST(AppSettingsCloseTest, AMaximisedWindowIsStoredAtTheDefaultPlace) {
    struct Case {
        MainWindowPlace place;
        int left, top, width, height;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1080, 1920, 1080}, 10, 10, 600, 240},   // maximised
        {{-4, -4, 1928, 1088, 1920, 1080}, 10, 10, 600, 240},  // larger than the screen
        {{0, 0, 1920, 1000, 1920, 1080}, 0, 0, 1920, 1000},   // full width only
        {{0, 0, 800, 1080, 1920, 1080}, 0, 0, 800, 1080},     // full height only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.place.width << "x" << c.place.height);
        SettingsFixture f;
        AppSettings app;
        AppProfile file(f.settingsPath);
        writeAppSettingsOnClose(file, app, c.place);
        EXPECT_EQ(app.MainLeft, c.left);
        EXPECT_EQ(app.MainTop, c.top);
        EXPECT_EQ(app.MainWidth, c.width);
        EXPECT_EQ(app.MainHeight, c.height);
        // The file must hold the same width and height as memory, including the default ones.
        EXPECT_EQ(file.readAppInt("MainWidth"), c.width);
        EXPECT_EQ(file.readAppInt("MainHeight"), c.height);
    }
}

// Ocean.skn has to exist; otherwise the next read would turn Ocean into None, and the round trip
// would differ.
TEST(AppSettingsCloseTest, WhatTheCloseWritesTheNextStartReads) {
    SettingsFixture f;
    forceFolders(f.folders.programDir + "Skins");
    f.dir.write("prog/Skins/Ocean.skn", "[Colors]\n");
    AppSettings app = closingSettings();
    {
        AppProfile file(f.settingsPath);
        ASSERT_TRUE(writeAppSettingsOnClose(file, app, {30, 40, 700, 300, 1920, 1080}));
    }
    // A dump of the whole settings, so every key the close writes must read back to the same
    // value.
    EXPECT_EQ(dump(f.read()), dump(app));
}

// The read turns MainSkin into None because of noskins.txt. The close then writes that None over
// the stored Ocean.
TEST(AppSettingsCloseTest, NoSkinsFileMakesTheCloseStoreNone) {
    SettingsFixture f;
    f.setText("[Kardomat]\r\nMainSkin=Ocean\r\n");
    f.dir.write("cwd/noskins.txt", "");
    AppSettings app;
    AppProfile file(f.settingsPath);
    readAppSettingsAtStartup(file, app, f.folders, f.currentFolder);
    writeAppSettingsOnClose(file, app, {});
    EXPECT_EQ(AppProfile(f.settingsPath).readAppSetting("MainSkin"), "None");
}

// Locating the file.

TEST(LocateAppSettingsFileTest, LookupAndCopyRule) {
    // The lookup only finds or copies the file; creating and filling it is left to the settings
    // read.
    SettingsFixture f;
    const std::string programFile = f.folders.programDir + "kardomat.ini";
    const std::string systemFile = f.folders.systemDir + "kardomat.ini";

    // Nowhere yet: the program folder's file, not created by the lookup.
    EXPECT_EQ(locateAppSettingsFile(f.folders), programFile);
    EXPECT_FALSE(fileExists(programFile));
    EXPECT_FALSE(fileExists(f.folders.programDir + "X2Y3Z1A4.ZZZ"));

    // Only in the system folder: copied once, the copy is used from then on.
    f.dir.write("sys/kardomat.ini", "[Kardomat]\r\nMainLeft=77\r\n");
    // A file found only in the system folder is copied into the program folder, and the copy's
    // path is returned.
    EXPECT_EQ(locateAppSettingsFile(f.folders), programFile);
    EXPECT_EQ(f.dir.read("prog/kardomat.ini"), "[Kardomat]\r\nMainLeft=77\r\n");
    {
        AppProfile copy(programFile);
        copy.writeAppInt("MainLeft", 12);
    }
    // From now on the program folder's copy is used: its edited value 12 survives, and the system
    // file is not copied again or changed.
    EXPECT_EQ(locateAppSettingsFile(f.folders), programFile);
    EXPECT_EQ(AppProfile(programFile).readAppInt("MainLeft"), 12);
    EXPECT_EQ(f.dir.read("sys/kardomat.ini"), "[Kardomat]\r\nMainLeft=77\r\n");
}

// If the program folder cannot take the file, the lookup returns the system folder's file instead.
// It does not create the missing folder.
TEST(LocateAppSettingsFileTest, AProgramFolderThatCannotBeWrittenUsesTheSystemFolder) {
    SettingsFixture f;
    f.dir.write("sys/kardomat.ini", "[Kardomat]\r\nMainLeft=77\r\n");
    Folders folders = f.folders;
    folders.programDir = f.dir.path() + "/missing/";  // a folder nothing can be created in
    EXPECT_EQ(locateAppSettingsFile(folders), f.folders.systemDir + "kardomat.ini");
    EXPECT_FALSE(folderExists(folders.programDir));

    // Makes the program folder read-only. This is skipped for the superuser, whose writes would
    // still succeed.
    if (::geteuid() != 0) {  // permissions do not hold back the superuser
        ::chmod(f.folders.programDir.c_str(), 0555);
        EXPECT_EQ(locateAppSettingsFile(f.folders), f.folders.systemDir + "kardomat.ini");
        EXPECT_FALSE(fileExists(f.folders.programDir + "kardomat.ini"));
        ::chmod(f.folders.programDir.c_str(), 0755);
    }
}

// A folder with the file's name makes the copy fail, so the system file's path is returned.
TEST(LocateAppSettingsFileTest, AFailedCopyKeepsUsingTheSystemFile) {
    SettingsFixture f;
    f.dir.write("sys/kardomat.ini", "[Kardomat]\r\nMainLeft=77\r\n");
    forceFolders(f.folders.programDir + "kardomat.ini");  // a folder of that name blocks the copy
    EXPECT_EQ(locateAppSettingsFile(f.folders), f.folders.systemDir + "kardomat.ini");
}

// With no folders, the lookup shows one warning box and returns no path.
TEST(LocateAppSettingsFileTest, NoSystemFolderShowsTheErrorAndEnds) {
    ScriptedUi ui;
    EXPECT_EQ(locateAppSettingsFile(std::optional<Folders>{}, ui), std::nullopt);
    EXPECT_EQ(ui.calls(), (std::vector<UiCall>{messageBoxCall("Error", "Could Not Find Windows Directory",
                                                              MessageIcon::Warning)}));

    SettingsFixture f;
    // With folders, it returns the program folder's file and adds no further call to the UI.
    EXPECT_EQ(locateAppSettingsFile(std::optional<Folders>{f.folders}, ui), f.folders.programDir + "kardomat.ini");
    EXPECT_EQ(ui.calls().size(), 1u);
}

// The FontStyle fields run bold, italic, underline, strikeout, and the text is written in the same
// order. Parsing finds each name anywhere in the text, with or without brackets and in any order.
// "1" and "" give no style, and a round trip gives back the same style.
TEST(FontStyleTest, StylesAreFoundAnywhereAndWrittenInOrder) {
    EXPECT_EQ(parseStyleList("1"), FontStyle{});
    EXPECT_EQ(parseStyleList(""), FontStyle{});
    EXPECT_EQ(parseStyleList("[fsStrikeOut][fsBold]"), (FontStyle{true, false, false, true}));
    EXPECT_EQ(parseStyleList("fsItalicfsUnderline"), (FontStyle{false, true, true, false}));
    EXPECT_EQ(styleListText({true, true, true, true}), "[fsBold][fsItalic][fsUnderline][fsStrikeOut]");
    EXPECT_EQ(styleListText({}), "");
    for (const FontStyle s : {FontStyle{true, false, true, false}, FontStyle{false, true, false, true}})
        EXPECT_EQ(parseStyleList(styleListText(s)), s);
}

}  // namespace
