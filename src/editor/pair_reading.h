#pragma once
// Reading a stored pair into what the editor shows (EditorPair): the tags of
// both sides as they are written, the question type they make, and the texts
// with their escapes resolved.
//
// The editor reads the tags itself rather than through the study windows'
// parser: it needs the file names exactly as stored (not resolved against
// folders, not replaced by a pasted picture), and it must show a pair even
// when the study windows would refuse it (too many hints, a second picture),
// so that the user can mend it.

#include "editor/pair_model.h"

#include <string_view>

/// The pair `pairText` ("Q<n>=...$#$!A<n>=...") as the editor shows it, in
/// UTF-8 (`deckUtf8` false: the text's bytes are Windows-1252).
///
/// The type: a first question choice "TrueFalse Pair" or "YesNo Pair" makes a
/// true/false or yes/no pair, any other first choice multiple choice, else a
/// "<FIB>" or "<FCO>" tag in the question fill-in (multiple fill-in), else
/// standard. The correct answer of a typed pair comes from the answer's
/// "<FIB>" code: "A" All, "N" None, a number above 6 the checked choices of its
/// tens' bits (30: choices 1 and 2), 1..6 that one choice; a typed pair whose
/// answer has no code, or a code of anything else, shows "From MC#" with no
/// choice checked. Choices and fill-in answers fill the boxes in the order
/// written (as the study windows number them); hints and comments likewise;
/// more than six or three are left out. A typed pair whose answer has no text
/// of its own shows the automatic-answer note in the answer text. Line breaks
/// are "\n"; a line break inside a tag value becomes a space.
EditorPair readEditorPair(std::string_view pairText, bool deckUtf8);

/// Deck bytes as UTF-8 (unchanged for a UTF-8 deck).
std::string deckTextToUtf8(std::string_view bytes, bool deckUtf8);
