#pragma once
// The application settings: what belongs to the program and its user rather
// than to a deck. They live in the application settings file ("kardomat.ini",
// section "[Kardomat]", reached through AppProfile) and in memory for the
// whole run.
//
// One field per key, named as the key, holding the value used when the key is
// missing. Flags are ints that are 1 for on and anything else for off. Texts
// hold at most 256 characters unless a smaller limit is noted.
//
// Reading the whole file at start-up (with its write-backs) is the start-up
// code's. This file holds the part the deck settings share: five keys the deck
// settings read takes from the file, and nine keys the deck settings write puts
// into it.

#include "util/app_profile.h"

#include <array>
#include <string>
#include <string_view>

struct AppSettings {
    // Main window place and size, pixels.
    int MainLeft = 10;
    int MainTop = 10;
    int MainWidth = 600;
    int MainHeight = 240;
    std::string MainSkin = "Blue Glow";  // skin name, "None" for no skin

    int AllowColorCoding = 1;  // colour codes in the study windows' status panels
    std::string StartDIR;      // start folder of the file dialogs; ends with "/" when not empty
    int UseLastOpenDIR = 1;    // file dialogs start in the folder of the most recent deck
    int UseStartDIR = 0;       // file dialogs start in StartDIR (only when UseLastOpenDIR is not 1)
    int AllowMulti = 0;        // more than one copy of the program may run
    int IAmFirst = 1;          // this copy started while no other copy ran

    // Editor and find dialog.
    int AutoSavePair = 1;   // the editor saves a changed pair without asking
    int AutoResetPage = 0;  // the editor returns to its first page on each pair
    int UpdateGrid = 1;     // only read and defaulted
    int FindUp = 0;         // search direction: index of the direction choice
    int IncludeRTF = 0;
    int IncludeCategories = 0;
    int WholeWords = 0;
    int MatchCase = 0;

    int EnableStartupTips = 1;
    int LastStartupTip = 0;  // 1..18; 0 before any tip was shown
    int ImageSet = 0;        // correct/incorrect images: 0..4 built-in, 5 the custom pair
    int ReadQuestionsAloud = 0;  // 1: each question is read aloud when it shows; 0 or 1

    // The sixteen custom colours of the colour dialog: six hexadecimal digits
    // each, blue, green, red. "808022" read from the file counts as missing.
    std::string ColorA = "3397FB";
    std::string ColorB = "227488";
    std::string ColorC = "D8FEFC";
    std::string ColorD = "EF9B34";
    std::string ColorE = "FBAAFD";
    std::string ColorF = "DABCBA";
    std::string ColorG = "76E7AB";
    std::string ColorH = "ECECB9";
    std::string ColorI = "FAD1CB";
    std::string ColorJ = "B0FDCD";
    std::string ColorK = "808022";
    std::string ColorL = "C9E391";
    std::string ColorM = "24CCEA";
    std::string ColorN = "7777FF";
    std::string ColorO = "73C6CC";
    std::string ColorP = "57FDF0";

    // Main window font.
    std::string WFontName = "Arial";  // at most 32 characters
    int WFontSize = 8;                // points
    std::string WFontStyle = "1";     // style list such as "[fsBold][fsItalic]"; "1": no style
    std::string WFontColor = "1";     // decimal colour number, at most 10 characters

    int MultiUser = 0;   // a student ID is asked on opening; each student has a records file
    int StoreLocal = 0;  // per-student records files in the program's "Data" folder; 0 whenever MultiUser is 0

    std::string TextEditor;      // outside text editor program; empty: the system's
    std::string GraphicsEditor;  // outside picture editor program; empty: none

    /// The recent file list, most recent first: UsedFilePath1 .. UsedFilePath9
    /// (element 0 is UsedFilePath1). Empty entries are unused.
    std::array<std::string, 9> UsedFilePath;

    // Editor window place and size, pixels.
    int EditorLeft = 10;
    int EditorTop = 10;
    int EditorWidth = 640;
    int EditorHeight = 441;

    /// Tried first when a packaged or test deck is unpacked; also the password
    /// of test result files. 8 characters.
    std::string PackagePassword = "%tkB39Q&";
};

/// The application keys that the deck settings write puts into the
/// application settings file, in the order it writes them.
enum class SharedAppKey {
    MultiUser,
    StoreLocal,
    StartDIR,
    UseLastOpenDIR,
    AllowColorCoding,
    UseStartDIR,
    TextEditor,
    GraphicsEditor,
    AllowMulti,
};

/// The key's name in the file ("MultiUser", ...).
std::string_view sharedAppKeyName(SharedAppKey key);

/// Reads one key as the deck settings read does, into `app`. Only
/// UseLastOpenDIR (1 when missing), AllowColorCoding (0 when missing),
/// UseStartDIR (0 when missing), TextEditor and GraphicsEditor (empty when
/// missing or "1") are read there; for the other keys nothing happens and the
/// result is false. An integer key holding 30000 counts as missing; nothing is
/// written back.
bool readSharedAppKey(const AppProfile& file, AppSettings& app, SharedAppKey key);

/// Writes one key as the deck settings write does: integers right-aligned in 3
/// characters, texts as they are. StoreLocal is written, and kept in `app`, as
/// 0 while MultiUser is not 1. The write is pending until the file is flushed.
void writeSharedAppKey(AppProfile& file, AppSettings& app, SharedAppKey key);
