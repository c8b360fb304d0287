#pragma once
// The open deck: its files, its pairs and everything kept per pair. One deck is
// open at a time; every per-pair array is rebuilt on each load (the editor
// stores a change by closing the deck and loading it again).

#include "deck/deck_paths.h"
#include "deck/pair_store.h"
#include "deck/pair_text.h"
#include "deck/record_store.h"
#include "deck/study_record.h"
#include "deck/test_result.h"
#include "settings/deck_load_result.h"
#include "settings/deck_settings.h"
#include "util/file_lock.h"

#include <memory>
#include <string>
#include <vector>

class UserInterface;

/// Most pairs a deck loads; a deck with more has only its first 5000 loaded.
inline constexpr int kMaxPairs = 5000;
/// Spare slots beyond the pairs, so that a pair added by the editor has room
/// before the deck is loaded again.
inline constexpr int kSpareSlots = 11;
/// Longest study-record line taken from the records file.
inline constexpr std::size_t kMaxRecordLine = 76;

/// The pair the editor hands to the deck store: while the editor holds the
/// deck, every reader of pair `number` takes `text` instead of the stored pair,
/// and the rewrite at close stores it.
struct PendingPair {
    int number = -1;   // the pair it replaces; -1 (or 0) for none
    std::string text;  // a whole pair text, at most 8400 bytes
};

struct Deck {
    std::string openedPath;   // the file the user opened (.KDS, .KDT or .KDZ)
    std::string sourcePath;   // the deck source file read: openedPath or an unpacked working copy
    std::string dataPath;     // the deck data file (.KDD)
    std::string recordsPath;  // the file holding the study-record lines
    std::string deckFolder;   // folder of openedPath with a trailing "/"; empty for a bare file name
    /// A packaged deck's private folder of unpacked files; empty for a source deck.
    std::string unpackFolder;
    bool readOnly = false;    // deck file read-only or its folder not writable
    /// The source file is valid UTF-8 (else its bytes are Windows-1252); the
    /// windows decode and encode the deck's text with this encoding.
    bool utf8 = true;

    int pairCount = 0;
    int capacity = 0;  // pairCount + kSpareSlots
    std::unique_ptr<PairStore> pairStore;
    /// Category of each pair (index 1..pairCount; 0 unused), "0" when it has none.
    std::vector<std::string> categories;
    /// Categories selected for study (from SelectedRangeString).
    std::vector<std::string> selectedCategories;
    /// The record line read for each pair (index 1..pairCount), "Z" when none.
    std::vector<std::string> recordLines;
    StudyRecordStore records;
    /// The date the deck was last closed (YYYYMMDD), as the load found it.
    int lastDayUsed = kEarliestLastDayUsed;
    std::string introAudio;  // IntroAudio of the source file, up to 256 characters
    ParsedSide currentSide;  // the side parsed last
    /// A test deck's answers, indexed by pair number (element 0 unused); empty
    /// for other decks.
    std::vector<TestAnswer> testAnswers;
    DeckLoadResult loadResult = DeckLoadResult::Ok;
    /// Held from the opening to the close, so that no one else writes the
    /// deck's records meanwhile (claimDeckFiles).
    FileLock lock;

    /// Frees the pair store and every per-pair array, and gives up the lock.
    void release();
};

/// The stored text of pair `n` (from 1) as every reader sees it: `pending`'s
/// text when it is given and replaces pair `n`, else the pair store's text.
/// Empty for a pair outside the store. A view: valid until the store or the
/// pending pair changes.
std::string_view storedPairText(const Deck& deck, const PendingPair* pending, int n);

/// What the settings checks need to know about the deck's pairs.
PairAccess pairAccess(Deck& deck, UserInterface& ui);

/// The context of a settings read or write of the deck: its data file (and
/// a separate records file, or null), its selected categories, whether it is
/// read-only, a test deck (`kind`), the pair on show and whether this is the
/// editor's close-and-reopen.
SettingsContext deckSettingsContext(Deck& deck, SettingsScope& scope, UserInterface& ui, ProfileFile& dataFile,
                                    const ProfileFile* recordsFile, DeckKind kind, int currentPair,
                                    bool reopenCycle);
