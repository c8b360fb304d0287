// The options dialog's draft, the enabling of its controls, and its OK and
// Cancel. The study-mode dialogs' steps are in mode_dialogs.cpp.

#include "session/options_model.h"

#include "deck/deck_loader.h"
#include "settings/settings_validation.h"
#include "state/program.h"
#include "study/answer_choices.h"
#include "util/text.h"

#include <charconv>

namespace {

// Stored in GraphicsDIR or SoundDIR to mean no folder. folderWithSeparator never appends to it,
// and the dialog shows it as an empty box.
constexpr const char* kMarkerOfNoFolder = "1";

// Asked by apply only after validation passes, and only when the limit goes from 2000 characters
// to the large one.
constexpr const char* kLargePairsQuestion =
    "You Are Changing The Pair Size Limit From 2000 To 4095 Characters For EACH HALF Of The Pair. Decks Created Or "
    "Edited With This Setting Cannot Be Read By Versions Of Kardomat Older Than v6.0. Are You Sure You Want To Use "
    "The 4095 Character Limit?";
constexpr const char* kLargePairsTaken =
    "The Q or A Character Limit Has Been Increased To 4095 Characters Per Q or A.  The File Will Now Be Closed And "
    "Reopened With This Setting.";
// Shown when that question is answered No. apply then keeps the limit at 2000 and sets
// largePairsDeclined_.
constexpr const char* kLargePairsDeclined = "The Pair Character Limit Will Remain At 2000 Characters.";

// What a number box is called in the message about a value that is no number.
const char* numberFieldLabel(NumberField field) {
    // The labels name the boxes in reportNotWhole's message. The empty string after the switch is
    // reached only for a value outside the enum.
    switch (field) {
        case NumberField::NumSeconds: return "Display Answer After (Seconds)";
        case NumberField::LowRange: return "Range From Question";
        case NumberField::HighRange: return "Range To Question";
        case NumberField::LowLeitner: return "Range From Leitner Box";
        case NumberField::HighLeitner: return "Range To Leitner Box";
        case NumberField::AutoQTime: return "Auto Pilot Viewing Time For Questions";
        case NumberField::AutoATime: return "Auto Pilot Viewing Time For Answers";
    }
    return "";
}

// Maps each box to the int key it sets, so takeDraft, storeDraft and the number loops need no
// switch of their own.
int DeckSettings::*numberFieldMember(NumberField field) {
    switch (field) {
        case NumberField::NumSeconds: return &DeckSettings::NumSeconds;
        case NumberField::LowRange: return &DeckSettings::LowRange;
        case NumberField::HighRange: return &DeckSettings::HighRange;
        case NumberField::LowLeitner: return &DeckSettings::LowLeitner;
        case NumberField::HighLeitner: return &DeckSettings::HighLeitner;
        case NumberField::AutoQTime: return &DeckSettings::AutoQTime;
        case NumberField::AutoATime: return &DeckSettings::AutoATime;
    }
    return &DeckSettings::NumSeconds;
}

// takeDraft, numbersAreWhole and storeDraft walk this list. Its order decides which box is
// reported when several hold no number, while values and numbers are indexed by the enum's value.
constexpr NumberField kNumberFields[kNumberFieldCount] = {
    NumberField::NumSeconds, NumberField::LowRange,  NumberField::HighRange, NumberField::LowLeitner,
    NumberField::HighLeitner, NumberField::AutoQTime, NumberField::AutoATime,
};

// A folder box's text as stored: with this platform's separator at its end.
// Empty stays empty, and the marker "1" of no folder is no folder name.
std::string folderWithSeparator(std::string text) {
    // "pics" becomes "pics/", while "pics/", "" and the marker "1" are returned unchanged.
    if (!text.empty() && text != kMarkerOfNoFolder && text.back() != '/') text += '/';
    return text;
}

// The picture and sound folder boxes show the marker of no folder as empty;
// a box left empty keeps the marker it was shown from.
std::string shownFolder(const std::string& stored) { return stored == kMarkerOfNoFolder ? std::string() : stored; }
// Stored "1" with an empty box gives "1" back. Stored "" with an empty box gives "". Typing "snd"
// gives "snd/".
std::string storedFolder(const std::string& typed, const std::string& atShow) {
    if (typed.empty() && atShow == kMarkerOfNoFolder) return atShow;
    return folderWithSeparator(typed);
}

// The deck keys the dialog's check boxes and choices set as they are.
constexpr int DeckSettings::*kPlainKeys[] = {
    &DeckSettings::UseGraphicsDIR,   &DeckSettings::UseSoundDIR,       &DeckSettings::UseCJDIR,
    &DeckSettings::IncludeDisabled,  &DeckSettings::UseTimer,          &DeckSettings::ShowCountdown,
    &DeckSettings::Resume,           &DeckSettings::OnePass,           &DeckSettings::Numerical,
    &DeckSettings::Reverse,          &DeckSettings::GoToMode,          &DeckSettings::UseNamedRange,
    &DeckSettings::Center,           &DeckSettings::CenterV,           &DeckSettings::CheckCase,
    &DeckSettings::CheckOrder,       &DeckSettings::QOnly,             &DeckSettings::NoScale,
    &DeckSettings::ConfirmDelete,    &DeckSettings::ClearFIB,          &DeckSettings::RandomizeMC,
    &DeckSettings::ContinueOnCorrect, &DeckSettings::SyncWin,          &DeckSettings::KeepQOpen,
    &DeckSettings::EnableHints,      &DeckSettings::EnableComments,    &DeckSettings::EnableTips,
    &DeckSettings::EnableGraphics,   &DeckSettings::NoComment,         &DeckSettings::ShowForAllQ,
    &DeckSettings::ShowForAllA,      &DeckSettings::FlashCI,           &DeckSettings::EnableAudioVideo,
    &DeckSettings::EnableRTFLinks,   &DeckSettings::AutoPlayAudio,     &DeckSettings::AutoPilot,
};
// These are copied as they are. storeDraft then forces StoreLocal to 0 unless MultiUser is 1.
constexpr int AppSettings::*kPlainAppKeys[] = {
    &AppSettings::AllowColorCoding, &AppSettings::UseLastOpenDIR, &AppSettings::UseStartDIR,
    &AppSettings::AllowMulti,       &AppSettings::MultiUser,      &AppSettings::StoreLocal,
};

// The first pair whose text the 2000-character limit does not take (the
// loader would refuse the deck), and how many such pairs there are.
struct LongPairs {
    // Pair numbers are counted from 1; 0 means no pair was found.
    int first = 0;
    int count = 0;
};
LongPairs pairsTooLongForSmallLimit(const Program& p) {
    LongPairs found;
    for (int n = 1; n <= p.deck.pairCount; ++n) {
        // Pairs whose stored text is shorter than pairTextLimit(true) are skipped.
        if (storedPairText(p, n).size() < pairTextLimit(true)) continue;
        // The post-increment makes the test true only at the first hit, so `first` keeps the
        // lowest pair number.
        if (found.count++ == 0) found.first = n;
    }
    return found;
}

}  // namespace

// Each name is spelled as the DeckSettings member that numberFieldMember maps the same field to. A
// value outside the enum gives an empty view.
std::string_view numberFieldKey(NumberField field) {
    switch (field) {
        case NumberField::NumSeconds: return "NumSeconds";
        case NumberField::LowRange: return "LowRange";
        case NumberField::HighRange: return "HighRange";
        case NumberField::LowLeitner: return "LowLeitner";
        case NumberField::HighLeitner: return "HighLeitner";
        case NumberField::AutoQTime: return "AutoQTime";
        case NumberField::AutoATime: return "AutoATime";
    }
    return {};
}

// Blanks are trimmed first, then a leading '+' is dropped, because from_chars does not accept one.
// Example: " +12 " becomes "12", which gives 12. "+" alone becomes empty and gives nothing.
std::optional<int> wholeNumber(std::string_view text) {
    text = trimBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value too large for int makes `error` non-zero. "12abc" and "1.5" stop before the end of
    // the text, so the `end` test refuses them.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

OptionsModel::OptionsModel(Program& program) : p_(program) {
    // The dialog shows the correct/incorrect images of the set in use: one
    // of the five built-in sets or the custom pair.
    if (p_.app.ImageSet < 0 || p_.app.ImageSet > 5) p_.app.ImageSet = 0;
    // Must come before takeDraft, which reads deckCategories_ to decide whether a by-category
    // range can be shown.
    deckCategories_ = deckCategoryNames(p_.deck.categories, p_.deck.pairCount);
    takeDraft();
}

// Serves both the constructor and cancel. Resetting to OptionsDraft{} clears the text boxes and
// the selection left by an earlier draft.
void OptionsModel::takeDraft() {
    const DeckSettings& s = p_.settings;
    draft_ = OptionsDraft{};
    draft_.settings = s;
    draft_.app = p_.app;
    for (const NumberField field : kNumberFields) draft_.number(field) = std::to_string(s.*numberFieldMember(field));
    // AnsFirst 1 gives "Always". RandAnsFirst 1 alone gives "At Random". With both keys set to 1,
    // AnsFirst wins, because answerFirstAtRandom requires AnsFirst to differ from 1.
    draft_.answerFirst = s.AnsFirst == 1 || s.RandAnsFirst == 1;
    draft_.answerFirstAtRandom = s.AnsFirst != 1 && s.RandAnsFirst == 1;
    draft_.pseudoMC = p_.derived.pseudoMC;
    draft_.pseudoFIB = p_.derived.pseudoFIB;
    draft_.fibAsStandard = p_.derived.fibAsStandard;
    draft_.selectedCategories = p_.deck.selectedCategories;

    // Saved before the draft's copies are blanked, so that storedFolder can tell a blanked marker
    // from a folder that really was empty.
    graphicsFolderAtShow_ = s.GraphicsDIR;
    soundFolderAtShow_ = s.SoundDIR;
    draft_.settings.GraphicsDIR = shownFolder(s.GraphicsDIR);
    draft_.settings.SoundDIR = shownFolder(s.SoundDIR);

    const RangeKind stored = rangeKindOf(s.UseNamedRange);
    // A deck without categories cannot study by category.
    const RangeKind shown =
        stored == RangeKind::ByCategory && deckCategories_.empty() ? RangeKind::EntireDeck : stored;
    draft_.settings.UseNamedRange = rangeKindNumber(shown);

    // Records the stored range kind, not the one shown. A by-category range in a deck without
    // categories shows as the entire deck, and an OK that leaves it so sets rangeKindChanged in
    // setPassMarks.
    atShow_ = OptionsAtShow{s.NoPriority, stored, s.OnePass, s.TwoKLimit, s.Numerical, s.Reverse};
}

// Worked out again from the draft on every call, so the window can ask after each change of a
// control.
OptionsEnabling OptionsModel::enabling() const {
    const DeckSettings& d = draft_.settings;
    const RangeKind kind = rangeKindOf(d.UseNamedRange);
    const bool hasCategories = !deckCategories_.empty();
    const bool packaged = p_.shell.deckKind == DeckKind::Packaged;
    const bool extended = p_.shell.switches.extendedMode;
    OptionsEnabling e;
    e.pairRangeFields = kind == RangeKind::PairNumbers;
    e.boxRangeFields = kind == RangeKind::LeitnerBoxes;
    e.categoryRange = hasCategories;
    e.selectCategories = hasCategories && kind == RangeKind::ByCategory;
    e.direction = d.Numerical == 1;
    e.modeSettings = modeDialog() != ModeDialog::None;
    e.answerFirstChoices = draft_.answerFirst;
    // A packaged deck's files are unpacked copies: its folders are fixed.
    e.startFolderGroup = e.graphicsFolderGroup = e.soundFolderGroup = !packaged;
    e.cheersFolderChoices = extended;
    e.multiUser = extended;
    // Follows the draft's MultiUser. storeDraft also clears StoreLocal when MultiUser is not 1, so
    // a value left checked while disabled is not kept.
    e.storeLocal = draft_.app.MultiUser == 1;
    return e;
}

// Checking this box clears KeepQOpen; setKeepQuestionOpen does the reverse, so at most one of the
// two is 1 after either call.
void OptionsModel::setSyncWindows(bool on) {
    draft_.settings.SyncWin = on ? 1 : 0;
    if (on) draft_.settings.KeepQOpen = 0;
}

void OptionsModel::setKeepQuestionOpen(bool on) {
    draft_.settings.KeepQOpen = on ? 1 : 0;
    if (on) draft_.settings.SyncWin = 0;
}

// The enum's value indexes `boxes`, so the order of MultipleChoice, FillIn and FillInAsStandard
// must match the array. Turning a box on clears all three before setting it; turning it off clears
// only that box.
void OptionsModel::setAutomaticType(AutomaticType type, bool on) {
    int* const boxes[] = {&draft_.pseudoMC, &draft_.pseudoFIB, &draft_.fibAsStandard};
    int* const chosen = boxes[static_cast<int>(type)];
    if (on)
        for (int* box : boxes) *box = 0;
    *chosen = on ? 1 : 0;
}

CategorySelection OptionsModel::categorySelection() const {
    return CategorySelection(deckCategories_, draft_.selectedCategories);
}

bool OptionsModel::setRangeKind(RangeKind kind) {
    draft_.settings.UseNamedRange = rangeKindNumber(kind);
    // True only for "By Category" with an empty selection. The caller then opens the category
    // dialog and afterwards calls finishCategoryChoice.
    return kind == RangeKind::ByCategory && draft_.selectedCategories.empty();
}

void OptionsModel::setSelectedCategories(std::vector<std::string> names) {
    draft_.selectedCategories = std::move(names);
}

void OptionsModel::finishCategoryChoice() {
    // Keeps the rule takeDraft sets up: a by-category range is never left with nothing selected.
    if (rangeKindOf(draft_.settings.UseNamedRange) == RangeKind::ByCategory && draft_.selectedCategories.empty())
        draft_.settings.UseNamedRange = rangeKindNumber(RangeKind::EntireDeck);
}

// Fills `values` in kNumberFields order. On the first failure it returns false and leaves the
// array partly filled; apply then stops without using it.
bool OptionsModel::numbersAreWhole(int (&values)[kNumberFieldCount]) {
    for (const NumberField field : kNumberFields) {
        const std::string& text = draft_.number(field);
        const std::optional<int> value = wholeNumber(text);
        if (!value) {
            reportNotWhole(p_.ui, numberFieldLabel(field), text);
            return false;
        }
        values[static_cast<int>(field)] = *value;
    }
    return true;
}

bool OptionsModel::pairSizeRefused() {
    // Only going back from the large limit to 2000 characters can make the
    // deck one that no longer opens.
    if (draft_.settings.TwoKLimit != 1 || atShow_.twoKLimit == 1) return false;
    const LongPairs tooLong = pairsTooLongForSmallLimit(p_);
    if (tooLong.count == 0) return false;
    // Example: three long pairs, the first being pair 5, give "Pair 5 And 2 Other Pairs" followed
    // by " Are".
    std::string which = "Pair " + std::to_string(tooLong.first);
    if (tooLong.count == 2) which += " And 1 Other Pair";
    if (tooLong.count > 2) which += " And " + std::to_string(tooLong.count - 1) + " Other Pairs";
    p_.ui.messageBox("Pair Size Limit",
                     "The Pair Size Limit Cannot Go Back To 2000 Characters: " + which +
                         (tooLong.count == 1 ? " Is" : " Are") +
                         " Longer Than That Limit Allows, And The Deck Could Not Be Opened Again With It.  The Limit "
                         "Stays At 8200 Characters.  Shorten The Longer Pairs In The Editor First.",
                     MessageIcon::Warning, MessageButtons::Ok);
    // Puts the draft back on the large limit, so the dialog's choice matches the limit in force.
    draft_.settings.TwoKLimit = 0;
    return true;
}

// The settings OK would leave: the program's own with every key of the draft
// the dialog edits, the folders with their separator, and browse mode's
// bookkeeping when browse mode is entered.
void OptionsModel::storeDraft(DeckSettings& s, AppSettings& app, const int (&values)[kNumberFieldCount]) const {
    const DeckSettings& d = draft_.settings;
    // Keys not listed in kPlainKeys, such as colours, fonts and the mode dialogs' keys, keep the
    // program's values in `s`.
    for (int DeckSettings::*key : kPlainKeys) s.*key = d.*key;
    for (int AppSettings::*key : kPlainAppKeys) app.*key = draft_.app.*key;
    if (app.MultiUser != 1) app.StoreLocal = 0;
    app.StartDIR = folderWithSeparator(draft_.app.StartDIR);
    app.TextEditor = draft_.app.TextEditor;
    app.GraphicsEditor = draft_.app.GraphicsEditor;
    // Uses the values stored when the dialog opened, so an untouched empty box restores the marker
    // "1" instead of storing an empty folder.
    s.GraphicsDIR = storedFolder(d.GraphicsDIR, graphicsFolderAtShow_);
    s.SoundDIR = storedFolder(d.SoundDIR, soundFolderAtShow_);
    s.CJDIR = folderWithSeparator(d.CJDIR);
    s.AllQGraphic = d.AllQGraphic;
    s.AllAGraphic = d.AllAGraphic;

    // Entering browse mode remembers where study was; choosing it again while
    // browsing keeps what was remembered first.
    if (d.NoPriority == StudyMode::Browse && p_.settings.NoPriority != StudyMode::Browse) {
        s.PriorityFromBrowse = p_.settings.NoPriority;
        s.EnterBrowseQNumber = p_.currentPair;
    }
    // Set after the browse check above, which compares the draft's mode with the mode still in
    // force in the program.
    s.NoPriority = d.NoPriority;

    // The reverse of takeDraft's mapping. Box off gives 0 and 0; "Always" gives AnsFirst 1; "At
    // Random" gives RandAnsFirst 1.
    s.AnsFirst = draft_.answerFirst && !draft_.answerFirstAtRandom ? 1 : 0;
    s.RandAnsFirst = draft_.answerFirst && draft_.answerFirstAtRandom ? 1 : 0;
    for (const NumberField field : kNumberFields) s.*numberFieldMember(field) = values[static_cast<int>(field)];
    // Either pair size choice is checked: 2000 characters is 1, the large limit 0.
    s.TwoKLimit = d.TwoKLimit == 1 ? 1 : 0;
}

// Compares with the values at show, not with the program's current settings. It only ever sets
// marks and clears none.
void OptionsModel::setPassMarks(const DeckSettings& s) {
    PassControl& pass = p_.pass;
    if (s.NoPriority != atShow_.mode) pass.modeChanged = true;
    if (s.OnePass == 1 && atShow_.onePass != 1) pass.onePassSwitchedOn = true;
    if (s.Numerical == 1 && atShow_.numerical != 1) pass.numericalSwitchedOn = true;
    // Leaving numerical order means the order is random again.
    if (s.Numerical != 1 && atShow_.numerical == 1) pass.randomSwitchedOn = true;
    if (s.Reverse != atShow_.reverse) pass.reverseChanged = true;
    // A change to studying by category keeps the pass: the pools follow the
    // new range from the next selection on.
    const RangeKind kind = rangeKindOf(s.UseNamedRange);
    if (kind != atShow_.rangeKind && kind != RangeKind::ByCategory) pass.rangeKindChanged = true;
}

OptionsApplyResult OptionsModel::apply() {
    // Reset on every OK, so largePairsDeclined() describes only the latest call.
    largePairsDeclined_ = false;
    int values[kNumberFieldCount] = {};
    if (!numbersAreWhole(values)) return OptionsApplyResult::StayOpen;
    if (pairSizeRefused()) return OptionsApplyResult::StayOpen;

    // Checked on a copy: settings that do not pass never reach the program.
    DeckSettings s = p_.settings;
    AppSettings app = p_.app;
    // Must run while p_.settings still holds the old mode, because storeDraft reads it for browse
    // mode's bookkeeping. Calling it after the commit would lose the mode to return to.
    storeDraft(s, app, values);
    if (validateSettings(SettingsCaller::OptionsDialog, s, app, pairAccess(p_), p_.ui,
                         p_.shell.switches.extendedMode) != SettingsVerdict::Valid)
        return OptionsApplyResult::StayOpen;

    OptionsApplyResult result = OptionsApplyResult::Applied;
    // Asked after validation, so a refused OK never asks this question.
    if (s.TwoKLimit != 1 && atShow_.twoKLimit == 1) {
        if (p_.ui.confirm(kLargePairsQuestion)) {
            p_.ui.showMessage(kLargePairsTaken);
            result = OptionsApplyResult::ReopenDeck;
        } else {
            p_.ui.showMessage(kLargePairsDeclined);
            // The No answer goes into both the copy to commit and the draft, so the settings in
            // force and the dialog agree on 2000 characters.
            s.TwoKLimit = 1;
            draft_.settings.TwoKLimit = 1;
            largePairsDeclined_ = true;
        }
    }

    setPassMarks(s);
    p_.settings = s;
    p_.app = app;
    // Committed together with the settings, so the range kind and its selection change at the same
    // time.
    p_.deck.selectedCategories = draft_.selectedCategories;

    DerivedSettings& derived = p_.derived;
    // Both values are taken from the mode just committed.
    derived.unscored = isUnscored(s.NoPriority);
    derived.questionTimerMs = questionTimerMs(s.NoPriority);
    derived.pseudoMC = draft_.pseudoMC;
    derived.pseudoFIB = draft_.pseudoFIB;
    derived.fibAsStandard = draft_.fibAsStandard;
    // When automatic multiple choice is not in force, the table is emptied rather than kept.
    p_.standardPairs = derived.pseudoMC == 1 ? buildStandardPairTable(p_) : StandardPairTable{};
    return result;
}

// The draft is taken again from the program. Colours and fonts set at once therefore show in it,
// because they were written to the program's settings.
void OptionsModel::cancel() { takeDraft(); }

void OptionsModel::setColour(WindowColour window, int colour) {
    // Any value other than MainWindow or Question selects the answer window's key.
    int DeckSettings::*key = window == WindowColour::MainWindow ? &DeckSettings::MWCurBkGndColor
                             : window == WindowColour::Question ? &DeckSettings::QCurBkGndColor
                                                                : &DeckSettings::ACurBkGndColor;
    // The program's copy is what a later OK keeps, since storeDraft leaves colour keys as the
    // program's. The draft's copy keeps the dialog showing the new colour.
    p_.settings.*key = colour;
    draft_.settings.*key = colour;
}

void OptionsModel::setFont(StudyFont font, const FontChoice& choice) {
    // Written to the program's settings and to the draft, for the same reason as setColour.
    for (DeckSettings* s : {&p_.settings, &draft_.settings}) {
        if (font == StudyFont::Question) {
            s->QFontName = choice.name;
            s->QFontSize = choice.size;
            s->QFontStyle = choice.style;
            s->QFontColor = choice.colour;
        } else {
            s->AFontName = choice.name;
            s->AFontSize = choice.size;
            s->AFontStyle = choice.style;
            s->AFontColor = choice.colour;
        }
    }
}

void OptionsModel::reenableDisabledPairs() { p_.deck.records.reenableDisabledPairs(p_.ui); }

void OptionsModel::reportNotWhole(UserInterface& ui, std::string_view label, std::string_view text) {
    // The text is quoted exactly as typed, blanks included, so the user sees what was refused.
    ui.messageBox("Data Error",
                  "The Value Entered For " + std::string(label) + " (\"" + std::string(text) +
                      "\") Is Not A Whole Number - Please Re-enter",
                  MessageIcon::Warning, MessageButtons::Ok);
}
