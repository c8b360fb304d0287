/*
 * Finds pairs whose stored text holds a search string. searchTextForDeck first turns the typed
 * UTF-8 text into the deck's bytes. A PairMatcher built once from that text lower-cases each pair
 * text into a buffer it keeps, then tests it. scanRange walks a clamped range of pair numbers in
 * either direction and gives each pair's stored text to the matcher. findNextPair chains two scans
 * around the current pair, asks through the user interface before the wrap-around scan, and
 * reports the outcome with message boxes.
 */
#include "editor/pair_search.h"

#include "state/program.h"
#include "util/encoding.h"

#include <algorithm>
#include <string_view>

namespace {

// The delimiter that stands for the start and the end of a pair text.
constexpr char kTextEdge = '=';

// Only the bytes A to Z change, so UTF-8 and Windows-1252 letters above 127 pass through
// unchanged.
char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Resizing rather than rebuilding keeps the capacity `out` already has, which is what lets the
// matcher reuse `folded_` from pair to pair.
void foldInto(std::string& out, std::string_view text) {
    out.resize(text.size());
    std::transform(text.begin(), text.end(), out.begin(), foldAscii);
}

std::string quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

// "The Search String ..." messages name the text in the deck's bytes, so that
// the window decodes it as it decodes the deck; a text the code page cannot
// hold stays UTF-8, which the window recognises as such.
std::string shownText(const PairSearch& search, const std::optional<std::string>& deckText) {
    // Falls back to the UTF-8 text as typed when the deck's code page has no bytes for it.
    return deckText ? *deckText : search.text;
}

bool askToSearchRemainder(UserInterface& ui, std::string_view shown, SearchDirection direction) {
    // Forward searches have run off the end of the deck, backward ones off its start, so the
    // question names that edge.
    const std::string_view edge = direction == SearchDirection::Forward ? "End" : "Beginning";
    const std::string text = "The Search String " + quoted(shown) + " Was Not Found Searching To The " +
                             std::string(edge) +
                             " Of The File.  Do You Wish To Search The Remainder Of The File?";
    return ui.messageBox("Continue Search?", text, MessageIcon::Information, MessageButtons::YesNo) ==
           MessageResult::Yes;
}

SearchOutcome notFound(UserInterface& ui, std::string_view shown) {
    ui.messageBox("String Not Found", "The Search String " + std::string(shown) + " Was Not Found.",
                  MessageIcon::Information, MessageButtons::Ok);
    return {SearchOutcome::Kind::NotFound, 0};
}

SearchOutcome onlyInCurrent(UserInterface& ui, std::string_view shown) {
    ui.messageBox("Only In Current Pair",
                  "The Search String " + std::string(shown) + " Was Only Found In The Current Pair.",
                  MessageIcon::Information, MessageButtons::Ok);
    return {SearchOutcome::Kind::OnlyCurrent, 0};
}

int scanRange(const Deck& deck, const PendingPair* pending, PairMatcher& matcher, int from, int to,
              SearchDirection direction) {
    // Clamps to 1..pairCount. For example, a backward search from pair 1 asks for 1..0, which is
    // empty and gives 0 without testing any pair.
    from = std::max(from, 1);
    to = std::min(to, deck.pairCount);
    if (from > to) return 0;
    if (direction == SearchDirection::Forward) {
        for (int n = from; n <= to; ++n)
            if (matcher.match(storedPairText(deck, pending, n))) return n;
    } else {
        for (int n = to; n >= from; --n)
            if (matcher.match(storedPairText(deck, pending, n))) return n;
    }
    return 0;
}

}  // namespace

// Only the first occurrence counts, so a miss here rejects the pair even when a later occurrence
// would stand alone.
bool isWordDelimiter(char c) {
    switch (c) {
    case ' ': case '!': case '$': case '%': case '(': case ')':
    case ',': case '.': case ';': case '=': case '>': case '?':
        return true;
    default:
        return false;
    }
}

PairMatcher::PairMatcher(std::string_view searchText, SearchOptions options) : options_(options) {
    if (options_.matchCase)
        needle_ = searchText;
    else
        foldInto(needle_, searchText);
    // Room for the longest pair text, so that folding never allocates again.
    if (!options_.matchCase) folded_.reserve(PairStore::kLargeSlotSize);
}

std::optional<std::size_t> PairMatcher::match(std::string_view pairText) {
    // An empty needle would match at position 0 of every pair, so it matches nothing instead.
    if (needle_.empty()) return std::nullopt;
    std::string_view text = pairText;
    if (!options_.matchCase) {
        foldInto(folded_, pairText);
        text = folded_;
    }
    const std::size_t at = text.find(needle_);
    if (at == std::string_view::npos) return std::nullopt;
    if (options_.wholeWords) {
        const std::size_t end = at + needle_.size();
        // The text edges count as "=", which is itself a delimiter. For example, "cat" in "cat!"
        // has before "=" and after "!", so it passes.
        const char before = at == 0 ? kTextEdge : text[at - 1];
        const char after = end == text.size() ? kTextEdge : text[end];
        if (!isWordDelimiter(before) || !isWordDelimiter(after)) return std::nullopt;
    }
    // Converts to 1-based. "cat" found at byte 3 of "Q1=cat" returns 4.
    return at + 1;
}

std::optional<std::size_t> pairMatches(std::string_view pairText, std::string_view searchText, SearchOptions options) {
    PairMatcher matcher(searchText, options);
    return matcher.match(pairText);
}

std::optional<std::string> searchTextForDeck(std::string_view typed, bool deckUtf8) {
    if (deckUtf8) return std::string(typed);
    return utf8ToWindows1252(typed);
}

int findPairInRange(const Deck& deck, const PendingPair* pending, std::string_view typed, SearchOptions options,
                     int from, int to, SearchDirection direction) {
    // A text the Windows-1252 deck cannot hold is in no pair, so the scan is skipped.
    const std::optional<std::string> text = searchTextForDeck(typed, deck.utf8);
    if (!text) return 0;
    PairMatcher matcher(*text, options);
    return scanRange(deck, pending, matcher, from, to, direction);
}

SearchOutcome findNextPair(const Deck& deck, const PendingPair* pending, const PairSearch& search, int currentPair,
                           UserInterface& ui) {
    // Returns before any conversion or message box.
    if (search.text.empty()) return {SearchOutcome::Kind::NotFound, 0};
    const std::optional<std::string> deckText = searchTextForDeck(search.text, deck.utf8);
    const std::string shown = shownText(search, deckText);
    // A text the deck's code page cannot hold is in no pair: the questions
    // and messages still come as for any other text not found.
    PairMatcher matcher(deckText.value_or(std::string()), search.options);
    const SearchDirection direction = search.direction;
    const bool forward = direction == SearchDirection::Forward;
    // Negative current pairs are treated as 0, which means no pair is current.
    const int c = std::max(currentPair, 0);

    if (c == 0) {
        const int found = scanRange(deck, pending, matcher, 1, deck.pairCount, direction);
        return found ? SearchOutcome{SearchOutcome::Kind::Found, found} : notFound(ui, shown);
    }

    // Worked example: with c=5, pairCount 10 and a forward search, this scans 6..10; after a Yes
    // it scans 1..5.
    int found = forward ? scanRange(deck, pending, matcher, c + 1, deck.pairCount, direction)
                        : scanRange(deck, pending, matcher, 1, c - 1, direction);
    if (found == 0) {
        if (!askToSearchRemainder(ui, shown, direction)) return {SearchOutcome::Kind::Declined, 0};
        // The second range includes c itself, so a text held only by the current pair is still
        // found here and reported below as OnlyCurrent.
        found = forward ? scanRange(deck, pending, matcher, 1, c, direction)
                        : scanRange(deck, pending, matcher, c, deck.pairCount, direction);
        if (found == 0) return notFound(ui, shown);
    }
    if (found == c) return onlyInCurrent(ui, shown);
    return {SearchOutcome::Kind::Found, found};
}
