#pragma once
// Cards and decks: the cards another program's file gave made into a new deck
// (its source file, the pictures and sounds to copy beside it under the pair
// file names, the study records to set), and an open deck's pairs made into
// cards for a writer.
//
// Pairs are composed by the editor's own composer, so an imported pair is
// exactly what the editor would have stored. The deck's limits are kept
// without cutting a text: a card that cannot be a pair (a side longer than
// 4095 characters, a text holding "$#$!", the 5001st card) is skipped with a
// reason; a pair of 2100 characters or more makes the deck a large-pair deck;
// a category longer than 20 characters is shortened, a 101st category is left
// off, and a hint or comment beyond what a pair holds is left out, each with a
// warning.

#include "deck/study_record.h"
#include "formats/imported_card.h"

#include <functional>
#include <string>
#include <vector>

struct Deck;
struct DeckSettings;

struct DeckBuildOptions {
    /// The new deck source file; the pair files are named after it.
    std::string deckPath;
    /// Given to every card that has no category of its own ("" none).
    std::string category;
    /// The deck's Leitner settings, by which an interval becomes a box.
    int leitnerBoxes = 5;
    int leitnerInterval = 3;
    int leitnerRatio = 20;
};

/// A picture or sound to copy beside the deck.
struct PairFileCopy {
    std::string from;  // the file the reader found
    std::string to;    // the pair file beside the deck
    friend bool operator==(const PairFileCopy&, const PairFileCopy&) = default;
};

/// The study state of one imported pair, as its record holds it.
struct ImportedRecord {
    int pair = 0;  // 1-based
    int leitnerBox = 1;
    LearningCategory category = LearningCategory::Unlearned;
    int correctTotal = 0;
    int incorrectTotal = 0;
    int lastReviewDate = 0;  // 0: left as the new record has it
    bool disabled = false;
    friend bool operator==(const ImportedRecord&, const ImportedRecord&) = default;
};

struct BuiltDeck {
    /// The deck source file: "[Kardomat]", "IntroAudio=", then the pair lines,
    /// each line ended by CR LF. UTF-8.
    std::string sourceText;
    int pairs = 0;
    int pictures = 0;
    int sounds = 0;
    /// Some pair has 2100 characters or more: the deck keeps large pairs.
    bool largePairs = false;
    std::vector<PairFileCopy> files;
    /// For the pairs whose card came with a study state, in pair order.
    std::vector<ImportedRecord> records;
    /// The reader's skipped rows, then the cards that could not be pairs.
    std::vector<SkippedRow> skipped;
    /// The cards after the 5000th, which no deck holds (one skipped row says so).
    int cardsPastLimit = 0;
    /// The reader's warnings, then the builder's.
    std::vector<std::string> warnings;
};

/// Called now and then with the cards done and all cards; false stops the
/// build (then the result holds no pairs).
using BuildProgress = std::function<bool(int done, int total)>;

/// Makes the deck of `read`'s cards (read.ok() is taken for granted).
BuiltDeck buildDeck(const ImportResult& read, const DeckBuildOptions& options,
                    const BuildProgress& progress = {});

/// The study record of `state` in a deck with these Leitner settings:
/// - a grade (0..7) is the box (at least 1, at most `boxes`); grades 2..4 are
///   short term learned, 5 and above long term learned;
/// - an interval is the highest box whose interval it reaches; 1 to 20 days
///   is short term learned, 21 and more long term learned;
/// - the counts are held to what a record holds; suspended is disabled.
ImportedRecord importedRecord(const ImportedStudyState& state, int boxes, int interval, int ratio);

// ---- Export ----------------------------------------------------------------

struct DeckCards {
    std::vector<ImportedCard> cards;
    /// What the cards could not carry (a rich-text page, a choice list), as
    /// whole sentences naming the pair.
    std::vector<std::string> warnings;
};

/// The pairs 1..pairCount of the open deck as cards: texts in UTF-8, the
/// category (none for "0"), fill-in answers, hints, comments, the pictures and
/// sounds it refers to as full paths where they are found (the pasted picture
/// and the deck-named sound file included), and the study state of every pair
/// that has been answered (its box as the grade, its counts, its last review).
/// Multiple-choice, true/false and yes/no pairs become standard cards whose
/// answer is the correct answer written out, with a warning. `programFolder`
/// ends with "/".
DeckCards deckCards(const Deck& deck, const DeckSettings& settings, const std::string& programFolder);
