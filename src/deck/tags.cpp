/*
 * Reads and writes tags inside a line's text: a five-character tag such as "<NAM>" followed by a
 * value that runs to the next single "<" or "%", where a doubled marker stands for one literal
 * marker. findTag finds where a value ends. takeTag and categoryName split values off with it.
 * unescapeTagText and unescapeTagTextInto undo what escapeTagText does. resolveMarkers turns runs
 * of markers into plain characters, and an odd run of "^" also yields a line break.
 */
#include "deck/tags.h"

#include <algorithm>

// Returns the index of the first marker that is not doubled, or -1. For example, in "ab%%c%d" the
// pair at 2 is skipped and 5 is returned. A "%" run of three, as in "a%%%b", returns 1, the start
// of the run.
int findTag(std::string_view text, char marker) {
    std::size_t from = 0;
    std::size_t lastSkipped = std::string_view::npos;
    for (;;) {
        if (marker == '%' && lastSkipped != std::string_view::npos && from < text.size() &&
            text[from] == '%') {
            // A run of three or more right after an escaped pair: the rule stored
            // decks were written under (see the header).
            const bool twoMore = from + 2 < text.size() && text[from + 1] == '%' && text[from + 2] == '%';
            return int(twoMore ? from : lastSkipped);
        }
        const std::size_t at = text.find(marker, from);
        if (at == std::string_view::npos) return -1;
        if (at + 1 < text.size() && text[at + 1] == marker) {
            lastSkipped = at;
            from = at + 2;
            continue;
        }
        return int(at);
    }
}

bool resolveMarkers(char marker, std::string& text) {
    const std::size_t first = text.find(marker);
    if (first == std::string::npos) return false;

    if (marker == '^') {
        // Can grow (one "^" becomes two bytes), so it is built anew.
        std::string out;
        out.reserve(text.size() + 16);
        out.append(text, 0, first);
        std::size_t i = first;
        while (i < text.size()) {
            if (text[i] != '^') {
                out += text[i++];
                continue;
            }
            // A run of k carets gives k/2 carets, plus kLineBreak when k is odd, so "a^^^b"
            // becomes "a^", a break, then "b".
            std::size_t k = 0;
            while (i < text.size() && text[i] == '^') ++k, ++i;
            out.append(k / 2, '^');
            if (k % 2 == 1) out.append(kLineBreak);
        }
        text.swap(out);
        return true;
    }

    // "<" and "%": only a run of two or more yields anything; without one the text
    // stays as written, single markers included.
    const std::size_t doubled = text.find(std::string_view(marker == '<' ? "<<" : "%%"), first);
    if (doubled == std::string::npos) return false;
    // Never longer than before, so it is compacted in place.
    std::size_t write = first;
    std::size_t i = first;
    while (i < text.size()) {
        if (text[i] != marker) {
            text[write++] = text[i++];
            continue;
        }
        std::size_t k = 0;
        while (i < text.size() && text[i] == marker) ++k, ++i;
        // The odd marker of a run is dropped, so "a%%%b" becomes "a%b". A lone "<" only vanishes
        // when the text also holds a doubled one.
        for (std::size_t j = 0; j < k / 2; ++j) text[write++] = marker;
    }
    text.resize(write);
    return true;
}

std::string escapeTagText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (const char c : text) {
        if (c == '<' || c == '%') out += c;
        out += c;
    }
    return out;
}

void unescapeTagTextInto(std::string& out, std::string_view value, std::size_t maxLength) {
    out.clear();
    // Stops once maxLength characters are out. A lone marker is copied as it is.
    for (std::size_t i = 0; i < value.size() && out.size() < maxLength; ++i) {
        const char c = value[i];
        if ((c == '<' || c == '%') && i + 1 < value.size() && value[i + 1] == c) ++i;
        out += c;
    }
}

std::string unescapeTagText(std::string_view value) {
    std::string out;
    unescapeTagTextInto(out, value, value.size());
    return out;
}

std::string categoryName(std::string_view questionLine) {
    constexpr std::string_view tag = "<NAM>";
    const std::size_t at = questionLine.find(tag);
    if (at == std::string_view::npos) return "0";
    // Only the 22 characters after the tag count. The name ends at whichever unescaped marker
    // comes first, and is then unescaped and held to kMaxCategoryName.
    std::string_view name = questionLine.substr(at + tag.size(), 22);
    const int lt = findTag(name, '<');
    const int pct = findTag(name, '%');
    int end = -1;
    if (lt >= 0 && pct >= 0)
        end = std::min(lt, pct);
    else
        end = std::max(lt, pct);
    if (end >= 0) name = name.substr(0, std::size_t(end));
    std::string out;
    unescapeTagTextInto(out, name, kMaxCategoryName);
    return out;
}

bool startsWithTag(std::string_view text) {
    return !text.empty() && text.front() == '<' && !(text.size() > 1 && text[1] == '<');
}

std::string_view takeTag(std::string_view& rest, std::string_view& tag, bool& last) {
    // The tag is the first five characters, such as "<NAM>".
    tag = rest.substr(0, 5);
    rest.remove_prefix(tag.size());
    const int lt = findTag(rest, '<');
    const int pct = findTag(rest, '%');
    std::string_view raw;
    last = false;
    if (lt < 0 && pct < 0) {
        raw = rest;
        rest = {};
        last = true;
    } else if (pct < 0 || (lt >= 0 && lt < pct)) {
        raw = rest.substr(0, std::size_t(lt));
        rest.remove_prefix(std::size_t(lt));
    } else {
        raw = rest.substr(0, std::size_t(pct));
        rest.remove_prefix(std::size_t(pct) + 1);
    }
    return raw;
}
