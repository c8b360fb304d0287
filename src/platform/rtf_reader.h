#pragma once
// Our own reader of rich-text (RTF) files: the pair pages, the zoomed page and
// the deck introduction are RTF files that the study windows show in a
// QTextBrowser. The reader turns an RTF file into a QTextDocument.
//
// Read: fonts, sizes, bold, italic, underline, strike-out, super- and
// subscript, capitals, hidden text (left out), text and highlight colours,
// paragraphs with alignment, indents, spacing, line spacing and tab stops,
// line breaks, tabs, table cells (as tabs; a table row becomes a paragraph),
// Unicode escapes (`\u` and its `\uc` fallback), code-page bytes (`\'hh`, raw
// 8-bit bytes) in the document's `\ansicpg` or a font's `\fcharset`/`\cpg`
// code page (Windows-1252 always; other code pages when Qt can decode them,
// else read as Windows-1252), HYPERLINK fields, and PNG and JPEG pictures.
// Everything else (style sheet, document information, headers and footers,
// footnotes, other picture kinds, `\*` destinations, unknown control words)
// is skipped; nothing in the data is fatal. A paragraph mark at the very end
// closes the last paragraph and opens no empty one.
//
// Damaged or hostile data: groups nested deeper than `kRtfMaxGroupDepth` are
// skipped whole; link targets longer than 8192 characters are no links, font
// names longer than 256 characters are ignored, a paragraph keeps at most 64
// tab stops, and pictures are shown only while all of the page's pictures
// together stay within 64 Mi pixels (the sizes are read from the pictures'
// headers before they are decoded). Reading time grows with the size of the
// input, not with its square.
//
// Hyperlinks: the text (or picture) of a HYPERLINK field becomes an anchor
// whose href is the field's target ("target#location" with a `\l` location,
// "#location" with only one; a `\o` screen tip becomes the tool tip). The
// reader never follows a link: the view does, and only when the deck setting
// `EnableRTFLinks` is 1 (turn off the browser's own link following and act on
// its anchorClicked signal).
//
// Pictures: each PNG or JPEG picture that decodes is added to the document as
// an image resource named "rtf-picture-<n>" (n from 1, in reading order) and
// shown at the size the file asks for (`\picwgoal`/`\pichgoal` scaled by
// `\picscalex`/`\picscaley`), else at its own size in pixels.
//
// Sizes: twips (1/1440 inch) become document pixels at 96 per inch (15 twips
// a pixel); font sizes are points.

#include <QTextCharFormat>

class QByteArray;
class QString;
class QTextDocument;

/// Groups deeper than this are skipped with everything in them. Word
/// processors nest far less deeply (about 20 levels at most).
inline constexpr int kRtfMaxGroupDepth = 200;

/// The look given to hyperlinks by default: underlined, colour left as the
/// file has it.
QTextCharFormat defaultRtfLinkFormat();

struct RtfOptions {
    /// Merged over the file's own formatting of the text and pictures of each
    /// hyperlink (anchor and href are set in any case). An empty format keeps
    /// the file's look.
    QTextCharFormat linkFormat = defaultRtfLinkFormat();
};

/// Replaces the contents and resources of `into` with the document in `rtf`.
/// False, with `into` left empty, only when the data is not RTF at all (it does
/// not start with "{\rtf", blanks before it allowed). Damaged or truncated data
/// still gives true and everything read up to the damage.
bool readRtf(const QByteArray& rtf, QTextDocument& into, const RtfOptions& options = {});

/// `readRtf` over the contents of the file at `path`. False, with `into` left
/// empty, when the file cannot be read or is not RTF.
bool readRtfFile(const QString& path, QTextDocument& into, const RtfOptions& options = {});
