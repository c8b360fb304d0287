/*
 * Stores edits to the open deck's pairs by writing the deck and reopening it. replacePair,
 * insertPairAfter and removePair first check that the deck is storable and that no pair would be
 * lost. They then build a Work of apply and revert closures for runCycle. runCycle snapshots the
 * records, the pair count, TwoKLimit, the category settings, editorHoldsDeck and the pending pair,
 * then applies the Work and saves the deck. If the save fails, it reverts and restores the
 * snapshot. If the save succeeds, it changes the pair files, closes the deck and opens it again.
 * keepBefore and keepAfter record source bytes and state on each side of a store in a
 * StoredChange, which undoChange and redoChange replay through the same cycle.
 */
#include "session/pair_storing.h"

#include "deck/deck_writer.h"
#include "deck/study_record.h"
#include "editor/pair_composer.h"
#include "session/deck_closing.h"
#include "session/deck_opening.h"
#include "state/program.h"
#include "util/atomic_file.h"
#include "util/encoding.h"
#include "util/version.h"

#include <algorithm>
#include <functional>

namespace {

// The deck source file's bytes, to keep for an undo; nothing when unreadable.
std::shared_ptr<const std::string> sourceBytes(const Program& p) {
    FileReadResult read = readFile(p.deck.sourcePath);
    // A null result later makes keepAfter mark the change as not undoable, and makes restore
    // refuse.
    if (!read.ok()) return nullptr;
    return std::make_shared<const std::string>(std::move(read.bytes));
}

bool reportDamagedPairs(Program& p, const std::vector<int>& lost) {
    // Returns true only when something was reported, so callers refuse the store.
    if (lost.empty()) return false;
    std::string list;
    // For lost {3, 7} the list reads "3, 7", and the message uses the plural wording.
    for (int i : lost) list += (list.empty() ? "" : ", ") + std::to_string(i);
    p.ui.messageBox("Damaged Pair",
                    std::string(lost.size() == 1 ? "Pair " : "Pairs ") + list + " Of " + p.deck.openedPath +
                        (lost.size() == 1 ? " Has" : " Have") +
                        " A Question Line Without Its Answer Line (Or A Line Without \"=\") And Could Not Be Stored "
                        "Back Into The .KDS File.  Nothing Was Stored.  Correct " +
                        (lost.size() == 1 ? "That Pair" : "Those Pairs") +
                        " In The Editor, Or In A Text Editor, First.",
                    MessageIcon::Warning, MessageButtons::Ok);
    return true;
}

void reportPairFiles(Program& p, const PairFileResult& result) {
    for (const PairFileChange& failed : result.failed) {
        // An empty `to` marks a failed delete or write, not a rename.
        if (failed.to.empty())
            p.ui.messageBox("Pair File Not Changed",
                            "The File " + failed.from + " Could Not Be Deleted Or Written.  Please Check It.",
                            MessageIcon::Warning, MessageButtons::Ok);
        else
            p.ui.messageBox("Pair File Not Changed",
                            "The File " + failed.from + " Could Not Be Renamed To " + failed.to +
                                ".  It May Now Belong To Another Pair; Please Check It.",
                            MessageIcon::Warning, MessageButtons::Ok);
    }
}

// The category names the deck data file holds, in a deck that becomes UTF-8.
struct CategorySettings {
    std::string rangeName, selectedRanges;
    std::vector<std::string> selected;
};
// These three values are saved and set together, both for the snapshot and for the UTF-8
// conversion.
CategorySettings categorySettings(const Program& p) {
    return {p.settings.RangeName, p.settings.SelectedRangeString, p.deck.selectedCategories};
}
void setCategorySettings(Program& p, const CategorySettings& c) {
    p.settings.RangeName = c.rangeName;
    p.settings.SelectedRangeString = c.selectedRanges;
    p.deck.selectedCategories = c.selected;
}

// One store: what it does to the deck in memory, and how that is taken back
// when the deck cannot be written.
struct Work {
    // apply runs before the save. revert runs only when the save fails, and before the snapshot is
    // put back.
    std::function<void()> apply;
    std::function<void()> revert;
    int pairAfter = 0;                        // the pair to show once reopened
    bool convertToUtf8 = false;
    const std::string* sourceText = nullptr;  // the new source file, instead of the pairs in memory
    const PairFilePlan* files = nullptr;      // pair files to change once the deck is written
    bool revertFiles = false;                 // undo the plan instead of applying it
    const std::vector<FileContents>* deleted = nullptr;  // with revertFiles: the files to bring back
};

// The reopen cycle. On Stored `filesResult` holds what the pair-file changes did.
StoreResult runCycle(Program& p, const Work& work, PairFileResult* filesResult) {
    // The snapshot is taken before apply, because apply may change any of these values and a
    // failed save must leave them as they were.
    const StudyRecordStore recordsBefore = p.deck.records;
    const int countBefore = p.deck.pairCount;
    const int twoKBefore = p.settings.TwoKLimit;
    const CategorySettings categoriesBefore = categorySettings(p);
    const bool holdsBefore = p.shell.editorHoldsDeck;
    const PendingPair pendingBefore = p.pendingPair;

    work.apply();
    if (work.convertToUtf8) {
        // Conversion starts from the snapshot taken before apply.
        CategorySettings converted = categoriesBefore;
        converted.rangeName = windows1252ToUtf8(converted.rangeName);
        converted.selectedRanges = windows1252ToUtf8(converted.selectedRanges);
        for (std::string& name : converted.selected) name = windows1252ToUtf8(name);
        setCategorySettings(p, converted);
    }
    p.reopenAfterEdit = true;
    p.shell.editorHoldsDeck = true;
    SourceRewrite rewrite;
    rewrite.convertToUtf8 = work.convertToUtf8;
    rewrite.sourceText = work.sourceText;
    // With sourceText null, the pairs in memory are written. Otherwise that text becomes the
    // source file.
    if (!saveDeck(p, rewrite)) {
        // The files keep their previous contents; so does the deck in memory.
        work.revert();
        p.deck.records = recordsBefore;
        p.deck.pairCount = countBefore;
        p.settings.TwoKLimit = twoKBefore;
        setCategorySettings(p, categoriesBefore);
        p.shell.editorHoldsDeck = holdsBefore;
        p.pendingPair = pendingBefore;
        p.reopenAfterEdit = false;
        p.ui.messageBox("Not Stored",
                        "The Change Was Not Stored, Because The Files Of " + p.deck.openedPath +
                            " Could Not Be Written.  The Deck Is As It Was, And The Edits Are Kept.",
                        MessageIcon::Error, MessageButtons::Ok);
        return StoreResult::NotWritten;
    }
    p.lastCloseWritten = true;

    // The deck's files are on disk: now its pair files may follow.
    if (work.files) {
        PairFileResult result = work.revertFiles ? revertPairFilePlan(*work.files, *work.deleted)
                                                 : applyPairFilePlan(*work.files);
        reportPairFiles(p, result);
        if (filesResult) *filesResult = std::move(result);
    }

    p.shell.deckOpen = false;
    p.view->closeStudyWindows();
    finishClose(p);
    // The pending pair is cleared because it is now part of the stored source.
    p.pendingPair = PendingPair{};
    p.startNewRun = false;
    // returnPair stays the pair the study windows go back to when the editor
    // closes; the pair to show now is set once the deck is open again.
    const bool reopened = openDeck(p) && p.shell.deckOpen;
    p.reopenAfterEdit = false;
    // DeckClosed still means the change is on disk; only the reopen failed.
    if (!reopened) return StoreResult::DeckClosed;
    // The clamp keeps the pair in range: pairAfter 5 with 3 pairs gives 3, and an empty deck gives
    // 0.
    p.currentPair = std::clamp(work.pairAfter, p.deck.pairCount > 0 ? 1 : 0, p.deck.pairCount);
    return StoreResult::Stored;
}

bool storable(Program& p) {
    // deckCanBeEdited shows its own message when it refuses.
    if (!p.shell.deckOpen || !p.deck.pairStore) return false;
    return deckCanBeEdited(p);
}

void keepBefore(const Program& p, StoredChange* change, int pairBefore) {
    if (!change) return;
    *change = StoredChange{};
    change->sourceBefore = sourceBytes(p);
    change->recordsBefore = p.deck.records;
    change->pairCountBefore = p.deck.pairCount;
    change->twoKLimitBefore = p.settings.TwoKLimit;
    change->pairBefore = pairBefore;
}

void keepAfter(const Program& p, StoredChange* change, StoreResult result) {
    // Only a Stored result is recorded. undoable needs both source snapshots.
    if (!change || result != StoreResult::Stored) return;
    change->sourceAfter = sourceBytes(p);
    change->recordsAfter = p.deck.records;
    change->pairCountAfter = p.deck.pairCount;
    change->twoKLimitAfter = p.settings.TwoKLimit;
    change->pairAfter = p.currentPair;
    change->undoable = change->sourceBefore && change->sourceAfter;
}

// A store that moves pair files: what the plan did is kept for an undo.
StoreResult runWithPairFiles(Program& p, Work& work, const PairFilePlan& plan, StoredChange* change) {
    work.files = &plan;
    PairFileResult files;
    const StoreResult result = runCycle(p, work, &files);
    // The plan and the deleted files are recorded whatever the result, so undo can bring those
    // files back.
    if (change) {
        change->files = plan;
        change->deletedFiles = std::move(files.deleted);
    }
    keepAfter(p, change, result);
    return result;
}

}  // namespace

bool deckCanBeEdited(Program& p) {
    // A test or packaged deck is read from unpacked copies that go when it
    // is closed: an edit would be lost.
    if (p.shell.deckKind != DeckKind::Source) {
        p.ui.messageBox(p.shell.deckKind == DeckKind::Test ? "Test Deck" : "Packaged Deck",
                        p.deck.openedPath + (p.shell.deckKind == DeckKind::Test ? " Is A Test Deck." : " Is A Packaged Deck.") +
                            "  Its Pairs Cannot Be Edited.",
                        MessageIcon::Information, MessageButtons::Ok);
        return false;
    }
    if (!p.deck.readOnly) return true;
    p.ui.messageBox("Write-Protected Disk Warning",
                    p.deck.openedPath +
                        " Is Located On A Write-Protected Or Read-Only Disk (Perhaps a CDROM). It Cannot Be Directly "
                        "Edited.",
                    MessageIcon::Information, MessageButtons::Ok);
    return false;
}

StoreResult replacePair(Program& p, const PairReplacement& r, StoredChange* change) {
    if (!storable(p)) return StoreResult::Refused;
    const int count = p.deck.pairCount;
    // pair may be count + 1, which appends. With 10 pairs, 11 appends and 12 is refused.
    if (r.pair < 1 || r.pair > count + 1) return StoreResult::Refused;
    if (r.pair > kMaxPairs) {
        reportDeckFull(p.ui);
        return StoreResult::Refused;
    }
    const PendingPair candidate{r.pair, r.text};
    // The candidate takes part in the check, so a new text that itself lacks its answer line is
    // refused as well.
    if (reportDamagedPairs(p, pairsLostByRewrite(p.deck, &candidate))) return StoreResult::Refused;

    keepBefore(p, change, r.pair);
    Work work;
    // r is captured by reference. This holds because runCycle calls apply before replacePair
    // returns.
    work.apply = [&p, &r, count, candidate] {
        // An appended pair gets a default study record before its edit date is set.
        if (r.pair > count) {
            p.deck.pairCount = count + 1;
            p.deck.records.setPairCount(count + 1);
            p.deck.records.record(r.pair) = defaultRecord(p.shell.todayNumber, p.clock, p.shuffle);
        }
        PairStudyRecord& record = p.deck.records.record(r.pair);
        record.editDate = p.shell.todayNumber;
        record.editTime = p.clock.now();
        if (r.liftPairLimit) p.settings.TwoKLimit = 0;
        p.pendingPair = candidate;
    };
    // revert is empty: nothing outside runCycle's snapshot changes.
    work.revert = [] {};  // the records, the count and the pending pair are put back by the cycle
    work.pairAfter = r.pair;
    // Conversion happens only when the deck is not already UTF-8.
    work.convertToUtf8 = r.convertToUtf8 && !p.deck.utf8;
    const StoreResult result = runCycle(p, work, nullptr);
    keepAfter(p, change, result);
    return result;
}

StoreResult insertPairAfter(Program& p, int after, StoredChange* change) {
    if (!storable(p)) return StoreResult::Refused;
    const int count = p.deck.pairCount;
    // after 0 inserts at the front, and after == count appends.
    if (after < 0 || after > count) return StoreResult::Refused;
    if (count >= kMaxPairs) {
        reportDeckFull(p.ui);
        return StoreResult::Refused;
    }
    if (reportDamagedPairs(p, pairsLostByRewrite(p.deck, nullptr))) return StoreResult::Refused;

    keepBefore(p, change, after);
    PairFilePlan plan;
    bool inserted = false;
    Work work;
    work.apply = [&] {
        p.deck.pairCount = count + 1;
        p.deck.records.setPairCount(count + 1);
        // inserted stays false when insertBlankPair fails, so revert does not shift pairs.
        inserted = insertBlankPair(p.deck, after, defaultRecord(p.shell.todayNumber, p.clock, p.shuffle), plan);
    };
    work.revert = [&] {
        if (!inserted) return;
        // Shifts pairs down over the blank. With after 2 and count 5, indexes 3, 4 and 5 move to
        // 2, 3 and 4. The pair count comes back from the snapshot.
        for (int m = after + 1; m <= count; ++m) p.deck.pairStore->setPair(m - 1, p.deck.pairStore->getPair(m));
    };
    // This is the new blank pair's 1-based number.
    work.pairAfter = after + 1;
    return runWithPairFiles(p, work, plan, change);
}

StoreResult removePair(Program& p, int n, StoredChange* change) {
    if (!storable(p)) return StoreResult::Refused;
    const int count = p.deck.pairCount;
    if (n < 1 || n > count) return StoreResult::Refused;
    // With 4 pairs, 3 remain and the removal is allowed. With 3 pairs, the removal is refused.
    if (count < 4) {
        p.ui.messageBox(kProgramTitle, "Pairs Cannot Be Deleted If Less Than Three Pairs Will Remain.",
                        MessageIcon::Warning, MessageButtons::Ok);
        return StoreResult::Refused;
    }
    std::vector<int> lost = pairsLostByRewrite(p.deck, nullptr);
    // The pair being removed does not count as lost, since it is going anyway.
    lost.erase(std::remove(lost.begin(), lost.end(), n), lost.end());
    if (reportDamagedPairs(p, lost)) return StoreResult::Refused;

    keepBefore(p, change, n);
    // Kept for revert. getPair takes the 0-based index.
    const std::string removed = p.deck.pairStore->getPair(n - 1);
    PairFilePlan plan;
    bool deleted = false;
    Work work;
    work.apply = [&] {
        deleted = deletePair(p.deck, n, plan);
        p.deck.pairCount = count - 1;
        p.deck.records.setPairCount(count - 1);
    };
    work.revert = [&] {
        if (!deleted) return;
        // Shifts back from the end, then puts the removed text back. With n 2 and count 5, indexes
        // 4←3, 3←2 and 2←1, then index 1 gets the removed text.
        for (int m = count - 1; m >= n; --m) p.deck.pairStore->setPair(m, p.deck.pairStore->getPair(m - 1));
        p.deck.pairStore->setPair(n - 1, removed);
    };
    // Removing pair 5 of 5 shows pair 4. Otherwise the pair now at n is shown.
    work.pairAfter = std::min(n, count - 1);
    return runWithPairFiles(p, work, plan, change);
}

namespace {

StoreResult restore(Program& p, const StoredChange& change, bool undo) {
    const char* caption = undo ? "Cannot Undo" : "Cannot Redo";
    if (!storable(p)) return StoreResult::Refused;
    const std::shared_ptr<const std::string> expected = undo ? change.sourceAfter : change.sourceBefore;
    const std::shared_ptr<const std::string> target = undo ? change.sourceBefore : change.sourceAfter;
    const std::shared_ptr<const std::string> now = sourceBytes(p);
    // The source must still equal what the change left: the after bytes for an undo, the before
    // bytes for a redo. Otherwise it is refused.
    if (!change.undoable || !now || !expected || *now != *expected) {
        p.ui.messageBox(caption,
                        p.deck.openedPath +
                            " Is No Longer As This Change Left It (Another Program May Have Changed It), So The Change "
                            "Cannot Be " + (undo ? "Undone." : "Made Again."),
                        MessageIcon::Warning, MessageButtons::Ok);
        return StoreResult::Refused;
    }
    Work work;
    work.apply = [&] {
        p.deck.records = undo ? change.recordsBefore : change.recordsAfter;
        p.deck.pairCount = undo ? change.pairCountBefore : change.pairCountAfter;
        p.settings.TwoKLimit = undo ? change.twoKLimitBefore : change.twoKLimitAfter;
    };
    work.revert = [] {};
    work.pairAfter = undo ? change.pairBefore : change.pairAfter;
    // target is held by its shared_ptr until runCycle returns, so the pointer stays valid during
    // the save.
    work.sourceText = target.get();
    work.files = &change.files;
    // An undo reverts the pair-file plan, using the deleted files. A redo applies the plan again.
    work.revertFiles = undo;
    work.deleted = &change.deletedFiles;
    return runCycle(p, work, nullptr);
}

}  // namespace

StoreResult undoChange(Program& p, const StoredChange& change) { return restore(p, change, true); }
StoreResult redoChange(Program& p, const StoredChange& change) { return restore(p, change, false); }
