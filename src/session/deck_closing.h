#pragma once
// Closing a deck, and writing it back.
//
// Nothing is written while a deck is studied: its settings, its study records
// and (when the editor changed it) its source file are written when it is
// closed. Every file is rewritten whole and replaced in one step, so the disk
// always holds either the old file or the new one: the deck data file and a
// per-student records file each reach the disk in one write for the whole
// close, the source file through a temporary file renamed over the old one.
//
// What the files hold afterwards:
// - deck data file: "[Kardomat]", the deck settings in their fixed order,
//   "LastDayUsed=<today>", then one study-record line per pair, in pair order;
//   with a per-student records file it ends with LastDayUsed and holds no
//   record lines;
// - per-student records file (when the records path is not the deck data
//   file): "[Kardomat]", "LastDayUsed=<today>", then the record lines;
// - deck source file, only while the editor holds the deck: "[Kardomat]",
//   "IntroAudio=<introAudio>", then "Q<i>=..." and "A<i>=..." for every pair
//   i = 1..pairCount in store order (the pending pair standing for its own),
//   numbered afresh; comments, settings lines and the old numbers are dropped.
//   Lines end as the old file's first line did ("\r\n" when it had none).

struct Program;

/// Closes the open deck, in this order: closes the editor window when it
/// holds the deck (the editor may hand over the pair it shows); clears
/// deckOpen and lets the study windows close; unless it is a test deck,
/// writes the deck back (`saveDeck`); releases the deck; and, unless the
/// application setting AllowMulti is 1, deletes both temporary folders with
/// everything in them (links are removed, never followed).
///
/// Returns false when a file could not be written: the user was told which,
/// and that file keeps its previous contents. The deck is closed either way.
bool closeDeck(Program& program);

/// Writes the open deck back, with the wait cursor on: empties the deck data
/// file and writes the deck settings, LastDayUsed (today) and the study-record
/// lines into it (into the per-student records file, when there is one, go
/// "[Kardomat]", LastDayUsed and the record lines instead); then, while the
/// editor holds the deck, rewrites the deck source file. A pair whose text
/// cannot be split into a question line and an answer line, each with an "=",
/// is left out of the source file and reported: "Pair <i> Could Not Be
/// Successfully Stored Back Into The .KDS File And Was Lost."
///
/// Writes nothing for a test deck or when no deck is loaded (true). Returns
/// false when a file could not be written: "The File <path> Could Not Be
/// Written.  Its Previous Contents Have Been Kept." was shown for it, and the
/// other files were still written.
bool saveDeck(Program& program);
