#pragma once
// Deck files are bytes: UTF-8 when the whole file is valid UTF-8, else
// Windows-1252. These helpers turn deck bytes into UTF-8 for output.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Whether `bytes` is valid UTF-8 (overlong forms and surrogates are invalid).
bool isValidUtf8(std::string_view bytes);

/// The length (2 to 4) of the valid UTF-8 sequence that starts at `at` (a byte
/// of 0x80 or above); 0 when it is invalid, overlong, a surrogate or cut short.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at);

/// The first `maxBytes` bytes of UTF-8 `text` (all of it when shorter), moved
/// back so as never to end inside a character. A view into `text`.
std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes);

/// Appends the UTF-8 form of `codePoint`; a surrogate or a value above
/// U+10FFFF appends U+FFFD, the replacement character.
void appendUtf8(std::string& out, std::uint32_t codePoint);

/// Windows-1252 bytes as UTF-8. The five bytes the code page leaves undefined
/// become the control characters of the same number, as the system does.
std::string windows1252ToUtf8(std::string_view bytes);

/// UTF-8 text as Windows-1252 bytes; nothing when `text` is not valid UTF-8
/// or holds a character the code page has no byte for.
std::optional<std::string> utf8ToWindows1252(std::string_view text);
