// The study-mode dialogs of the options dialog: the priority list and range
// dialogs (Frequency), the history dialog (the learning shares and
// thresholds) and the Leitner dialog (boxes and their intervals). Their OK
// works on the program's settings at once; the options dialog's Cancel does
// not undo it.

#include "session/options_model.h"

#include "settings/settings_validation.h"
#include "state/program.h"

#include <algorithm>

namespace {

// Caption of the Yes/No question that applyLeitner asks only when the new box count is lower than
// the program's LeitnerBoxes.
constexpr const char* kFewerBoxesCaption = "Decrease Number Of Leitner Boxes?";
constexpr const char* kFewerBoxesText =
    "Reducing The Number Of Boxes On A Deck That Has Been Used In Leitner Mode"
    " Will Have The Effect Of Placing All The Pairs That WERE In Boxes Higher"
    " Than The New Highest Box Into The New Highest Box. Once Confirmed, This"
    " Operation Cannot Be Reversed. Click Yes To Continue, No To Cancel.";

// A number box of the history dialog: its text, what it is called, its key.
struct HistoryBox {
    // Member pointers: `text` selects a string of HistoryDraft and `key` an int of DeckSettings,
    // so one loop over the table copies each value in either direction.
    std::string HistoryDraft::*text;
    const char* label;
    int DeckSettings::*key;
};
// historyDraft and applyHistory both walk this table, and its order is the order of checking: when
// several boxes hold no whole number, the message names the one that comes first here.
constexpr HistoryBox kHistoryBoxes[] = {
    {&HistoryDraft::unlearnedFrequency, "Relative Frequency Of Each Unlearned Pair", &DeckSettings::UnFrequency},
    {&HistoryDraft::shortFrequency, "Relative Frequency Of Each Short-Term-Learned Pair",
     &DeckSettings::ShortFrequency},
    {&HistoryDraft::longFrequency, "Relative Frequency Of Each Long-Term-Learned Pair", &DeckSettings::LongFrequency},
    {&HistoryDraft::shortThreshold, "Correct Answers To Promote An Unlearned Pair", &DeckSettings::ShortThreshold},
    {&HistoryDraft::longAnswerThreshold, "Correct Answers To Promote A Short-Term-Learned Pair",
     &DeckSettings::LongAnsThreshold},
    {&HistoryDraft::longDayThreshold, "Different Days To Promote A Short-Term-Learned Pair",
     &DeckSettings::LongDayThreshold},
};

// A Leitner value outside its control's range (only a script can give one).
bool outsideControl(UserInterface& ui, int value, int low, int high, const char* what) {
    // Both bounds are inclusive: with 3..9 the values 3 and 9 pass and 10 does not.
    if (value >= low && value <= high) return false;
    ui.messageBox("Data Error",
                  std::string(what) + " Must Be An Integer Between " + std::to_string(low) + " And " +
                      std::to_string(high) + " - Please Re-enter",
                  MessageIcon::Warning, MessageButtons::Ok);
    // True means refused, so the chain of || in applyLeitner stops at the first bad control and
    // shows only one message.
    return true;
}

// A number box of the options draft that holds a box number above `boxes`
// shows `boxes` instead.
void holdBoxText(std::string& text, int boxes) {
    // Text that is no whole number stays as typed and is reported at the options dialog's OK. With
    // boxes 5, "8" becomes "5" and "3" stays.
    if (const std::optional<int> box = wholeNumber(text); box && *box > boxes) text = std::to_string(boxes);
}

}  // namespace

// Reads the draft's mode, not the program's, so the button follows a mode chosen but not yet
// committed. Modes not listed here give None, which also disables the button in enabling().
ModeDialog OptionsModel::modeDialog() const {
    switch (draft_.settings.NoPriority) {
        case StudyMode::PriorityList: return ModeDialog::PriorityList;
        case StudyMode::Range: return ModeDialog::Range;
        case StudyMode::History: return ModeDialog::History;
        case StudyMode::Leitner: return ModeDialog::Leitner;
        default: return ModeDialog::None;
    }
}

// Reads the program's settings rather than the draft, because the mode dialogs commit straight to
// the program.
std::string OptionsModel::frequencyText() const { return std::to_string(p_.settings.Frequency); }

bool OptionsModel::applyFrequency(ModeDialog dialog, const std::string& text) {
    const std::optional<int> frequency = wholeNumber(text);
    if (!frequency) {
        reportNotWhole(p_.ui, "Relative Frequency", text);
        return false;
    }
    // Validation works on copies, so a refused value leaves the program untouched. Even on success
    // only Frequency is written back, whatever validateSettings leaves in the copies.
    DeckSettings s = p_.settings;
    AppSettings app = p_.app;
    s.Frequency = *frequency;
    const SettingsCaller caller =
        dialog == ModeDialog::Range ? SettingsCaller::RangeDialog : SettingsCaller::OptionsDialog;
    if (validateSettings(caller, s, app, pairAccess(p_), p_.ui, p_.shell.switches.extendedMode) !=
        SettingsVerdict::Valid)
        return false;
    // Written only once the verdict is Valid.
    p_.settings.Frequency = *frequency;
    return true;
}

void OptionsModel::clearPriorityList() { p_.deck.records.clearPriorityList(p_.ui); }

HistoryDraft OptionsModel::historyDraft() const {
    HistoryDraft draft;
    for (const HistoryBox& box : kHistoryBoxes) draft.*box.text = std::to_string(p_.settings.*box.key);
    draft.promoMessage = p_.settings.PromoMessage;
    return draft;
}

bool OptionsModel::applyHistory(const HistoryDraft& draft) {
    DeckSettings s = p_.settings;
    // Stops at the first box that is no whole number. Nothing has reached the program yet, because
    // `s` is a copy.
    for (const HistoryBox& box : kHistoryBoxes) {
        const std::string& text = draft.*box.text;
        const std::optional<int> value = wholeNumber(text);
        if (!value) {
            reportNotWhole(p_.ui, box.label, text);
            return false;
        }
        s.*box.key = *value;
    }
    s.PromoMessage = draft.promoMessage;
    AppSettings app = p_.app;
    if (validateSettings(SettingsCaller::OptionsDialog, s, app, pairAccess(p_), p_.ui,
                         p_.shell.switches.extendedMode) != SettingsVerdict::Valid)
        return false;
    // Copies back only the six keys and PromoMessage, not the whole copy `s`.
    for (const HistoryBox& box : kHistoryBoxes) p_.settings.*box.key = s.*box.key;
    p_.settings.PromoMessage = s.PromoMessage;
    return true;
}

bool OptionsModel::resetAllToUnlearned() { return p_.deck.records.resetAllToUnlearned(p_.ui); }

LeitnerDraft OptionsModel::leitnerDraft() const {
    const DeckSettings& s = p_.settings;
    return LeitnerDraft{s.LeitnerBoxes,        s.LeitnerInterval,   s.LeitnerRatio, s.LeitnerAskBeforeDue,
                        s.LeitnerPromoteBeforeDue, s.LeitnerAllowRetry, s.PromoMessage};
}

LeitnerIntervals OptionsModel::intervals(const LeitnerDraft& draft) {
    return leitnerIntervalTable(draft.interval, draft.ratio);
}

LeitnerApplyResult OptionsModel::applyLeitner(LeitnerDraft& draft) {
    UserInterface& ui = p_.ui;
    // The range checks come before the question about fewer boxes, so an out-of-range value is
    // refused without asking.
    if (outsideControl(ui, draft.boxes, 3, 9, "The Number Of Leitner Boxes") ||
        outsideControl(ui, draft.interval, 1, 9, "The Review Interval Of Box 2") ||
        outsideControl(ui, draft.ratio, 15, 25, "The Growth Of The Box Intervals (In Tenths)"))
        return LeitnerApplyResult::StayOpen;

    DeckSettings& s = p_.settings;
    // Compared before LeitnerBoxes is overwritten below. Computing it after the assignment would
    // always give false.
    const bool fewer = draft.boxes < s.LeitnerBoxes;
    // Asked before anything is applied: No leaves every value as it was.
    if (fewer && ui.messageBox(kFewerBoxesCaption, kFewerBoxesText, MessageIcon::Warning, MessageButtons::YesNo) !=
                     MessageResult::Yes) {
        // Putting the program's count back into the draft makes the dialog show the box count that
        // is still in force.
        draft.boxes = s.LeitnerBoxes;
        return LeitnerApplyResult::StayOpen;
    }

    s.LeitnerAskBeforeDue = draft.askBeforeDue;
    s.LeitnerPromoteBeforeDue = draft.promoteBeforeDue;
    s.LeitnerAllowRetry = draft.allowRetry;
    s.PromoMessage = draft.promoMessage;
    s.LeitnerRatio = draft.ratio;
    s.LeitnerInterval = draft.interval;
    // Built from the draft, whose interval and ratio are the values just stored in `s`.
    p_.derived.leitnerIntervals = intervals(draft);
    s.LeitnerBoxes = draft.boxes;
    if (fewer) {
        // The box range must stay inside the boxes there are.
        s.HighLeitner = std::min(s.HighLeitner, draft.boxes);
        s.LowLeitner = std::min(s.LowLeitner, draft.boxes);
        // Without this, a later OK of the options dialog would write the old, larger numbers typed
        // in its boxes back over the held keys.
        holdBoxText(draft_.number(NumberField::HighLeitner), draft.boxes);
        holdBoxText(draft_.number(NumberField::LowLeitner), draft.boxes);
        StudyRecordStore& records = p_.deck.records;
        // Records are numbered from 1 to pairCount inclusive.
        for (int n = 1; n <= records.pairCount(); ++n) {
            PairStudyRecord& r = records.record(n);
            // With 4 boxes, a pair in box 6 moves to box 4, and pairs in boxes 1 to 4 stay where
            // they are.
            if (r.leitnerBox > draft.boxes) r.leitnerBox = draft.boxes;
        }
    }
    return LeitnerApplyResult::Applied;
}

bool OptionsModel::resetAllToBoxOne() { return p_.deck.records.resetAllToBoxOne(p_.ui); }
