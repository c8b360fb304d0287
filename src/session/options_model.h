#pragma once
// The options dialog and the four study-mode dialogs (priority list, range,
// history, Leitner boxes) without their windows. The options dialog works on
// a draft of the settings it edits, taken from the program's deck settings
// and application settings when it opens; its OK checks the draft and only
// then commits it, its Cancel drops it. Nothing is written to a file here:
// the settings reach the deck data file and the application settings file at
// the next deck settings write (the deck's close or reopen).
//
// Some buttons act at once and are not undone by Cancel: the colours and
// fonts, the re-enabling of disabled pairs, the mode dialogs' OK and their
// reset buttons. The skin and the menu font are the main window's own.
//
// The windows map their controls to and from the draft, ask the model which
// controls are enabled, and show what its operations report; every message
// and question goes through the program's UserInterface.

#include "editor/category_selection.h"
#include "settings/app_settings.h"
#include "settings/deck_settings.h"
#include "settings/font_style.h"
#include "settings/range_kind.h"
#include "settings/study_mode.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Program;

/// The options dialog's text boxes that must hold whole numbers; each sets
/// the deck key of the same name.
enum class NumberField {
    NumSeconds,   // "Display Answer After" ... "Seconds"
    LowRange,     // "From Question"
    HighRange,    // its "To"
    LowLeitner,   // "From Leitner Box"
    HighLeitner,  // its "To"
    AutoQTime,    // autopilot viewing time for questions, seconds
    AutoATime,    // autopilot viewing time for answers, seconds
};
inline constexpr int kNumberFieldCount = 7;
/// The deck key a number box sets ("NumSeconds", ...).
std::string_view numberFieldKey(NumberField field);

/// The values the options dialog compares at OK with those it took when it
/// opened; a change sets the marks that make the study engine restart or
/// reorder its pass.
struct OptionsAtShow {
    StudyMode mode = StudyMode::AllEqual;  // NoPriority
    RangeKind rangeKind = RangeKind::EntireDeck;  // UseNamedRange as the dialog shows it
    int onePass = 0;
    int twoKLimit = 1;
    int numerical = 1;
    int reverse = 0;
};

/// What the options dialog's controls hold.
struct OptionsDraft {
    /// The deck settings as the controls show them; a window sets the field
    /// of the key its control edits (a check box: 1 checked, 0 not). OK takes
    /// only the keys the dialog edits from here; every other key (colours,
    /// fonts, window places, the mode dialogs' keys) is the program's own at
    /// the time of OK. Not taken from here: the keys of the number boxes
    /// (`numbers`), AnsFirst and RandAnsFirst (`answerFirst...`), the stored
    /// automatic question types (see `pseudoMC`) and SelectedRangeString
    /// (`selectedCategories`).
    ///
    /// GraphicsDIR and SoundDIR hold the text of their boxes: the stored
    /// marker "1" of no folder shows as empty, and a box left empty keeps it.
    /// UseNamedRange is always 1..4 here (RangeKind).
    DeckSettings settings;
    /// The application keys the dialog edits: AllowColorCoding,
    /// UseLastOpenDIR and UseStartDIR (the ".KDS Directory" choice), StartDIR,
    /// TextEditor, GraphicsEditor, AllowMulti, MultiUser and StoreLocal. The
    /// other fields are ignored.
    AppSettings app;
    /// The text of each number box, as typed (indexed by NumberField).
    std::array<std::string, kNumberFieldCount> numbers;
    /// "A First, Followed By Q -->": the check box, and its choice "At
    /// Random" (else "Always").
    bool answerFirst = false;
    bool answerFirstAtRandom = false;
    /// The automatic question types in force for this deck (0 or 1; at most
    /// one of them 1, see OptionsModel::setAutomaticType). OK makes them the
    /// program's values in force; the stored keys are not changed.
    int pseudoMC = 0;
    int pseudoFIB = 0;
    int fibAsStandard = 0;
    /// The selected categories of the "By Category" range.
    std::vector<std::string> selectedCategories;

    std::string& number(NumberField field) { return numbers[std::size_t(field)]; }
    const std::string& number(NumberField field) const { return numbers[std::size_t(field)]; }
};

/// Which controls of the options dialog are enabled, worked out from the
/// draft and the open deck. The controls not named here are always enabled.
struct OptionsEnabling {
    bool pairRangeFields = false;     // "From Ques&tion" and its "To": range kind 2
    bool boxRangeFields = false;      // "From Leitner Bo&x" and its "To": range kind 4
    bool categoryRange = false;       // "&By Category": the deck has categories
    bool selectCategories = false;    // "Selec&t Categories...": by category, and the deck has categories
    bool direction = false;           // "&Forward" / "&Reverse": numerical order
    bool modeSettings = false;        // both "Mode-Specific Settin&gs" buttons: modes 2 to 5
    bool answerFirstChoices = false;  // "Always" / "At Random": the answer-first box is checked
    bool startFolderGroup = false;    // ".KDS Directory": not a packaged deck
    bool graphicsFolderGroup = false; // "Graphics Directory": not a packaged deck
    bool soundFolderGroup = false;    // "Audio/Video Directory": not a packaged deck
    bool cheersFolderChoices = false; // the two "Cheers && Jeers Directory" choices: extended mode
    bool multiUser = false;           // "M&ulti-user Mode": extended mode
    bool storeLocal = false;          // "&Store .KDD Files ...": the draft's MultiUser is 1
    // Always disabled: the correct/incorrect image choice, "Flash Displayed
    // &Bitmap", the "Cheers And Jeers" group, the three automatic question
    // type boxes, and the two "Show Graphic Below ..." boxes with their
    // picture boxes.
    bool imageSetChoice = false;
    bool flashPicture = false;
    bool cheersAndJeers = false;
    bool automaticQuestionTypes = false;
    bool pictureForAll = false;
};

/// How the options dialog's OK ended.
enum class OptionsApplyResult {
    Applied,     // committed; the dialog closes and the study window shows again
    StayOpen,    // refused (its message was shown); nothing committed, the dialog stays open
    ReopenDeck,  // committed with the larger pair size limit: the dialog closes and the
                 // deck must be closed and reopened on the current pair (reopenDeckKeepingPair)
};

/// The automatic question-type boxes.
enum class AutomaticType { MultipleChoice, FillIn, FillInAsStandard };

/// The windows whose background colour the options dialog sets.
enum class WindowColour { MainWindow, Question, Answer };
/// The study windows' fonts.
enum class StudyFont { Question, Answer };
struct FontChoice {
    std::string name;  // at most 32 characters
    int size = 12;     // points
    FontStyle style;
    int colour = 0;    // blue * 65536 + green * 256 + red
};

/// The study-mode dialog that "Mode-Specific Settin&gs" opens.
enum class ModeDialog { None, PriorityList, Range, History, Leitner };

/// What the history dialog's controls hold: the six text boxes as typed and
/// the "Promo Messages" choice (0 Regular, 1 Timed, 2 None).
struct HistoryDraft {
    std::string unlearnedFrequency;   // UnFrequency
    std::string shortFrequency;       // ShortFrequency
    std::string longFrequency;        // LongFrequency
    std::string shortThreshold;       // ShortThreshold
    std::string longAnswerThreshold;  // LongAnsThreshold
    std::string longDayThreshold;     // LongDayThreshold
    int promoMessage = 0;
};

/// What the Leitner dialog's controls hold.
struct LeitnerDraft {
    int boxes = 5;             // "Number Of Boxes (3-9)": LeitnerBoxes
    int interval = 3;          // box 2's interval, days, 1..9: LeitnerInterval
    int ratio = 20;            // the slider, tenths, 15..25: LeitnerRatio
    int askBeforeDue = 0;      // LeitnerAskBeforeDue
    int promoteBeforeDue = 0;  // LeitnerPromoteBeforeDue
    int allowRetry = 0;        // LeitnerAllowRetry
    int promoMessage = 0;      // PromoMessage: 0 Regular, 1 Timed, 2 None
};

/// How the Leitner dialog's OK ended.
enum class LeitnerApplyResult {
    Applied,   // the values are the program's; the dialog closes
    StayOpen,  // not applied (the user kept the boxes, or a value was out of range);
               // the draft's box count went back to the program's
};

class OptionsModel {
public:
    /// The options dialog opens on the open deck: the draft takes the
    /// program's settings, the values at show are kept, and an ImageSet
    /// outside 0..5 becomes 0. A by-category range
    /// in a deck without categories shows as the entire deck; any range kind
    /// other than 1, 3 and 4 shows as pair numbers.
    explicit OptionsModel(Program& program);

    OptionsDraft& draft() { return draft_; }
    const OptionsDraft& draft() const { return draft_; }
    const OptionsAtShow& atShow() const { return atShow_; }
    /// The enabling of the controls for the draft as it is now.
    OptionsEnabling enabling() const;

    /// Checking "Wi&ndows For Q&&A Same Size/Location" unchecks "&Keep
    /// Question Visible ..." and the other way round; unchecking changes
    /// only the box itself.
    void setSyncWindows(bool on);
    void setKeepQuestionOpen(bool on);
    /// Checking one of the three automatic question-type boxes unchecks the
    /// other two.
    void setAutomaticType(AutomaticType type, bool on);

    /// The deck's category names, in pair order (deckCategoryNames).
    const std::vector<std::string>& deckCategories() const { return deckCategories_; }
    /// The category dialog for the draft's selection.
    CategorySelection categorySelection() const;
    /// Chooses a range kind. Returns true when the category dialog must open
    /// now: "&By Category" was chosen while no category is selected. After
    /// that dialog call finishCategoryChoice.
    bool setRangeKind(RangeKind kind);
    /// The category dialog's OK: its selection becomes the draft's.
    void setSelectedCategories(std::vector<std::string> names);
    /// After the category dialog opened by setRangeKind: with still no
    /// category selected, the range goes back to the entire deck.
    void finishCategoryChoice();

    /// OK. In this order: (1) every number box must hold a whole number
    /// (blanks around it and a sign allowed), else a message naming the box
    /// and the text ("Data Error") and StayOpen; (2) switching from the large
    /// pair size limit back to 2000 characters while a pair is too long for
    /// it is refused with a message ("Pair Size Limit"), the draft's limit
    /// goes back to the large one: StayOpen; (3) the draft applied to a copy
    /// of the program's settings is validated as the options dialog
    /// (validateSettings); a failure has shown its messages: StayOpen; (4)
    /// the commit, in this order: the marks of the pass (mode, one pass,
    /// order, direction, range kind other than by category), browse mode's
    /// bookkeeping (the mode to return to and the pair it was entered on,
    /// unless the mode already was browse), the folder boxes ("/" appended
    /// to a folder that does not end in one; empty and the marker "1" stay),
    /// the pair size question when switching from 2000 characters to the
    /// large limit (No: "The Pair Character Limit Will Remain At 2000
    /// Characters." and the limit stays 2000; Yes: its message and
    /// ReopenDeck), then every key, the selected categories, and the derived
    /// values (unscored, the question window's clock, the automatic question
    /// types in force, the standard-pair table when automatic multiple
    /// choice is in force). Where the validation repairs a value (a missing
    /// .KDS folder falls back to the last folder used) the repair is
    /// committed.
    OptionsApplyResult apply();
    /// The last apply's pair size question was answered No.
    bool largePairsDeclined() const { return largePairsDeclined_; }
    /// Cancel: the draft is dropped; nothing is checked or changed. What
    /// acted at once stays.
    void cancel();

    // ---- Acting at once (Cancel does not undo these) ----------------------
    /// A colour chosen for a window: the program's colour key and the draft's.
    void setColour(WindowColour window, int colour);
    /// A font chosen for the question or answer window: the program's four
    /// font keys and the draft's.
    void setFont(StudyFont font, const FontChoice& choice);
    /// "Re-enable All &Pairs In This File" (reenableDisabledPairs, with its message).
    void reenableDisabledPairs();

    // ---- The study-mode dialogs -------------------------------------------
    /// The dialog of the draft's mode: modes 2 to 5, else None.
    ModeDialog modeDialog() const;

    /// The priority list and range dialogs: their "Relative Frequency" box
    /// shows Frequency (the same key for both).
    std::string frequencyText() const;
    /// Their OK: the text must be a whole number (else the message, false);
    /// the program's settings with it are validated, the caller being the
    /// options dialog for the priority list and the range dialog for the
    /// range; invalid: false (the dialog stays open). True: Frequency is set.
    bool applyFrequency(ModeDialog dialog, const std::string& text);
    /// "Clear All Questions From &Priority List" (clearPriorityList, with its message).
    void clearPriorityList();

    /// The history dialog as it opens.
    HistoryDraft historyDraft() const;
    /// Its OK: the six boxes must be whole numbers (else the message naming
    /// the first that is not, false); the program's settings with them are
    /// validated as the options dialog; invalid: false. True: the six keys
    /// and PromoMessage are set.
    bool applyHistory(const HistoryDraft& draft);
    /// "Reset All Questions In This File To &Unlearned" (resetAllToUnlearned,
    /// which asks first). True when done.
    bool resetAllToUnlearned();

    /// The Leitner dialog as it opens.
    LeitnerDraft leitnerDraft() const;
    /// The interval table the dialog shows for `draft`: box 2 the interval,
    /// boxes 3 to 9 grown by the ratio, rounded half to even. A box's field
    /// is visible only while the draft's box count is at least its number
    /// (box 3's always).
    static LeitnerIntervals intervals(const LeitnerDraft& draft);
    /// Its OK. A value outside its control's range is refused with a message.
    /// Fewer boxes than the program's LeitnerBoxes asks first, before anything
    /// is applied ("Decrease Number Of Leitner Boxes?", warning, Yes/No); No:
    /// nothing is applied and `draft.boxes` goes back: StayOpen. Otherwise
    /// every value is set, with the interval table of the deck; with fewer
    /// boxes, HighLeitner and LowLeitner are held to the new count (in the
    /// options draft's boxes too, when they hold larger numbers) and every
    /// pair in a box above it moves into the new highest box.
    LeitnerApplyResult applyLeitner(LeitnerDraft& draft);
    /// "Reset All Questions In This File To &Box #1" (resetAllToBoxOne,
    /// which asks first). True when done.
    bool resetAllToBoxOne();

private:
    void takeDraft();
    bool numbersAreWhole(int (&values)[kNumberFieldCount]);
    bool pairSizeRefused();
    void storeDraft(DeckSettings& settings, AppSettings& app, const int (&values)[kNumberFieldCount]) const;
    void setPassMarks(const DeckSettings& settings);
    /// The message about a box that holds no whole number ("Data Error").
    static void reportNotWhole(UserInterface& ui, std::string_view label, std::string_view text);

    Program& p_;
    OptionsDraft draft_;
    OptionsAtShow atShow_;
    std::vector<std::string> deckCategories_;
    bool largePairsDeclined_ = false;
    // The folders as stored when the dialog opened (the marker "1" of no folder).
    std::string graphicsFolderAtShow_, soundFolderAtShow_;
};

/// Parses a whole number as the number boxes take it: optional blanks
/// around, an optional sign, decimal digits, within the range of int.
/// Nothing for anything else (empty, letters, "1.5", "12abc").
std::optional<int> wholeNumber(std::string_view text);
