#pragma once
// Cards from a flash-card package (.apkg): a ZIP archive holding the
// collection, an SQLite database (collection.anki21b zstd-compressed, else
// collection.anki21, else collection.anki2, read in that order of
// preference), a "media" list (JSON, or in the newest packages a
// zstd-compressed protobuf message) and the media files under the numbers
// the list gives them.
//
// Each note becomes a card, in note id order:
// - A note of a standard type: its first field is the question, its second
//   the answer (HTML turned into plain text; a "[sound:x]" reference is taken
//   out of the text and becomes the side's sound, the first <img src="x">
//   its picture). A note with one field gives no card.
// - A note of a cloze type: one fill-in card for each deletion number of its
//   first field (see clozeCards); a card with more than 6 blanks is skipped.
//   The second field (the extra text shown on the back) is the comment.
// - The first tag is the category, with "/" for the "::" of nested tags.
// - The review state comes from the note's first card (for a cloze card, the
//   card of its number): nothing for a new card that is not suspended, else
//   the interval in days (0 while learning), the reviews less the lapses as
//   right answers and the lapses as wrong ones, the local date of the latest
//   review and whether the card is suspended.
//
// Media: the list must name plain file names (isSafeMediaName), else the
// whole package is refused. Only the files that cards use are written, into
// `mediaFolder` (never elsewhere), created new (never over an existing file,
// never through a link); a file a card names that the package lacks gives a
// warning and the card goes without it.
//
// The collection is unpacked into `mediaFolder` as ".collection.sqlite" while
// it is read (at most 1 GB) and removed afterwards.

#include "formats/imported_card.h"

#include <string>

/// Reads the cards of the package at `path`; `mediaFolder` is an existing,
/// empty folder the caller owns, where the media the cards use are written:
/// the cards' pictures and sounds are absolute paths into it.
ImportResult readAnkiPackage(const std::string& path, const std::string& mediaFolder);
