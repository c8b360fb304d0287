#pragma once
// Escapes and markers inside one side of a pair (a question or an answer).
//
// A side starts with tags ("<BMP>", "<HC1>", "<MC3>", "<NAM>", "<FIB>" ...), each
// directly followed by its value, and ends with the side's own text. Two markers
// end a value: "<" (the next tag begins) and "%" (the text begins). A marker that
// belongs to the text or to a value is written twice ("<<", "%%"). In the text,
// "^" stands for a line break and "^^" for one "^".
//
// All texts are bytes; positions and lengths count bytes.

#include <string>
#include <string_view>

/// The line break a "^" stands for in a side's text.
inline constexpr std::string_view kLineBreak = "\r\n";

/// Longest category name kept for a pair, in bytes.
inline constexpr std::size_t kMaxCategoryName = 20;

/// 0-based position of the first unescaped `marker` ('<' or '%') in `text`, or
/// -1 when there is none. A doubled marker is an escape and is skipped as a pair.
///
/// '%' has one more rule, kept because stored decks rely on it: once at least one
/// "%%" pair has been skipped and the text right after it begins with "%", the
/// result is that "%" when the two characters after it are "%%" too, and otherwise
/// the first "%" of the pair skipped last. So in "ab%%%x" the value ends at 2 and
/// the text after it is "%%x". For '<' a run of three is an escaped "<" followed by
/// a tag.
int findTag(std::string_view text, char marker);

/// Resolves the runs of one marker ('^', '<' or '%') in a side's text. A run of
/// `k` markers becomes k/2 markers; for '^' it becomes k/2 "^" followed by a line
/// break when `k` is odd. A single '<' or '%' therefore disappears, but only when
/// the text also holds a run of two or more of that marker: when a marker yields
/// nothing at all, the text is left exactly as it was. Returns true when the text
/// was rewritten.
bool resolveMarkers(char marker, std::string& text);

/// Whether `text` (the rest of a side) begins with a tag: a "<" that is not
/// the escape "<<".
bool startsWithTag(std::string_view text);

/// Takes the next tag off the front of `rest` (which startsWithTag): the tag
/// (its five characters, fewer at the end) goes to `tag`, its raw (escaped)
/// value is returned, and `rest` keeps what follows: the next tag, or the
/// side's text after the "%" that ends the value. `last` is set when the value
/// ran to the end of the side (no text follows).
std::string_view takeTag(std::string_view& rest, std::string_view& tag, bool& last);

/// A tag value as it is written: every "<" and every "%" doubled; "^" is left alone.
std::string escapeTagText(std::string_view text);

/// A written tag value read back: "<<" becomes "<" and "%%" becomes "%", pair by
/// pair from the left, so unescapeTagText(escapeTagText(x)) == x. A single marker
/// (never written by the program) is kept.
std::string unescapeTagText(std::string_view value);
/// The same, replacing the contents of `out` (its storage is reused) and keeping
/// at most `maxLength` bytes of the result.
void unescapeTagTextInto(std::string& out, std::string_view value, std::size_t maxLength);

/// The category of a pair from its question line as the loader stores it: the text
/// after the first "<NAM>" (exact upper case), cut to 22 bytes, ended before the
/// first unescaped "<" or "%" in it (a marker right after the tag gives the empty
/// name), unescaped and kept to at most 20 bytes. "0" when the line holds no
/// "<NAM>".
std::string categoryName(std::string_view questionLine);
