#pragma once
// Inserting and deleting pairs of the open deck, and removing a whole deck
// file set.
//
// A pair moves together with its study record and its six pair files
// (<base>Q<n>.RTF, <base>A<n>.RTF, <base>Q<n>.WAV, <base>A<n>.WAV,
// <base>Q<n>.JPG, <base>A<n>.JPG next to the deck source file). Pair files
// are found without regard to letter case and get the upper-case name of
// their new number.
//
// The changes are made in memory; the pair files are only planned. The
// caller writes the deck (which rewrites the source file and the records),
// and only once that is on disk renames and deletes the pair files as
// planned (applyPairFilePlan), so that a write that fails leaves every pair
// file with its pair. Then it opens the deck again, which rebuilds everything.

#include "util/atomic_file.h"

#include <string>
#include <vector>

struct Deck;
struct PairStudyRecord;

/// The text of a pair inserted as number `k`: "Q<k>=Insert Your New Question
/// Text Here", "$#$!", "A<k>=Insert Your New Answer Text Here".
std::string newPairText(int k);

/// One planned change of a pair file.
struct PairFileChange {
    std::string from;  // the file as it exists
    std::string to;    // its new name; empty: the file is deleted
    bool operator==(const PairFileChange&) const = default;
};
using PairFilePlan = std::vector<PairFileChange>;

/// Inserts a new pair after pair `after` (0: in front of pair 1), as number
/// k = after + 1: pairs k and later move up by one (text and record; their
/// pair files are added to `files`, the highest first, so no new name is in
/// use when it is taken), and pair k gets the new pair text and `newRecord`
/// (a fresh study record: defaultRecord). The caller lets the editor hold the deck from now on
/// (ShellState::editorHoldsDeck), so that the close rewrites the source file.
///
/// Before the call the caller has raised the deck's pairCount by one and
/// given the record store the same count (records.setPairCount), so that the
/// close writes every pair. This uses one spare slot; the deck must be closed
/// and opened again before the spare slots run out. False, with nothing
/// changed, when `after` is not 0..pairCount-1 or no slot is left.
bool insertBlankPair(Deck& deck, int after, const PairStudyRecord& newRecord, PairFilePlan& files);

/// Removes pair `n` (1..pairCount): plans the deletion of its pair files,
/// then moves every later pair down by one (text and record; their pair
/// files are planned to follow). The last slot keeps a
/// stale copy: afterwards the caller lowers the deck's pairCount by one and
/// gives the record store the same count (records.setPairCount). The editor
/// must hold the deck, so that the close rewrites the source file. False,
/// with nothing changed, when `n` is out of range.
bool deletePair(Deck& deck, int n, PairFilePlan& files);

/// What applying a plan did.
struct PairFileResult {
    /// Files that could not be renamed (the new name was taken, or the
    /// rename failed) or deleted, as "from" of their change.
    std::vector<PairFileChange> failed;
    /// The files deleted, with what they held, so that they can be brought back.
    std::vector<FileContents> deleted;
};

/// Renames and deletes the pair files as planned, in order. A rename whose
/// new name exists (in any letter case) is not made; a file that cannot be
/// read first is not deleted. Both are reported in the result.
PairFileResult applyPairFilePlan(const PairFilePlan& plan);

/// Undoes an applied plan: the renames are made back, the last first, and
/// the deleted files are written again. What fails is reported the same way.
PairFileResult revertPairFilePlan(const PairFilePlan& plan, const std::vector<FileContents>& deleted);

/// Removes the deck file set of the deck whose source file is `path`
/// (<base> is `path` without its last four characters): its pair files
/// (<base>Q<number>.RTF and the like for both sides and all three kinds)
/// and <base>.KDS, <base>.KDD, <base>.~DS, <base>.~DD and <base>.INT,
/// names compared without regard to letter case. Per-student records files
/// and the files of other decks whose names begin with <base> are kept.
/// Folders are never removed.
void deleteDeckFiles(const std::string& path);
