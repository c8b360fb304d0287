#pragma once
// Composing a pair: what the editor shows (EditorPair) turned into the pair
// text the deck stores, "Q<n>=<tags>%<text>$#$!A<n>=<tags>%<text>", with every
// check the store makes before anything is written.
//
// Each side is "Q" or "A", the pair number and "=", then its tags in a fixed
// order, then, after a "%" when a tag was written, the side's text:
// - question: "<NAM>" category, the type ("<FIB>"/"<FCO>" fill-in, "<MC1>"..
//   "<MC6>" choices, "<MC1>TrueFalse Pair", "<MC1>YesNo Pair"), "<HC1>"..
//   "<HC3>" hints, "<WAV>" sound or video, "<BMP>" picture;
// - answer: the type ("<FIB>" with the correct-answer code for multiple
//   choice, true/false and yes/no; "<MC1>".."<MC6>" fill-in answers),
//   "<HC1>".."<HC3>" comments, "<WAV>", "<BMP>".
// Tag values double every "<" and "%"; the texts double "^", "<" and "%" and
// write each line break as "^". Nothing a user types can split the deck line.

#include "editor/category_list.h"
#include "editor/pair_model.h"

#include <optional>
#include <string>
#include <string_view>

class UserInterface;

/// Most characters of one side (question or answer line) and of a whole pair
/// while the deck keeps the small pair limit (TwoKLimit 1).
inline constexpr std::size_t kMaxSection = 4095;
inline constexpr std::size_t kSmallPairLimit = 2100;
/// Most pairs of a deck.
inline constexpr int kMaxDeckPairs = 5000;

struct ComposeRequest {
    int pairNumber = 1;          // the pair being stored (pairCount + 1 for a new pair past the end)
    bool smallPairLimit = true;  // the deck's TwoKLimit is 1
    bool deckUtf8 = true;        // the deck's bytes are UTF-8 (else Windows-1252)
};

struct ComposedPair {
    /// The pair text, in the deck's encoding; in UTF-8 when `needsUtf8`.
    std::string text;
    /// What the editor shows once the pair is stored: "Dummy Answer" where a
    /// typed pair had no choice or answer, the category in its listed form.
    EditorPair shown;
    /// The category to add to the list once stored (deck bytes), when new.
    std::optional<std::string> newCategory;
    /// The user agreed to lift the small pair limit for this deck.
    bool liftPairLimit = false;
    /// A Windows-1252 deck that must become UTF-8 to hold this pair's text.
    bool needsUtf8 = false;
};

/// Composes `pair` as pair `request.pairNumber`, with the checks and
/// questions of a store, in this order:
/// - a pair number above 5000: "File Size Limit";
/// - a category not yet listed while the deck has 100: "Category Limit";
/// - a multiple-choice pair without choices, a fill-in pair without answers:
///   "Multiple Choice Error", "Fill-In-The-Blank Error" (the pair is stored
///   with "Dummy Answer" in the first box);
/// - a side longer than 4095 characters: "Question Section Too Large",
///   "Answer Section Too Large";
/// - a text holding "$#$!", which would split the pair: "Invalid Characters";
/// - with the small pair limit, a pair of 2100 characters or more: asks
///   whether to lift the limit for this deck (No refuses).
/// Nothing when refused: the message has been shown and nothing changed.
std::optional<ComposedPair> composePair(const EditorPair& pair, const ComposeRequest& request,
                                        const CategoryList& categories, UserInterface& ui);

/// Says that the deck holds the most pairs it may ("File Size Limit").
void reportDeckFull(UserInterface& ui);

/// A memo's text escaped for the pair line: "^" -> "^^", "<" -> "<<", "%" ->
/// "%%", then each line break (CR LF, LF or a lone CR) -> "^", with a space
/// after it when another line break follows at once ("a\n\nb" -> "a^ ^b").
std::string escapeMemoText(std::string_view text);

/// The correct-answer code of a multiple-choice pair from its choice boxes
/// and check marks ("From MC#"): counted over the filled boxes in their order,
/// as the study windows number them. None checked "N"; every filled box
/// checked "A"; one checked its position "1".."6"; several the sum of 10, 20,
/// 40, 80, 160, 320 over their positions.
std::string choiceCode(const EditorPair& pair);
