#pragma once
// The study records of the open deck: read once when the deck is opened,
// changed in memory while it is studied, written back in one piece when it is
// closed; plus the few operations that change every record at once.
//
// The records file is the deck data file, or in multi-user mode with a
// student ID a per-student file holding only "[Kardomat]" with "LastDayUsed"
// and the record lines. Record lines follow the settings section; they are
// matched to pairs by their order, not by the number they carry.

#include "deck/study_record.h"

#include <string>
#include <vector>

class Clock;
class ShuffleGenerator;
class UserInterface;

/// What the deck loader knows when the records are built.
struct RecordLoadInput {
    /// Number of pairs of the deck (0..5000).
    int pairCount = 0;
    /// The line found in the records file for each pair: index n for pair n
    /// (index 0 unused). A missing index or "Z" means the pair has no line.
    const std::vector<std::string>* recordLines = nullptr;
    /// The deck data file's "Resume" key (default 0): 1 keeps the pass state.
    int resume = 0;
    /// The silent reopen after an edit: the pass state is kept too.
    bool reopenAfterEdit = false;
    /// The deck data file had no settings: every record is built afresh.
    bool resetRecordsOnOpen = false;
    /// The date the deck was last closed (YYYYMMDD, see `lastDayUsedFrom`).
    int lastDayUsed = kEarliestLastDayUsed;
    /// The program's date (YYYYMMDD, read once at start-up).
    int today = 0;
};

class ProfileFile;

/// The "Resume" key of the deck data file, 0 when missing.
int readResume(const ProfileFile& deckDataFile);
/// The "LastDayUsed" key of the given file (the per-student file in
/// multi-user mode, else the deck data file) as `lastDayUsedFrom` reads it.
int readLastDayUsed(const ProfileFile& file, int today);

class StudyRecordStore {
public:
    /// Room for `pairCount` + 11 records, all zero (spare slots for pairs the
    /// editor adds before the deck is reopened); clears the restart mark.
    void allocate(int pairCount);
    /// Frees the records (deck closed).
    void release();

    /// Pairs whose records are written and changed by the bulk operations.
    int pairCount() const { return pairCount_; }
    /// The editor sets the new count after it inserts or appends a pair;
    /// held to 0..capacity().
    void setPairCount(int pairCount);
    /// Number of record slots: pairCount at allocation + 11.
    int capacity() const { return int(records_.size()); }

    /// The record of pair `n`, 1..capacity(). Any other `n` is a programming
    /// error (std::out_of_range).
    PairStudyRecord& record(int n);
    const PairStudyRecord& record(int n) const;

    /// Set by `reenableDisabledPairs`: the next selection must treat the
    /// current pass as complete and restart it. The run-throughs clear it.
    bool restartPassRequested() const { return restartPassRequested_; }
    void clearRestartPassRequest() { restartPassRequested_ = false; }

    /// Builds one record per pair: reseeds `shuffle` first; a pair without a
    /// line, or every pair with `resetRecordsOnOpen`, gets a new record; the
    /// others are read from their lines and repaired (see `readRecordLine`,
    /// `repairRecord`); the pass state is kept only with Resume 1 or after an
    /// edit; reseeds `shuffle` again at the end. Returns the lines of the new
    /// records (zero-padded, in pair order), which the opening appends to the
    /// records file at once (appendRecordLines in deck/deck_writer.h).
    std::vector<std::string> loadRecords(const RecordLoadInput& input, const Clock& clock,
                                         ShuffleGenerator& shuffle);

    /// The record lines of pairs 1..pairCount(), as the close writes them.
    std::vector<std::string> recordLines() const;

    /// Asks "Reset To Unlearned" (Yes/No); on Yes every pair's correctToday,
    /// daysCredited and category become 0. True when done.
    bool resetAllToUnlearned(UserInterface& ui);
    /// Enables every disabled pair (keeping its priority-list bit), requests a
    /// restart of the pass, and says so.
    void reenableDisabledPairs(UserInterface& ui);
    /// Takes every pair off the priority list (keeping its disabled bit) and says so.
    void clearPriorityList(UserInterface& ui);
    /// Asks "Reset Today's Statistics" (Yes/No); on Yes every pair's
    /// correctToday and incorrectToday become 0. True when done.
    bool clearToday(UserInterface& ui);
    /// Asks "Reset Long Term Statistics" (Yes/No); on Yes every pair's
    /// correctTotal and incorrectTotal become 0. True when done.
    bool clearLongTerm(UserInterface& ui);
    /// Asks "Demote All Pairs To Box 1?" (warning, Yes/No); on Yes every
    /// pair's leitnerBox becomes 1. True when done.
    bool resetAllToBoxOne(UserInterface& ui);

private:
    template <class Change>
    void forEachPair(Change change);

    std::vector<PairStudyRecord> records_;  // slot i holds pair i + 1
    int pairCount_ = 0;
    bool restartPassRequested_ = false;
};
