#pragma once
// The checks run on the deck settings in memory: when a deck's settings are
// read, and when a dialog (options, range, disabling pairs) has changed them.
// Every failed check shows a message box with a warning icon. Some faults are
// repaired instead of rejected (the pair and box ranges while reading, the
// .KDS start folder, a deck whose pairs are all disabled); repairs are made in
// memory and reach the files at the next settings write.

#include "settings/app_settings.h"
#include "settings/deck_settings.h"
#include "util/user_interface.h"

/// Who asks. A reading repairs bad pair and box ranges with a message; a dialog
/// rejects them. The options dialog's own OK and those of its priority-list
/// and history dialogs are OptionsDialog; the range dialog's is RangeDialog;
/// marking a pair for the priority list or disabling it is DisablingPairs.
enum class SettingsCaller { Reading, OptionsDialog, RangeDialog, DisablingPairs };

/// The outcome; the numbers are those of DeckLoadResult.
enum class SettingsVerdict {
    Invalid = 0,  // a check failed and its message was shown
    Valid = 1,
    NoPairs = 3,  // the deck has no pairs (the later checks were skipped)
};

/// Runs every check in its fixed order on `settings` and `app` (UseStartDIR,
/// StartDIR and UseLastOpenDIR take part), showing each message through `ui`.
/// Folders are looked up relative to the current folder.
///
/// The pair range (LowRange..HighRange) is checked only when the range kind
/// (UseNamedRange) is pair numbers, the box range (LowLeitner..HighLeitner)
/// only when it is Leitner boxes: a range not in use never stops a deck from
/// opening, nor a dialog from closing. The cheers and jeers folder is checked
/// only in `extendedMode`, the only mode that plays them.
SettingsVerdict validateSettings(SettingsCaller caller, DeckSettings& settings, AppSettings& app,
                                 const PairAccess& pairs, UserInterface& ui, bool extendedMode);

/// The load result a reading stores for a verdict.
DeckLoadResult loadResultOf(SettingsVerdict verdict);
