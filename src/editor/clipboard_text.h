#pragma once
// The plain text the Edit menu's copy commands put on the clipboard: a pair's
// question, its answer, or both, as readable text with headers, numbered
// choices and the correct answer in words.
//
// The texts are the displayed ones (escapes resolved, "^" as a line break),
// in the deck's bytes; line breaks are carriage return + line feed.

#include "deck/pair_text.h"
#include "util/user_interface.h"

#include <optional>
#include <string>
#include <string_view>

struct Program;

/// What a copy command copies.
enum class ClipboardPart {
    Question,  // "Copy Question To Clipboard"
    Answer,    // "Copy Answer To Clipboard"
    Both,      // "Copy Both Question & Answer To Clipboard": the question, an empty line, the answer
};

/// The clipboard text of pair `n` (from 1) whose text is `pairText`, parsed
/// with `options`.
///
/// The question part: "Question <n>", an empty line, the question text, then
/// unless the pair is true/false or yes/no its choices, one a line as "1. "
/// and the text (choice 1 after an empty line; an empty choice is left out).
/// The answer part: "Answer <n>", an empty line, the answer text when there is
/// one; with a correct-answer code "The correct answer is:", an empty line and
/// "True"/"False", "Yes"/"No" or the right choices worded as the answer window
/// words them; with fill-in answers "You had to answer with all of the
/// following:" (all must be given) or "You could have answered with any of
/// the following:", an empty line and the answers numbered as the choices.
/// Each of the last two follows the answer text after an empty line.
///
/// The question side is parsed for every part (the answer's correct answer
/// needs its choices); the answer side for Answer and Both. Nothing when a
/// side needed does not parse: the parser has shown its message through `ui`
/// (or the text holds no pair, which shows nothing).
std::optional<std::string> clipboardText(std::string_view pairText, int n, ClipboardPart part,
                                         const SideParseOptions& options, UserInterface& ui);

/// The clipboard text of pair `n` of the program's open deck: its stored text
/// (the editor's pending pair while the editor holds the deck), parsed with the
/// deck's options; messages go to the program's user interface. Nothing when
/// no deck is loaded or the pair does not parse.
std::optional<std::string> deckClipboardText(const Program& program, int n, ClipboardPart part);
