#pragma once
// A first look at a file chosen as a deck source file (.KDS), taken before
// anything of the deck is asked or written: whether it holds text at all, and
// a question in that text. A picture or an empty file renamed .KDS is refused
// here, before it could leave a data file behind or open as a deck of garbage.

#include <cstddef>
#include <string>
#include <string_view>

/// Bytes from the start of a source file that the text check reads: a few
/// hundred lines of any deck, so that a large deck costs no more than a small one.
inline constexpr std::size_t kTextCheckBytes = 64 * 1024;

/// `text` without the UTF-8 byte-order mark a text editor may put in front.
std::string_view withoutByteOrderMark(std::string_view text);

/// Whether `start`, the first bytes of a file, reads as text. `fileGoesOn`
/// tells that the file continues after `start`: its last, perhaps incomplete,
/// line is then not looked at (unless it is the only one).
///
/// A line is not text when it holds a NUL or another control byte (tab and
/// form feed are text; CR and LF end lines; DEL counts as a control byte), or
/// when it is valid neither as UTF-8 nor as Windows-1252, which leaves the
/// bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D undefined. `start` is text unless
/// more of its non-empty lines are not text than are. So a stray odd byte, a
/// stray NUL or an old end-of-file mark (0x1A) in a deck never refuses it,
/// while in a picture, an archive or random bytes nearly every line holds a
/// NUL or a control byte. Nothing at all (or only line ends) is text.
bool looksLikeText(std::string_view start, bool fileGoesOn);

/// Whether `text`, a source file's text without its byte-order mark, holds a
/// question line: false exactly when the loader would find no pair in it.
bool holdsQuestion(std::string_view text);

/// What a source file holds, as far as opening it is concerned.
enum class SourceContents {
    Deck,        ///< text with at least one question
    NoPairs,     ///< text without a question, or nothing at all
    NotText,     ///< bytes that are not text (looksLikeText)
    Unreadable,  ///< it could not be read; the load that follows says why
};

/// Looks at the source file at `path` without changing anything. Reads its
/// first kTextCheckBytes; the whole file only when that start is text but
/// holds no question.
SourceContents inspectSourceFile(const std::string& path);
