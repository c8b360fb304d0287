/*
 * Holds the open deck's per-pair study records in one vector with spare slots beyond the pairs.
 * loadRecords fills it when the deck opens: it builds a fresh record where the records file gave
 * no line, reads and repairs the rest, and returns the fresh lines for the caller to write.
 * recordLines formats the current records for the close. The bulk operations walk pairs
 * 1..pairCount through forEachPair, so spare slots are never changed by them, and most of them
 * first ask for confirmation. reenableDisabledPairs leaves a restart request that stays set until
 * a caller clears it.
 */
#include "deck/record_store.h"

#include "util/clock.h"
#include "util/profile_file.h"
#include "util/shuffle.h"
#include "util/user_interface.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr const char* kSection = "Kardomat";
// Spare record slots beyond the pairs, for pairs the editor adds.
constexpr int kSpareSlots = 11;
// Value the loader gives a pair for which the records file had no line.
constexpr const char* kNoLine = "Z";

void reseed(ShuffleGenerator& shuffle) { shuffle.draw(1, true); }

bool askYesNo(UserInterface& ui, const std::string& caption, const std::string& text,
              MessageIcon icon = MessageIcon::Question) {
    return ui.messageBox(caption, text, icon, MessageButtons::YesNo) == MessageResult::Yes;
}

}  // namespace

int readResume(const ProfileFile& deckDataFile) { return deckDataFile.readInt(kSection, "Resume", 0); }

int readLastDayUsed(const ProfileFile& file, int today) {
    // A missing key reads as "1" (up to 255 bytes), which lastDayUsedFrom turns into a date given
    // today.
    return lastDayUsedFrom(file.readString(kSection, "LastDayUsed", "1", 255), today);
}

void StudyRecordStore::allocate(int pairCount) {
    // A negative count is treated as 0; every slot, spare ones included, is reset to a default
    // record.
    pairCount_ = std::max(pairCount, 0);
    records_.assign(std::size_t(pairCount_ + kSpareSlots), PairStudyRecord{});
    restartPassRequested_ = false;
}

void StudyRecordStore::release() {
    records_.clear();
    records_.shrink_to_fit();
    pairCount_ = 0;
    restartPassRequested_ = false;
}

void StudyRecordStore::setPairCount(int pairCount) { pairCount_ = std::clamp(pairCount, 0, capacity()); }

PairStudyRecord& StudyRecordStore::record(int n) {
    // Spare slots above pairCount are reachable too, so a record exists for a pair added after
    // allocation.
    if (n < 1 || n > capacity()) throw std::out_of_range("no study record for pair " + std::to_string(n));
    return records_[std::size_t(n - 1)];
}

const PairStudyRecord& StudyRecordStore::record(int n) const {
    // The const overload reuses the checking one and throws the same out_of_range.
    return const_cast<StudyRecordStore*>(this)->record(n);
}

template <class Change>
void StudyRecordStore::forEachPair(Change change) {
    // Slots beyond pairCount_ are skipped, so records in spare slots stay as they are.
    for (int n = 1; n <= pairCount_; ++n) change(records_[std::size_t(n - 1)]);
}

std::vector<std::string> StudyRecordStore::loadRecords(const RecordLoadInput& input, const Clock& clock,
                                                      ShuffleGenerator& shuffle) {
    allocate(input.pairCount);
    reseed(shuffle);
    // Pass state survives only with Resume exactly 1 or on the reopen after an edit.
    const bool keepPassState = input.resume == 1 || input.reopenAfterEdit;
    const std::vector<std::string> noLines;
    // Without a records file, every pair gets a new record.
    const std::vector<std::string>& lines = input.recordLines ? *input.recordLines : noLines;

    // Collected for one write: one rewrite of the file per opening, not one
    // per pair.
    std::vector<std::string> newLines;
    for (int n = 1; n <= pairCount_; ++n) {
        PairStudyRecord& r = records_[std::size_t(n - 1)];
        // Index n belongs to pair n, so a vector of k lines covers pairs 1..k-1; a line equal to
        // "Z" counts as absent.
        const bool hasLine = std::size_t(n) < lines.size() && lines[std::size_t(n)] != kNoLine;
        if (!hasLine || input.resetRecordsOnOpen) {
            r = defaultRecord(input.today, clock, shuffle);
            // New lines are zero-padded, unlike those recordLines builds with formatRecordLine's
            // default padding.
            newLines.push_back(formatRecordLine(n, r, RecordPadding::ZerosInFront));
            continue;
        }
        r = readRecordLine(lines[std::size_t(n)], keepPassState);
        repairRecord(r, input.lastDayUsed, input.today, clock, shuffle);
    }
    reseed(shuffle);
    return newLines;
}

std::vector<std::string> StudyRecordStore::recordLines() const {
    std::vector<std::string> lines;
    lines.reserve(std::size_t(pairCount_));
    for (int n = 1; n <= pairCount_; ++n) lines.push_back(formatRecordLine(n, records_[std::size_t(n - 1)]));
    return lines;
}

bool StudyRecordStore::resetAllToUnlearned(UserInterface& ui) {
    if (!askYesNo(ui, "Reset To Unlearned",
                  "This Will Reset ALL Questions In This File To Unlearned Status - Are You Sure?"))
        return false;
    forEachPair([](PairStudyRecord& r) {
        r.correctToday = 0;
        r.daysCredited = 0;
        r.category = LearningCategory::Unlearned;
    });
    return true;
}

void StudyRecordStore::reenableDisabledPairs(UserInterface& ui) {
    forEachPair([](PairStudyRecord& r) { r.listFlags &= ~kDisabled; });
    // Nothing is asked before the records change; the flag tells the next selection to restart the
    // pass.
    restartPassRequested_ = true;
    ui.messageBox("Priority List", "The Disabled Questions Have Been Re-enabled", MessageIcon::Information,
                  MessageButtons::Ok);
}

void StudyRecordStore::clearPriorityList(UserInterface& ui) {
    forEachPair([](PairStudyRecord& r) { r.listFlags &= ~kOnPriorityList; });
    ui.messageBox("Priority List", "The Priority List Has Been Cleared", MessageIcon::Information,
                  MessageButtons::Ok);
}

bool StudyRecordStore::clearToday(UserInterface& ui) {
    if (!askYesNo(ui, "Reset Today's Statistics", "This Will Reset Today's Statistics - Are You Sure?"))
        return false;
    forEachPair([](PairStudyRecord& r) {
        r.correctToday = 0;
        r.incorrectToday = 0;
    });
    return true;
}

bool StudyRecordStore::clearLongTerm(UserInterface& ui) {
    if (!askYesNo(ui, "Reset Long Term Statistics", "This Will Reset The Long Term Statistics - Are You Sure?"))
        return false;
    forEachPair([](PairStudyRecord& r) {
        r.correctTotal = 0;
        r.incorrectTotal = 0;
    });
    return true;
}

bool StudyRecordStore::resetAllToBoxOne(UserInterface& ui) {
    if (!askYesNo(ui, "Demote All Pairs To Box 1?",
                  std::string("This Will Move All Pairs Back To The First Leitner Box - Basically") +
                      " Starting The Process Over Again. Are You Sure?",
                  MessageIcon::Warning))
        return false;
    forEachPair([](PairStudyRecord& r) { r.leitnerBox = 1; });
    return true;
}
