#pragma once
// The figures of the file statistics dialog and of its "Advanced" view,
// computed afresh from the open deck in memory (its pairs, their categories
// and study records, the deck settings) each time they are asked for.
// Nothing is stored here, and nothing of the deck changes.
//
// Texts are UTF-8: category names and question texts are converted from the
// deck's own encoding, so the windows and the command-line tool show them as
// they are.

#include <array>
#include <string>
#include <vector>

struct Deck;
struct Program;

/// Number of Leitner boxes a record can name (1..9).
inline constexpr int kStatisticsBoxes = 9;
/// Boxes the Leitner group always shows, whatever LeitnerBoxes says.
inline constexpr int kAlwaysShownBoxes = 3;
/// Most pairs the list of most missed pairs holds.
inline constexpr int kMostMissedPairs = 10;

/// The dialog's label texts, exactly as shown.
inline constexpr const char* kStatisticsCaption = "File Statistics For:";
inline constexpr const char* kNumberOfPairsLabel = "Number Of Pairs";
inline constexpr const char* kNumberOfCategoriesLabel = "Number Of Categories";
inline constexpr const char* kDisabledPairsLabel = "Number Of Disabled Pairs";
inline constexpr const char* kPriorityPairsLabel = "Number Of Priority Pairs";
inline constexpr const char* kUnlearnedLabel = "Unlearned";
inline constexpr const char* kShortTermLabel = "Short Term Learned";
inline constexpr const char* kLongTermLabel = "Long Term Learned";
inline constexpr const char* kCorrectTodayLabel = "Correct Today";
inline constexpr const char* kIncorrectTodayLabel = "Incorrect Today";
inline constexpr const char* kCorrectSinceClearedLabel = "Correct Since Last Cleared";
inline constexpr const char* kIncorrectSinceClearedLabel = "Incorrect Since Last Cleared";
/// The titles of the dialog's four groups.
inline constexpr const char* kDeckInformationTitle = "Deck Information";
inline constexpr const char* kHistoryGroupTitle = "History Mode Status";
inline constexpr const char* kLeitnerGroupTitle = "Leitner Box Status";
inline constexpr const char* kOverTimeTitle = "Correct/Incorrect Over Time";
/// The name of the per-category row of the pairs without a category.
inline constexpr const char* kNoCategoryRowName = "(No Category)";
/// A percentage when nothing was answered.
inline constexpr const char* kNoPercent = "-";

/// Counts over the pairs 1..pairCount of a deck and their study records.
/// Every count is 0 for a deck without pairs.
struct DeckFigures {
    int pairs = 0;
    /// Distinct category names of the pairs; "0" (no category) is not counted.
    int categories = 0;
    /// Pairs that are disabled (listFlags 2 or 3).
    int disabled = 0;
    /// Pairs on the priority list (bit 0 of listFlags); a pair that is also
    /// disabled counts here and in `disabled`.
    int priority = 0;
    /// Pairs per learning category: index 0 Unlearned, 1 Short Term Learned,
    /// 2 Long Term Learned.
    std::array<int, 3> learningCategories{};
    /// Pairs per Leitner box: index 0 is box 1 ... index 8 box 9. A record
    /// whose box reads below 1 counts in box 1 (it opens there).
    std::array<int, kStatisticsBoxes> boxes{};
    /// Sums of the four answer counters over all pairs.
    int correctToday = 0;
    int incorrectToday = 0;
    int correctTotal = 0;    // correct answers since the counters were last cleared
    int incorrectTotal = 0;  // incorrect answers since the counters were last cleared
};

/// Which of the two middle groups the dialog shows.
enum class StatisticsGroup {
    History,  // "History Mode Status": the three learning categories
    Leitner,  // "Leitner Box Status": the boxes (study mode 5)
};

/// Everything the statistics dialog shows.
struct DeckStatistics {
    /// "File Statistics For:", or while MultiUser is 1 and a student ID was
    /// given "File Statistics For Student ID <ID> For:".
    std::string caption;
    /// The path the deck was opened from (a packaged deck's .KDZ itself),
    /// shortened as the recent files menu shortens it, its file name in upper
    /// case (the folders as they are).
    std::string pathLine;
    DeckFigures figures;
    /// History unless the study mode is 5 (Leitner boxes).
    StatisticsGroup group = StatisticsGroup::History;
    /// In the Leitner group: boxes 1..shownBoxes are shown (3..9: boxes 1 to
    /// 3 always, 4 to 9 up to LeitnerBoxes), the others hidden. 0 in the
    /// history group.
    int shownBoxes = 0;
};

/// One label of the dialog with its text as shown.
struct StatisticsLine {
    std::string label;  // "Number Of Pairs", ..., or "Box 4" for a box
    std::string text;   // the figure; for a box the whole caption "Box 4 - 12"
};

/// One row of the per-category table of the Advanced view.
struct CategoryFigures {
    /// The category's name, or kNoCategoryRowName for the pairs without one.
    std::string name;
    bool noCategory = false;  // the row of the pairs without a category
    int pairs = 0;
    std::array<int, 3> learningCategories{};  // as in DeckFigures
    std::array<int, kStatisticsBoxes> boxes{};  // as in DeckFigures
    int correctTotal = 0;
    int incorrectTotal = 0;
};

/// One of the most missed pairs.
struct MissedPair {
    int pair = 0;              // the pair number (1..pairCount), to jump to it
    std::string category;      // its category name; empty when it has none
    std::string question;      // the question's plain text: no tags, escapes
                               // resolved, line breaks as single blanks
    int incorrectTotal = 0;
    int correctTotal = 0;
};

/// The figures of the Advanced view.
struct AdvancedStatistics {
    /// Enabled pairs due now: in study mode 5 those the Leitner rule finds
    /// due (isDue); in the other modes those not answered today (a right or
    /// wrong answer counted on the program's today). Disabled pairs never count.
    int dueNow = 0;
    /// Percent correct of today's answers and of those since the counters were
    /// last cleared: "-" when nothing was answered, else a whole number and
    /// " %" ("83 %"), rounded to the nearest, but "100 %" only when every
    /// answer was right and "0 %" only when none was.
    std::string percentCorrectToday;
    std::string percentCorrectTotal;
    /// Whether `categories` is to show the boxes (study mode 5) or the
    /// learning categories.
    StatisticsGroup group = StatisticsGroup::History;
    /// One row per distinct category name in the order the names first occur
    /// in the deck, then the row of the pairs without a category when there
    /// are any.
    std::vector<CategoryFigures> categories;
    /// Up to ten pairs answered wrong at least once since the last clear, the
    /// most missed first: by incorrectTotal (more first), then by correctTotal
    /// (fewer first), then by pair number.
    std::vector<MissedPair> mostMissed;
};

/// The counts over the deck's pairs 1..pairCount and their records.
DeckFigures deckFigures(const Deck& deck);

/// What the statistics dialog shows for the program's open deck.
DeckStatistics deckStatistics(const Program& program);

/// The labels the dialog shows with their figures, in the dialog's order: the
/// four of "Deck Information", then those of the group shown (the three
/// learning categories, or "Box 1" .. "Box <shownBoxes>" with texts
/// "Box 1 - <n>"), then the four of "Correct/Incorrect Over Time".
std::vector<StatisticsLine> statisticsLines(const DeckStatistics& statistics);

/// The figures of the Advanced view for the program's open deck. The question
/// texts are read from the stored pairs (the editor's pending pair while it
/// holds the deck); nothing is shown to the user, also for a pair whose text
/// cannot be read (its question is then empty).
AdvancedStatistics advancedStatistics(const Program& program);

/// `right` of `right + wrong` answers as the Advanced view shows it: "-"
/// when both are 0, else e.g. "83 %".
std::string percentText(int right, int wrong);

/// The recent files menu's shortening of `path` (five or more folder segments
/// become the first four, ".../" and the file name) with the file-name part
/// in upper case: the path line of the dialog.
std::string statisticsPathLine(const std::string& path);

/// The dialog's caption for the multi-user setting and the student's ID.
/// With MultiUser 1 but no ID (the student chose the deck's own records) it
/// is the plain caption.
std::string statisticsCaption(int multiUser, const std::string& studentId);
