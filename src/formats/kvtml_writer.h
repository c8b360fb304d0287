#pragma once
// Cards as a vocabulary file of the KDE vocabulary trainers (KVTML 2), which
// those trainers, their document library and the KVTML reader open.
//
// The file holds two languages (ids 0 and 1, named from the options), one
// entry per card: the question as language 0's text with the hints as its
// comment (several joined with "\n"), the answer as language 1's text with the
// comments as its comment, pictures and sounds as <image> and <sound>, and the
// study state as language 1's <grade>. Categories become lessons, "/" nesting
// them; a card without a category is in no lesson. A fill-in card is written
// with its question and answer text as they are (an empty answer as the
// accepted answers joined with "; ").
//
// Texts are UTF-8. XML 1.0 cannot hold control characters, so every one other
// than tab and line break is dropped ("\r" becomes a line break) and bytes
// that are not UTF-8 become U+FFFD; everything else reads back byte for byte.

#include "formats/imported_card.h"

#include <string>
#include <vector>

struct KvtmlWriteOptions {
    /// The document's title (its <information>).
    std::string title;
    /// The names of the question's and the answer's language.
    std::string questionLanguage = "Question";
    std::string answerLanguage = "Answer";
    /// The folder the file is written to: pictures and sounds inside it are
    /// written relative to it, all others as absolute paths. "" writes every
    /// path as it is.
    std::string mediaFolder;
};

/// The whole text of a file holding `cards`.
std::string writeKvtml(const std::vector<ImportedCard>& cards, const KvtmlWriteOptions& options);

/// Writes that text to `path` (replacing the file whole, never half-written);
/// false when it could not be written.
bool writeKvtmlFile(const std::string& path, const std::vector<ImportedCard>& cards,
                    const KvtmlWriteOptions& options);
