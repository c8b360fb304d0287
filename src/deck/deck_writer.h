#pragma once
// The one place that writes a deck's own files: the deck data file (.KDD), a
// student's records file and the deck source file (.KDS). The rest of the
// program composes what goes into them in memory (the settings, the record
// lines, the pair texts) and hands it over here.
//
// Nothing is written while a deck is studied: the settings, the study records
// and (when the editor changed it) the source file are written when the deck
// is closed. Every file is rewritten whole and replaced in one step, so the
// disk always holds either the old file or the new one; the files a close
// rewrites are replaced as one set through a journal beside the records file
// (deckJournalPath), which the next opening completes when a crash cut the
// close short. Opening writes only what a deck lacks: settings for a data
// file without them, records for pairs without a line, an older deck's
// settings lines carried into a new records file, the raised pair limit.
//
// What the files hold after a close:
// - deck data file: "[Kardomat]", the deck settings in their fixed order,
//   "LastDayUsed=<today>", then one study-record line per pair, in pair order.
//   With a per-student records file it keeps its own LastDayUsed and record
//   lines as they were (the records of studying without a student ID);
// - per-student records file (when the records path is not the deck data
//   file): "[Kardomat]", "LastDayUsed=<today>", then the record lines;
// - deck source file, only when the editor holds the deck: "[Kardomat]",
//   "IntroAudio=<introAudio>", then "Q<i>=..." and "A<i>=..." for every pair
//   i = 1..pairCount in store order (the pending pair standing for its own),
//   numbered afresh; comments, settings lines and the old numbers are dropped.
//   Lines end as the old file's first line did ("\r\n" when it had none).

#include "deck/deck.h"
#include "util/atomic_file.h"

#include <string>
#include <vector>

class ProfileFile;
class UserInterface;

// ---- Opening ---------------------------------------------------------------

/// Makes a deck's files ready before anything of them is read, with its
/// sourcePath, dataPath, recordsPath and readOnly set:
/// - a read-only deck's data and records files are replaced by their copies in
///   `statsFolder` (statsCopyPath), made from the files the first time, with
///   read and write permission for the user; a copy kept from an earlier
///   opening is used as it is;
/// - the records file is locked for the time the deck is open (Deck::lock); a
///   deck another program has open is not opened: "Deck In Use";
/// - a close that was cut short after its journal reached the disk is
///   completed, and temporary files left by writes cut short are removed.
/// A data or records file that cannot be read is not found here but by the
/// reads that follow (prepareDataFile, the loader), which stop the opening.
/// False, with the message shown and the lock given up, when the deck must
/// not be opened.
bool claimDeckFiles(Deck& deck, const std::string& statsFolder, UserInterface& ui);

/// Shows "Error" with why the file could not be read (fileReadErrorMessage).
void reportUnreadableFile(UserInterface& ui, const std::string& path, FileReadError error);

/// Gives a deck data file without settings (hasDeckSettings) the settings in
/// memory and puts it on disk. False when it could not be written.
bool writeSettingsIntoDataFile(DeckSettings& settings, SettingsContext& ctx);

/// Creates an empty file at `path` when there is none.
void createRecordsFile(const std::string& path);

/// Appends the settings block of an older deck's conversion (the window and
/// font keys of `settings`) and the settings lines carried over from its
/// source file to a new records file. False when it could not be written.
bool appendConvertedSettings(ProfileFile& recordsFile, const DeckSettings& settings,
                             const std::vector<std::string>& carriedLines);

/// Sets TwoKLimit=0 (large pairs) in the deck data file, after putting what is
/// pending on disk. True once it is on disk; otherwise the file's pending
/// writes are dropped.
bool raisePairLimit(ProfileFile& dataFile);

/// Appends the lines of records made at opening (StudyRecordStore::loadRecords)
/// to the records file at once. False when they could not be written.
bool appendRecordLines(ProfileFile& recordsFile, const std::vector<std::string>& lines);

/// Puts what was written into the deck data file and the records file (one
/// file or two) on disk: after a load, or after a settings read.
void flushDeckFiles(ProfileFile& dataFile, ProfileFile& recordsFile);

// ---- Closing ---------------------------------------------------------------

/// What a close writes besides the deck itself.
struct DeckWriteRequest {
    DeckKind kind = DeckKind::Source;
    int today = 0;                  // YYYYMMDD, for LastDayUsed
    int currentPair = 0;            // the pair on show (the settings store it in some modes)
    bool reopenCycle = false;       // the editor's close-and-reopen
    bool rewriteSource = false;     // the editor holds the deck: the source file is rewritten
    const PendingPair* pendingPair = nullptr;  // stands for its pair in the rewrite
    /// The rewrite turns a Windows-1252 deck into UTF-8: every pair but the
    /// pending one (which is UTF-8 already) and IntroAudio are converted.
    bool convertToUtf8 = false;
    /// With rewriteSource: these bytes are the new source file instead of the
    /// pairs in memory (an undo puts a deck's earlier text back).
    const std::string* sourceText = nullptr;
};

/// What a close could not do.
struct DeckWriteResult {
    std::vector<std::string> failedFiles;  // files that keep their previous contents
    std::vector<int> lostPairs;            // pairs left out of the rewritten source file, in order
    /// The files were written but not all put in place; the next opening of
    /// the deck completes them.
    bool interrupted = false;
    std::string deckPath;  // the deck the messages name
    bool ok() const { return failedFiles.empty() && !interrupted; }
};

/// Writes the open deck back: empties the deck data file and writes the deck
/// settings, LastDayUsed (today) and the study-record lines into it (with a
/// per-student records file, "[Kardomat]", LastDayUsed and the record lines
/// go there instead); then, with `rewriteSource`, rewrites the deck source
/// file. A pair whose text cannot be split into a question line and an answer
/// line, each with an "=", is left out of the source file. The files change
/// together (writeFilesTogether, with the deck's journal), since records
/// belong to pairs by position: when any of them cannot be written, every one
/// keeps its previous contents. Writes nothing for a test deck or when no
/// deck is loaded.
DeckWriteResult writeDeck(Deck& deck, SettingsScope& scope, UserInterface& ui, const DeckWriteRequest& request);

/// The pairs a rewrite of the source file would leave out, in order: those
/// whose text (the pending pair's for its own) has no pair separator, or a
/// line without "=" (a question line the file gave no answer line).
std::vector<int> pairsLostByRewrite(const Deck& deck, const PendingPair* pending);

/// The messages for what writeDeck could not do: "Pair <i> Could Not Be
/// Successfully Stored Back Into The .KDS File And Was Lost." for each lost
/// pair, then "The File <path> Could Not Be Written.  Its Previous Contents
/// Have Been Kept." for each file, or for an interrupted write "The Files Of
/// <deck> Could Not All Be Put In Place.  This Will Be Completed When The Deck
/// Is Next Opened."
void reportDeckWrite(UserInterface& ui, const DeckWriteResult& result);

/// The study-record part of a close. With a per-student file (`studentFile`
/// not null) that file is emptied, given "[Kardomat]" and "LastDayUsed" =
/// `today`, put on disk, and the record lines of pairs 1..pairCount() are
/// appended to it; the deck data file is left to the caller. Without one,
/// "LastDayUsed" = `today` goes into the deck data file, on disk at once, and
/// the record lines are appended to it (the close has already emptied it down
/// to its settings). False when any write failed.
bool writeStudyRecords(const StudyRecordStore& records, ProfileFile& deckDataFile, ProfileFile* studentFile,
                       int today);
