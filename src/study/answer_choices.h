#pragma once
// The choices of a multiple-choice question and how the user picks among them.
//
// A question's choices are its own ("<MC1>".."<MC6>" of the question side) or,
// when automatic multiple choice is in force, built from the deck's standard
// pairs: the pair's own answer is choice 1 and other pairs' answers are the
// wrong ones. Choices may be shown in another order than their numbers; the
// buttons are numbered as shown, and every answer is turned back into choice
// numbers, so the order on screen never changes a verdict.
//
// Choices and buttons are numbered from 1. Line breaks in the texts made here
// are carriage return + line feed, as in the pair text.

#include "deck/pair_text.h"
#include "state/standard_pair_table.h"
#include "util/shuffle.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct Program;

/// The first choice of a true/false or a yes/no question, exactly.
inline constexpr std::string_view kTrueFalseMarker = "TrueFalse Pair";
inline constexpr std::string_view kYesNoMarker = "YesNo Pair";

/// Longest choice text of an automatic question taken from the pair itself, and
/// longest question or answer text kept per standard pair, in bytes.
inline constexpr int kAutomaticRightTextLimit = 300;
inline constexpr int kStandardPairTextLimit = 100;
/// Below this many standard pairs an automatic question offers all of them.
inline constexpr int kDrawnChoicesFrom = 7;

/// The choices of one multiple-choice question.
struct QuestionChoices {
    int count = 0;  // choices offered, 0..6
    /// texts[c - 1] is choice c; entries past `count` are empty.
    std::array<std::string, kChoiceCount> texts;
    /// Built from the standard pairs: choice 1 is the right one.
    bool automatic = false;
};

/// Where each choice is shown. Both tables hold 1-based numbers, 0 past `count`.
struct ChoiceOrder {
    int count = 0;
    std::array<int, kChoiceCount> displayToChoice{};  // [k - 1]: the choice shown at button k
    std::array<int, kChoiceCount> choiceToDisplay{};  // [c - 1]: the button showing choice c

    /// The choice shown at button k; 0 when k is not 1..count.
    int choiceAt(int button) const;
    /// The button that shows choice c; 0 when c is not 1..count.
    int buttonOf(int choice) const;
    bool operator==(const ChoiceOrder&) const = default;
};

/// Choice k at button k, for `count` choices (held to 0..6).
ChoiceOrder identityOrder(int count);

/// The table for pairs 1..pairCount, whose texts `pairText(n)` gives (a whole
/// pair text; may be empty). Each pair is parsed silently and without looking
/// for its pair files; a pair whose question or answer does not parse is left
/// out.
StandardPairTable buildStandardPairTable(int pairCount, const std::function<std::string_view(int)>& pairText,
                                         const SideParseOptions& options);
/// The table of the program's open deck (with the editor's pending pair in place
/// of the stored one while the editor holds the deck). Nothing is shown. The
/// loader calls it after reading the settings when automatic multiple choice is
/// in force; the options dialog when that option is switched on.
StandardPairTable buildStandardPairTable(const Program& program);

/// The question's own choices: `choiceCount` of them (held to 0..6).
QuestionChoices ownChoices(const ParsedSide& question);

/// Automatic choices for pair `pair`. Choice 1 is `rightText` (the first 300
/// bytes of the pair's answer text, or of its question text when the pair is
/// shown answer first); the others are other table entries' answers (their
/// questions when `answerFirst`):
/// - a table of fewer than 7 entries: every other entry in deck order, at most
///   five; an entry equal to the right text is left out (and so is its slot);
/// - otherwise up to five, drawn at random without repetition first from the
///   entries of the pair's category (`category`; none when empty), then from
///   all entries, skipping texts equal to the right one or to a choice taken.
/// The pair's own entry is never a wrong choice. A text "equals the right one"
/// when it equals the right text's first 100 bytes, the most an entry keeps.
QuestionChoices automaticChoices(const StandardPairTable& table, int pair, std::string_view rightText,
                                 std::string_view category, bool answerFirst, ShuffleGenerator& generator);

/// The display order of `choices`. Automatic choices, and own choices when
/// `randomize` (RandomizeMC is 1), get a random order: for each button a choice
/// number is drawn with `generator`, reseeding on every draw, until one not yet
/// placed comes up. Otherwise the identity. When `retryOf` is given ("Try
/// Question Again" of the same question) own choices keep that order; automatic
/// ones are shuffled afresh.
ChoiceOrder prepareChoices(const QuestionChoices& choices, bool randomize, const ChoiceOrder* retryOf,
                           ShuffleGenerator& generator);

/// What the user answered, as the checker compares it and as the "my answer"
/// window shows it.
struct ChoiceAnswer {
    std::string answer;    // the answer string: a code such as "2", "50", "A", "N", or the fill-in text
    std::string myAnswer;  // the answer in words
};

/// The buttons selected (shown disabled) in the question window: [k - 1] for
/// button k. Buttons past the number of choices shown are ignored.
using ButtonSelection = std::array<bool, kChoiceCount>;

/// The answer code of a choice selection, with v = `order.count` buttons shown
/// and q of them selected: q = 0 gives "N" ("None Of The Above"); q = v gives
/// "A" ("All Of The Above"), also for a single choice; q = 1 the choice number
/// shown at that button; otherwise 10 x the sum of 2^(c - 1) over the selected
/// choice numbers c ("50" for choices 1 and 3). The my-answer text of the last
/// two lists each selected button in display order: "Number " + k, two line
/// breaks, the choice text, two line breaks.
ChoiceAnswer answerFromChoiceButtons(const ButtonSelection& selected, const QuestionChoices& choices,
                                     const ChoiceOrder& order);

/// The two buttons of a true/false or yes/no question: `affirmative` (True,
/// Yes) answers "A", the other (False, No) "N"; the my-answer text is the
/// button's word ("True", "False", "Yes", "No").
ChoiceAnswer answerFromTruthButtons(bool yesNo, bool affirmative);

/// The choice numbers a correct-answer code names, as a bit set (bit c - 1 for
/// choice c) over `count` choices: "A" all, "N" none, a value 1..6 that choice,
/// a larger value v the choices of the bits of v / 10. Choices past `count` and
/// codes that are no number give no bits.
unsigned rightChoiceBits(std::string_view code, int count);

/// The correct-answer text of a multiple-choice question with code `code`:
/// "All Of The Above" for "A", "None Of The Above" for "N", else for each right
/// choice in display order "Number " + its button, two line breaks and its
/// text, joined by " and " (so "... and Number 3 ..."). Automatic choices name
/// choice 1 whatever the code. Empty when the code names no choice offered.
std::string choiceCorrectAnswerText(std::string_view code, const QuestionChoices& choices, const ChoiceOrder& order);
