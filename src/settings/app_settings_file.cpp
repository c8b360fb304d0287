#include "settings/app_settings_file.h"

#include "util/atomic_file.h"
#include "util/file_names.h"
#include "util/folders.h"
#include "util/text.h"

#include <array>
#include <limits>
#include <utility>

namespace {

constexpr std::string_view kNoSkinsMarker = "noskins.txt";  // in the current folder: no skin
constexpr std::string_view kDefaultSkin = "Blue Glow";
constexpr std::string_view kNoSkin = "None";
constexpr std::string_view kColourMissing = "808022";  // a custom colour holding this counts as missing

// Text limits of the keys that have one smaller than the file's 256 characters.
constexpr std::size_t kColourLength = 6;
constexpr std::size_t kFontNameLimit = 32;
constexpr std::size_t kFontStyleLimit = 45;
constexpr std::size_t kFontColourLimit = 10;
constexpr std::size_t kPasswordLength = 8;

// Field widths of the integers the close writes right-aligned.
constexpr int kTipWidth = 3;
constexpr int kFontSizeWidth = 4;
constexpr int kFontColourWidth = 10;

// The window size used for a window that was maximised when it closed.
constexpr MainWindowPlace kDefaultPlace{10, 10, 600, 240};

// The sixteen custom colours in key order.
std::array<std::pair<std::string_view, std::string*>, 16> colourKeys(AppSettings& app) {
    return {{{"ColorA", &app.ColorA}, {"ColorB", &app.ColorB}, {"ColorC", &app.ColorC}, {"ColorD", &app.ColorD},
             {"ColorE", &app.ColorE}, {"ColorF", &app.ColorF}, {"ColorG", &app.ColorG}, {"ColorH", &app.ColorH},
             {"ColorI", &app.ColorI}, {"ColorJ", &app.ColorJ}, {"ColorK", &app.ColorK}, {"ColorL", &app.ColorL},
             {"ColorM", &app.ColorM}, {"ColorN", &app.ColorN}, {"ColorO", &app.ColorO}, {"ColorP", &app.ColorP}}};
}

// An integer key; a missing one (or one holding 30000) gives `fallback`, which
// is written back at once.
int readIntWriteBack(AppProfile& file, std::string_view key, int fallback) {
    const int value = file.readAppInt(key);
    if (value != AppProfile::kMissing) return value;
    file.writeAppInt(key, fallback);
    return fallback;
}

// An integer key without write-back.
int readIntOr(const AppProfile& file, std::string_view key, int fallback) {
    const int value = file.readAppInt(key);
    return value == AppProfile::kMissing ? fallback : value;
}

std::string readText(const AppProfile& file, std::string_view key, std::string_view fallback, std::size_t limit) {
    return file.file().readString(AppProfile::kSection, key, fallback, limit);
}

std::string readSkin(AppProfile& file, const Folders& folders, const std::string& currentFolder) {
    if (fileExists(joinPath(currentFolder, std::string(kNoSkinsMarker)))) return std::string(kNoSkin);
    const std::string name = file.readAppSetting("MainSkin");
    if (name.empty()) {
        file.writeAppSetting("MainSkin", kDefaultSkin);
        return std::string(kDefaultSkin);
    }
    // A skin whose file is gone means no skin for this run; the key stays.
    const std::string skinFile = joinPath(folders.programDir, "Skins/" + name + ".skn");
    return fileExists(skinFile) ? name : std::string(kNoSkin);
}

void deleteTempFolders(const Folders& folders) {
    for (const std::string& folder : {systemTempFolder(folders), programTempFolder(folders)})
        if (folderExists(folder)) deleteTree(folder);
}

int absolute(int value) {
    // INT_MIN has no positive counterpart; the file's writer holds it at INT_MAX too.
    if (value == std::numeric_limits<int>::min()) return std::numeric_limits<int>::max();
    return value < 0 ? -value : value;
}

}  // namespace

std::string appSettingsFileIn(const std::string& folder) { return joinPath(folder, std::string(kAppSettingsFileName)); }

std::string locateAppSettingsFile(const Folders& folders) {
    const std::string systemFile = appSettingsFileIn(folders.systemDir);
    if (!isFolderWritable(folders.programDir)) return systemFile;
    const std::string programFile = appSettingsFileIn(folders.programDir);
    if (fileExists(programFile) || !fileExists(systemFile)) return programFile;
    const std::optional<std::string> bytes = readWholeFile(systemFile);
    if (!bytes || !writeFileAtomically(programFile, *bytes)) return systemFile;
    return programFile;
}

std::optional<std::string> locateAppSettingsFile(const std::optional<Folders>& folders, UserInterface& ui) {
    if (!folders) {
        ui.messageBox("Error", "Could Not Find Windows Directory", MessageIcon::Warning, MessageButtons::Ok);
        return std::nullopt;
    }
    return locateAppSettingsFile(*folders);
}

void readAppSettingsAtStartup(AppProfile& file, AppSettings& app, const Folders& folders, const std::string& currentFolder) {
    app.MainLeft = readIntWriteBack(file, "MainLeft", 10);
    app.MainTop = readIntWriteBack(file, "MainTop", 10);
    app.MainWidth = readIntWriteBack(file, "MainWidth", 600);
    app.MainHeight = readIntWriteBack(file, "MainHeight", 240);
    app.MainSkin = readSkin(file, folders, currentFolder);
    app.AllowColorCoding = readIntWriteBack(file, "AllowColorCoding", 1);

    app.StartDIR = file.readAppSetting("StartDIR");
    if (app.StartDIR.empty()) file.writeAppSetting("StartDIR", "");

    app.UseLastOpenDIR = readIntWriteBack(file, "UseLastOpenDIR", 1);
    app.AllowMulti = readIntWriteBack(file, "AllowMulti", 0);
    app.IAmFirst = readIntWriteBack(file, "IAmFirst", 1);

    // With several copies allowed only the first one may clean up: the others
    // could still be using what it unpacked. With one copy the exit cleans up.
    if (app.AllowMulti == 1 && app.IAmFirst == 1) deleteTempFolders(folders);

    app.UseStartDIR = readIntWriteBack(file, "UseStartDIR", 0);
    app.AutoSavePair = readIntWriteBack(file, "AutoSavePair", 1);
    app.AutoResetPage = readIntWriteBack(file, "AutoResetPage", 0);
    app.UpdateGrid = readIntWriteBack(file, "UpdateGrid", 1);
    app.FindUp = readIntWriteBack(file, "FindUp", 0);
    app.IncludeRTF = readIntWriteBack(file, "IncludeRTF", 0);
    app.IncludeCategories = readIntWriteBack(file, "IncludeCategories", 0);
    app.WholeWords = readIntWriteBack(file, "WholeWords", 0);
    app.MatchCase = readIntWriteBack(file, "MatchCase", 0);

    app.EnableStartupTips = readIntOr(file, "EnableStartupTips", 1);
    app.LastStartupTip = readIntOr(file, "LastStartupTip", 0);
    app.ImageSet = readIntOr(file, "ImageSet", 0);

    for (auto& [key, colour] : colourKeys(app)) {
        std::string value = readText(file, key, kColourMissing, kColourLength);
        if (value != kColourMissing) *colour = std::move(value);
    }

    app.WFontName = readText(file, "WFontName", "Arial", kFontNameLimit);
    app.WFontSize = readIntOr(file, "WFontSize", 8);
    app.WFontStyle = readText(file, "WFontStyle", "1", kFontStyleLimit);
    app.WFontColor = readText(file, "WFontColor", "1", kFontColourLimit);

    app.MultiUser = readIntWriteBack(file, "MultiUser", 0);
    app.StoreLocal = readIntWriteBack(file, "StoreLocal", 0);
    if (app.MultiUser != 1) app.StoreLocal = 0;  // only multi-user mode keeps records locally

    // Known before any deck opens; the deck settings read takes them again.
    readSharedAppKey(file, app, SharedAppKey::TextEditor);
    readSharedAppKey(file, app, SharedAppKey::GraphicsEditor);
    app.PackagePassword = readText(file, "PackagePassword", AppSettings{}.PackagePassword, kPasswordLength);
    app.ReadQuestionsAloud = readIntOr(file, "ReadQuestionsAloud", 0) == 1 ? 1 : 0;

    file.flush();  // a file that cannot be written keeps the values in memory only
}

bool writeAppSettingsOnClose(AppProfile& file, AppSettings& app, const MainWindowPlace& place) {
    const bool maximised = place.height >= place.screenHeight && place.width >= place.screenWidth;
    const MainWindowPlace& p = maximised ? kDefaultPlace : place;
    app.MainLeft = absolute(p.left);
    app.MainTop = absolute(p.top);
    app.MainHeight = absolute(p.height);
    app.MainWidth = absolute(p.width);
    file.writeAppInt("MainLeft", app.MainLeft);
    file.writeAppInt("MainTop", app.MainTop);
    file.writeAppInt("MainHeight", app.MainHeight);
    file.writeAppInt("MainWidth", app.MainWidth);

    // The right-aligned integers keep their sign, as every width-writer does.
    ProfileFile& raw = file.file();
    raw.writeInt(AppProfile::kSection, "EnableStartupTips", app.EnableStartupTips, kTipWidth);
    raw.writeInt(AppProfile::kSection, "LastStartupTip", app.LastStartupTip, kTipWidth);
    raw.writeInt(AppProfile::kSection, "ImageSet", app.ImageSet, kTipWidth);
    file.writeAppSetting("WFontName", app.WFontName);
    raw.writeInt(AppProfile::kSection, "WFontSize", app.WFontSize, kFontSizeWidth);
    file.writeAppSetting("MainSkin", app.MainSkin);
    file.writeAppSetting("WFontStyle", app.WFontStyle);
    raw.writeInt(AppProfile::kSection, "WFontColor", leadingInt(app.WFontColor), kFontColourWidth);
    for (auto& [key, colour] : colourKeys(app)) file.writeAppSetting(key, *colour);
    app.ReadQuestionsAloud = app.ReadQuestionsAloud == 1 ? 1 : 0;
    file.writeAppInt("ReadQuestionsAloud", app.ReadQuestionsAloud);
    return file.flush();
}
