#include "deck/study_record.h"

#include "util/clock.h"
#include "util/shuffle.h"
#include "util/text.h"

#include <algorithm>
#include <limits>
#include <array>
#include <charconv>
#include <cstring>
#include <utility>

namespace {

// Widths of the fields after "=", in column order.
enum Field {
    LastReviewDate, CorrectToday, LeitnerBox, CorrectTotal, IncorrectToday, IncorrectTotal, DaysCredited,
    CategoryDigit, ListDigit, LastReviewTime, EditDate, EditTime, PairId, Reserved, FieldCount
};
constexpr std::array<int, FieldCount> kWidths = {8, 2, 1, 4, 2, 2, 1, 1, 1, 6, 8, 6, 8, 8};
// Columns 1-42 (up to editTime) are zero-padded in lines made at opening.
constexpr int kZeroPaddedFields = PairId;

// Added to the category digit for AnsweredWrong and to the list digit for Asked
// or AnsweredWrong.
constexpr int kPassMark = 4;

// The largest number of each width of a field (1..8 digits).
constexpr std::array<int, 9> kLargestOfWidth = {0, 9, 99, 999, 9999, 99999, 999999, 9999999, 99999999};

int largestOfWidth(int width) { return kLargestOfWidth[std::size_t(width)]; }

// Writes `value`, held to 0..the largest number of `width` digits,
// right-aligned in the `width` columns at `out` filled with `pad`; returns the
// end of the columns. Written in a plain buffer: this runs for every field of
// every pair at every close.
char* putField(char* out, int value, int width, char pad) {
    auto digits = unsigned(std::clamp(value, 0, largestOfWidth(width)));
    char* const end = out + width;
    char* at = end;
    do {
        *--at = char('0' + digits % 10);
        digits /= 10;
    } while (digits != 0);
    while (at != out) *--at = pad;
    return end;
}

// A field's text as a number: 0 unless it is all digits (no sign) and fits an int.
int fieldValue(std::string_view text) {
    if (text.empty()) return 0;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int>::max()) return 0;
    }
    return int(value);
}

// A record column as a number: spaces read as the digit 0; any other
// character that is not a digit makes the column 0. At most 8 digits.
int columnValue(std::string_view column) {
    int value = 0;
    for (const char c : column) {
        if (c == ' ') {
            value *= 10;
        } else if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
        } else {
            return 0;
        }
    }
    return value;
}

static_assert([] {
    std::size_t sum = 0;
    for (const int width : kWidths) sum += std::size_t(width);
    return sum;
}() == kRecordFieldsWidth);

// What each character of a record column counts as: a digit its value, a
// space 0; any other character is marked with kNotADigit.
constexpr unsigned kNotADigit = 0x80;
constexpr std::array<unsigned char, 256> kColumnDigits = [] {
    std::array<unsigned char, 256> digits{};
    digits.fill(kNotADigit);
    digits[' '] = 0;
    for (int d = 0; d <= 9; ++d) digits[std::size_t('0' + d)] = static_cast<unsigned char>(d);
    return digits;
}();

// The field of `Width` columns at `c` (a sum with marked characters is
// thrown away), its marks added to `marks`.
template <int Width>
unsigned readColumn(const unsigned char* c, unsigned& marks) {
    unsigned value = 0;
    for (int i = 0; i < Width; ++i) {
        const unsigned digit = kColumnDigits[c[i]];
        marks |= digit;
        value = value * 10 + digit;
    }
    return value;
}

constexpr std::array<std::size_t, FieldCount> kOffsets = [] {
    std::array<std::size_t, FieldCount> offsets{};
    for (std::size_t f = 1; f < FieldCount; ++f) offsets[f] = offsets[f - 1] + std::size_t(kWidths[f - 1]);
    return offsets;
}();

// Every field of the 58 columns at `c`, each with its width known when
// compiled, so that the reading unrolls into straight code.
template <std::size_t... F>
void readColumns(const unsigned char* c, std::array<int, FieldCount>& values, unsigned& marks,
                 std::index_sequence<F...>) {
    ((values[F] = int(readColumn<kWidths[F]>(c + kOffsets[F], marks))), ...);
}

}  // namespace

std::string formatRecordLine(int pairNumber, const PairStudyRecord& record, RecordPadding padding) {
    int category = int(record.category);
    if (category < 0 || category > 2) category = 0;
    if (record.passState == PassState::AnsweredWrong) category += kPassMark;
    int list = std::clamp(record.listFlags, 0, 9);
    if (record.passState != PassState::NotAsked) list = std::min(list + kPassMark, 9);

    const std::array<int, FieldCount> values = {
        record.lastReviewDate, record.correctToday, record.leitnerBox, record.correctTotal,
        record.incorrectToday, record.incorrectTotal, record.daysCredited, category, list,
        record.lastReviewTime, record.editDate, record.editTime, record.pairId, 0};

    // "Q&A", the number (an int has at most 11 characters), "=", the columns.
    char line[3 + 11 + 1 + kRecordFieldsWidth];
    std::memcpy(line, "Q&A", 3);
    char* out = std::to_chars(line + 3, line + 14, pairNumber).ptr;
    *out++ = '=';
    for (int f = 0; f < FieldCount; ++f) {
        const bool zeros = padding == RecordPadding::ZerosInFront && f < kZeroPaddedFields;
        out = putField(out, values[std::size_t(f)], kWidths[std::size_t(f)], zeros ? '0' : ' ');
    }
    return std::string(line, out);
}

PairStudyRecord readRecordLine(std::string_view line, bool restorePassState) {
    // Read in place (this runs for every pair at every opening); a space
    // counts as the digit 0.
    const std::string_view text = line.substr(0, kRecordLineLimit);
    const std::size_t eq = text.find('=');
    const std::string_view fields = eq == std::string_view::npos ? std::string_view() : text.substr(eq + 1);

    std::array<int, FieldCount> values{};
    // The usual line has all its columns, each a digit or a space: its fields
    // are read in one pass, and only a line that is not is read again field
    // by field.
    bool readable = fields.size() >= kRecordFieldsWidth;
    if (readable) {
        unsigned marks = 0;
        readColumns(reinterpret_cast<const unsigned char*>(fields.data()), values, marks,
                    std::make_index_sequence<FieldCount>());
        readable = (marks & kNotADigit) == 0;
    }
    if (!readable) {
        values = {};
        std::size_t column = 0;
        for (int f = 0; f < FieldCount; ++f) {
            const std::size_t width = std::size_t(kWidths[std::size_t(f)]);
            if (column < fields.size()) values[std::size_t(f)] = columnValue(fields.substr(column, width));
            column += width;
        }
    }

    PairStudyRecord r;
    r.lastReviewDate = values[LastReviewDate];
    r.correctToday = values[CorrectToday];
    r.leitnerBox = values[LeitnerBox];
    r.correctTotal = values[CorrectTotal];
    r.incorrectToday = values[IncorrectToday];
    r.incorrectTotal = values[IncorrectTotal];
    r.daysCredited = values[DaysCredited];
    r.lastReviewTime = values[LastReviewTime];
    r.editDate = values[EditDate];
    r.editTime = values[EditTime];
    r.pairId = values[PairId];
    r.reserved = values[Reserved];

    int category = values[CategoryDigit];
    int list = values[ListDigit];
    const bool asked = list >= kPassMark;
    if (asked) list -= kPassMark;
    const bool answeredWrong = category >= kPassMark;
    if (answeredWrong) category -= kPassMark;
    if (restorePassState && asked) r.passState = answeredWrong ? PassState::AnsweredWrong : PassState::Asked;
    // Digits 3, 7, 8 and 9 name no category; reading them as Unlearned keeps
    // every user of the category inside its three values.
    r.category = category <= 2 ? LearningCategory(category) : LearningCategory::Unlearned;
    r.listFlags = list;
    return r;
}

void repairRecord(PairStudyRecord& record, int lastDayUsed, int today, const Clock& clock,
                  ShuffleGenerator& shuffle) {
    if (lastDayUsed < today) {
        record.correctToday = 0;
        record.incorrectToday = 0;
    }
    if (record.leitnerBox < 1) record.leitnerBox = 1;
    // The clock is read only for a record that lacks a time: reading it
    // costs a local-time conversion, and a deck has thousands of records.
    if (record.lastReviewTime == 0 || record.editTime == 0) {
        const int now = nowTimeNumber(clock);
        if (record.lastReviewTime == 0) record.lastReviewTime = now;
        if (record.editTime == 0) record.editTime = now;
    }
    if (record.editDate == 0) record.editDate = today;
    if (record.pairId == 0) record.pairId = randomPairId(shuffle);
}

PairStudyRecord defaultRecord(int today, const Clock& clock, ShuffleGenerator& shuffle) {
    const int now = nowTimeNumber(clock);
    PairStudyRecord r;
    r.lastReviewDate = today;
    r.leitnerBox = 1;
    r.lastReviewTime = now;
    r.editDate = today;
    r.editTime = now;
    r.pairId = randomPairId(shuffle);
    return r;
}

PairStudyRecord defaultRecord(const Clock& clock, ShuffleGenerator& shuffle) {
    return defaultRecord(clock.today(), clock, shuffle);
}

int randomPairId(ShuffleGenerator& shuffle) {
    return fieldValue(randomSymbols(8, SymbolKind::Digits, shuffle));
}

int lastDayUsedFrom(std::string_view text, int today) {
    const std::string_view t = trimBlanks(text);
    if (t.empty()) return kEarliestLastDayUsed;
    const int value = fieldValue(t);
    // fieldValue gives 0 for anything but digits, which falls below the range.
    if (value < kEarliestLastDayUsed || value > today) return kEarliestLastDayUsed;
    return value;
}
