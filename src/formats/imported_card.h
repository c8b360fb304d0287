#pragma once
// What a reader of another program's file hands over: the cards it found, the
// rows it could not use and why, and anything the user should know. Every
// reader fills the same result, so the code that makes a deck of it does not
// care which format the cards came from.

#include <optional>
#include <string>
#include <vector>

/// One card as read from another program's file. Texts are UTF-8 plain text;
/// a line break is "\n" (never "\r").
struct ImportedCard {
    std::string question;
    std::string answer;
    /// "" when the card has none.
    std::string category;

    friend bool operator==(const ImportedCard&, const ImportedCard&) = default;
};

/// A row of the file that gave no card.
struct SkippedRow {
    /// 1-based line of the file where the row starts.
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
