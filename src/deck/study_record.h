#pragma once
// The study record of one question/answer pair and the text line it is stored
// in. A record line is "Q&A" + pair number + "=" + 58 columns of fixed-width
// decimal fields:
//
//   columns  field             columns  field
//    1-8     lastReviewDate     21      category (+4 when AnsweredWrong)
//    9-10    correctToday       22      listFlags (+4 when Asked or AnsweredWrong)
//   11       leitnerBox         23-28   lastReviewTime
//   12-15    correctTotal       29-36   editDate
//   16-17    incorrectToday     37-42   editTime
//   18-19    incorrectTotal     43-50   pairId
//   20       daysCredited       51-58   reserved (always 0)
//
// Each field is right-aligned in its width. Spaces and zeros read alike, so a
// line padded with spaces and the same line padded with zeros hold one record.

#include <string>
#include <string_view>

class Clock;
class ShuffleGenerator;

/// How well a pair is learned; changed by answers in the history mode.
enum class LearningCategory { Unlearned = 0, ShortTermLearned = 1, LongTermLearned = 2 };

/// Whether a pair was asked in the current pass (run-through).
enum class PassState { NotAsked = 0, Asked = 1, AnsweredWrong = 2 };

/// Bits of `PairStudyRecord::listFlags`.
inline constexpr int kOnPriorityList = 1;
inline constexpr int kDisabled = 2;

/// Largest values the counters hold; they stop there instead of growing into
/// the next column of the record line.
inline constexpr int kMaxCorrectToday = 99;
inline constexpr int kMaxCorrectTotal = 9999;
inline constexpr int kMaxIncorrectToday = 99;
inline constexpr int kMaxIncorrectTotal = 99;

/// Number of characters after the "=" of a record line.
inline constexpr std::size_t kRecordFieldsWidth = 58;
/// Longest part of a records-file line that is read.
inline constexpr std::size_t kRecordLineLimit = 76;
/// Earliest LastDayUsed taken as it is; anything earlier, later than today or
/// not a number becomes this date.
inline constexpr int kEarliestLastDayUsed = 19960801;

/// One pair's study record. A value-initialised record is all zeros (box 0,
/// which reads back as box 1): what a spare slot holds for a pair the editor
/// appends before the deck is reopened.
struct PairStudyRecord {
    int lastReviewDate = 0;   // YYYYMMDD of the last counted review; 0 = never
    int correctToday = 0;     // 0..99, answers on the current day
    int leitnerBox = 0;       // 1..9 (0 only in an unused slot)
    int correctTotal = 0;     // 0..9999, since the counters were last cleared
    int incorrectToday = 0;   // 0..99
    int incorrectTotal = 0;   // 0..99
    int daysCredited = 0;     // 0..9, days credited toward Long Term Learned
    LearningCategory category = LearningCategory::Unlearned;
    int listFlags = 0;        // 0..3: bit 0 on the priority list, bit 1 disabled
    int lastReviewTime = 0;   // HHMMSS belonging to lastReviewDate
    int editDate = 0;         // YYYYMMDD the pair was created or last saved in the editor
    int editTime = 0;         // HHMMSS belonging to editDate
    int pairId = 0;           // 10000000..99999999, random, given at creation
    int reserved = 0;         // kept in memory as read; always written as 0
    PassState passState = PassState::NotAsked;

    bool onPriorityList() const { return (listFlags & kOnPriorityList) != 0; }
    /// listFlags 2 or 3.
    bool disabled() const { return (listFlags & kDisabled) != 0; }

    bool operator==(const PairStudyRecord&) const = default;
};

/// How the record line's columns are padded.
enum class RecordPadding {
    Spaces,        // every field padded with spaces: the writer at close
    ZerosInFront,  // columns 1-42 padded with zeros, the rest with spaces: records created at opening
};

/// The whole record line of pair `pairNumber` ("Q&A7=..."), without a line
/// end. The pass state is folded into the category and list digits. Every field
/// is held to what its columns can show (negative values as 0, larger ones as
/// the column's largest number), so the part after "=" is always exactly 58
/// characters; `reserved` is written as 0.
std::string formatRecordLine(int pairNumber, const PairStudyRecord& record,
                             RecordPadding padding = RecordPadding::Spaces);

/// Reads a record line as stored. Only its first 76 characters count; spaces
/// read as 0; the fields are taken from the text after the first "=" (none when
/// there is no "="); a field that is not all digits, or lies beyond the end of
/// the line, reads as 0 (a field cut short reads the digits it has). The marks
/// for the pass state (4 added to a digit) are taken out of the category and
/// list digits. With `restorePassState` a pair whose list digit carried the
/// mark was asked in the pass: `AnsweredWrong` when the category digit carried
/// it too, else `Asked`; every other pair, and every pair without
/// `restorePassState`, is `NotAsked`. A category outside 0..2 reads as
/// `Unlearned`. Nothing else is repaired.
PairStudyRecord readRecordLine(std::string_view line, bool restorePassState);

/// Repairs a record just read: today's counters cleared when the deck was last
/// used before `today`; a box below 1 becomes 1; a review time, edit date or
/// edit time of 0 becomes now or `today`; a pair identifier of 0 a new one.
/// A review date of 0 stays 0. Reads the time from `clock` once.
void repairRecord(PairStudyRecord& record, int lastDayUsed, int today, const Clock& clock,
                  ShuffleGenerator& shuffle);

/// A new record: reviewed and edited today at the time now, box 1, counters
/// and marks 0, a new random identifier. `today` is the program's date
/// (YYYYMMDD, read once at start-up); the time comes from `clock`.
PairStudyRecord defaultRecord(int today, const Clock& clock, ShuffleGenerator& shuffle);
/// The same, with today's date taken from `clock`.
PairStudyRecord defaultRecord(const Clock& clock, ShuffleGenerator& shuffle);

/// A random pair identifier: eight digits drawn from a shuffled table of the
/// ten digits, the first never 0; so 10000000..99999999.
int randomPairId(ShuffleGenerator& shuffle);

/// The LastDayUsed value `text` as a date: `text` with blanks around it must be
/// a number from 19960801 to `today`; anything else gives 19960801.
int lastDayUsedFrom(std::string_view text, int today);
