#pragma once
// Cards from the vocabulary files of the KDE vocabulary trainers (KVTML 2,
// ".kvtml"), as their document library writes them.
//
// What is read:
//   - The first two languages of each entry become question and answer: the
//     translations whose ids are the two lowest that <identifiers> declares
//     (normally 0 and 1; 0 and 1 when the file declares none). An entry that
//     lacks one of them, or whose two texts are both empty, is skipped with a
//     reason; its number (1-based, in document order) stands in the line field.
//   - <text> is the text: UTF-8, entities decoded, "\r\n" and "\r" become
//     "\n", every other blank kept as written. Control characters other than
//     tab and line break (which XML 1.0 cannot hold) are dropped, and bytes
//     that are not UTF-8 become U+FFFD.
//   - The question side's <comment> is the one hint, the answer side's the one
//     comment (none when empty).
//   - <image> and <sound> of the question side are the question's picture and
//     sound, of the answer side the answer's. A value is a path relative to
//     `baseFolder`, an absolute path or a "file://" URL (percent-decoded); it
//     is kept, as an absolute path, only when it names an existing regular
//     file. A missing file or a URL of another scheme (never fetched) leaves
//     the field empty, with a warning.
//   - The answer side's <grade> (how well question -> answer is known), else
//     the question side's: <currentgrade> is the grade (0..7), <count> less
//     <errorcount> the times right, <errorcount> the times wrong, <date> the
//     last review. No <grade> on either side: no study state.
//   - Lessons (<lessons><container>, nested) are the category: the names from
//     the outermost lesson in, joined with "/", cut to kMaxKvtmlCategoryBytes.
//     An entry in several lessons takes the first in document order; an entry
//     in none has no category.
//
// Only version 2 files are read; a version 1 file is refused with its own
// message. The bytes are parsed in memory: nothing else is opened, the
// document type declaration is skipped and its entities are never expanded (a
// reference to one stays in the text as written). Files above
// kMaxKvtmlFileBytes are refused. The work is linear in the size of the input.

#include "formats/imported_card.h"

#include <cstddef>
#include <string>
#include <string_view>

/// The largest vocabulary file read: 256 MiB.
inline constexpr std::size_t kMaxKvtmlFileBytes = std::size_t(256) << 20;

/// The longest category a lesson path gives, in bytes (cut at a character).
inline constexpr std::size_t kMaxKvtmlCategoryBytes = 1024;

/// Reads the cards of the vocabulary file `bytes`; relative media paths are
/// taken from `baseFolder` (the file's folder; a relative folder is taken from
/// the current one).
ImportResult readKvtml(std::string_view bytes, const std::string& baseFolder);

/// Reads the file at `path` and its cards (media relative to its folder); the
/// error names the file when it cannot be read.
ImportResult readKvtmlFile(const std::string& path);
