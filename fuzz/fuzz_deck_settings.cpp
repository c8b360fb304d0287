// Fuzz target: the deck settings read with its validation, and the write.
// The first byte picks the pair count, the multi-user flags, the extended
// mode and whether every pair is disabled; the rest is the deck data file,
// then, after two NUL bytes, the application settings file. Both live in the
// scratch folder in memory (the settings are read from files only).
//
// Checked: the values read keep to their length limits; a deck without pairs
// reads as NoPairs and only then; settings that pass the checks lie within
// their ranges; the settings written and read again (by a fresh program) are
// the settings that were written, with the same verdict and the same values
// worked out from them.

#include "fuzz_support.h"

#include "settings/deck_settings.h"
#include "settings/settings_validation.h"
#include "util/folders.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Reading {
    DeckSettings settings;
    DerivedSettings derived;
    PoolRolloverCounters rollovers;
    AppSettings app;
    std::vector<std::string> categories;
    fuzz::FuzzUi ui;
    SettingsReadResult result;
    int reenabled = 0;
};

struct Options {
    int pairCount = 0;
    bool allDisabled = false;
    bool extendedMode = false;
    int multiUser = 0;
    int storeLocal = 0;
};

SettingsContext contextFor(Reading& r, ProfileFile& dataFile, AppProfile& appFile, const Options& o) {
    PairAccess pairs;
    pairs.pairCount = o.pairCount;
    if (o.allDisabled) {
        pairs.anyPairEnabled = [] { return false; };
        pairs.reenableDisabledPairs = [&r] { ++r.reenabled; };
    }
    return SettingsContext{.dataFile = dataFile,
                           .recordsFile = nullptr,
                           .appFile = appFile,
                           .app = r.app,
                           .ui = r.ui,
                           .selectedCategories = r.categories,
                           .rollovers = r.rollovers,
                           .derived = r.derived,
                           .pairs = pairs,
                           .extendedMode = o.extendedMode};
}

void readInto(Reading& r, ProfileFile& dataFile, AppProfile& appFile, const Options& o) {
    r.app.MultiUser = o.multiUser;
    r.app.StoreLocal = o.storeLocal;
    SettingsContext ctx = contextFor(r, dataFile, appFile, o);
    r.result = readDeckSettings(r.settings, ctx);
}

bool within(int value, int low, int high) { return value >= low && value <= high; }

void requireLimits(const Reading& r) {
    using fuzz::require;
    const DeckSettings& s = r.settings;
    require(s.RangeName.size() <= 20 && s.SelectedRangeString.size() <= 2200);
    require(s.PrintResult.size() <= 19 && s.PrintTestResult.size() <= 19);
    require(s.QFontName.size() <= 32 && s.AFontName.size() <= 32);
    for (const std::string* text : {&s.GraphicsDIR, &s.SoundDIR, &s.CJDIR, &s.AllQGraphic, &s.AllAGraphic})
        require(text->size() <= 256);
    require(r.app.TextEditor.size() <= 256 && r.app.GraphicsEditor.size() <= 256);
    std::size_t joined = 0;
    for (const std::string& name : r.categories) joined += name.size() + 1;
    require(joined <= 2200 + 1);
}

// What a reading that passed the checks promises about the values.
void requireValid(const Reading& r, int pairCount) {
    using fuzz::require;
    const DeckSettings& s = r.settings;
    require(within(s.NumSeconds, 1, 60) && within(s.Frequency, 0, 100));
    require(within(s.UnFrequency, 0, 100) && within(s.ShortFrequency, 0, 100) && within(s.LongFrequency, 0, 100));
    require(s.UnFrequency + s.ShortFrequency + s.LongFrequency == 100);
    require(within(s.ShortThreshold, 1, 9) && within(s.LongAnsThreshold, 1, 9) && within(s.LongDayThreshold, 1, 9));
    // A bad range is put back to 1..3, which a deck of fewer pairs (or boxes) cannot hold either.
    if (pairCount >= 3) require(s.LowRange >= 1 && s.LowRange < s.HighRange && s.HighRange <= pairCount);
    if (s.LeitnerBoxes >= 3) require(s.LowLeitner >= 1 && s.LowLeitner <= s.HighLeitner && s.HighLeitner <= s.LeitnerBoxes);
    if (s.UseGraphicsDIR == 1) require(folderExists(s.GraphicsDIR));
    if (s.UseSoundDIR == 1) require(folderExists(s.SoundDIR));
    if (s.UseCJDIR == 1) require(folderExists(s.CJDIR));
    if (schedulesByHistory(s.NoPriority)) require(s.QOnly == 0 && s.AutoPilot == 0);
    require(s.QFontName != "A" && s.AFontName != "A");
}

bool sameSettings(const DeckSettings& a, const DeckSettings& b) { return a == b; }

bool sameCategories(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return parseSelectedCategories(joinSelectedCategories(a)) == parseSelectedCategories(joinSelectedCategories(b));
}

bool sameDerived(const DerivedSettings& a, const DerivedSettings& b) {
    return a.unscored == b.unscored && a.questionTimerMs == b.questionTimerMs &&
           a.leitnerIntervals == b.leitnerIntervals && a.pseudoMC == b.pseudoMC && a.pseudoFIB == b.pseudoFIB &&
           a.fibAsStandard == b.fibAsStandard;
}

bool sameRollovers(const PoolRolloverCounters& a, const PoolRolloverCounters& b) {
    return a.listPool == b.listPool && a.offListPool == b.offListPool && a.rangePool == b.rangePool &&
           a.outsidePool == b.outsidePool;
}

bool sameReadAppKeys(const AppSettings& a, const AppSettings& b) {
    return a.UseLastOpenDIR == b.UseLastOpenDIR && a.AllowColorCoding == b.AllowColorCoding &&
           a.UseStartDIR == b.UseStartDIR && a.TextEditor == b.TextEditor && a.GraphicsEditor == b.GraphicsEditor;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzz::require;
    if (size == 0) return 0;
    static const std::string folder = fuzz::scratchFolder() + "/";
    static const std::string dataPath = folder + "FUZZ.KDD", writtenPath = folder + "WRITTEN.KDD",
                             appPath = folder + "kardomat.ini";
    const std::uint8_t flags = data[0];
    const std::string_view input = fuzz::asText(data + 1, size - 1);
    const std::size_t split = input.find(std::string_view("\0\0", 2));
    fuzz::writeFile(dataPath, input.substr(0, split));
    fuzz::writeFile(appPath, split == std::string_view::npos ? std::string_view() : input.substr(split + 2));
    ::unlink(writtenPath.c_str());

    static constexpr int kPairCounts[] = {0, 1, 2, 3, 4, 10, 100, 5000};
    Options o;
    o.pairCount = kPairCounts[flags & 7];
    o.allDisabled = flags & 8;
    o.extendedMode = flags & 16;
    o.multiUser = (flags >> 5) & 1;
    o.storeLocal = (flags >> 6) & 1;

    Reading first;
    {
        ProfileFile dataFile(dataPath);
        AppProfile appFile(appPath);
        readInto(first, dataFile, appFile, o);
    }
    requireLimits(first);
    const DeckLoadResult verdict = first.result.loadResult;
    require((verdict == DeckLoadResult::NoPairs) == (o.pairCount == 0));
    require(verdict == DeckLoadResult::Ok || verdict == DeckLoadResult::DataError || verdict == DeckLoadResult::NoPairs);
    if (verdict == DeckLoadResult::Ok) requireValid(first, o.pairCount);
    if (verdict == DeckLoadResult::DataError) require(first.ui.messages > 0);

    // Written as the close writes them, into a data file of their own, and
    // read by a program that starts afresh.
    {
        ProfileFile written(writtenPath);
        AppProfile appFile(appPath);
        SettingsContext ctx = contextFor(first, written, appFile, o);
        ctx.currentPair = first.settings.ExitBrowseQNumber;  // kept by modes 5 and 6
        ctx.reopenCycle = true;                               // keeps IntermediatePassTotal
        writeDeckSettings(first.settings, ctx);
        require(written.flush());
    }
    Reading second;
    {
        ProfileFile dataFile(writtenPath);
        AppProfile appFile(appPath);
        readInto(second, dataFile, appFile, o);
        require(!dataFile.hasPendingWrites());  // the settings were there: nothing to add
    }
    require(second.result.loadResult == verdict);
    require(sameSettings(second.settings, first.settings));
    require(sameCategories(second.categories, first.categories));
    require(sameDerived(second.derived, first.derived));
    require(sameRollovers(second.rollovers, first.rollovers));
    require(sameReadAppKeys(second.app, first.app));
    return 0;
}
