/*
 * Checks deck and program settings in a fixed order and shows a warning box for each fault through
 * a Checker that holds the verdict. The verdict starts as Valid, or as NoPairs for a deck without
 * pairs, and any rejection sets it to Invalid for good. Most checks run only while the verdict is
 * still Valid, so usually only the first fault is reported. A few faults are repaired in memory
 * with a warning rather than rejected. loadResultOf turns the verdict into the load result a
 * reading stores.
 */
#include "settings/settings_validation.h"

#include "settings/range_kind.h"
#include "util/bounded_text.h"
#include "util/folders.h"

#include <string>

namespace {

constexpr const char* kDataError = "Data Error";
constexpr const char* kOptionsDataError = "Options Data Error";

constexpr const char* kRangeResetText =
    "A Recent Change Made To This Deck Has Caused The LowRange And/Or HighRange Values To Be Invalid.  These "
    "Values Have Been Reset To \"1\" And \"3\" Respectively To Allow Kardomat To Continue Without An Error.  You "
    "May Wish To Change These Settings To Your Desired Values Consistent With The Current Deck Status.";
constexpr const char* kLeitnerResetText =
    "A Recent Change Made To This Deck Has Caused The Low Leitner Box And/Or High Leitner Box Values To Be "
    "Invalid.  These Values Have Been Reset To \"1\" And \"3\" Respectively To Allow Kardomat To Continue Without "
    "An Error.  You May Wish To Change These Settings To Your Desired Values Consistent With The Current Deck "
    "Status.";

// Both bounds are inclusive: outside(60, 1, 60) is false and outside(61, 1, 60) is true.
bool outside(int value, int low, int high) { return value < low || value > high; }

// Collects the verdict for one validation run; once it leaves Valid it never returns to Valid.
class Checker {
public:
    // A deck with no pairs starts as NoPairs, so valid() is false from the start and every check
    // guarded by it is skipped; the run then ends with NoPairs, not Invalid.
    Checker(UserInterface& ui, bool hasPairs)
        : ui_(ui), result_(hasPairs ? SettingsVerdict::Valid : SettingsVerdict::NoPairs) {}

    bool valid() const { return result_ == SettingsVerdict::Valid; }
    SettingsVerdict result() const { return result_; }

    // Shows a warning but leaves the verdict as it is; repairs use this.
    void warn(const char* caption, const std::string& text) {
        ui_.messageBox(caption, text, MessageIcon::Warning, MessageButtons::Ok);
    }
    /// Shows the message and marks the settings invalid.
    void reject(const char* caption, const std::string& text) {
        warn(caption, text);
        result_ = SettingsVerdict::Invalid;
    }
    /// Rejects when `failed`, but only while nothing has failed yet.
    void rejectWhileValid(bool failed, const char* caption, const char* text) {
        // After the first failure, later checks of this kind show nothing, so the user sees one
        // message at a time.
        if (valid() && failed) reject(caption, text);
    }

private:
    UserInterface& ui_;
    SettingsVerdict result_;
};

// Builds the high-range message around the deck's pair count, for example "<= 42" for a deck of 42
// pairs.
std::string highRangeText(int pairCount) {
    BoundedText s(300);
    s.append("Error In High Range Value - High Range Must Be <= ")
        .appendInt(pairCount, 0)
        .append(", The Highest Q/A Pair Number - Please Re-enter");
    return s.str();
}

std::string highLeitnerText(int boxes) {
    BoundedText s(300);
    s.append("Error In High Leitner Box Value - This Value Must Be <= ")
        .appendInt(boxes, 0)
        .append(", The Number Of The Highest Allowed Leitner Box - Please Re-enter");
    return s.str();
}

}  // namespace

// Invalid, and any value outside the three named ones, gives DataError.
DeckLoadResult loadResultOf(SettingsVerdict verdict) {
    switch (verdict) {
        case SettingsVerdict::Valid: return DeckLoadResult::Ok;
        case SettingsVerdict::NoPairs: return DeckLoadResult::NoPairs;
        case SettingsVerdict::Invalid: break;
    }
    return DeckLoadResult::DataError;
}

SettingsVerdict validateSettings(SettingsCaller caller, DeckSettings& s, AppSettings& app, const PairAccess& pairs,
                                 UserInterface& ui, bool extendedMode) {
    Checker check(ui, pairs.pairCount > 0);

    // A mode number outside the seven (a hand-edited data file) would open
    // the deck and then never ask anything: it is put back to mode 1.
    const auto repairMode = [&check](StudyMode& mode, const char* key, bool allowBrowse) {
        // NoPriority may hold Browse (6), but PriorityFromBrowse may not. A value of 0 or 8 in
        // either field, or 6 in PriorityFromBrowse, is set back to AllEqual. Since this is only a
        // warning, it also happens for a deck without pairs.
        if (isStudyMode(modeNumber(mode)) && (allowBrowse || mode != StudyMode::Browse)) return;
        check.warn("Study Mode Setting Changed",
                   std::string("The Study Mode Stored For This Deck (") + key + "=" +
                       std::to_string(modeNumber(mode)) +
                       ") Is Not One Of The Seven Study Modes.  It Has Been Reset To 1 (All Pairs Equally) To Allow "
                       "Kardomat To Continue Without An Error.");
        mode = StudyMode::AllEqual;
    };
    repairMode(s.NoPriority, "NoPriority", true);
    repairMode(s.PriorityFromBrowse, "PriorityFromBrowse", false);

    // Display-answer delay in seconds, 1 to 60.
    check.rejectWhileValid(outside(s.NumSeconds, 1, 60), kDataError,
                           "Error In Display Answer After Value - Must Be An Integer Between 1 and 60 - Please "
                           "Re-enter");
    check.rejectWhileValid(outside(s.Frequency, 0, 100), kDataError,
                           "Error In Frequency Value - Must Be An Integer Between 0 And 100 - Please Re-enter");

    // Pair and box ranges, each only while it is the range in use (a deck of
    // one pair has no valid pair range at all): a dialog shows every fault it
    // finds; otherwise they are put back to 1..3 so that the deck can still
    // be opened.
    const bool pairRange = s.UseNamedRange == rangeKindNumber(RangeKind::PairNumbers);
    // The fault flags are worked out once and used by both branches below, so rejection and repair
    // judge the same conditions.
    const bool boxRange = s.UseNamedRange == rangeKindNumber(RangeKind::LeitnerBoxes);
    const bool badLowRange = pairRange && s.LowRange < 1;
    // The pair range needs LowRange strictly below HighRange, so 5..5 fails. The box range below
    // allows equal ends.
    const bool badRangeOrder = pairRange && s.LowRange >= s.HighRange;
    const bool badHighRange = pairRange && s.HighRange > pairs.pairCount;
    const bool badLowLeitner = boxRange && s.LowLeitner < 1;
    const bool badLeitnerOrder = boxRange && s.HighLeitner < s.LowLeitner;
    const bool badHighLeitner = boxRange && s.HighLeitner > s.LeitnerBoxes;
    // The else branch also runs for a dialog whose verdict is no longer Valid, through an earlier
    // failure or no pairs. There the ranges are repaired with a warning instead of rejected.
    if (check.valid() && caller != SettingsCaller::Reading) {
        if (badLowRange)
            check.reject(kDataError, "Error In Low Range Value - Must Be A Positive Integer - Please Re-enter");
        if (badRangeOrder)
            check.reject(kDataError,
                         "Error In Range Value(s) - Low Range Must Be Less Than High Range - Please Re-enter");
        if (badHighRange) check.reject(kDataError, highRangeText(pairs.pairCount));
        if (badLowLeitner)
            check.reject(kDataError, "Error In Low Leitner Box Value - Must Be A Positive Integer - Please Re-enter");
        if (badLeitnerOrder)
            check.reject(kDataError,
                         "Error In Leitner Box Value(s) - Low Leitner Box Must Be Less Than Or Equal To High Leitner "
                         "Box - Please Re-enter");
        if (badHighLeitner) check.reject(kDataError, highLeitnerText(s.LeitnerBoxes));
    } else {
        // One warning covers all three pair-range faults, and both ends are reset together.
        if (badLowRange || badRangeOrder || badHighRange) {
            check.warn("Low/High Range Settings Changed", kRangeResetText);
            s.LowRange = 1;
            s.HighRange = 3;
        }
        if (badLowLeitner || badLeitnerOrder || badHighLeitner) {
            check.warn("Low/High Leitner Box Range Settings Changed", kLeitnerResetText);
            s.LowLeitner = 1;
            s.HighLeitner = 3;
        }
    }

    // Both callbacks may be empty: the check runs only if anyPairEnabled is set, and re-enabling
    // only if reenableDisabledPairs is set. This is a repair, so the verdict stays Valid.
    if (check.valid() && pairs.anyPairEnabled && !pairs.anyPairEnabled()) {
        check.warn("No Enabled Questions", "There Are Now No Enabled Questions - All Questions Will Be Re-enabled");
        if (pairs.reenableDisabledPairs) pairs.reenableDisabledPairs();
    }

    check.rejectWhileValid(outside(s.UnFrequency, 0, 100), kDataError,
                           "Unlearned Frequency Value Must Be An Integer Between 0 And 100 - Please Re-enter");
    check.rejectWhileValid(outside(s.ShortFrequency, 0, 100), kDataError,
                           "Short Term Frequency Value Must Be An Integer Between 0 And 100 - Please Re-enter");
    check.rejectWhileValid(outside(s.LongFrequency, 0, 100), kDataError,
                           "Long Term Frequency Value Must Be An Integer Between 0 And 100 - Please Re-enter");
    // The sum is taken in long long so that three large ints cannot overflow. For example 20 + 30
    // + 50 = 100 passes, and 20 + 30 + 40 is rejected.
    const long long shares = 0LL + s.UnFrequency + s.ShortFrequency + s.LongFrequency;
    check.rejectWhileValid(shares != 100, kDataError,
                           "Frequency Values Must Add Up To 100 - Please Re-enter");
    // Promotion and day thresholds each take one digit, 1 to 9.
    check.rejectWhileValid(outside(s.ShortThreshold, 1, 9), kDataError,
                           "Unlearned To Short Term Promotion Value Must Be An Integer Between 1 And 9 - Please "
                           "Re-enter");
    check.rejectWhileValid(outside(s.LongAnsThreshold, 1, 9), kDataError,
                           "Short Term To Long Term Promotion Value Must Be An Integer Between 1 And 9 - Please "
                           "Re-enter");
    check.rejectWhileValid(outside(s.LongDayThreshold, 1, 9), kDataError,
                           "Number Of Days Threshold Value Must Be An Integer Between 1 And 9 - Please Re-enter");

    if (check.valid()) {
        // Repaired rather than rejected: the start folder is switched off and the last open folder
        // switched on.
        if (app.UseStartDIR == 1 && !folderExists(app.StartDIR)) {
            // Repaired, not rejected: the file dialogs fall back to the last folder used.
            check.warn(kOptionsDataError,
                       "The Directory Specified For .KDS Files Does Not Exist - The Last Open .KDS Directory Will "
                       "Be Used.");
            app.UseStartDIR = 0;
            app.UseLastOpenDIR = 1;
        }
        // Like the cheers check and the two mode checks below, these use plain reject, so more
        // than one folder message can appear in a run.
        if (s.UseGraphicsDIR == 1 && !folderExists(s.GraphicsDIR))
            check.reject(kOptionsDataError, "The Directory Specified For Graphics Files Does Not Exist.");
        if (s.UseSoundDIR == 1 && !folderExists(s.SoundDIR))
            check.reject(kOptionsDataError, "The Directory Specified For Audio & Video Files Does Not Exist.");
        // Cheers and jeers play only in extended mode: elsewhere their folder
        // does not matter. A deck whose cheers folder went away still opens:
        // its cheers then come from the program's own folder.
        if (extendedMode && caller != SettingsCaller::Reading && s.UseCJDIR == 1 && !folderExists(s.CJDIR))
            check.reject(kOptionsDataError, "The Directory Specified For Cheers & Jeers Files Does Not Exist.");
    }

    // History and Leitner modes pace the questions themselves.
    if (check.valid() && schedulesByHistory(s.NoPriority)) {
        // History and Leitner modes reject both QOnly and AutoPilot, and both messages can show.
        if (s.QOnly != 0)
            check.reject(kOptionsDataError,
                         "Question Only Cannot Be Used When In Frequency Based On History or Leitner Box Modes.");
        if (s.AutoPilot != 0)
            check.reject(kOptionsDataError,
                         "The AutoPilot Cannot Be Used When In Frequency Based On History or Leitner Box Modes.");
    }
    // Valid, Invalid, or NoPairs when the deck had no pairs and nothing could fail.
    return check.result();
}
