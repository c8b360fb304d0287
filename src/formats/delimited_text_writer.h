#pragma once
// Cards as UTF-8 tab- or comma-separated text that the delimited-text reader,
// spreadsheets and other flash-card programs read back.
//
// The file starts with header lines: "#separator:tab" or "#separator:comma",
// "#html:false", and "#columns:Question<sep>Answer<sep>Category" when any card
// has a category (then every row has three fields, else two). A field is put
// in double quotes (RFC 4180, a quote doubled) when it holds the separator, a
// quote, a line break or a blank at either end, and the first field of a row
// also when it starts with "#", so it is never taken for a header line. Lines
// end in "\n". Reading what is written gives back the same cards byte for byte
// (texts in UTF-8 with "\n" line breaks, rows with a question or an answer).

#include "formats/imported_card.h"

#include <string>
#include <vector>

enum class TextSeparator { Tab, Comma };

/// The whole text of a file holding `cards`.
std::string writeDelimitedText(const std::vector<ImportedCard>& cards, TextSeparator separator);

/// Writes that text to `path` (replacing the file whole, never half-written);
/// false when it could not be written. Nothing else is written.
bool writeDelimitedTextFile(const std::string& path, const std::vector<ImportedCard>& cards,
                            TextSeparator separator);
