#pragma once
// Storing an edit of the open deck. Every change the editor makes (a pair
// replaced, a new pair inserted, a pair deleted, an undo or redo) reaches the
// disk the same way, the reopen cycle: the change is made in memory, the deck
// is written (source file, data file, records, all together), the pair files
// are renamed or deleted as the change requires, and the deck is opened again
// quietly at the pair to show. Everything the editor shows afterwards comes
// from the reopened deck.
//
// Every check comes before anything is written. A deck whose files cannot be
// written keeps them as they were and stays open as it was, in memory too;
// the caller keeps the user's edits.

#include "deck/pair_editing.h"
#include "deck/record_store.h"

#include <memory>
#include <string>
#include <vector>

struct Program;

enum class StoreResult {
    Stored,      // on disk, and the deck is open again
    Refused,     // a check stopped it (the message was shown); nothing changed
    NotWritten,  // the deck's files could not be written (said so); nothing changed
    DeckClosed,  // stored, but the deck could not be opened again (said so)
};

/// What one store changed, kept so that it can be undone and redone exactly:
/// the deck source file's bytes, the study records and the pair count before
/// and after, the pair files renamed and deleted (with what they held).
struct StoredChange {
    std::shared_ptr<const std::string> sourceBefore, sourceAfter;
    StudyRecordStore recordsBefore, recordsAfter;
    int pairCountBefore = 0, pairCountAfter = 0;
    int twoKLimitBefore = 1, twoKLimitAfter = 1;
    int pairBefore = 0, pairAfter = 0;  // the pair shown before and after
    PairFilePlan files;
    std::vector<FileContents> deletedFiles;
    /// False when the deck's text could not be read back to keep: the change
    /// was stored but cannot be undone.
    bool undoable = false;
};

/// A composed pair to store in place of pair `pair` (pairCount + 1: a new
/// pair after the last).
struct PairReplacement {
    int pair = 0;
    std::string text;            // the whole pair text, in the deck's bytes
    bool liftPairLimit = false;  // the deck goes to the large pair mode (TwoKLimit 0)
    bool convertToUtf8 = false;  // a Windows-1252 deck becomes UTF-8 (`text` is UTF-8)
};

/// Whether the open deck may be changed at all: a test or packaged deck is
/// refused ("Test Deck", "Packaged Deck": its files are unpacked copies), a
/// deck on a read-only disk with "... Is Located On A Write-Protected Or Read-Only Disk (Perhaps
/// a CDROM). It Cannot Be Directly Edited." ("Write-Protected Disk Warning").
bool deckCanBeEdited(Program& program);

/// Stores `replacement` (the editor's Save): the pair's record gets today's
/// edit date and the time now; a new pair after the last gets a fresh study
/// record. The deck opens again on that pair. `change`, when given, receives
/// what an undo needs.
StoreResult replacePair(Program& program, const PairReplacement& replacement, StoredChange* change = nullptr);

/// Inserts a placeholder pair ("Insert Your New Question Text Here" ...) after
/// pair `after` (0..pairCount) with a fresh study record; later pairs, their
/// records and pair files move up by one. Refused at 5000 pairs ("File Size
/// Limit"). The deck opens again on the new pair.
StoreResult insertPairAfter(Program& program, int after, StoredChange* change = nullptr);

/// Deletes pair `n` with its pair files; later pairs move down. Refused with
/// "Pairs Cannot Be Deleted If Less Than Three Pairs Will Remain." (warning)
/// for a deck of fewer than four pairs. The deck opens again on the smaller
/// of `n` and the new pair count.
StoreResult removePair(Program& program, int n, StoredChange* change = nullptr);

/// Puts the deck back as it was before `change` (undo) or after it (redo):
/// the deck text byte for byte, the study records, the pair count, the pair
/// limit and the pair files. Refused ("Cannot Undo" / "Cannot Redo") when the
/// deck's text on disk is no longer what the change left (or found), as when
/// another program changed it meanwhile.
StoreResult undoChange(Program& program, const StoredChange& change);
StoreResult redoChange(Program& program, const StoredChange& change);
