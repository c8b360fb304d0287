/*
 * Lists and changes deck and application settings from the command line by driving the same model
 * the options dialog uses. kKeys maps each setting name to a Kind, which says how its value
 * reaches a control, and a Control, which names the enabling rule it follows. Each entry also
 * holds member pointers into DeckSettings, AppSettings or the mode dialogs' drafts.
 * runOptionsCommand loads the deck and prints every key's current value. runSetOptionCommand
 * checks KEY=VALUE texts without the deck, then opens it, gives the values to an OptionsModel,
 * applies the study-mode dialogs and the model, closes the deck and writes the application keys.
 */
#include "tools/options_commands.h"

#include "session/deck_opening.h"
#include "session/options_model.h"
#include "state/program.h"
#include "tools/console_ui.h"
#include "tools/deck_reading.h"
#include "tools/edit_commands.h"
#include "tools/scratch.h"
#include "util/file_names.h"
#include "util/folders.h"

#include "util/text.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// How a key's value reaches its control.
enum class Kind {
    Flag,           // a check box: 0 or 1
    Choice,         // a choice of the numbers low..high
    Mode,           // the study mode, 1..7
    Range,          // the range kind, 1..4
    SyncWindows,    // the check box that unchecks KeepQOpen
    KeepQuestion,   // the check box that unchecks SyncWin
    AnswerFirst,    // AnsFirst and RandAnsFirst: the answer-first box and its choice
    NumberBox,      // a number box of the options dialog, as typed
    Folder,         // a folder box of the deck
    Categories,     // the category dialog's included names, joined by ","
    Colour,         // a window colour, a colour number
    FontName,
    FontSize,
    FontStyleList,  // "[fsBold][fsItalic]" ...
    FontColour,
    Frequency,      // the priority list and range dialogs' box, as typed
    History,        // a number box of the history dialog, as typed
    Promo,          // the promotion messages choice of the history or Leitner dialog
    Leitner,        // a Leitner dialog control, low..high
    // An application check box, 0 or 1, kept in AppSettings rather than in the deck.
    AppFlag,
    StartChoice,    // the ".KDS Directory" choice: UseLastOpenDIR and UseStartDIR
    // An application text, taken as typed.
    AppText,
};

// The enabling rule a key's control follows.
enum class Control { Always, PairRange, BoxRange, Direction, Categories, StartFolder, GraphicsFolder, SoundFolder,
                     CheersFolder, MultiUser };

// Which member pointer a row uses depends on its kind: deckText for Folder and FontName, deckStyle
// for FontStyleList, appInt or appText for the application kinds, and deckInt for the rest except
// Mode and Categories, which use none. Pointers not used stay null. low and high matter only for
// Choice, Promo and Leitner rows.
struct Key {
    std::string_view name;
    Kind kind = Kind::Flag;
    Control control = Control::Always;
    int DeckSettings::*deckInt = nullptr;
    std::string DeckSettings::*deckText = nullptr;
    FontStyle DeckSettings::*deckStyle = nullptr;
    int AppSettings::*appInt = nullptr;
    std::string AppSettings::*appText = nullptr;
    int low = 0;
    int high = 1;
    NumberField field = NumberField::NumSeconds;
    std::string HistoryDraft::*history = nullptr;
    int LeitnerDraft::*leitner = nullptr;
    WindowColour window = WindowColour::MainWindow;
    StudyFont font = StudyFont::Question;
};

using S = DeckSettings;
using A = AppSettings;

// Designated initializers leave every unnamed field at its default, so flag() gives Kind::Flag
// with Control::Always.
constexpr Key flag(std::string_view name, int S::*member) { return {.name = name, .deckInt = member}; }
constexpr Key number(std::string_view name, int S::*member, NumberField field, Control control = Control::Always) {
    return {.name = name, .kind = Kind::NumberBox, .control = control, .deckInt = member, .field = field};
}
constexpr Key history(std::string_view name, int S::*member, std::string HistoryDraft::*box) {
    return {.name = name, .kind = Kind::History, .deckInt = member, .history = box};
}
// low and high are the range the Leitner control accepts; checkControlValues holds the typed value
// to it.
constexpr Key leitner(std::string_view name, int S::*member, int LeitnerDraft::*control, int low, int high) {
    return {.name = name, .kind = Kind::Leitner, .deckInt = member, .low = low, .high = high, .leitner = control};
}
constexpr Key colour(std::string_view name, int S::*member, WindowColour window) {
    return {.name = name, .kind = Kind::Colour, .deckInt = member, .window = window};
}
constexpr Key appFlag(std::string_view name, int A::*member, Control control = Control::Always) {
    return {.name = name, .kind = Kind::AppFlag, .control = control, .appInt = member};
}
constexpr Key appText(std::string_view name, std::string A::*member, Control control = Control::Always) {
    return {.name = name, .kind = Kind::AppText, .control = control, .appText = member};
}

// The deck's keys in the order of its data file, then the application keys.
constexpr Key kKeys[] = {
    flag("Center", &S::Center),
    flag("CenterV", &S::CenterV),
    flag("CheckCase", &S::CheckCase),
    flag("CheckOrder", &S::CheckOrder),
    flag("QOnly", &S::QOnly),
    flag("NoScale", &S::NoScale),
    flag("ConfirmDelete", &S::ConfirmDelete),
    flag("ClearFIB", &S::ClearFIB),
    flag("RandomizeMC", &S::RandomizeMC),
    flag("ContinueOnCorrect", &S::ContinueOnCorrect),
    {.name = "SyncWin", .kind = Kind::SyncWindows, .deckInt = &S::SyncWin},
    {.name = "KeepQOpen", .kind = Kind::KeepQuestion, .deckInt = &S::KeepQOpen},
    {.name = "NoPriority", .kind = Kind::Mode},
    {.name = "AnsFirst", .kind = Kind::AnswerFirst, .deckInt = &S::AnsFirst},
    {.name = "RandAnsFirst", .kind = Kind::AnswerFirst, .deckInt = &S::RandAnsFirst},
    flag("IncludeDisabled", &S::IncludeDisabled),
    flag("UseTimer", &S::UseTimer),
    flag("ShowCountdown", &S::ShowCountdown),
    flag("Resume", &S::Resume),
    number("NumSeconds", &S::NumSeconds, NumberField::NumSeconds),
    flag("OnePass", &S::OnePass),
    {.name = "TwoKLimit", .kind = Kind::Choice, .deckInt = &S::TwoKLimit, .low = 0, .high = 1},
    flag("Numerical", &S::Numerical),
    {.name = "Reverse", .control = Control::Direction, .deckInt = &S::Reverse},
    flag("GoToMode", &S::GoToMode),
    {.name = "UseNamedRange", .kind = Kind::Range, .deckInt = &S::UseNamedRange},
    {.name = "SelectedRangeString", .kind = Kind::Categories, .control = Control::Categories},
    number("LowRange", &S::LowRange, NumberField::LowRange, Control::PairRange),
    number("HighRange", &S::HighRange, NumberField::HighRange, Control::PairRange),
    number("LowLeitner", &S::LowLeitner, NumberField::LowLeitner, Control::BoxRange),
    number("HighLeitner", &S::HighLeitner, NumberField::HighLeitner, Control::BoxRange),
    {.name = "Frequency", .kind = Kind::Frequency, .deckInt = &S::Frequency},
    history("UnFrequency", &S::UnFrequency, &HistoryDraft::unlearnedFrequency),
    history("ShortFrequency", &S::ShortFrequency, &HistoryDraft::shortFrequency),
    history("LongFrequency", &S::LongFrequency, &HistoryDraft::longFrequency),
    {.name = "PromoMessage", .kind = Kind::Promo, .deckInt = &S::PromoMessage, .low = 0, .high = 2},
    leitner("LeitnerBoxes", &S::LeitnerBoxes, &LeitnerDraft::boxes, 3, 9),
    leitner("LeitnerRatio", &S::LeitnerRatio, &LeitnerDraft::ratio, 15, 25),
    leitner("LeitnerInterval", &S::LeitnerInterval, &LeitnerDraft::interval, 1, 9),
    leitner("LeitnerAskBeforeDue", &S::LeitnerAskBeforeDue, &LeitnerDraft::askBeforeDue, 0, 1),
    leitner("LeitnerPromoteBeforeDue", &S::LeitnerPromoteBeforeDue, &LeitnerDraft::promoteBeforeDue, 0, 1),
    leitner("LeitnerAllowRetry", &S::LeitnerAllowRetry, &LeitnerDraft::allowRetry, 0, 1),
    history("ShortThreshold", &S::ShortThreshold, &HistoryDraft::shortThreshold),
    history("LongAnsThreshold", &S::LongAnsThreshold, &HistoryDraft::longAnswerThreshold),
    history("LongDayThreshold", &S::LongDayThreshold, &HistoryDraft::longDayThreshold),
    {.name = "QFontName", .kind = Kind::FontName, .deckText = &S::QFontName, .font = StudyFont::Question},
    {.name = "QFontSize", .kind = Kind::FontSize, .deckInt = &S::QFontSize, .font = StudyFont::Question},
    {.name = "QFontStyle", .kind = Kind::FontStyleList, .deckStyle = &S::QFontStyle, .font = StudyFont::Question},
    {.name = "QFontColor", .kind = Kind::FontColour, .deckInt = &S::QFontColor, .font = StudyFont::Question},
    {.name = "AFontName", .kind = Kind::FontName, .deckText = &S::AFontName, .font = StudyFont::Answer},
    {.name = "AFontSize", .kind = Kind::FontSize, .deckInt = &S::AFontSize, .font = StudyFont::Answer},
    {.name = "AFontStyle", .kind = Kind::FontStyleList, .deckStyle = &S::AFontStyle, .font = StudyFont::Answer},
    {.name = "AFontColor", .kind = Kind::FontColour, .deckInt = &S::AFontColor, .font = StudyFont::Answer},
    colour("MWCurBkGndColor", &S::MWCurBkGndColor, WindowColour::MainWindow),
    colour("QCurBkGndColor", &S::QCurBkGndColor, WindowColour::Question),
    colour("ACurBkGndColor", &S::ACurBkGndColor, WindowColour::Answer),
    {.name = "GraphicsDIR", .kind = Kind::Folder, .control = Control::GraphicsFolder, .deckText = &S::GraphicsDIR},
    {.name = "SoundDIR", .kind = Kind::Folder, .control = Control::SoundFolder, .deckText = &S::SoundDIR},
    {.name = "CJDIR", .kind = Kind::Folder, .deckText = &S::CJDIR},
    {.name = "UseGraphicsDIR", .control = Control::GraphicsFolder, .deckInt = &S::UseGraphicsDIR},
    {.name = "UseSoundDIR", .control = Control::SoundFolder, .deckInt = &S::UseSoundDIR},
    {.name = "UseCJDIR", .control = Control::CheersFolder, .deckInt = &S::UseCJDIR},
    flag("EnableHints", &S::EnableHints),
    flag("EnableComments", &S::EnableComments),
    flag("EnableTips", &S::EnableTips),
    flag("EnableGraphics", &S::EnableGraphics),
    flag("AutoPlayAudio", &S::AutoPlayAudio),
    flag("EnableAudioVideo", &S::EnableAudioVideo),
    flag("EnableRTFLinks", &S::EnableRTFLinks),
    flag("NoComment", &S::NoComment),
    flag("AutoPilot", &S::AutoPilot),
    number("AutoQTime", &S::AutoQTime, NumberField::AutoQTime),
    number("AutoATime", &S::AutoATime, NumberField::AutoATime),
    appFlag("MultiUser", &A::MultiUser, Control::MultiUser),
    appText("StartDIR", &A::StartDIR, Control::StartFolder),
    {.name = "UseLastOpenDIR", .kind = Kind::StartChoice, .control = Control::StartFolder,
     .appInt = &A::UseLastOpenDIR},
    appFlag("AllowColorCoding", &A::AllowColorCoding),
    {.name = "UseStartDIR", .kind = Kind::StartChoice, .control = Control::StartFolder, .appInt = &A::UseStartDIR},
    appText("TextEditor", &A::TextEditor),
    appText("GraphicsEditor", &A::GraphicsEditor),
    appFlag("AllowMulti", &A::AllowMulti),
};

// Settings the options dialog shows but never lets the user change, and
// those the main window keeps: named so that the usage error says why.
constexpr std::string_view kNotEditable[] = {
    "FlashCI",  "ShowForAllQ", "AllQGraphic", "ShowForAllA", "AllAGraphic", "EnableC",   "EnableJ",
    "CRate",    "JRate",       "PseudoMC",    "PseudoFIB",   "FIBAsStandard", "StoreLocal", "ImageSet",
    "MainSkin", "WFontName",   "WFontSize",   "WFontStyle",  "WFontColor",
};

// The search is linear and exact, so "center" does not find "Center". The result points into
// kKeys, so callers can compare keys by pointer.
const Key* findKey(std::string_view name) {
    for (const Key& key : kKeys)
        if (key.name == name) return &key;
    return nullptr;
}

// These three kinds are the only ones whose values live in AppSettings. writeAppKeys writes only
// these keys.
bool isAppKey(const Key& key) {
    return key.kind == Kind::AppFlag || key.kind == Kind::AppText || key.kind == Kind::StartChoice;
}

// The value of a key as the program holds it now.
std::string valueOf(const Key& key, const Program& p) {
    switch (key.kind) {
        // The study mode is printed as its mode number from NoPriority, the same 1..7 that
        // set-option takes.
        case Kind::Mode: return std::to_string(modeNumber(p.settings.NoPriority));
        // Categories come from the loaded deck's current selection, not from the settings struct.
        case Kind::Categories: return joinSelectedCategories(p.deck.selectedCategories);
        case Kind::Folder:
        case Kind::FontName: return p.settings.*key.deckText;
        case Kind::FontStyleList: return styleListText(p.settings.*key.deckStyle);
        case Kind::AppFlag:
        case Kind::StartChoice: return std::to_string(p.app.*key.appInt);
        case Kind::AppText: return p.app.*key.appText;
        // Every remaining kind is read through deckInt. This includes NumberBox and History keys,
        // which print the stored number rather than the text a box would show.
        default: return std::to_string(p.settings.*key.deckInt);
    }
}

// The application keys the deck settings read does not take: read from the
// user's application settings file as the program reads them at start-up.
void readStartupAppKeys(const AppProfile& file, AppSettings& app) {
    // A key absent from the file reads as AppProfile::kMissing and becomes the fallback given.
    const auto intOr = [&file](std::string_view key, int fallback) {
        const int value = file.readAppInt(key);
        return value == AppProfile::kMissing ? fallback : value;
    };
    app.MultiUser = intOr("MultiUser", 0);
    // StoreLocal is read only when MultiUser is exactly 1. Otherwise it is forced to 0, whatever
    // the file holds.
    app.StoreLocal = app.MultiUser == 1 ? intOr("StoreLocal", 0) : 0;
    app.AllowMulti = intOr("AllowMulti", 0);
    app.StartDIR = file.readAppSetting("StartDIR");
    for (const SharedAppKey key : {SharedAppKey::UseLastOpenDIR, SharedAppKey::AllowColorCoding,
                                   SharedAppKey::UseStartDIR, SharedAppKey::TextEditor, SharedAppKey::GraphicsEditor})
        readSharedAppKey(file, app, key);
}

// writeAppKeys opens this path, which is built each time from the program's system folder.
std::string userAppSettingsFile(const Program& p) { return joinPath(p.folders.systemDir, "kardomat.ini"); }

// One KEY=VALUE of the command line.
struct Assignment {
    // Points into kKeys; takeAssignments adds an Assignment only once a key has been found.
    const Key* key = nullptr;
    // This is the text after the first '=', so "TextEditor=a=b" gives "a=b". It may be empty.
    std::string value;
};

// Returns false so that a check can report and fail in one return statement.
bool usageError(std::FILE* err, const std::string& message) {
    std::fprintf(err, "kardomat-deck: %s\n", message.c_str());
    return false;
}

// The value of a control that holds numbers: digits only, low..high.
std::optional<int> controlNumber(const Assignment& a, int low, int high, std::FILE* err) {
    // Only a non-empty run of digits goes on to be parsed, so "-1", "+1" and " 1" are refused.
    // With PromoMessage's 0..2, "3" reports "PromoMessage takes a number from 0 to 2, not '3'".
    const std::optional<int> n = a.value.find_first_not_of("0123456789") == std::string::npos && !a.value.empty()
                                     ? wholeNumber(a.value)
                                     : std::nullopt;
    if (!n || *n < low || *n > high) {
        usageError(err, std::string(a.key->name) + " takes a number from " + std::to_string(low) + " to " +
                            std::to_string(high) + ", not '" + a.value + "'");
        return std::nullopt;
    }
    return n;
}

bool takeAssignments(const std::vector<std::string>& texts, std::vector<Assignment>& out, std::FILE* err) {
    for (const std::string& text : texts) {
        // The text is split at the first '='. A text without one fails below, and so does "=5",
        // whose name is empty.
        const auto eq = text.find('=');
        const std::string name = text.substr(0, eq);
        if (eq == std::string::npos || name.empty()) return usageError(err, "'" + text + "' is not KEY=VALUE");
        const Key* key = findKey(name);
        if (!key) {
            // Names the options dialog shows but cannot edit get their own message, so the user
            // learns why instead of seeing "unknown".
            const bool shown = std::find(std::begin(kNotEditable), std::end(kNotEditable), name) !=
                               std::end(kNotEditable);
            return usageError(err, shown ? name + " is not a setting the options dialog changes"
                                         : "unknown setting '" + name + "' (kardomat-deck options DECK lists them)");
        }
        // Keys are compared by their pointer into kKeys. A second value for the same key is a
        // usage error rather than a silent override.
        if (std::any_of(out.begin(), out.end(), [key](const Assignment& a) { return a.key == key; }))
            return usageError(err, name + " is given twice");
        out.push_back({key, text.substr(eq + 1)});
    }
    return true;
}

// The values of the controls that hold numbers are checked before the deck
// is opened: a value no control can hold is a usage error.
bool checkControlValues(const std::vector<Assignment>& assignments, std::FILE* err) {
    for (const Assignment& a : assignments) {
        const Kind kind = a.key->kind;
        bool ok = true;
        switch (kind) {
            case Kind::Flag:
            case Kind::SyncWindows:
            case Kind::KeepQuestion:
            case Kind::AnswerFirst:
            case Kind::AppFlag:
            // The check boxes and the two halves of the start-folder choice take only 0 or 1.
            case Kind::StartChoice: ok = controlNumber(a, 0, 1, err).has_value(); break;
            case Kind::Choice:
            case Kind::Promo:
            case Kind::Leitner: ok = controlNumber(a, a.key->low, a.key->high, err).has_value(); break;
            case Kind::Mode: ok = controlNumber(a, 1, 7, err).has_value(); break;
            case Kind::Range: ok = controlNumber(a, 1, 4, err).has_value(); break;
            case Kind::Colour:
            // Colour numbers run from 0 up to kWhite.
            case Kind::FontColour: ok = controlNumber(a, 0, kWhite, err).has_value(); break;
            case Kind::FontSize: ok = controlNumber(a, 1, 999, err).has_value(); break;
            case Kind::FontName:
                // The length is counted in bytes with size(), and must be 1 to 32.
                if (a.value.empty() || a.value.size() > 32)
                    ok = usageError(err, std::string(a.key->name) + " takes a font name of 1 to 32 characters");
                break;
            case Kind::FontStyleList: {
                std::string rest = a.value;
                // Each style is erased at most once. "[fsBold][fsBold]" leaves one "[fsBold]" and
                // is refused, while "[fsItalic][fsBold]" in either order passes. An empty value
                // means no style.
                for (const char* style : {"[fsBold]", "[fsItalic]", "[fsUnderline]", "[fsStrikeOut]"})
                    if (const auto at = rest.find(style); at != std::string::npos) rest.erase(at, std::strlen(style));
                if (!rest.empty())
                    ok = usageError(err, std::string(a.key->name) +
                                             " takes [fsBold], [fsItalic], [fsUnderline] and [fsStrikeOut], each at "
                                             "most once, or nothing");
                break;
            }
            // NumberBox, Folder, Categories, Frequency, History and AppText values pass unchecked
            // here, and the model judges them later.
            default: break;  // texts, typed as they are
        }
        if (!ok) return false;
    }
    const auto given = [&assignments](std::string_view name) -> const Assignment* {
        for (const Assignment& a : assignments)
            if (a.key->name == name) return &a;
        return nullptr;
    };
    // This catches only pairs where both keys are given in this command as "1". A clash with a
    // value the deck already holds is caught after the values are given.
    for (const auto& [one, other] : {std::pair{"SyncWin", "KeepQOpen"}, std::pair{"AnsFirst", "RandAnsFirst"}}) {
        const Assignment* a = given(one);
        const Assignment* b = given(other);
        if (a && b && a->value == "1" && b->value == "1")
            return usageError(err, std::string(one) + " and " + other + " cannot both be 1");
    }
    const Assignment* last = given("UseLastOpenDIR");
    const Assignment* start = given("UseStartDIR");
    // Both 0 and both 1 are refused. Giving only one is enough, because giveToControls sets the
    // other to its opposite.
    if (last && start && last->value == start->value)
        return usageError(err, "UseLastOpenDIR and UseStartDIR are one choice: exactly one of them is 1");
    return true;
}

// What the command gives the study-mode dialogs.
struct ModeDialogValues {
    // Set only when Frequency is given, so the frequency dialog is applied only then.
    std::optional<std::string> frequency;
    // Whether a history key was given, or a promotion choice was routed to the history dialog.
    bool history = false;
    HistoryDraft historyDraft;
    // Whether a Leitner key was given; the Leitner dialog is applied only then.
    bool leitner = false;
    LeitnerDraft leitnerDraft;
    // Routed to the Leitner or the history draft once all values are given.
    std::optional<int> promo;
};

// Gives every value to its control. False when the deck refuses one (said on `err`).
bool giveToControls(OptionsModel& model, Program& p, const std::vector<Assignment>& assignments,
                    ModeDialogValues& modes, std::FILE* err) {
    OptionsDraft& d = model.draft();
    // The drafts start as copies of the model's, so fields that no key names keep their current
    // values.
    modes.historyDraft = model.historyDraft();
    modes.leitnerDraft = model.leitnerDraft();
    // The draft's two booleans become two 0/1 keys. Answer first and not random gives AnsFirst=1,
    // answer first at random gives RandAnsFirst=1, and neither gives both 0. Given values
    // overwrite one key, and the pair is mapped back after the loop.
    int ansFirst = d.answerFirst && !d.answerFirstAtRandom ? 1 : 0;
    int randAnsFirst = d.answerFirst && d.answerFirstAtRandom ? 1 : 0;
    bool categoriesGiven = false;
    for (const Assignment& a : assignments) {
        const Key& key = *a.key;
        // Text kinds get 0 here but do not use it. The number kinds were already proved to be
        // digits in range by checkControlValues.
        const int n = wholeNumber(a.value).value_or(0);
        switch (key.kind) {
            case Kind::Flag:
            case Kind::Choice: d.settings.*key.deckInt = n; break;
            case Kind::Mode: d.settings.NoPriority = studyModeOf(n); break;
            // The checked number 1..4 is cast straight to RangeKind.
            case Kind::Range: model.setRangeKind(static_cast<RangeKind>(n)); break;
            case Kind::SyncWindows: model.setSyncWindows(n == 1); break;
            case Kind::KeepQuestion: model.setKeepQuestionOpen(n == 1); break;
            // The member pointer tells which of the two keys this row is.
            case Kind::AnswerFirst: (key.deckInt == &S::AnsFirst ? ansFirst : randAnsFirst) = n; break;
            // The number box keeps the text as typed, and the model judges it when applied.
            case Kind::NumberBox: d.number(key.field) = a.value; break;
            case Kind::Folder: d.settings.*key.deckText = a.value; break;
            case Kind::Categories: {
                std::vector<std::string> names = parseSelectedCategories(a.value);
                // Each name must match one of the deck's categories, ignoring case. The first name
                // without a match stops the command.
                for (const std::string& name : names) {
                    if (std::none_of(model.deckCategories().begin(), model.deckCategories().end(),
                                     [&name](const std::string& c) { return equalsNoCase(c, name); })) {
                        std::fprintf(err, "kardomat-deck: no pair of the deck has the category '%s'\n", name.c_str());
                        return false;
                    }
                }
                const std::optional<std::vector<std::string>> chosen =
                    CategorySelection(model.deckCategories(), names).accept(p.ui);
                if (!chosen) return false;
                model.setSelectedCategories(*chosen);
                categoriesGiven = true;
                break;
            }
            case Kind::Colour: model.setColour(key.window, n); break;
            case Kind::FontName:
            case Kind::FontSize:
            case Kind::FontStyleList:
            case Kind::FontColour: {
                const bool question = key.font == StudyFont::Question;
                const DeckSettings& s = d.settings;
                // The font starts from the draft's current values for the same window, so giving
                // only a size keeps the name, style and colour.
                FontChoice font{question ? s.QFontName : s.AFontName, question ? s.QFontSize : s.AFontSize,
                                question ? s.QFontStyle : s.AFontStyle, question ? s.QFontColor : s.AFontColor};
                if (key.kind == Kind::FontName) font.name = a.value;
                if (key.kind == Kind::FontSize) font.size = n;
                if (key.kind == Kind::FontStyleList) font.style = parseStyleList(a.value);
                if (key.kind == Kind::FontColour) font.colour = n;
                model.setFont(key.font, font);
                break;
            }
            case Kind::Frequency: modes.frequency = a.value; break;
            case Kind::History:
                modes.historyDraft.*key.history = a.value;
                modes.history = true;
                break;
            case Kind::Promo: modes.promo = n; break;
            case Kind::Leitner:
                modes.leitnerDraft.*key.leitner = n;
                modes.leitner = true;
                break;
            case Kind::AppFlag: d.app.*key.appInt = n; break;
            case Kind::StartChoice:
                d.app.*key.appInt = n;
                (key.appInt == &A::UseStartDIR ? d.app.UseLastOpenDIR : d.app.UseStartDIR) = 1 - n;
                break;
            case Kind::AppText: d.app.*key.appText = a.value; break;
        }
    }
    // This can happen when only one key is given and the deck already had the other at 1. For
    // example, the deck holds AnsFirst=1 and the command gives RandAnsFirst=1.
    if (ansFirst == 1 && randAnsFirst == 1) {
        std::fprintf(err, "kardomat-deck: AnsFirst and RandAnsFirst cannot both be 1\n");
        return false;
    }
    d.answerFirst = ansFirst == 1 || randAnsFirst == 1;
    d.answerFirstAtRandom = randAnsFirst == 1;
    if (modes.promo) {
        // The promotion messages are on the history and the Leitner dialogs.
        (modes.leitner ? modes.leitnerDraft.promoMessage : modes.historyDraft.promoMessage) = *modes.promo;
        // With no Leitner key given, the history dialog must be applied to carry the promotion
        // choice.
        if (!modes.leitner) modes.history = true;
    }
    // Refuses a by-category range that would end up with no category selected, either from the
    // deck or from this command.
    if (rangeKindOf(d.settings.UseNamedRange) == RangeKind::ByCategory && d.selectedCategories.empty() &&
        !categoriesGiven) {
        std::fprintf(err, "kardomat-deck: UseNamedRange=1 needs the categories to study: SelectedRangeString=...\n");
        return false;
    }

    // The controls the dialog keeps disabled for this deck and these values.
    const OptionsEnabling on = model.enabling();
    for (const Assignment& a : assignments) {
        const char* why = nullptr;
        switch (a.key->control) {
            case Control::Always: break;
            case Control::PairRange:
                if (!on.pairRangeFields) why = "the range is not by pair numbers (UseNamedRange=2)";
                break;
            case Control::BoxRange:
                if (!on.boxRangeFields) why = "the range is not by Leitner boxes (UseNamedRange=4)";
                break;
            case Control::Direction:
                if (!on.direction) why = "the order is random (Numerical=0)";
                break;
            case Control::Categories:
                if (!on.selectCategories) why = "the range is not by category (UseNamedRange=1)";
                break;
            case Control::StartFolder:
            case Control::GraphicsFolder:
            case Control::SoundFolder:
                if (!on.startFolderGroup) why = "the deck is a packaged deck";
                break;
            case Control::CheersFolder:
                if (!on.cheersFolderChoices) why = "cheers and jeers play only in the program's extended mode";
                break;
            case Control::MultiUser:
                if (!on.multiUser) why = "multi-user mode is chosen only in the program's extended mode";
                break;
        }
        // A by-category range is refused on its own when no pair of the deck has any category.
        if (a.key->kind == Kind::Range && a.value == "1" && !on.categoryRange)
            why = "no pair of the deck has a category";
        if (why) {
            std::fprintf(err, "kardomat-deck: %s cannot be changed: %s\n", std::string(a.key->name).c_str(), why);
            return false;
        }
    }
    return true;
}

// The study-mode dialogs' OK for the values given to them.
bool applyModeDialogs(OptionsModel& model, ModeDialogValues& modes) {
    if (modes.frequency) {
        // The dialog follows the study mode in the draft after the given values: Range mode uses
        // the range dialog, and any other mode uses the priority list.
        const ModeDialog dialog =
            model.draft().settings.NoPriority == StudyMode::Range ? ModeDialog::Range : ModeDialog::PriorityList;
        if (!model.applyFrequency(dialog, *modes.frequency)) return false;
    }
    if (modes.history && !model.applyHistory(modes.historyDraft)) return false;
    // Only LeitnerApplyResult::Applied counts as success; any other result fails the command.
    if (modes.leitner && model.applyLeitner(modes.leitnerDraft) != LeitnerApplyResult::Applied) return false;
    return true;
}

// For each application key given, this walks every SharedAppKey value from 0 through AllowMulti
// and writes the ones whose name matches. It returns false only when the file cannot be flushed,
// after saying so on err.
bool writeAppKeys(const Program& p, const std::vector<Assignment>& assignments, std::FILE* err) {
    AppProfile file(userAppSettingsFile(p));
    AppSettings app = p.app;
    bool any = false;
    for (const Assignment& a : assignments) {
        if (!isAppKey(*a.key)) continue;
        any = true;
        for (int k = 0; k <= static_cast<int>(SharedAppKey::AllowMulti); ++k) {
            const SharedAppKey shared = static_cast<SharedAppKey>(k);
            const std::string_view name = sharedAppKeyName(shared);
            // A choice of the start folder sets both of its keys.
            const bool startChoice = a.key->kind == Kind::StartChoice &&
                                     (shared == SharedAppKey::UseLastOpenDIR || shared == SharedAppKey::UseStartDIR);
            // A start-folder choice writes both UseLastOpenDIR and UseStartDIR, keeping the pair
            // consistent in the file.
            if (name == a.key->name || startChoice) writeSharedAppKey(file, app, shared);
        }
    }
    // With no application key given, the file is never flushed and the call succeeds.
    if (!any || file.flush()) return true;
    std::fprintf(err, "kardomat-deck: %s could not be written\n", userAppSettingsFile(p).c_str());
    return false;
}

}  // namespace

// Application keys are read before the deck loads, so the printed application values match what
// the program holds at start-up.
int runOptionsCommand(const std::string& deck, ConsoleUi& ui, std::FILE* out, std::FILE* err) {
    const std::optional<Folders> folders = locateFolders();
    Scratch scratch;
    // A failed folder lookup and an empty scratch folder give the same message.
    if (!folders || scratch.folder.empty()) {
        std::fprintf(err, "kardomat-deck: cannot make a temporary folder\n");
        return 1;
    }
    SystemClock clock;
    Program p(ui, clock, *folders, settingsCopy(scratch, *folders));
    readStartupAppKeys(p.appFile, p.app);
    if (!loadForReading(p, deck, scratch)) return 1;
    if (p.deck.loadResult != DeckLoadResult::Ok) {
        std::fprintf(err, "kardomat-deck: %s: the deck does not open\n", deck.c_str());
        return 1;
    }
    // The output follows kKeys order, as KEY=VALUE lines in the form set-option takes.
    for (const Key& key : kKeys)
        std::fprintf(out, "%s=%s\n", std::string(key.name).c_str(), valueOf(key, p).c_str());
    return 0;
}

// Returns 2 for usage errors found before the deck is opened and 1 for failures after it.
int runSetOptionCommand(const std::string& deck, const std::vector<std::string>& texts, ConsoleUi& ui,
                        std::FILE* out, std::FILE* err) {
    std::vector<Assignment> assignments;
    if (texts.empty()) {
        usageError(err, "set-option needs at least one KEY=VALUE");
        return 2;
    }
    // The texts are parsed and checked before opening, so a bad value never opens or locks the
    // deck.
    if (!takeAssignments(texts, assignments, err) || !checkControlValues(assignments, err)) return 2;

    OpenedDeck opened(ui);
    if (!opened.open(deck, std::nullopt)) return 1;
    Program& p = opened.program();
    // Read once the deck is open: in multi-user mode the opening would ask
    // for a student ID, which the deck's settings do not need.
    readStartupAppKeys(p.appFile, p.app);

    OptionsModel model(p);
    ModeDialogValues modes;
    if (!giveToControls(model, p, assignments, modes, err) || !applyModeDialogs(model, modes)) {
        // Failures after opening call release. Only the path where apply succeeds reaches close.
        opened.release();
        return 1;
    }
    const OptionsApplyResult result = model.apply();
    // A result that keeps the dialog open, or a declined large-pairs prompt, counts as failure.
    if (result == OptionsApplyResult::StayOpen || model.largePairsDeclined()) {
        opened.release();
        return 1;
    }
    // When the model asks for a reopen, the deck is reopened while keeping the current pair before
    // the values are read back.
    if (result == OptionsApplyResult::ReopenDeck && !reopenDeckKeepingPair(p)) return 1;
    std::string inForce;
    // The values are read back through valueOf after apply, so the output shows what the program
    // now holds rather than the typed text.
    for (const Assignment& a : assignments) inForce += std::string(a.key->name) + "=" + valueOf(*a.key, p) + "\n";
    if (!opened.close()) return 1;
    // Application keys are written only after the deck has closed. If closing fails, the
    // application settings file is left untouched.
    if (!writeAppKeys(p, assignments, err)) return 1;
    // The values in force are printed only after both the deck and the application settings have
    // been written.
    std::fputs(inForce.c_str(), out);
    return 0;
}
