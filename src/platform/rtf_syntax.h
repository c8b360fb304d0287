#pragma once
// The syntax of RTF files for the RTF reader (rtf_reader.h): the tokens, the
// control words the reader acts on, HYPERLINK field instructions and the code
// pages of code-page text. The reader builds the document from these.

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <map>
#include <optional>

// ---------------------------------------------------------------------------
// Tokens. Every byte sequence lexes without error: a lone backslash at the end
// is dropped, a `\'` without two hex digits is a plain control symbol.

struct RtfToken {
    enum Kind {
        End,         ///< no more input
        GroupOpen,   ///< "{"
        GroupClose,  ///< "}"
        Word,        ///< control word: `text` is its name (letters only, at most 32)
        Symbol,      ///< control symbol: `symbol` is the character after the backslash
        Byte,        ///< `\'hh`: `symbol` holds the byte
        Text,        ///< a run of plain bytes (without CR and LF, which mean nothing)
        Binary,      ///< `\binN`: `text` holds the N raw bytes that follow (fewer when cut short)
    };
    Kind kind = End;
    QByteArrayView text;
    bool hasParam = false;  ///< Word: whether a number followed the name
    int param = 0;          ///< Word: that number, held to the range of int
    char symbol = 0;
};

class RtfLexer {
public:
    /// `data` must outlive the lexer and the tokens it gives.
    explicit RtfLexer(QByteArrayView data) : data_(data) {}

    /// The next token; `End` for ever once the input is used up.
    RtfToken next();

private:
    QByteArrayView data_;
    qsizetype pos_ = 0;
};

// ---------------------------------------------------------------------------
// Control words the reader acts on; all others are skipped.

enum class RtfOp {
    CodePage,       ///< \ansi \mac \pc \pca (value: the code page), \ansicpgN
    DefaultFont,    ///< \deffN
    UnicodeSkip,    ///< \ucN
    FontTable, ColorTable,
    SkipGroup,      ///< a destination whose text is not part of the page
    KeepGroup,      ///< a destination whose contents are shown (\shppict)
    Field, FieldInstruction, FieldResult,
    Picture,        ///< \pict
    PictureKind,    ///< value: an RtfPictureKind
    PictureSize,    ///< value: an RtfPictureSize
    UnicodeAlternative, UnicodePart,  ///< \upr, \ud
    Font, FontCharset, FontCodePage,
    FontFamily,     ///< value: a QFont::StyleHint
    Red, Green, Blue,
    Plain, Bold, Italic,
    Underline,      ///< value: a QTextCharFormat::UnderlineStyle
    Strike,
    VerticalAlign,  ///< value: a QTextCharFormat::VerticalAlignment
    Caps,           ///< value: a QFont::Capitalization
    Hidden, FontSize, Foreground, Background,
    ParagraphDefaults,
    Paragraph,      ///< value: 1 for the end of a table row
    Align,          ///< value: a Qt::Alignment
    LeftIndent, RightIndent, FirstIndent, SpaceBefore, SpaceAfter, LineSpacing, LineMultiple,
    TabKind,        ///< value: a QTextOption::TabType
    TabStop,
    RightToLeft,    ///< value: 1 for \rtlpar, 0 for \ltrpar
    Char,           ///< value: the character
    Unicode,        ///< \uN
};

enum RtfPictureKind { kRtfPictureNone, kRtfPicturePng, kRtfPictureJpeg, kRtfPictureOther };
/// \picw \pich (pixels), \picwgoal \pichgoal (twips), \picscalex \picscaley (percent).
enum RtfPictureSize { kRtfPicW, kRtfPicH, kRtfGoalW, kRtfGoalH, kRtfScaleX, kRtfScaleY };

struct RtfWordAction {
    RtfOp op;
    int value = 0;
    bool starredOk = false;  ///< acted on even when marked with `\*`
};

/// What the control word `name` does; null for the words the reader skips.
const RtfWordAction* rtfWordAction(QByteArrayView name);

// ---------------------------------------------------------------------------
// Field instructions.

struct RtfLink {
    QString href;     ///< "target", "target#location" or "#location"
    QString toolTip;  ///< the `\o` screen tip; empty when none
};

/// The link of a field instruction `HYPERLINK "target" \l "location" \o "tip"`;
/// nothing for other fields and for a HYPERLINK without target and location.
std::optional<RtfLink> rtfHyperlink(const QString& instruction);

// ---------------------------------------------------------------------------
// Code pages.

/// The code page of a font's `\fcharset`; 0 where the charset names none
/// (then the document's code page applies).
int rtfCharsetCodePage(int charset);

/// Turns code-page bytes into text. Windows-1252 is always known; other code
/// pages are decoded when Qt knows them, else read as Windows-1252.
class RtfCodePages {
public:
    /// `bytes` decoded in `codePage` (a Windows code page number: 1252, 1251,
    /// 932, 10000 for Mac Roman, 65001 for UTF-8 ...). Bytes the code page
    /// leaves undefined become U+FFFD, in Windows-1252 the control character
    /// of the same number.
    QString decode(QByteArrayView bytes, int codePage);

private:
    std::map<int, std::optional<QStringDecoder>> decoders_;
};
