/*
 * Byte-wise string helpers: replacing, cutting, searching, case folding, blank trimming and
 * integer parsing. Case changes touch only A to Z and a to z, so other bytes, UTF-8 among them,
 * pass through unchanged. Blanks are only space and tab.
 */
#include "util/text.h"

#include <climits>

std::string replaceAll(std::string_view text, std::string_view oldText, std::string_view newText) {
    std::string result(text);
    if (oldText.empty()) return result;
    if (newText.find(oldText) != std::string_view::npos) {
        // Repeating would never end: replace every occurrence once instead.
        std::string once;
        std::size_t from = 0;
        // Each search starts after the last match, so text just put in is never searched again.
        for (std::size_t at; (at = result.find(oldText, from)) != std::string::npos;
             from = at + oldText.size()) {
            once.append(result, from, at - from).append(newText);
        }
        return once.append(result, from, std::string::npos);
    }
    // Nothing before the first occurrence contains `oldText`, and the text put in
    // does not either, so a new occurrence can only begin within
    // oldText.size() - 1 characters before the place just replaced.
    std::size_t at = result.find(oldText);
    while (at != std::string::npos) {
        result.replace(at, oldText.size(), newText);
        const std::size_t back = oldText.size() - 1;
        // Matches are searched again until none remain: replacing "aa" by "a" in "aaaa" gives
        // "aaa", then "aa", then "a".
        at = result.find(oldText, at > back ? at - back : 0);
    }
    return result;
}

// An n past the end gives the whole text, since substr stops at the end.
std::string leftText(std::string_view text, int n) {
    if (n <= 0) return {};
    return std::string(text.substr(0, std::size_t(n)));
}

// The position is counted from 1, and 0 means not found: "ab" in "abcab" is found at index 3,
// which gives 4.
int lastPos(std::string_view part, std::string_view text) {
    if (part.empty()) return 0;
    const std::size_t at = text.rfind(part);
    return at == std::string_view::npos ? 0 : int(at) + 1;
}

std::string collapseDoubleAmpersands(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // Each "&&" pair becomes one "&", read left to right: "a&&&b" gives "a&&b".
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&') ++i;
    }
    return out;
}

static char upperChar(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
static char lowerChar(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

std::string upperCase(std::string_view text) {
    std::string s(text);
    for (char& c : s) c = upperChar(c);
    return s;
}

std::string lowerCase(std::string_view text) {
    std::string s(text);
    for (char& c : s) c = lowerChar(c);
    return s;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperChar(a[i]) != upperChar(b[i])) return false;
    return true;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string_view trimBlanks(std::string_view text) {
    // A plain loop: find_first_not_of tries each character against the set,
    // and this runs for every line of every settings and data file read.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t first = 0, end = text.size();
    while (first < end && blank(text[first])) ++first;
    // An all-blank text returns empty here. Because of this, the trailing loop always stops at a
    // non-blank before it can pass first.
    if (first == end) return {};
    while (blank(text[end - 1])) --end;
    return text.substr(first, end - first);
}

int leadingInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The value is held at INT_MAX + 1 so that "-2147483648" still reaches INT_MIN after
        // negation. Larger magnitudes clamp to INT_MAX or INT_MIN.
        if (value > 1LL + INT_MAX) value = 1LL + INT_MAX;  // held, never overflows
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}
