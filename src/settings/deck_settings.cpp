/*
 * Reads, checks and writes a deck's options in the "[Kardomat]" section of its data file, all
 * driven by one table of rows. Each row gives a key's kind, width, default and target field, and
 * the table's order is the written file's order. readDeckSettings reads every row into a copy,
 * applies the read's adjustments, takes the non-display rows, works out the derived values, and
 * takes the display rows only when validation passes. writeDeckSettings adjusts the settings in
 * place, then writes every row; application rows go to the application settings file, which is
 * then flushed. Test decks reuse the same rows to read only their display keys.
 */
#include "settings/deck_settings.h"

#include "settings/settings_validation.h"
#include "util/text.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Every key lives in this one section, including the older flags that adjustAfterReading reads.
constexpr std::string_view kSection = "Kardomat";

// How a key is held and written.
enum class Kind {
    Int,     // number, right-aligned in `width`
    Mode,    // study mode, a number right-aligned in `width`
    Text,    // text written as it is, read up to `width` characters
    Colour,  // colour number, read as text of up to 10 characters, written in width 10
    Style,   // style list, read up to `width` characters
    App,     // a key of the application settings file, written at this point of the order
};

// One key of the deck data file. The order of the table is the order of the
// written file; the same rows drive the reading, so default, width and place
// of a key are stated once.
struct Row {
    std::string_view key;
    Kind kind = Kind::Int;
    // For Int, Mode and Colour rows this is the written width. For Text and Style rows it is only
    // the read limit, since writeString writes the text whole.
    int width = 3;
    int intDefault = 0;
    std::string_view textDefault;
    // A deck row sets exactly one of the four member pointers, matching its kind: Int and Colour
    // use intField, Text textField, Style styleField, Mode modeField. App rows set none, which
    // turns copyRow into a no-op for them.
    int DeckSettings::*intField = nullptr;
    std::string DeckSettings::*textField = nullptr;
    FontStyle DeckSettings::*styleField = nullptr;
    StudyMode DeckSettings::*modeField = nullptr;
    // When set, the default is the value this field was just read with.
    int DeckSettings::*defaultFrom = nullptr;
    // Meaningful only for Kind::App rows; other rows keep this initial value unused.
    SharedAppKey appKey = SharedAppKey::MultiUser;
    // Display keys (colours, print strings, fonts) are taken only when the
    // whole set of settings is valid.
    bool display = false;
    // A text "1" is the marker of a missing value and reads as empty.
    bool oneMeansEmpty = false;
};

// The builders are constexpr, so kRows is fully built at compile time.
constexpr Row makeRow(std::string_view key, Kind kind, int width) {
    Row r;
    r.key = key;
    r.kind = kind;
    r.width = width;
    return r;
}
constexpr Row num(std::string_view key, int DeckSettings::*field, int def, int width = 3) {
    Row r = makeRow(key, Kind::Int, width);
    r.intDefault = def;
    r.intField = field;
    return r;
}
// A missing mode key reads as AllEqual's number before studyModeOf turns it back into a mode.
constexpr Row mode(std::string_view key, StudyMode DeckSettings::*field) {
    Row r = makeRow(key, Kind::Mode, 3);
    r.intDefault = modeNumber(StudyMode::AllEqual);
    r.modeField = field;
    return r;
}
constexpr Row text(std::string_view key, std::string DeckSettings::*field, int limit, std::string_view def) {
    Row r = makeRow(key, Kind::Text, limit);
    r.textDefault = def;
    r.textField = field;
    return r;
}
// The 256 limit and the default "1" mean that a missing key and a stored "1" both end up empty.
constexpr Row markerText(std::string_view key, std::string DeckSettings::*field) {
    Row r = text(key, field, 256, "1");
    r.oneMeansEmpty = true;
    return r;
}
constexpr Row display(Row r) {
    r.display = true;
    return r;
}
// The default is taken from the field named by `from`, so this row must come after that font size
// in the table. Example: QFontSize=14 with QPTFontSize missing gives QPTFontSize 14. intDefault 0
// is never used here.
constexpr Row printSize(std::string_view key, int DeckSettings::*field, int DeckSettings::*from) {
    Row r = display(num(key, field, 0, 4));
    r.defaultFrom = from;
    return r;
}
constexpr Row style(std::string_view key, FontStyle DeckSettings::*field) {
    Row r = makeRow(key, Kind::Style, 45);
    r.textDefault = "1";
    r.styleField = field;
    r.display = true;
    return r;
}
// Colours default as text because they are read as text; "16777215" equals kWhite.
constexpr Row colour(std::string_view key, int DeckSettings::*field, std::string_view def) {
    Row r = makeRow(key, Kind::Colour, 10);
    r.textDefault = def;
    r.intField = field;
    r.display = true;
    return r;
}
// App rows have an empty key, so findRow skips them by kind rather than by name.
constexpr Row app(SharedAppKey key) {
    Row r = makeRow({}, Kind::App, 3);
    r.appKey = key;
    return r;
}

using S = DeckSettings;

// The print layouts hold 19 digits by default: the read limit keeps them whole.
constexpr int kPrintLayoutLimit = 19;

// The rows made by display(), printSize, style and colour are the display rows that the read takes
// only after validation. A row with defaultFrom must follow the row it names. The app rows place
// the shared keys at their points in the write order.
constexpr Row kRows[] = {
    num("Center", &S::Center, 0),
    num("CenterV", &S::CenterV, 0),
    num("CheckCase", &S::CheckCase, 0),
    num("CheckOrder", &S::CheckOrder, 0),
    num("QOnly", &S::QOnly, 0),
    num("NoScale", &S::NoScale, 0),
    num("ConfirmDelete", &S::ConfirmDelete, 1),
    num("ClearFIB", &S::ClearFIB, 1),
    num("RandomizeMC", &S::RandomizeMC, 0),
    num("ContinueOnCorrect", &S::ContinueOnCorrect, 0),
    num("SyncWin", &S::SyncWin, 1),
    num("KeepQOpen", &S::KeepQOpen, 0),
    mode("NoPriority", &S::NoPriority),
    mode("PriorityFromBrowse", &S::PriorityFromBrowse),
    num("EnterBrowseQNumber", &S::EnterBrowseQNumber, 1),
    num("ExitBrowseQNumber", &S::ExitBrowseQNumber, 1),
    num("AnsFirst", &S::AnsFirst, 0),
    num("RandAnsFirst", &S::RandAnsFirst, 0),
    num("IncludeDisabled", &S::IncludeDisabled, 0),
    num("FIBAsStandard", &S::FIBAsStandard, 0),
    num("PseudoMC", &S::PseudoMC, 0),
    num("PseudoFIB", &S::PseudoFIB, 0),
    app(SharedAppKey::MultiUser),
    app(SharedAppKey::StoreLocal),
    num("UseTimer", &S::UseTimer, 0),
    num("ShowCountdown", &S::ShowCountdown, 1),
    num("Resume", &S::Resume, 0),
    num("IntermediatePassTotal", &S::IntermediatePassTotal, 0, 4),
    num("NumSeconds", &S::NumSeconds, 5),
    num("OnePass", &S::OnePass, 0),
    num("TwoKLimit", &S::TwoKLimit, 1),
    num("Numerical", &S::Numerical, 1),
    num("Reverse", &S::Reverse, 0),
    num("GoToMode", &S::GoToMode, 0),
    num("UseNamedRange", &S::UseNamedRange, 0),
    text("RangeName", &S::RangeName, 20, "1"),
    text("SelectedRangeString", &S::SelectedRangeString, 2200, "1"),
    num("LowRange", &S::LowRange, 1),
    num("HighRange", &S::HighRange, 3),
    num("LowLeitner", &S::LowLeitner, 1),
    num("HighLeitner", &S::HighLeitner, 3),
    num("Frequency", &S::Frequency, 50),
    num("UnFrequency", &S::UnFrequency, 80),
    num("ShortFrequency", &S::ShortFrequency, 10),
    num("LongFrequency", &S::LongFrequency, 10),
    num("PromoMessage", &S::PromoMessage, 0),
    num("LeitnerBoxes", &S::LeitnerBoxes, 5),
    num("LeitnerRatio", &S::LeitnerRatio, 20),
    num("LeitnerInterval", &S::LeitnerInterval, 3),
    num("LeitnerAskBeforeDue", &S::LeitnerAskBeforeDue, 0),
    num("LeitnerPromoteBeforeDue", &S::LeitnerPromoteBeforeDue, 0),
    num("LeitnerAllowRetry", &S::LeitnerAllowRetry, 0),
    num("ShortThreshold", &S::ShortThreshold, 2),
    num("LongAnsThreshold", &S::LongAnsThreshold, 2),
    num("LongDayThreshold", &S::LongDayThreshold, 2),
    num("UnlearnedRollover", &S::UnlearnedRollover, 0),
    num("STLearnedRollover", &S::STLearnedRollover, 0),
    num("LTLearnedRollover", &S::LTLearnedRollover, 0),
    num("QLeft", &S::QLeft, 30, 4),
    num("QTop", &S::QTop, 52, 4),
    num("QWidth", &S::QWidth, 610, 4),
    num("QHeight", &S::QHeight, 376, 4),
    num("ALeft", &S::ALeft, 30, 4),
    num("ATop", &S::ATop, 52, 4),
    num("AWidth", &S::AWidth, 610, 4),
    num("AHeight", &S::AHeight, 376, 4),
    display(text("PrintResult", &S::PrintResult, kPrintLayoutLimit, "0201503000150000200")),
    display(text("PrintTestResult", &S::PrintTestResult, kPrintLayoutLimit, "00000110020")),
    display(text("QFontName", &S::QFontName, 32, "A")),
    display(num("QFontSize", &S::QFontSize, 12, 4)),
    printSize("QPTFontSize", &S::QPTFontSize, &S::QFontSize),
    printSize("QPCFontSize", &S::QPCFontSize, &S::QFontSize),
    printSize("QPTestFontSize", &S::QPTestFontSize, &S::QFontSize),
    style("QFontStyle", &S::QFontStyle),
    colour("QFontColor", &S::QFontColor, "1"),
    display(text("AFontName", &S::AFontName, 32, "A")),
    display(num("AFontSize", &S::AFontSize, 12, 4)),
    printSize("APTFontSize", &S::APTFontSize, &S::AFontSize),
    printSize("APCFontSize", &S::APCFontSize, &S::AFontSize),
    style("AFontStyle", &S::AFontStyle),
    colour("AFontColor", &S::AFontColor, "1"),
    colour("MWCurBkGndColor", &S::MWCurBkGndColor, "16777215"),
    colour("QCurBkGndColor", &S::QCurBkGndColor, "16777215"),
    colour("ACurBkGndColor", &S::ACurBkGndColor, "16777215"),
    colour("IntCurBkGndColor", &S::IntCurBkGndColor, "16777215"),
    app(SharedAppKey::StartDIR),
    app(SharedAppKey::UseLastOpenDIR),
    app(SharedAppKey::AllowColorCoding),
    app(SharedAppKey::UseStartDIR),
    app(SharedAppKey::TextEditor),
    app(SharedAppKey::GraphicsEditor),
    app(SharedAppKey::AllowMulti),
    text("GraphicsDIR", &S::GraphicsDIR, 256, "1"),
    text("SoundDIR", &S::SoundDIR, 256, "1"),
    markerText("CJDIR", &S::CJDIR),
    num("UseGraphicsDIR", &S::UseGraphicsDIR, 0),
    num("UseSoundDIR", &S::UseSoundDIR, 0),
    num("UseCJDIR", &S::UseCJDIR, 0),
    num("EnableHints", &S::EnableHints, 1),
    num("EnableComments", &S::EnableComments, 1),
    num("EnableTips", &S::EnableTips, 1),
    num("EnableGraphics", &S::EnableGraphics, 1),
    num("FlashCI", &S::FlashCI, 1),
    num("AutoPlayAudio", &S::AutoPlayAudio, 1),
    num("EnableAudioVideo", &S::EnableAudioVideo, 1),
    num("EnableRTFLinks", &S::EnableRTFLinks, 1),
    // Read up to the file's text limit, so that a long value is refused whole
    // rather than cut into a valid-looking name.
    text("SpeechLanguage", &S::SpeechLanguage, 256, ""),
    num("NoComment", &S::NoComment, 0),
    num("ShowForAllQ", &S::ShowForAllQ, 0),
    markerText("AllQGraphic", &S::AllQGraphic),
    num("ShowForAllA", &S::ShowForAllA, 0),
    markerText("AllAGraphic", &S::AllAGraphic),
    num("EnableC", &S::EnableC, 0),
    num("EnableJ", &S::EnableJ, 0),
    num("CRate", &S::CRate, 1),
    num("JRate", &S::JRate, 1),
    num("AutoPilot", &S::AutoPilot, 0),
    num("AutoQTime", &S::AutoQTime, 5),
    num("AutoATime", &S::AutoATime, 5),
};

// Linear search returning the first deck row with this key. A null result makes applyTestSettings
// skip the key.
const Row* findRow(std::string_view key) {
    for (const Row& row : kRows)
        if (row.kind != Kind::App && row.key == key) return &row;
    return nullptr;
}

// Reads one deck key from `file` into `into`. Application rows are not read here.
void readRow(const ProfileFile& file, const Row& row, DeckSettings& into) {
    // Reads at most `width` characters, falling back to textDefault when the key is missing.
    auto readText = [&] { return file.readString(kSection, row.key, row.textDefault, std::size_t(row.width)); };
    switch (row.kind) {
        case Kind::Int: {
            // `into` already holds the value read earlier in this same pass, so a print size
            // defaults to the font size just read.
            const int def = row.defaultFrom ? into.*row.defaultFrom : row.intDefault;
            into.*row.intField = file.readInt(kSection, row.key, def);
            break;
        }
        case Kind::Mode: into.*row.modeField = studyModeOf(file.readInt(kSection, row.key, row.intDefault)); break;
        case Kind::Text: {
            std::string value = readText();
            // Only markerText rows do this. GraphicsDIR and SoundDIR also default to "1", but they
            // keep it as read.
            if (row.oneMeansEmpty && value == "1") value.clear();
            into.*row.textField = std::move(value);
            break;
        }
        case Kind::Colour:
            // A colour that is not a number reads as 0, like every other number.
            into.*row.intField = leadingInt(readText());
            break;
        case Kind::Style:
            into.*row.styleField = parseStyleList(readText());
            break;
        // App rows are read by readSharedAppKey straight into ctx.app, not into the deck settings.
        case Kind::App: break;
    }
}

void copyRow(const Row& row, const DeckSettings& from, DeckSettings& to) {
    if (row.intField) to.*row.intField = from.*row.intField;
    if (row.textField) to.*row.textField = from.*row.textField;
    if (row.styleField) to.*row.styleField = from.*row.styleField;
    if (row.modeField) to.*row.modeField = from.*row.modeField;
}

// Every written text goes out unpadded. Colours always use width 10, and App rows hand over to
// writeSharedAppKey, so the application file receives its keys in table order.
void writeRow(const Row& row, const DeckSettings& s, SettingsContext& ctx) {
    switch (row.kind) {
        case Kind::Int: ctx.dataFile.writeInt(kSection, row.key, s.*row.intField, row.width); break;
        case Kind::Mode: ctx.dataFile.writeInt(kSection, row.key, modeNumber(s.*row.modeField), row.width); break;
        case Kind::Colour: ctx.dataFile.writeInt(kSection, row.key, s.*row.intField, 10); break;
        case Kind::Text: ctx.dataFile.writeString(kSection, row.key, s.*row.textField); break;
        case Kind::Style: ctx.dataFile.writeString(kSection, row.key, styleListText(s.*row.styleField)); break;
        case Kind::App: writeSharedAppKey(ctx.appFile, ctx.app, row.appKey); break;
    }
}

// A font read with the name "A" had no name in the file: the whole font then
// takes the standard look, whatever its other keys say.
void applyMissingFontRule(std::string& name, int& size, FontStyle& style, int& colour) {
    // The match is exact and case-sensitive. Since the font-name rows default to "A", a missing
    // name key triggers the rule.
    if (name != "A") return;
    name = "Arial";
    size = 12;
    // Only bold is set; every other style field takes FontStyle's defaults.
    style = FontStyle{.bold = true};
    colour = 0;
}

void applyMissingFontRules(DeckSettings& s) {
    applyMissingFontRule(s.QFontName, s.QFontSize, s.QFontStyle, s.QFontColor);
    applyMissingFontRule(s.AFontName, s.AFontSize, s.AFontStyle, s.AFontColor);
}

// The read's own adjustments of the values just read from `file`.
void adjustAfterReading(DeckSettings& s, const ProfileFile& file, bool readOnly) {
    // Mode number 0 sends the read to the older per-mode flags, checked in this order of
    // precedence. Example: UseRange=1 with UseHistory=1 gives Range.
    if (modeNumber(s.NoPriority) == 0) {
        // Older decks chose the mode with one flag per mode.
        if (file.readInt(kSection, "UseList", 0) == 1)
            s.NoPriority = StudyMode::PriorityList;
        else if (file.readInt(kSection, "UseRange", 0) == 1)
            s.NoPriority = StudyMode::Range;
        else if (file.readInt(kSection, "UseHistory", 0) == 1)
            s.NoPriority = StudyMode::History;
        else
            s.NoPriority = StudyMode::AllEqual;
    }
    // A stored 0 counts as the older form: UseEntireFile=1 gives 3 (entire deck), anything else
    // gives 2 (pair numbers).
    if (s.UseNamedRange == 0) s.UseNamedRange = file.readInt(kSection, "UseEntireFile", 0) == 1 ? 3 : 2;
    // Without Resume, both browse positions restart at the first pair.
    if (s.Resume == 0) {
        s.EnterBrowseQNumber = 1;
        s.ExitBrowseQNumber = 1;
    }
    // A deck that cannot be written always gets TwoKLimit 0, which the field takes as large pairs.
    if (readOnly) s.TwoKLimit = 0;
    // Any name that fails the locale check becomes empty, meaning the system's language.
    if (!isSpeechLanguageName(s.SpeechLanguage)) s.SpeechLanguage.clear();
}

// This runs on `settings` after the non-display copy but before validation, so the derived values
// follow even settings that then fail the checks.
void deriveValues(const DeckSettings& s, SettingsContext& ctx) {
    DerivedSettings& d = ctx.derived;
    d.unscored = isUnscored(s.NoPriority);
    d.questionTimerMs = questionTimerMs(s.NoPriority);
    d.leitnerIntervals = leitnerIntervalTable(s.LeitnerInterval, s.LeitnerRatio);
    // Rates below 1 are raised to 1, for example CRate 0 or -3 gives 1, while the stored key keeps
    // its value.
    d.cheerRate = std::max(1, s.CRate);
    d.jeerRate = std::max(1, s.JRate);
    // Outside extended mode the derived automatic types are left as they were.
    if (ctx.extendedMode) {
        d.pseudoMC = s.PseudoMC;
        d.pseudoFIB = s.PseudoFIB;
        d.fibAsStandard = s.FIBAsStandard;
    }
    takeRolloverCounters(s, ctx.rollovers);
    ctx.selectedCategories = parseSelectedCategories(s.SelectedRangeString);
}

// Only negative edges are moved, to 0. A window running past the right or bottom edge is not
// moved. Sizes are held only when the screen size is known (above 0). Example: width 2000 on a
// 1920-wide screen becomes 1920.
void holdWindow(int& left, int& top, int& width, int& height, int screenWidth, int screenHeight) {
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (screenWidth > 0 && width > screenWidth) width = screenWidth;
    if (screenHeight > 0 && height > screenHeight) height = screenHeight;
}

}  // namespace

// Each part is masked to 8 bits, so a part out of range wraps, for example red 256 counts as 0.
// Example: red 2, green 1, blue 0 gives 2 + 256 = 258.
int colourNumber(Rgb rgb) {
    return (rgb.blue & 0xFF) * 65536 + (rgb.green & 0xFF) * 256 + (rgb.red & 0xFF);
}

// The inverse of colourNumber: 258 gives red 2, green 1, blue 0. For -1 all three parts are 255,
// because the masks keep only the low bits.
Rgb colourParts(int colour) {
    return Rgb{.red = colour & 0xFF, .green = (colour >> 8) & 0xFF, .blue = (colour >> 16) & 0xFF};
}

// The length cap is checked first. Each separator closes a piece that must fit its size range, and
// the last piece is checked after the loop. Examples: "fr_FR" passes (2 and 2 letters); "f_FR"
// fails at the "_"; "fr_" and "fr__FR" fail on an empty piece; any digit fails.
bool isSpeechLanguageName(std::string_view name) {
    constexpr std::size_t kLongest = 16;
    if (name.size() > kLongest) return false;
    if (name.empty()) return true;
    std::size_t piece = 0;  // index of the piece being read
    std::size_t letters = 0;
    const auto pieceFits = [&] {
        return piece == 0 ? letters >= 2 && letters <= 3 : letters >= 2 && letters <= 8;
    };
    for (char c : name) {
        if (c == '_' || c == '-') {
            if (!pieceFits()) return false;
            ++piece;
            letters = 0;
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            ++letters;
        } else {
            return false;
        }
    }
    return pieceFits();
}

// Element 0 stays 0. `r` carries the unrounded running product, so rounding errors do not compound
// from box to box.
LeitnerIntervals leitnerIntervalTable(int interval, int ratio) {
    LeitnerIntervals table{};
    table[1] = 0;
    table[2] = interval;
    const double factor = ratio / 10.0;
    double r = interval;
    // Example: interval 3, ratio 15 gives factor 1.5; box 3 is 4.5, rounded to 4, box 4 is 6.75,
    // rounded to 7, and box 5 is 10.125, rounded to 10. Ratio 20 gives 3, 6, 12 ... 384.
    for (std::size_t box = 3; box < table.size(); ++box) {
        r *= factor;
        // nearbyint rounds in the default mode: to nearest, halves to even.
        const double rounded = std::nearbyint(r);
        // The clamp comes before the cast, because converting a double outside int's range to int
        // is undefined behaviour.
        table[box] = rounded >= double(INT_MAX) ? INT_MAX : rounded <= double(INT_MIN) ? INT_MIN : int(rounded);
    }
    return table;
}

// In any mode other than PriorityList or Range the counters are left untouched.
void takeRolloverCounters(const DeckSettings& s, PoolRolloverCounters& c) {
    if (s.NoPriority == StudyMode::PriorityList) {
        c.listPool = s.UnlearnedRollover;
        c.offListPool = s.STLearnedRollover;
    } else if (s.NoPriority == StudyMode::Range) {
        c.rangePool = s.UnlearnedRollover;
        c.outsidePool = s.STLearnedRollover;
    }
}

// LTLearnedRollover is zeroed only in these two modes; other modes keep all three flags as they
// are.
void storeRolloverCounters(const PoolRolloverCounters& c, DeckSettings& s) {
    const bool list = s.NoPriority == StudyMode::PriorityList;
    if (!list && s.NoPriority != StudyMode::Range) return;
    s.UnlearnedRollover = list ? c.listPool : c.rangePool;
    s.STLearnedRollover = list ? c.offListPool : c.outsidePool;
    s.LTLearnedRollover = 0;
}

// A piece is emitted before each comma, and the tail only when it is non-empty. Example: "a,,b"
// gives "a", then "" (the commas sit next to each other), then "b"; "a," gives only "a".
std::vector<std::string> parseSelectedCategories(std::string_view text) {
    std::vector<std::string> names;
    if (text == "1") return names;
    std::size_t start = 0;
    for (std::size_t comma; (comma = text.find(',', start)) != std::string_view::npos; start = comma + 1)
        names.emplace_back(text.substr(start, comma - start));
    if (start < text.size()) names.emplace_back(text.substr(start));
    return names;
}

// Example: the names "a" and "" join to "a,,", which parseSelectedCategories reads back as "a" and
// "".
std::string joinSelectedCategories(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += ',';
        out += names[i];
    }
    // An empty last name would be dropped when read back; a closing comma keeps it.
    if (!names.empty() && names.back().empty()) out += ',';
    return out;
}

SettingsReadResult readDeckSettings(DeckSettings& settings, SettingsContext& ctx) {
    // A data file without settings first receives those in memory. The write
    // makes NoPriority present, so this happens at most once.
    if (!hasDeckSettings(ctx.dataFile)) {
        // Non-test decks start with QOnly off before the settings are first written.
        if (!ctx.testDeck) settings.QOnly = 0;
        writeDeckSettings(settings, ctx);
    }

    // Everything is read into a copy first: the display keys are taken only
    // when the settings pass the checks.
    DeckSettings incoming = settings;
    // Shared application keys are read straight into ctx.app during the same pass. Deck keys go
    // into `incoming`, so the display fields of `settings` stay untouched until validation.
    for (const Row& row : kRows) {
        if (row.kind == Kind::App)
            readSharedAppKey(ctx.appFile, ctx.app, row.appKey);
        else
            readRow(ctx.dataFile, row, incoming);
    }
    // The adjustments run on the copy, so the values that are taken are the adjusted ones.
    adjustAfterReading(incoming, ctx.dataFile, ctx.readOnly);
    for (const Row& row : kRows)
        if (!row.display) copyRow(row, incoming, settings);
    deriveValues(settings, ctx);

    SettingsReadResult result;
    // In multi-user mode with a separate records file, LastDayUsed comes from that file; otherwise
    // it comes from the data file.
    const ProfileFile& recordsFile = ctx.app.MultiUser == 1 && ctx.recordsFile ? *ctx.recordsFile : ctx.dataFile;
    result.lastDayUsed = recordsFile.readString(kSection, "LastDayUsed", "1", 256);

    // Validation sees the new non-display values alongside the display values already in
    // `settings`.
    const SettingsVerdict verdict =
        validateSettings(SettingsCaller::Reading, settings, ctx.app, ctx.pairs, ctx.ui, ctx.extendedMode);
    result.loadResult = loadResultOf(verdict);
    // On any other verdict, colours, print strings and fonts keep the values they had before this
    // read.
    if (verdict == SettingsVerdict::Valid) {
        for (const Row& row : kRows)
            if (row.display) copyRow(row, incoming, settings);
        applyMissingFontRules(settings);
    }
    return result;
}

// 8 is the sentinel default, so the key counts as present only when it reads as a different
// number.
bool hasDeckSettings(const ProfileFile& dataFile) { return dataFile.readInt(kSection, "NoPriority", 8) != 8; }

void writeDeckSettings(DeckSettings& s, SettingsContext& ctx) {
    // Mode 6 keeps the browse position for the next opening; mode 5 has always
    // stored it too, and entering browse mode later starts there.
    if (s.NoPriority == StudyMode::Leitner || s.NoPriority == StudyMode::Browse) s.ExitBrowseQNumber = ctx.currentPair;
    if (s.Resume == 0 && !ctx.reopenCycle) s.IntermediatePassTotal = 0;
    // The pool counters must go into the rollover fields before the rows are written, or the
    // previous values would be stored.
    storeRolloverCounters(ctx.rollovers, s);
    holdWindow(s.QLeft, s.QTop, s.QWidth, s.QHeight, ctx.screenWidth, ctx.screenHeight);
    holdWindow(s.ALeft, s.ATop, s.AWidth, s.AHeight, ctx.screenWidth, ctx.screenHeight);
    // The category list is rebuilt from ctx.selectedCategories on every write, replacing whatever
    // string was held.
    s.SelectedRangeString = joinSelectedCategories(ctx.selectedCategories);

    for (const Row& row : kRows) writeRow(row, s, ctx);
    ctx.appFile.flush();  // a read-only settings file fails quietly
}

// The display settings a test deck takes from its options file.
static constexpr std::string_view kTestDisplayKeys[] = {
    "Center", "CenterV", "CheckCase", "CheckOrder", "NoScale", "SyncWin",
    "QLeft", "QTop", "QWidth", "QHeight", "ALeft", "ATop", "AWidth", "AHeight",
    "MWCurBkGndColor", "QCurBkGndColor", "ACurBkGndColor", "IntCurBkGndColor",
    "QFontName", "QFontSize", "QFontStyle", "QFontColor", "AFontName", "AFontSize", "AFontStyle", "AFontColor",
    "EnableHints", "EnableTips", "EnableGraphics", "EnableAudioVideo", "EnableRTFLinks", "AutoPlayAudio",
};

// The span views a static array, so it stays valid for the whole run.
std::span<const std::string_view> testDisplayKeys() { return kTestDisplayKeys; }

// The fixed values are set first, so the options file below can only change display keys.
// MultiUser and StoreLocal are changed in memory only; nothing is written here.
TestGlossarySettings applyTestSettings(const ProfileFile& optionsFile, DeckSettings& s, AppSettings& app) {
    s.QOnly = 0;
    s.NoPriority = StudyMode::AllEqual;
    s.AnsFirst = 0;
    s.RandAnsFirst = 0;
    s.IncludeDisabled = 0;
    app.MultiUser = 0;
    app.StoreLocal = 0;
    s.UseTimer = 0;
    s.ShowCountdown = 0;
    s.Resume = 0;
    s.NumSeconds = 5;
    s.OnePass = 0;
    s.Numerical = 1;
    s.Reverse = 0;
    s.GoToMode = 0;
    s.Frequency = 50;
    s.LowRange = 1;
    s.HighRange = 3;
    s.UseNamedRange = 3;
    s.RangeName = "None";
    s.PromoMessage = 0;
    s.UnFrequency = 80;
    s.ShortFrequency = 10;
    s.LongFrequency = 10;
    s.ShortThreshold = 2;
    s.LongAnsThreshold = 2;
    s.LongDayThreshold = 2;
    s.UnlearnedRollover = 0;
    s.STLearnedRollover = 0;
    s.LTLearnedRollover = 0;
    s.ClearFIB = 1;
    s.RandomizeMC = 0;
    s.ContinueOnCorrect = 0;
    s.EnableComments = 0;
    s.NoComment = 0;
    s.EnableC = 0;
    s.EnableJ = 0;
    s.AutoPilot = 0;
    s.AutoQTime = 5;
    s.AutoATime = 5;

    // The display settings the teacher chose for the test.
    for (std::string_view key : testDisplayKeys())
        if (const Row* row = findRow(key)) readRow(optionsFile, *row, s);
    // The "A" font rule applies here without any validation step, unlike the deck read.
    applyMissingFontRules(s);

    TestGlossarySettings glossary;
    // Missing glossary keys take the same defaults as TestGlossarySettings' fields.
    glossary.ShowGlossary = optionsFile.readInt(kSection, "ShowGlossary", 1);
    glossary.UseFirstCharacter = optionsFile.readInt(kSection, "UseFirstCharacter", 0);
    glossary.UseGlossarySet = optionsFile.readInt(kSection, "UseGlossarySet", 1);
    return glossary;
}
