#pragma once
// The application settings file as a whole: where it lives, reading every key
// at start-up (with the write-back that fills a fresh file on the first start)
// and the keys the main window writes when it closes.
//
// The keys the deck settings read and write share with this file are in
// shell/app_settings.h; the recent file list is the recent files' own.

#include "settings/app_settings.h"
#include "util/app_profile.h"
#include "util/file_names.h"
#include "util/user_interface.h"

#include <limits>
#include <optional>
#include <string>
#include <string_view>

/// The settings file's name, in the program's folder or the system folder.
inline constexpr std::string_view kAppSettingsFileName = "kardomat.ini";

/// `folder` joined with "kardomat.ini". The single-copy rule always uses the
/// program folder's file this way, whatever locateAppSettingsFile settles on.
std::string appSettingsFileIn(const std::string& folder);

/// The settings file to use for this run:
/// - program folder not writable: the system folder's file (created by the
///   first write when missing; never copied);
/// - program folder writable and holding the file: that file;
/// - only the system folder holds it: it is copied into the program folder
///   (overwriting) and the copy is used; when the copy cannot be made, the
///   system folder's file is used so that its settings are not lost;
/// - neither holds it: the program folder's file, created by the first write.
/// Writability is probed with a temporary file "X2Y3Z1A4.ZZZ".
std::string locateAppSettingsFile(const Folders& folders);

/// As above, for the folders as the program found them. Nothing when the
/// system folder could not be found (`folders` is empty): the warning box
/// "Could Not Find Windows Directory" (caption "Error") has been shown and the
/// program must end.
std::optional<std::string> locateAppSettingsFile(const std::optional<Folders>& folders, UserInterface& ui);

/// Reads every start-up key of `file` into `app`, in the file's fixed order,
/// writing back the default of each missing key that has a write-back so that a
/// fresh file fills itself; the writes are flushed at the end (a file that
/// cannot be written is left alone silently and the values stay in memory).
///
/// An integer key holding 30000 counts as missing. `MainSkin` is "None" when
/// `currentFolder` holds "noskins.txt", or when the named skin has no file
/// "Skins/<name>.skn" in the program's folder. The custom colours keep their
/// built-in value when the key is missing or holds "808022". `StoreLocal` is 0
/// whenever `MultiUser` is off. When `AllowMulti` and `IAmFirst` are both 1,
/// both temporary folders are deleted with all they hold. `TextEditor`,
/// `GraphicsEditor` ("1" reads as empty) and `PackagePassword` are read too,
/// without write-back, and so is `ReadQuestionsAloud` (any value but 1 reads
/// as 0).
void readAppSettingsAtStartup(AppProfile& file, AppSettings& app, const Folders& folders, const std::string& currentFolder);

/// The main window's place when it closes, and the screen it is on; pixels.
struct MainWindowPlace {
    int left = 10;
    int top = 10;
    int width = 600;
    int height = 240;
    /// The screen's size; the largest int (the default) when unknown, so that
    /// no window counts as maximised.
    int screenWidth = std::numeric_limits<int>::max();
    int screenHeight = std::numeric_limits<int>::max();
};

/// What the main window writes when it closes, in this order: MainLeft,
/// MainTop, MainHeight, MainWidth (plainly, without sign), EnableStartupTips,
/// LastStartupTip, ImageSet (width 3), WFontName, WFontSize (width 4),
/// MainSkin, WFontStyle, WFontColor (as a number, width 10), ColorA .. ColorP,
/// ReadQuestionsAloud (0 or 1, plainly).
///
/// The window keys come from `place`: a window at least as large as the screen
/// both ways (maximised) is stored as 10, 10, width 600, height 240. They are
/// kept in `app` as written, negative values without their sign. The font,
/// skin, tip and colour values are taken from `app`, which the main window
/// updates first. False when the file could not be written (nothing is shown).
bool writeAppSettingsOnClose(AppProfile& file, AppSettings& app, const MainWindowPlace& place);
