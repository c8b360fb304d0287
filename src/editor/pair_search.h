#pragma once
// Finding the pair of the open deck whose text holds a search string.
//
// The search looks at each pair's stored text (the question line, "$#$!" and
// the answer line, with their tags, file names and escapes), not at the text
// the windows show: a "%" the user typed is stored as "%%", which still holds
// "%", and "bmp" meets every "<BMP>" tag unless letter case counts.
//
// Search texts come in as the user typed them (UTF-8); a Windows-1252 deck is
// searched with the text turned into that code page first. Match positions are
// byte positions in the stored text.

#include "deck/deck.h"
#include "util/user_interface.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct Program;

/// The application settings MatchCase and WholeWords (1 is true here).
struct SearchOptions {
    bool matchCase = false;   // letter case counts; else A-Z are taken as a-z on both sides
    bool wholeWords = false;  // the match must stand between word delimiters
};

/// Whether `c` ends a word for a whole-word search: space ! $ % ( ) , . ; = > ?
/// and nothing else (not "<", ":", "-", "^", quotes, tabs or line breaks).
bool isWordDelimiter(char c);

/// Tests pair texts against one search text. Without matchCase only the
/// letters A to Z are lower-cased (accented letters and UTF-8 sequences keep
/// their bytes). Only the first occurrence of the search text counts: when it
/// does not stand as a whole word, later ones are not looked at. The start and
/// the end of the pair text count as "=" (a delimiter).
///
/// One matcher tests many pairs without allocating per pair: the lower-cased
/// copy of each pair text goes into a buffer it keeps.
class PairMatcher {
public:
    /// `searchText` in the deck's bytes. An empty text matches nothing.
    PairMatcher(std::string_view searchText, SearchOptions options);

    /// The 1-based byte position of the match in `pairText`; nothing when the
    /// pair text does not meet the conditions.
    std::optional<std::size_t> match(std::string_view pairText);

private:
    std::string needle_;
    SearchOptions options_;
    std::string folded_;  // the pair text lower-cased, reused from pair to pair
};

/// One test with a matcher of its own: the 1-based byte position of the match
/// of `searchText` (deck bytes) in `pairText`, or nothing.
std::optional<std::size_t> pairMatches(std::string_view pairText, std::string_view searchText, SearchOptions options);

/// The search text as the deck's bytes: `typed` (UTF-8) itself for a UTF-8
/// deck, its Windows-1252 bytes for another; nothing when the code page has no
/// byte for one of its characters (or it is no valid UTF-8), so that it finds
/// nothing there.
std::optional<std::string> searchTextForDeck(std::string_view typed, bool deckUtf8);

enum class SearchDirection { Forward, Backward };

/// The first pair among `from`..`to` (held to 1..pairCount), scanned upward
/// (Forward) or from `to` down (Backward), whose stored text meets the
/// conditions with `typed` (UTF-8, turned into the deck's bytes). 0 when none
/// does, the range is empty, or the deck's code page cannot hold `typed`.
int findPairInRange(const Deck& deck, const PendingPair* pending, std::string_view typed, SearchOptions options,
                     int from, int to, SearchDirection direction);

/// What to look for: the text as the user typed it (UTF-8), the settings, and
/// the way through the deck (Backward: toward pair 1).
struct PairSearch {
    std::string text;
    SearchOptions options;
    SearchDirection direction = SearchDirection::Forward;
};

/// How a search from the current pair ended.
struct SearchOutcome {
    enum class Kind {
        Found,        // `pair` holds the text: the windows move there
        OnlyCurrent,  // only the current pair holds it (the user was told)
        NotFound,     // no pair holds it (the user was told)
        Declined,     // the user did not want the rest of the deck searched
    };
    Kind kind = Kind::NotFound;
    int pair = 0;  // Found: the pair, 1..pairCount; 0 otherwise

    bool operator==(const SearchOutcome&) const = default;
};

/// The search commands from pair `currentPair` on, with their messages shown
/// through `ui` (the search text appears in them in the deck's bytes, or as
/// typed when the code page cannot hold it).
///
/// Forward: pairs c+1..pairCount; when none holds the text, the Yes/No box
/// "Continue Search?" asks whether to search on from pair 1 ("... Was Not Found
/// Searching To The End Of The File.  Do You Wish To Search The Remainder Of The
/// File?"); No gives Declined, Yes searches 1..c. Backward: pairs c-1 down to 1,
/// then with the same question ("... Searching To The Beginning Of The File
/// ...") pairCount down to c. Nothing there either: the message "String Not
/// Found" and NotFound; only pair c: the message "Only In Current Pair" and
/// OnlyCurrent; else Found. With `currentPair` 0 (no pair is current) the whole
/// deck is searched in the direction given, without the question. An empty
/// search text gives NotFound without any message.
SearchOutcome findNextPair(const Deck& deck, const PendingPair* pending, const PairSearch& search, int currentPair,
                           UserInterface& ui);
