/*
 * Maps the nine shared application keys to their names in the settings file, and moves their
 * values between that file and AppSettings for the deck settings. sharedAppKeyName supplies the
 * key name to both other functions. readSharedAppKey fills only five fields, using fixed fallbacks
 * without writing anything back, and returns false for the other four. writeSharedAppKey can write
 * any of the nine: flags go through writeFlag in a three-character field, and texts go through
 * writeAppSetting.
 */
#include "settings/app_settings.h"

namespace {

// Integers the deck settings write puts into the file are right-aligned in this width.
constexpr int kDeckWriteWidth = 3;

// The value of an integer key, or `fallback` when it is missing.
int readIntOr(const AppProfile& file, std::string_view key, int fallback) {
    // A missing key comes back as AppProfile::kMissing. Unlike the start-up read, the fallback
    // here is not written back to the file.
    const int value = file.readAppInt(key);
    return value == AppProfile::kMissing ? fallback : value;
}

// An editor path: "1" stands for a missing key and reads as empty.
std::string readEditorPath(const AppProfile& file, std::string_view key) {
    // Passing "1" as the default makes a missing key and a stored "1" indistinguishable, so both
    // read as empty.
    std::string value = file.file().readString(AppProfile::kSection, key, "1", AppProfile::kTextLimit);
    if (value == "1") value.clear();
    return value;
}

void writeFlag(AppProfile& file, std::string_view key, int value) {
    // Written as is (not as an absolute value): this writer keeps the value's sign.
    file.file().writeInt(AppProfile::kSection, key, value, kDeckWriteWidth);
}

}  // namespace

std::string_view sharedAppKeyName(SharedAppKey key) {
    switch (key) {
        case SharedAppKey::MultiUser: return "MultiUser";
        case SharedAppKey::StoreLocal: return "StoreLocal";
        case SharedAppKey::StartDIR: return "StartDIR";
        case SharedAppKey::UseLastOpenDIR: return "UseLastOpenDIR";
        case SharedAppKey::AllowColorCoding: return "AllowColorCoding";
        case SharedAppKey::UseStartDIR: return "UseStartDIR";
        case SharedAppKey::TextEditor: return "TextEditor";
        case SharedAppKey::GraphicsEditor: return "GraphicsEditor";
        case SharedAppKey::AllowMulti: return "AllowMulti";
    }
    // Reached only for a value outside the listed enumerators, and then gives an empty name.
    return {};
}

bool readSharedAppKey(const AppProfile& file, AppSettings& app, SharedAppKey key) {
    const std::string_view name = sharedAppKeyName(key);
    switch (key) {
        case SharedAppKey::UseLastOpenDIR: app.UseLastOpenDIR = readIntOr(file, name, 1); return true;
        case SharedAppKey::AllowColorCoding: app.AllowColorCoding = readIntOr(file, name, 0); return true;
        case SharedAppKey::UseStartDIR: app.UseStartDIR = readIntOr(file, name, 0); return true;
        case SharedAppKey::TextEditor: app.TextEditor = readEditorPath(file, name); return true;
        case SharedAppKey::GraphicsEditor: app.GraphicsEditor = readEditorPath(file, name); return true;
        case SharedAppKey::MultiUser:
        case SharedAppKey::StoreLocal:
        case SharedAppKey::StartDIR:
        // Returning false tells the caller that these keys keep their in-memory values.
        case SharedAppKey::AllowMulti: return false;  // read at start-up only
    }
    return false;
}

void writeSharedAppKey(AppProfile& file, AppSettings& app, SharedAppKey key) {
    const std::string_view name = sharedAppKeyName(key);
    switch (key) {
        case SharedAppKey::MultiUser: writeFlag(file, name, app.MultiUser); break;
        case SharedAppKey::StoreLocal:
            // The check uses app.MultiUser in memory, not the file. For example, with MultiUser 0
            // and StoreLocal 1, app.StoreLocal becomes 0 and 0 is what gets written.
            if (app.MultiUser != 1) app.StoreLocal = 0;
            writeFlag(file, name, app.StoreLocal);
            break;
        // Text keys bypass writeFlag, so no field width is applied to them.
        case SharedAppKey::StartDIR: file.writeAppSetting(name, app.StartDIR); break;
        case SharedAppKey::UseLastOpenDIR: writeFlag(file, name, app.UseLastOpenDIR); break;
        case SharedAppKey::AllowColorCoding: writeFlag(file, name, app.AllowColorCoding); break;
        case SharedAppKey::UseStartDIR: writeFlag(file, name, app.UseStartDIR); break;
        case SharedAppKey::TextEditor: file.writeAppSetting(name, app.TextEditor); break;
        case SharedAppKey::GraphicsEditor: file.writeAppSetting(name, app.GraphicsEditor); break;
        case SharedAppKey::AllowMulti: writeFlag(file, name, app.AllowMulti); break;
    }
}
