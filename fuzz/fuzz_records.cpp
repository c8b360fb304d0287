// Fuzz target: the study-record line, read straight from the input bytes. The
// first byte picks whether the pass state is restored; the rest is the line.
//
// Checked: every field read lies within what its columns can hold; a record
// is written back as exactly 58 columns that read back the same (padded with
// spaces or with zeros alike); a repaired record has a box and a pair
// identifier; LastDayUsed always reads as a date from 19960801 to today.

#include "fuzz_support.h"

#include "deck/study_record.h"
#include "util/shuffle.h"

#include <cstdint>
#include <string>

namespace {

bool within(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzz::require;
    if (size == 0) return 0;
    const bool restore = data[0] & 1;
    const std::string_view bytes = fuzz::asText(data + 1, size - 1);

    const PairStudyRecord read = readRecordLine(bytes, restore);
    require(within(read.lastReviewDate, 0, 99999999) && within(read.correctToday, 0, 99));
    require(within(read.leitnerBox, 0, 9) && within(read.correctTotal, 0, 9999));
    require(within(read.incorrectToday, 0, 99) && within(read.incorrectTotal, 0, 99));
    require(within(read.daysCredited, 0, 9) && within(read.listFlags, 0, 9));
    require(within(int(read.category), 0, 2) && within(read.lastReviewTime, 0, 999999));
    require(within(read.editDate, 0, 99999999) && within(read.editTime, 0, 999999));
    require(within(read.pairId, 0, 99999999) && within(read.reserved, 0, 99999999));
    if (!restore) require(read.passState == PassState::NotAsked);

    const std::string line = formatRecordLine(7, read);
    require(line.size() == 5 + kRecordFieldsWidth && line.compare(0, 5, "Q&A7=") == 0);
    const PairStudyRecord again = readRecordLine(line, true);
    require(formatRecordLine(7, again) == line);
    const std::string zeros = formatRecordLine(7, read, RecordPadding::ZerosInFront);
    require(zeros.size() == line.size() && readRecordLine(zeros, true) == again);

    // A record as the loader repairs it.
    PairStudyRecord repaired = read;
    fuzz::StillClock clock;
    ShuffleGenerator shuffle(data[0]);
    repairRecord(repaired, 20261212 + (data[0] >> 7), clock.today(), clock, shuffle);
    require(repaired.leitnerBox >= 1 && repaired.editDate != 0 && repaired.editTime != 0);
    require(repaired.lastReviewTime != 0 && repaired.lastReviewDate == read.lastReviewDate);
    if (read.pairId == 0) require(within(repaired.pairId, 10000000, 99999999));
    else require(repaired.pairId == read.pairId);

    const int day = lastDayUsedFrom(bytes, clock.today());
    require(within(day, kEarliestLastDayUsed, clock.today()));
    return 0;
}
