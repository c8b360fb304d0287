#pragma once
// Cards from tab-, comma- or otherwise separated text (.tsv, .csv, .txt), as
// spreadsheets and other flash-card programs write it.
//
// Encoding: UTF-8, with or without a byte-order mark, when the bytes are valid
// UTF-8; otherwise Windows-1252 (with a warning).
//
// Header lines at the top of the file, "#key:value", are understood:
//   #separator:tab|comma|semicolon|pipe|space (or the character itself)
//   #html:true|false
//   #columns:<names, split by the separator>   Front/Question, Back/Answer and
//       Tags/Category (any case) pick the columns; else the first two columns
//       are question and answer and a third is the category
//   #tags column:N   (1-based) the first blank-separated tag is the category
// Other "#key:value" lines at the top are ignored. A row whose first field
// starts with "#" after the header block is data.
//
// Without a #separator line the separator follows the extension (.csv comma,
// .tsv tab); for any other name it is guessed from the first data line: tab
// when it has one, else comma, else semicolon, else tab.
//
// Fields follow RFC 4180 for every separator: a field in double quotes may
// hold the separator, line breaks and "" for a quote. A quote that never
// closes makes the whole file fail: nothing is imported, because every row
// after the quote would otherwise land in one field unnoticed.
//
// HTML: with "#html:true" every field is turned into plain text, with
// "#html:false" none is. Without the header a field is turned into plain text
// only when it holds a tag of the common text-formatting set (br, div, p, span,
// b, i, u, em, strong, li, ul, ol, font, sub, sup, as <x>, <x ...>, <x/> or
// </x>), so a plain "a < b" stays as it is.
//
// Rows with fewer columns than the question and answer need, and rows whose
// question and answer are both empty, are skipped with a reason; empty lines
// are skipped silently. Line ends may be "\n", "\r\n" or "\r"; inside quoted
// fields they become "\n". The work is linear in the size of the input.

#include "formats/imported_card.h"

#include <string>
#include <string_view>

/// Reads the cards of `bytes`; `fileName` (any path, or just a name) only
/// gives the extension used when no header names the separator.
ImportResult readDelimitedText(std::string_view bytes, std::string_view fileName);

/// Reads the file at `path` (a regular file up to the usual size limit) and
/// its cards; the error names the file when it cannot be read.
ImportResult readDelimitedTextFile(const std::string& path);

/// `html` as plain text: <br> is a line break, <div>, <p>, <li> and <tr>
/// start and end lines, other tags are dropped, the common entities and
/// numeric character references are decoded once (so "&amp;lt;" gives "&lt;").
/// "&nbsp;" becomes a plain blank. A "<" without a closing ">" stays as text.
std::string htmlToPlainText(std::string_view html);

/// Whether `field` holds a tag of the common text-formatting set (see above).
bool looksLikeHtml(std::string_view field);
