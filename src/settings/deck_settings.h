#pragma once
// The deck's own options, kept in the "[Kardomat]" section of the deck data
// file (.KDD) and held in memory in one DeckSettings for the whole run: opening
// a deck overwrites it from that deck's data file, closing writes it back.
//
// File form: one "key=value" line per key, in a fixed order; numbers are
// right-aligned with spaces in 3, 4 or 10 characters ("Center=  0"), texts are
// written as they are. Nine keys of the application settings file travel with
// the deck settings write (see shell/app_settings.h).

#include "settings/app_settings.h"
#include "settings/deck_load_result.h"
#include "settings/font_style.h"
#include "settings/study_mode.h"
#include "util/app_profile.h"
#include "util/profile_file.h"
#include "util/user_interface.h"

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Colours are numbers blue * 65536 + green * 256 + red, each part 0..255.
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb&) const = default;
};
inline constexpr int kWhite = 16777215;
int colourNumber(Rgb rgb);
/// The parts of a colour number; bits above the lowest 24 are ignored.
Rgb colourParts(int colour);

/// One field per key of the deck data file, named as the key. Flags are 0 or 1.
/// The values given here are those before any deck has been opened.
struct DeckSettings {
    int Center = 0;             // centre the text horizontally
    int CenterV = 0;            // centre the text vertically
    int CheckCase = 0;          // fill-in answers must match in case
    int CheckOrder = 0;         // several fill-in answers must come in order
    int QOnly = 0;              // questions only, no answer window
    int NoScale = 0;            // do not scale pictures
    int ConfirmDelete = 1;      // confirm the deletion of a pair
    int ClearFIB = 1;           // clear the fill-in answer on retry
    int RandomizeMC = 0;        // shuffle multiple-choice choices
    int ContinueOnCorrect = 0;  // go on by itself after a correct answer
    int SyncWin = 1;            // question and answer windows share size and place
    int KeepQOpen = 0;          // keep the question visible while the answer shows
    StudyMode NoPriority = StudyMode::AllEqual;          // the study mode
    StudyMode PriorityFromBrowse = StudyMode::AllEqual;  // the study mode to return to when browse mode ends
    int EnterBrowseQNumber = 0;  // pair showing when browse mode was entered
    int ExitBrowseQNumber = 0;   // pair at which browse mode was left (resumed from on opening)
    int AnsFirst = 0;            // show the answer first, then the question
    int RandAnsFirst = 0;        // answer first at random
    int IncludeDisabled = 0;     // disabled pairs are asked too
    /// The stored automatic question-type keys. They are read and written back
    /// unchanged; the values in force are DerivedSettings' (extended mode only).
    int FIBAsStandard = 0;
    int PseudoMC = 0;
    int PseudoFIB = 0;
    int UseTimer = 0;               // show the answer after NumSeconds
    int ShowCountdown = 0;          // show the countdown
    int Resume = 0;                 // resume the previous run-through on opening
    int IntermediatePassTotal = 0;  // pairs asked so far in the current pass
    int NumSeconds = 5;             // seconds before the answer shows, 1..60
    int OnePass = 0;                // one pass instead of continuous
    int TwoKLimit = 0;              // 1: small pairs (2000 characters); other values: large pairs (8200)
    int Numerical = 1;              // 1 numerical order, 0 random order
    int Reverse = 0;                // numerical order runs backwards
    int GoToMode = 0;               // numerical order continues after a pair reached by a jump
    /// Range type: 1 by category, 2 pair numbers LowRange..HighRange, 3 entire
    /// deck, 4 Leitner boxes LowLeitner..HighLeitner.
    int UseNamedRange = 3;
    std::string RangeName;            // category name shown by the options dialog, at most 20 characters
    std::string SelectedRangeString = "1";  // selected categories joined by ","; "1" means none; at most 2200
    int LowRange = 1;                 // first pair of the range
    int HighRange = 3;                // last pair of the range
    int LowLeitner = 1;               // first Leitner box of the range
    int HighLeitner = 1;              // last Leitner box of the range
    int Frequency = 50;               // percent share of the list or range pool (modes 2 and 3), 0..100
    int UnFrequency = 80;             // percent share of unlearned pairs (mode 4), 0..100
    int ShortFrequency = 10;          // percent share of short-term learned pairs, 0..100
    int LongFrequency = 10;           // percent share of long-term learned pairs, 0..100
    int PromoMessage = 0;             // promotion messages: 0 wait for OK, 1 close by themselves, 2 not shown
    int LeitnerBoxes = 5;             // number of Leitner boxes
    int LeitnerRatio = 20;            // growth of the box interval, in tenths
    int LeitnerInterval = 3;          // interval of box 2, days
    int LeitnerAskBeforeDue = 0;      // pairs may be asked before they are due
    int LeitnerPromoteBeforeDue = 0;  // pairs may be promoted before they are due
    int LeitnerAllowRetry = 0;        // ask before moving a pair back to box 1
    int ShortThreshold = 2;           // correct answers to promote from unlearned, 1..9
    int LongAnsThreshold = 2;         // correct answers to promote from short term, 1..9
    int LongDayThreshold = 2;         // days needed to promote from short term, 1..9
    /// Pool roll-over flags of the current pass: in mode 4 those of the
    /// unlearned, short-term and long-term pools; in modes 2 and 3 the first two
    /// hold the mode's two pool flags (PoolRolloverCounters) and the third is 0.
    int UnlearnedRollover = 0;
    int STLearnedRollover = 0;
    int LTLearnedRollover = 0;
    // Question and answer window places and sizes, pixels.
    int QLeft = 30;
    int QTop = 52;
    int QWidth = 610;
    int QHeight = 376;
    int ALeft = 30;
    int ATop = 52;
    int AWidth = 610;
    int AHeight = 376;
    std::string PrintResult;      // print layout digits, kept and written back unchanged
    std::string PrintTestResult;  // print layout digits for test results, kept unchanged
    // Question font: name (at most 32 characters), size in points, styles, colour.
    std::string QFontName = "Arial";
    int QFontSize = 12;
    int QPTFontSize = 12;     // printed tables, kept unchanged
    int QPCFontSize = 12;     // printed cards, kept unchanged
    int QPTestFontSize = 12;  // printed tests, kept unchanged
    FontStyle QFontStyle{.bold = true};
    int QFontColor = 0;
    // Answer font.
    std::string AFontName = "Arial";
    int AFontSize = 12;
    int APTFontSize = 12;  // printed tables, kept unchanged
    int APCFontSize = 12;  // printed cards, kept unchanged
    FontStyle AFontStyle{.bold = true};
    int AFontColor = 0;
    // Background colours of the main, question, answer and introduction windows.
    int MWCurBkGndColor = 8454143;
    int QCurBkGndColor = 12632256;
    int ACurBkGndColor = 12632256;
    int IntCurBkGndColor = 12632256;
    // Folders, at most 256 characters; used only when the matching Use... flag is 1.
    std::string GraphicsDIR;  // pictures
    std::string SoundDIR;     // sound and video
    std::string CJDIR = "1";  // cheers and jeers; "1" is read as empty
    int UseGraphicsDIR = 0;
    int UseSoundDIR = 0;
    int UseCJDIR = 0;
    int EnableHints = 1;       // hints are offered
    int EnableComments = 1;    // comments are shown
    int EnableTips = 1;        // program tips are shown
    int EnableGraphics = 1;    // pictures are shown
    int FlashCI = 1;           // flash the correct/incorrect picture
    int AutoPlayAudio = 1;     // play sound by itself
    int EnableAudioVideo = 1;  // sound and video are used
    int EnableRTFLinks = 1;    // links in rich-text files are followed
    /// The language pairs are read aloud in: a locale name such as "es" or
    /// "fr_FR" (isSpeechLanguageName); empty: the system's language.
    std::string SpeechLanguage;
    int NoComment = 0;         // no comment after a correct answer
    int ShowForAllQ = 0;       // show AllQGraphic with every text-only question
    std::string AllQGraphic;   // that picture, at most 256 characters
    int ShowForAllA = 0;       // show AllAGraphic with every text-only answer
    std::string AllAGraphic;
    int EnableC = 0;    // cheers
    int EnableJ = 0;    // jeers
    int CRate = 1;      // cheer every so many correct answers
    int JRate = 1;      // jeer every so many incorrect answers
    int AutoPilot = 0;  // show questions and answers continuously
    int AutoQTime = 5;  // seconds a question shows on autopilot
    int AutoATime = 5;  // seconds an answer shows on autopilot

    bool operator==(const DeckSettings&) const = default;
};

/// Review interval in days of Leitner boxes 1..9 (element 0 is unused).
using LeitnerIntervals = std::array<int, 10>;
/// Box 1: 0; box 2: `interval`; box 3 on: the previous box's unrounded value
/// times `ratio` / 10, each rounded to the nearest whole day, halves to the
/// even neighbour. Values beyond the int range are held at its limits.
LeitnerIntervals leitnerIntervalTable(int interval, int ratio);

/// Whether `name` can be a deck's SpeechLanguage: empty, or a short locale
/// name of ASCII letters whose pieces are joined by "_" or "-": a language of 2
/// or 3 letters, then pieces of 2 to 8 letters (script, region), at most 16
/// characters in all ("es", "fr_FR", "pt-BR", "zh_Hant_TW"). The read turns
/// any other value into empty.
bool isSpeechLanguageName(std::string_view name);

/// Values worked out when the settings are read; the windows and the study
/// engine use them while the deck is open.
struct DerivedSettings {
    bool unscored = false;
    int questionTimerMs = 1000;
    /// The Leitner dialog may change boxes 3..9 for as long as the deck is open.
    LeitnerIntervals leitnerIntervals{0, 0, 3, 6, 12, 24, 48, 96, 192, 384};
    /// The automatic question types in force (0 or 1): the stored keys in
    /// extended mode; otherwise they keep their values (0 unless set in memory).
    int pseudoMC = 0;
    int pseudoFIB = 0;
    int fibAsStandard = 0;
    /// A cheer plays every cheerRate correct answers, a jeer every jeerRate
    /// incorrect ones: CRate and JRate, where a rate below 1 (a hand-edited
    /// data file) counts as 1. The stored keys keep their values.
    int cheerRate = 1;
    int jeerRate = 1;
};

/// The roll-over flags of the pools of modes 2 and 3, which the settings keep
/// in UnlearnedRollover and STLearnedRollover while the deck is closed.
struct PoolRolloverCounters {
    int listPool = 0;     // mode 2: pairs on the priority list
    int offListPool = 0;  // mode 2: the other pairs
    int rangePool = 0;    // mode 3: pairs inside the range
    int outsidePool = 0;  // mode 3: pairs outside it
};
/// Mode 2 gives the list counters, mode 3 the range counters the values of
/// UnlearnedRollover and STLearnedRollover; other modes change nothing.
void takeRolloverCounters(const DeckSettings& settings, PoolRolloverCounters& counters);
/// The reverse, for the write: in modes 2 and 3 the mode's two counters go into
/// UnlearnedRollover and STLearnedRollover and LTLearnedRollover becomes 0.
void storeRolloverCounters(const PoolRolloverCounters& counters, DeckSettings& settings);

/// The names of SelectedRangeString: the pieces between commas, in order. An
/// empty piece before a comma is a name, an empty last piece is not; "1" is
/// the marker for no names. So "Verbs,Nouns" gives two names, "a,,b" three,
/// "a," one, "" and "1" none.
std::vector<std::string> parseSelectedCategories(std::string_view text);
/// The names joined by ",". When the last name is empty one more "," is added,
/// so that every list reads back as it was written ("" for no names).
std::string joinSelectedCategories(const std::vector<std::string>& names);

/// What the pair checks need to know about the open deck.
struct PairAccess {
    int pairCount = 0;
    /// Whether at least one pair is not disabled; empty: every pair counts as enabled.
    std::function<bool()> anyPairEnabled = nullptr;
    /// Re-enables every disabled pair (it shows its own message); may be empty.
    std::function<void()> reenableDisabledPairs = nullptr;
};

/// The deck settings with what their read and write touch besides the deck
/// data file: the values worked out from them and the application settings
/// they share keys with. A program run holds one of each; the deck loader and
/// writer take them together.
struct SettingsScope {
    DeckSettings& settings;
    DerivedSettings& derived;
    PoolRolloverCounters& rollovers;
    AppProfile& appFile;  // the application settings file
    AppSettings& app;
    bool extendedMode = false;  // the stored automatic question types take effect; cheers and jeers play
};

/// Everything the read and the write need besides the settings themselves.
/// The deck loader and the deck writer fill it from the open deck.
struct SettingsContext {
    ProfileFile& dataFile;  // the deck data file; settings go to its "[Kardomat]" section
    /// The per-student records file when it is not the deck data file, else
    /// null. LastDayUsed is read from it in multi-user mode.
    const ProfileFile* recordsFile;
    AppProfile& appFile;  // the application settings file
    AppSettings& app;
    UserInterface& ui;
    /// The deck's selected categories: filled by the read, joined by the write.
    std::vector<std::string>& selectedCategories;
    PoolRolloverCounters& rollovers;  // filled by the read, stored by the write
    DerivedSettings& derived;         // filled by the read
    PairAccess pairs;
    bool readOnly = false;      // the deck cannot be written: TwoKLimit reads as 0
    bool testDeck = false;      // a test deck keeps QOnly when the settings are first written
    bool extendedMode = false;  // the stored automatic question types take effect; cheers and jeers play
    int currentPair = 0;        // the pair on show (write)
    bool reopenCycle = false;   // the editor's close-and-reopen (write keeps IntermediatePassTotal)
    /// Full-screen client area in pixels; window sizes are held to it when
    /// written. 0: unknown, sizes are kept.
    int screenWidth = 0;
    int screenHeight = 0;
};

struct SettingsReadResult {
    /// Ok, DataError (a check failed; the message was shown) or NoPairs.
    DeckLoadResult loadResult = DeckLoadResult::Ok;
    /// LastDayUsed as found ("1" when missing), for the study records to convert.
    std::string lastDayUsed;
};

/// Whether the deck data file holds the deck settings: its NoPriority key
/// reads as a number other than 8 (a key that is missing or empty reads as 8).
/// A data file without them receives the settings in memory, and every study
/// record of the deck is built afresh.
bool hasDeckSettings(const ProfileFile& dataFile);

/// Reads the deck data file into `settings` (and five application keys into
/// ctx.app), validates them as a reading, and takes the colours, print strings
/// and fonts only when they are valid. A font whose name is "A" (missing)
/// becomes Arial, 12 points, bold, colour 0. A data file without settings
/// (hasDeckSettings) first receives the settings in memory (QOnly off unless
/// a test deck); they are written into ctx.dataFile, which its writer then
/// puts on disk.
/// Fills ctx.derived, ctx.rollovers and ctx.selectedCategories.
SettingsReadResult readDeckSettings(DeckSettings& settings, SettingsContext& ctx);

/// Writes every key into the deck data file in the fixed order, and the nine
/// shared keys into the application settings file, and flushes the latter
/// (a failed write of it is not reported); the deck data file is put on disk
/// by its writer (deck/deck_writer.h). Before
/// that: ExitBrowseQNumber takes ctx.currentPair in modes 5 and 6;
/// IntermediatePassTotal becomes 0 when Resume is off (except in the reopen
/// cycle); the pool counters are stored; negative window edges become 0 and
/// sizes are held to the screen.
void writeDeckSettings(DeckSettings& settings, SettingsContext& ctx);

/// The glossary keys of a test deck's options file.
struct TestGlossarySettings {
    int ShowGlossary = 1;       // 1: show the glossary buttons
    int UseFirstCharacter = 0;  // button faces: 1 first character, 2 first two, else numbers
    int UseGlossarySet = 1;     // the set to start with, 1..9
};

/// The keys of the "[Kardomat]" section of a test deck's options file that
/// carry the teacher's display settings (fonts, colours, window places and the
/// like), in the order they are written; the glossary keys come on top.
std::span<const std::string_view> testDisplayKeys();

/// The fixed settings of a test deck, then its display settings read from the
/// "[Kardomat]" section of its options file (with the usual defaults and the
/// "A" font rule). Sets MultiUser and StoreLocal in `app` to 0.
TestGlossarySettings applyTestSettings(const ProfileFile& optionsFile, DeckSettings& settings, AppSettings& app);
