// Fuzz target: the application settings file, read at start-up and written
// when the main window closes. The first 9 bytes give the main window's place
// (left, top, width, height as 16-bit numbers) and whether it was maximised;
// the rest is the settings file, which lives in the scratch folder in memory.
// The program folder there holds the skin "Blue Glow", the one a fresh file
// names.
//
// Checked: the texts keep to their limits; StoreLocal is 0 unless MultiUser
// is 1; a second start-up over the file the first one left reads the same
// settings (the write-backs only fill in what was missing); what the close
// writes is read back by the next start-up.

#include "fuzz_support.h"

#include "settings/app_settings_file.h"
#include "util/text.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Every setting the start-up reads (the recent files and the editor's place
// are not its to read).
bool sameStartup(const AppSettings& a, const AppSettings& b) {
    return a.MainLeft == b.MainLeft && a.MainTop == b.MainTop && a.MainWidth == b.MainWidth &&
           a.MainHeight == b.MainHeight && a.MainSkin == b.MainSkin && a.AllowColorCoding == b.AllowColorCoding &&
           a.StartDIR == b.StartDIR && a.UseLastOpenDIR == b.UseLastOpenDIR && a.UseStartDIR == b.UseStartDIR &&
           a.AllowMulti == b.AllowMulti && a.IAmFirst == b.IAmFirst && a.AutoSavePair == b.AutoSavePair &&
           a.AutoResetPage == b.AutoResetPage && a.UpdateGrid == b.UpdateGrid && a.FindUp == b.FindUp &&
           a.IncludeRTF == b.IncludeRTF && a.IncludeCategories == b.IncludeCategories &&
           a.WholeWords == b.WholeWords && a.MatchCase == b.MatchCase &&
           a.EnableStartupTips == b.EnableStartupTips && a.LastStartupTip == b.LastStartupTip &&
           a.ImageSet == b.ImageSet && a.ColorA == b.ColorA && a.ColorB == b.ColorB && a.ColorC == b.ColorC &&
           a.ColorD == b.ColorD && a.ColorE == b.ColorE && a.ColorF == b.ColorF && a.ColorG == b.ColorG &&
           a.ColorH == b.ColorH && a.ColorI == b.ColorI && a.ColorJ == b.ColorJ && a.ColorK == b.ColorK &&
           a.ColorL == b.ColorL && a.ColorM == b.ColorM && a.ColorN == b.ColorN && a.ColorO == b.ColorO &&
           a.ColorP == b.ColorP && a.WFontName == b.WFontName && a.WFontSize == b.WFontSize &&
           a.WFontStyle == b.WFontStyle && a.WFontColor == b.WFontColor && a.MultiUser == b.MultiUser &&
           a.StoreLocal == b.StoreLocal && a.TextEditor == b.TextEditor && a.GraphicsEditor == b.GraphicsEditor &&
           a.PackagePassword == b.PackagePassword;
}


struct Setup {
    std::string path;
    Folders folders;
    std::string currentFolder;
};

const Setup& setup() {
    static const Setup s = [] {
        const std::string root = fuzz::scratchFolder() + "/";
        Setup made{root + "kardomat.ini", Folders{root + "program/", root + "system/"}, root + "current"};
        for (const std::string& folder : {made.folders.programDir, made.folders.programDir + "Skins",
                                          made.folders.systemDir, made.currentFolder})
            ::mkdir(folder.c_str(), 0700);
        fuzz::writeFile(made.folders.programDir + "Skins/Blue Glow.skn", "");
        return made;
    }();
    return s;
}

AppSettings startUp(const Setup& s) {
    AppProfile file(s.path);
    AppSettings app;
    readAppSettingsAtStartup(file, app, s.folders, s.currentFolder);
    return app;
}

int number16(const std::uint8_t* p) { return std::int16_t(p[0] | (p[1] << 8)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzz::require;
    if (size < 9) return 0;
    const Setup& s = setup();
    MainWindowPlace place;
    place.left = number16(data);
    place.top = number16(data + 2);
    place.width = number16(data + 4);
    place.height = number16(data + 6);
    if (data[8] & 1) {
        place.screenWidth = place.width;
        place.screenHeight = place.height;
    }
    fuzz::writeFile(s.path, fuzz::asText(data + 9, size - 9));

    const AppSettings first = startUp(s);
    require(first.StartDIR.size() <= 256 && first.MainSkin.size() <= 256);
    require(first.WFontName.size() <= 32 && first.WFontStyle.size() <= 45 && first.WFontColor.size() <= 10);
    require(first.PackagePassword.size() <= 8 && first.TextEditor.size() <= 256);
    for (const std::string* colour : {&first.ColorA, &first.ColorH, &first.ColorK, &first.ColorP})
        require(colour->size() <= 6);
    require(first.MultiUser == 1 || first.StoreLocal == 0);

    const AppSettings second = startUp(s);
    require(sameStartup(second, first));

    // The close writes the window's place and the main window's choices.
    AppSettings closing = second;
    {
        AppProfile file(s.path);
        require(writeAppSettingsOnClose(file, closing, place));
    }
    const bool maximised = data[8] & 1;
    require(closing.MainLeft == (maximised ? 10 : std::abs(place.left)));
    require(closing.MainWidth == (maximised ? 600 : std::abs(place.width)));
    // A number 30000 in the file stands for a missing key: such a place reads back as the default.
    for (const int side : {closing.MainLeft, closing.MainTop, closing.MainWidth, closing.MainHeight})
        if (side == AppProfile::kMissing) return 0;
    const AppSettings third = startUp(s);
    // The font colour is written as the number its text begins with.
    closing.WFontColor = std::to_string(leadingInt(closing.WFontColor));
    require(sameStartup(third, closing));
    return 0;
}
