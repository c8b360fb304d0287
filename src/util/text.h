#pragma once
// Small string operations shared by the whole program. Deck and settings text
// is handled as bytes; letter case is folded for ASCII letters only, so UTF-8
// sequences pass through unchanged.

#include <string>
#include <string_view>

/// Replaces the first occurrence of `oldText` by `newText` again and again until
/// `oldText` no longer occurs (so "aaa" with "aa" -> "a" becomes "a"). When
/// `newText` itself contains `oldText` that would never end; each occurrence is
/// then replaced once, left to right. An empty `oldText` changes nothing.
std::string replaceAll(std::string_view text, std::string_view oldText, std::string_view newText);

/// The first `n` characters of `text` (all of them when it is shorter; none for n <= 0).
std::string leftText(std::string_view text, int n);

/// 1-based position of the last occurrence of `part` in `text`; 0 when there is none
/// or `part` is empty.
int lastPos(std::string_view part, std::string_view text);

/// How plain messages and confirmations show their text: each "&&" as one "&"
/// (a single "&" stays as it is).
std::string collapseDoubleAmpersands(std::string_view text);

/// ASCII upper and lower case; other bytes are kept.
std::string upperCase(std::string_view text);
std::string lowerCase(std::string_view text);
/// Equal without regard to ASCII letter case.
bool equalsNoCase(std::string_view a, std::string_view b);
bool startsWithNoCase(std::string_view text, std::string_view prefix);

/// `text` without leading and trailing blanks (spaces and tabs).
std::string_view trimBlanks(std::string_view text);

/// Reads the leading decimal number of `text` as the settings files do: leading
/// blanks skipped, an optional sign, then digits up to the first other character.
/// No digits reads as 0; a value beyond the int range is held at its limit.
int leadingInt(std::string_view text);
