#pragma once
// What a reader of another program's file hands over, and what a writer of one
// takes: the cards, the rows that gave none and why, and anything the user
// should know. Every reader fills the same result, so the code that makes a
// deck of it does not care which format the cards came from; export fills the
// same cards from a deck for the writers.

#include "editor/pair_model.h"

#include <optional>
#include <string>
#include <vector>

/// How far a card was learned in the program it came from, as that program
/// keeps it; the deck builder maps it to a study record. Every field is
/// optional in the sense that its "unknown" value says nothing.
struct ImportedStudyState {
    /// A grade of the vocabulary trainers, 0 (never practised) .. 7.
    std::optional<int> grade;
    /// The days until the next review of a spaced-repetition program (0 for a
    /// card still being learned).
    std::optional<int> intervalDays;
    int timesCorrect = 0;
    int timesWrong = 0;
    /// YYYYMMDD of the last review (local time); 0 when unknown or never.
    int lastReviewDate = 0;
    /// The card is set aside (suspended): the pair is disabled.
    bool suspended = false;

    friend bool operator==(const ImportedStudyState&, const ImportedStudyState&) = default;
};

/// One card as read from another program's file, or as written to one. Texts
/// are UTF-8 plain text; a line break is "\n" (never "\r").
struct ImportedCard {
    std::string question;
    std::string answer;
    /// "" when the card has none; nested groups joined with "/".
    std::string category;
    /// Standard, FillIn (one blank, `fillIns` the accepted answers) or
    /// MultipleFillIn (every answer of `fillIns` must be given, in order).
    QuestionType type = QuestionType::Standard;
    std::vector<std::string> fillIns;
    /// Shown with the question (the question side's comment).
    std::vector<std::string> hints;
    /// Shown with the answer (the answer side's comment).
    std::vector<std::string> comments;
    /// Pictures and sounds: absolute paths of regular files the reader found
    /// (copied beside the deck by the import); "" when there is none.
    std::string questionPicture;
    std::string questionSound;
    std::string answerPicture;
    std::string answerSound;
    std::optional<ImportedStudyState> study;

    friend bool operator==(const ImportedCard&, const ImportedCard&) = default;
};

/// A row (or note, or entry) of the file that gave no card.
struct SkippedRow {
    /// 1-based line of the file where the row starts; for formats without
    /// lines, the 1-based number of the entry or note.
    int line = 0;
    /// A whole English sentence naming the line, e.g. "Line 4 has only one
    /// column; a card needs a question and an answer."
    std::string reason;

    friend bool operator==(const SkippedRow&, const SkippedRow&) = default;
};

struct ImportResult {
    std::vector<ImportedCard> cards;
    std::vector<SkippedRow> skipped;
    /// Things the user should know although the cards were read, as whole
    /// English sentences (an encoding that was guessed, a header not understood).
    std::vector<std::string> warnings;
    /// Set when the file as a whole could not be read; `cards` is then empty.
    std::optional<std::string> error;

    bool ok() const { return !error.has_value(); }
};
