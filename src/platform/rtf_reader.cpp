/*
 * Turns RTF bytes into the contents of a QTextDocument. read() pulls tokens from RtfLexer and
 * keeps a stack of Group entries, one for each open brace; each new group starts as a copy of its
 * parent's character and paragraph state, so closing the brace restores the formatting that came
 * before it. Control words change that state or switch the group's destination, and handleBytes
 * and sink then route text by destination: page text, font names, colour separators, field
 * instructions or picture hex digits. Page text collects in run_ and is inserted with a single
 * format whenever a word, brace or paragraph could change the formatting. readRtf checks the
 * signature and runs one builder per call with undo turned off.
 */
#include "platform/rtf_reader.h"

#include "platform/rtf_syntax.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextOption>
#include <QUrl>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// Only underline is set, so merging this over the file's format keeps the file's colour, font and
// size.
QTextCharFormat defaultRtfLinkFormat() {
    QTextCharFormat format;
    format.setFontUnderline(true);
    return format;
}

namespace {

// Lengths in the file are twips; the document counts pixels at 96 per inch.
double twipsToPixels(int twips) { return twips / 15.0; }

// Limits of what is sound in a page; beyond them the data is damaged or
// hostile. Every inserted piece of text carries its format, so a format that
// grew with the input would make reading cost the square of the input.
constexpr qsizetype kMaxTabStops = 64;      // word processors allow 64 in a paragraph
constexpr qsizetype kMaxFontName = 256;     // font names have at most 31 characters
constexpr qsizetype kMaxLinkLength = 8192;  // longer link targets are no links at all
// All pictures of a page together, in pixels (256 MB at 4 bytes a pixel).
constexpr qint64 kMaxPicturePixels = 64 * 1024 * 1024;

// Lengths beyond 22 inches are damage, not layout.
int boundTwips(int twips) { return std::clamp(twips, -31680, 31680); }

// ---------------------------------------------------------------------------
// The reader's state.

enum class Dest {
    Text,              // shown on the page
    Skip,              // ignored with every group inside
    DropText,          // control words act, text is dropped (\upr's code-page copy)
    // These destinations take their bytes in their own ways (see handleBytes and sink): font
    // names, ';' ends of colour entries, the open field's instruction, or picture hex digits.
    FontTable, ColorTable, FieldInstruction, Picture,
};

// Kept in each Group and copied into nested groups, so a closing brace brings back the outer
// formatting; charFormat turns it into a QTextCharFormat.
struct CharState {
    int font = -1;        // font table number; -1 for the default font (\deff)
    int halfPoints = 24;  // 12 pt
    bool bold = false, italic = false, strike = false, hidden = false;
    QTextCharFormat::UnderlineStyle underline = QTextCharFormat::NoUnderline;
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
    QFont::Capitalization caps = QFont::MixedCase;
    int foreground = -1, background = -1;  // colour table numbers; -1 for none
    int link = -1;                          // inside a hyperlink's result: its number in links_
};

// Also kept per group; it reaches the document only at \par (newParagraph) or at the end
// (finishDocument).
struct ParaState {
    Qt::Alignment align = Qt::AlignLeft;
    int left = 0, right = 0, first = 0, before = 0, after = 0;  // twips
    int lineSpacing = 0;       // twips (\sl); 0: single
    bool lineMultiple = false;  // \slmult1: lineSpacing is a multiple of 240
    QList<QTextOption::Tab> tabs;
    QTextOption::TabType nextTab = QTextOption::LeftTab;
    bool rightToLeft = false;
};

// A nested group copies its parent but clears both ownership flags, so only the group that saw
// \field or \pict releases that field or picture when it closes.
struct Group {
    Dest dest = Dest::Text;
    // The destination that a UnicodePart word restores after a DropText stretch.
    Dest beforeUnicodeAlternative = Dest::Text;
    CharState chars;
    ParaState para;
    int unicodeSkip = 1;  // fallback characters after \uN (\uc)
    bool ownsField = false;
    bool ownsPicture = false;
};

// An entry of the font table, kept in fonts_ under its \f number; codePage 0 and charset -1 mean
// the file gave none.
struct Font {
    QString name;
    int charset = -1;
    int codePage = 0;
    QFont::StyleHint hint = QFont::AnyStyle;
};

// fields_ is used as a stack: the innermost open \field is at the back and is popped when its
// owning group closes.
struct Field {
    QString instruction;
    bool linkRead = false;  // `link` holds what `instruction` says
    int link = -1;          // number in links_; -1 when the field is no hyperlink
};

// The picture being read; highNibble holds the first hex digit of a pair until its second arrives,
// and is -1 between pairs.
struct Picture {
    int kind = kRtfPictureNone;
    int size[6] = {0, 0, 0, 0, 100, 100};  // by RtfPictureSize
    QByteArray data;
    int highNibble = -1;
};

// Holds all reading state for one call of readRtf; read() is its only entry point.
class RtfBuilder {
public:
    RtfBuilder(QTextDocument& document, const RtfOptions& options)
        : document_(document), cursor_(&document), options_(options) {}
    void read(QByteArrayView data);

private:
    bool swallowFallback(RtfToken& token);
    void openGroup();
    void closeGroup();
    void handleWord(const RtfToken& token, bool starred);
    void handleSymbol(char symbol);
    void handleBytes(QByteArrayView bytes, bool escaped);
    void appendUnicode(int value);
    void appendChar(char32_t c);
    void dropLoneSurrogate();
    QString* sink();
    int codePage() const;
    void flushBytes();
    void flushRun();
    void newParagraph();
    void finishFontEntry();
    void finishColor();
    void finishPicture(const Group& group);
    void finishDocument();
    std::optional<QColor> color(int index) const;
    QTextCharFormat charFormat(const CharState& chars) const;
    static QTextBlockFormat blockFormat(const ParaState& para);

    QTextDocument& document_;
    QTextCursor cursor_;
    const RtfOptions& options_;

    std::vector<Group> groups_;
    int tooDeep_ = 0;  // groups open beyond kRtfMaxGroupDepth
    bool done_ = false;
    int fallbackLeft_ = 0;     // \uN fallback characters still to skip
    char16_t highSurrogate_ = 0;
    QByteArray bytes_;         // code-page bytes not yet decoded
    QString run_;              // page text not yet inserted, all in the current format
    // True while the last thing inserted is a paragraph break, so finishDocument can remove the
    // empty block that follows it.
    bool endsWithParagraphMark_ = false;

    // The document's code page, used whenever the current font names none.
    int codePage_ = 1252;
    int defaultFont_ = 0;
    std::map<int, Font> fonts_;
    int fontEntry_ = -1;  // font being defined in the font table
    // Name text of the font table entry fontEntry_; finishFontEntry trims and stores it.
    QString fontName_;
    std::vector<std::optional<QColor>> colors_;  // nullopt: automatic colour
    // Components of the colour table entry being read; rgbGiven_ tells an entry with components
    // from a bare ';' (automatic colour).
    int rgb_[3] = {0, 0, 0};
    bool rgbGiven_ = false;
    std::vector<Field> fields_;
    std::vector<RtfLink> links_;
    // At most one picture is read at a time; a \pict met while this is set is skipped.
    std::optional<Picture> picture_;
    int pictureCount_ = 0;
    // A single budget shared by every picture of the document.
    qint64 pixelsLeft_ = kMaxPicturePixels;
    RtfCodePages codePages_;
};

void RtfBuilder::read(QByteArrayView data) {
    RtfLexer lexer(data);
    // All insertions become one edit of the document.
    cursor_.beginEditBlock();
    while (!done_) {
        RtfToken token = lexer.next();
        if (token.kind == RtfToken::End) break;
        // Fallback counting comes before brace handling; swallowFallback lets braces through after
        // ending the fallback, so nesting stays right.
        if (fallbackLeft_ > 0 && swallowFallback(token)) continue;
        if (token.kind == RtfToken::GroupOpen) {
            openGroup();
            continue;
        }
        if (token.kind == RtfToken::GroupClose) {
            closeGroup();
            continue;
        }
        // Braces were handled above even here, so groups stay balanced while tokens outside any
        // group, inside too-deep groups or in skipped destinations are dropped.
        if (groups_.empty() || tooDeep_ > 0 || groups_.back().dest == Dest::Skip) continue;
        switch (token.kind) {
        case RtfToken::Word: handleWord(token, false); break;
        case RtfToken::Symbol:
            if (token.symbol != '*') {
                handleSymbol(token.symbol);
                break;
            }
            // \* marks the next word as a destination to skip unless it is known.
            token = lexer.next();
            if (token.kind == RtfToken::Word) handleWord(token, true);
            else if (token.kind == RtfToken::GroupClose) closeGroup();
            else if (token.kind == RtfToken::GroupOpen) openGroup();
            break;
        // A \'hh escape carries its single byte in token.symbol.
        case RtfToken::Byte: handleBytes(QByteArrayView(&token.symbol, 1), true); break;
        case RtfToken::Text: handleBytes(token.text, false); break;
        case RtfToken::Binary:
            // Raw \bin bytes count only in a picture and only between hex pairs.
            if (groups_.back().dest == Dest::Picture && picture_ && picture_->highNibble < 0)
                picture_->data.append(token.text);
            break;
        default: break;
        }
    }
    // Reached when the data ends before the outermost group closes; what was read so far is still
    // finished.
    if (!done_) finishDocument();
    cursor_.endEditBlock();
}

// After \uN the next \uc "characters" (bytes, \'hh, control words, \bin data)
// stand in for it and are dropped; a brace ends them early. True when the
// whole token was dropped.
bool RtfBuilder::swallowFallback(RtfToken& token) {
    switch (token.kind) {
    case RtfToken::GroupOpen:
    case RtfToken::GroupClose: fallbackLeft_ = 0; return false;
    case RtfToken::Text:
        if (token.text.size() <= fallbackLeft_) {
            fallbackLeft_ -= int(token.text.size());
            return true;
        }
        token.text = token.text.sliced(fallbackLeft_);
        fallbackLeft_ = 0;
        return false;
    default: --fallbackLeft_; return true;
    }
}

void RtfBuilder::openGroup() {
    // Past the depth limit only a counter grows; the matching closes decrement it and nothing is
    // pushed, so the whole deep subtree is ignored.
    if (tooDeep_ > 0 || groups_.size() >= std::size_t(kRtfMaxGroupDepth)) {
        ++tooDeep_;
        return;
    }
    // Pending text is inserted before the push so that it takes the outer group's format.
    flushRun();
    if (groups_.empty()) {
        groups_.emplace_back();
        return;
    }
    Group inner = groups_.back();
    inner.ownsField = false;
    inner.ownsPicture = false;
    groups_.push_back(std::move(inner));
}

void RtfBuilder::closeGroup() {
    if (tooDeep_ > 0) {
        --tooDeep_;
        return;
    }
    if (groups_.empty()) return;
    // Pending text is inserted in this group's format before the group is popped.
    flushRun();
    const Group& group = groups_.back();
    // The last font or colour entry may lack its closing ';'; it is finished here.
    if (group.dest == Dest::FontTable && fontEntry_ >= 0) finishFontEntry();
    if (group.dest == Dest::ColorTable && rgbGiven_) finishColor();
    if (group.ownsPicture && picture_) finishPicture(group);
    if (group.ownsField && !fields_.empty()) fields_.pop_back();
    // Closing the outermost group ends reading; read() stops at done_.
    if (groups_.size() == 1) {
        finishDocument();
        done_ = true;  // whatever follows the outermost group is not part of the file
    }
    groups_.pop_back();
}

void RtfBuilder::handleWord(const RtfToken& token, bool starred) {
    Group& g = groups_.back();
    const RtfWordAction* found = rtfWordAction(token.text);
    // Unknown words are ignored, but an unknown or not-allowed starred word makes its whole group
    // skipped.
    if (!found || (starred && !found->starredOk)) {
        if (starred) {
            flushRun();
            g.dest = Dest::Skip;
        }
        return;
    }
    const RtfWordAction action = *found;
    const int param = token.param;
    const bool on = !token.hasParam || param != 0;  // \b and \b1 on, \b0 off
    // Any other word may change the format of the text after it, so the run is inserted first;
    // Char and Unicode only add text and leave the run whole.
    if (action.op != RtfOp::Char && action.op != RtfOp::Unicode) flushRun();

    switch (action.op) {
    case RtfOp::CodePage:
        // A word with a fixed code page gives it in action.value; otherwise the parameter is used
        // when positive.
        if (action.value) codePage_ = action.value;
        else if (token.hasParam && param > 0) codePage_ = param;
        break;
    case RtfOp::DefaultFont: defaultFont_ = param; break;
    case RtfOp::UnicodeSkip: g.unicodeSkip = token.hasParam ? std::max(0, param) : 1; break;
    case RtfOp::FontTable:
        g.dest = Dest::FontTable;
        fontEntry_ = -1;
        break;
    case RtfOp::ColorTable:
        g.dest = Dest::ColorTable;
        // A new colour table replaces any earlier one.
        colors_.clear();
        rgbGiven_ = false;
        break;
    case RtfOp::SkipGroup: g.dest = Dest::Skip; break;
    case RtfOp::Field:
        if (g.ownsField) fields_.back() = Field{};  // a second \field in one group
        else fields_.emplace_back();
        g.ownsField = true;
        break;
    case RtfOp::FieldInstruction:
        // An instruction counts only inside an open field and in text or another instruction;
        // anywhere else its group is skipped.
        if (fields_.empty() || (g.dest != Dest::Text && g.dest != Dest::FieldInstruction)) {
            g.dest = Dest::Skip;
        } else {
            g.dest = Dest::FieldInstruction;
            fields_.back().linkRead = false;
        }
        break;
    case RtfOp::FieldResult:
        // A field inside an instruction gives its result to that instruction.
        if (g.dest == Dest::Text && !fields_.empty()) {
            Field& field = fields_.back();
            // Read once, however many results follow.
            if (!field.linkRead) {
                std::optional<RtfLink> link = rtfHyperlink(field.instruction);
                // A target above the length limit leaves field.link at -1, so the result text
                // stays plain.
                if (link && link->href.size() <= kMaxLinkLength) {
                    link->toolTip.truncate(kMaxLinkLength);
                    links_.push_back(*link);
                    field.link = int(links_.size()) - 1;
                }
                field.linkRead = true;
            }
            // The link goes into the group's character state, so the result's text and pictures
            // carry it until this group closes.
            if (field.link >= 0) g.chars.link = field.link;
        }
        break;
    case RtfOp::Picture:
        // A picture inside another destination, or inside a picture being read, is skipped.
        if (g.dest != Dest::Text || picture_) {
            g.dest = Dest::Skip;
            break;
        }
        picture_.emplace();
        g.dest = Dest::Picture;
        g.ownsPicture = true;
        break;
    case RtfOp::PictureKind:
        if (picture_) picture_->kind = action.value;
        break;
    case RtfOp::PictureSize:
        // action.value is the index in Picture::size for this word.
        if (picture_) picture_->size[action.value] = param;
        break;
    case RtfOp::KeepGroup: break;
    case RtfOp::UnicodeAlternative:
        g.beforeUnicodeAlternative = g.dest;
        g.dest = Dest::DropText;
        break;
    case RtfOp::UnicodePart:
        if (g.dest == Dest::DropText) g.dest = g.beforeUnicodeAlternative;
        break;
    case RtfOp::Font:
        // A new \f in the font table finishes the previous entry even if it had no ';', and starts
        // the new one empty.
        if (g.dest == Dest::FontTable) {
            if (fontEntry_ >= 0) finishFontEntry();
            fontEntry_ = param;
            fonts_[param] = Font{};
        } else {
            g.chars.font = param;
        }
        break;
    case RtfOp::FontCharset:
        if (g.dest == Dest::FontTable && fontEntry_ >= 0) fonts_[fontEntry_].charset = param;
        break;
    case RtfOp::FontCodePage:
        if (g.dest == Dest::FontTable && fontEntry_ >= 0) fonts_[fontEntry_].codePage = param;
        break;
    case RtfOp::FontFamily:
        if (g.dest == Dest::FontTable && fontEntry_ >= 0)
            fonts_[fontEntry_].hint = QFont::StyleHint(action.value);
        break;
    case RtfOp::Red:
    case RtfOp::Green:
    case RtfOp::Blue:
        if (g.dest == Dest::ColorTable) {
            // The component index is the word's distance from RtfOp::Red, so Red, Green and Blue
            // are taken as consecutive; values are clamped to 0..255.
            rgb_[int(action.op) - int(RtfOp::Red)] = std::clamp(param, 0, 255);
            rgbGiven_ = true;
        }
        break;
    case RtfOp::Plain: {
        CharState plain;
        // Otherwise \plain inside a hyperlink's result would end the link for the rest of the
        // group.
        plain.link = g.chars.link;  // \plain inside a link's text keeps the link
        g.chars = plain;
        break;
    }
    case RtfOp::Bold: g.chars.bold = on; break;
    case RtfOp::Italic: g.chars.italic = on; break;
    case RtfOp::Underline:
        g.chars.underline =
            on ? QTextCharFormat::UnderlineStyle(action.value) : QTextCharFormat::NoUnderline;
        break;
    case RtfOp::Strike: g.chars.strike = on; break;
    case RtfOp::VerticalAlign:
        g.chars.vertical = on ? QTextCharFormat::VerticalAlignment(action.value)
                              : QTextCharFormat::AlignNormal;
        break;
    case RtfOp::Caps: g.chars.caps = on ? QFont::Capitalization(action.value) : QFont::MixedCase; break;
    case RtfOp::Hidden: g.chars.hidden = on; break;
    case RtfOp::FontSize:
        // Example: \fs or \fs0 gives 24 half-points (12 pt); \fs100000 is capped at 3276 (1638
        // pt).
        g.chars.halfPoints = token.hasParam && param > 0 ? std::min(param, 3276) : 24;
        break;
    case RtfOp::Foreground: g.chars.foreground = param; break;
    case RtfOp::Background: g.chars.background = param; break;
    case RtfOp::ParagraphDefaults: g.para = ParaState{}; break;
    case RtfOp::Paragraph:
        // Paragraph words outside page text (for example in a field instruction) insert nothing.
        if (g.dest != Dest::Text) break;
        // Cells are separated by tabs; the last cell of a row needs none.
        if (action.value == 1 && document_.characterAt(cursor_.position() - 1) == u'\t')
            cursor_.deletePreviousChar();
        newParagraph();
        break;
    case RtfOp::Align: g.para.align = Qt::Alignment(action.value); break;
    case RtfOp::LeftIndent: g.para.left = boundTwips(param); break;
    case RtfOp::RightIndent: g.para.right = boundTwips(param); break;
    case RtfOp::FirstIndent: g.para.first = boundTwips(param); break;
    case RtfOp::SpaceBefore: g.para.before = boundTwips(param); break;
    case RtfOp::SpaceAfter: g.para.after = boundTwips(param); break;
    case RtfOp::LineSpacing: g.para.lineSpacing = boundTwips(param); break;
    case RtfOp::LineMultiple: g.para.lineMultiple = on; break;
    case RtfOp::TabKind: g.para.nextTab = QTextOption::TabType(action.value); break;
    case RtfOp::TabStop: {
        // Stops beyond the limit are dropped so the format cannot grow with the input.
        if (g.para.tabs.size() >= kMaxTabStops) break;
        // A decimal tab aligns on '.'.
        const QChar delimiter = g.para.nextTab == QTextOption::DelimiterTab ? u'.' : QChar();
        g.para.tabs.append(QTextOption::Tab(twipsToPixels(boundTwips(param)), g.para.nextTab, delimiter));
        // A tab kind word applies only to the next stop; later stops are left tabs again.
        g.para.nextTab = QTextOption::LeftTab;
        break;
    }
    case RtfOp::RightToLeft: g.para.rightToLeft = action.value != 0; break;
    case RtfOp::Char: appendChar(char32_t(action.value)); break;
    case RtfOp::Unicode:
        if (!token.hasParam) break;
        appendUnicode(param);
        fallbackLeft_ = g.unicodeSkip;
        break;
    }
}

void RtfBuilder::handleSymbol(char symbol) {
    switch (symbol) {
    case '\\':
    case '{':
    // Escaped \, { and } are literal bytes and go through the code page like other text.
    case '}': handleBytes(QByteArrayView(&symbol, 1), true); break;
    case '~': appendChar(0x00A0); break;  // no-break space
    case '-': appendChar(0x00AD); break;  // soft hyphen
    case '_': appendChar(0x2011); break;  // no-break hyphen
    case '\t': appendChar('\t'); break;
    default: break;                       // \: \| and anything unknown
    }
}

// Plain bytes and \'hh escapes. In the tables they are names and separators;
// in a picture, hex digits; elsewhere code-page text.
void RtfBuilder::handleBytes(QByteArrayView bytes, bool escaped) {
    Group& g = groups_.back();
    switch (g.dest) {
    case Dest::Picture:
        // Escaped bytes in a picture are not hex digits and are ignored, as are non-hex characters
        // in the loop below.
        if (escaped || !picture_) return;
        for (const char c : bytes) {
            int nibble = -1;
            if (c >= '0' && c <= '9') nibble = c - '0';
            else if (c >= 'a' && c <= 'f') nibble = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') nibble = c - 'A' + 10;
            if (nibble < 0) continue;
            // Example: the digits "4A" append the byte 0x4A; an unpaired last digit is left in
            // highNibble.
            if (picture_->highNibble < 0) {
                picture_->highNibble = nibble;
            } else {
                picture_->data.append(char(picture_->highNibble * 16 + nibble));
                picture_->highNibble = -1;
            }
        }
        return;
    case Dest::ColorTable:
        // Each ';' ends one colour entry; other bytes between components are ignored.
        for (const char c : bytes)
            if (c == ';') finishColor();
        return;
    case Dest::FontTable:
        if (fontEntry_ < 0) return;
        for (const char c : bytes) {
            // Only an unescaped ';' ends the name; a \'3b stays part of it.
            if (c == ';' && !escaped) finishFontEntry();
            if (fontEntry_ < 0) return;  // text after the name's ';' is ignored
            // Control bytes such as line breaks inside the table are dropped.
            if (uchar(c) >= 0x20) bytes_.append(c);
        }
        return;
    default:
        // With no sink (hidden text, other destinations) the bytes are dropped before buffering.
        if (!sink()) return;
        // A high surrogate followed by byte text gets U+FFFD so the order of characters is kept.
        if (highSurrogate_) dropLoneSurrogate();
        for (const char c : bytes)
            if (uchar(c) >= 0x20 || c == '\t') bytes_.append(c);
        return;
    }
}

// \uN: N is a signed 16-bit UTF-16 unit; pairs of surrogates make one character.
void RtfBuilder::appendUnicode(int value) {
    if (value < 0) value += 65536;
    if (value < 0 || value > 0xFFFF) value = 0xFFFD;
    const auto unit = char16_t(value);
    if (QChar::isHighSurrogate(unit)) {
        if (highSurrogate_) dropLoneSurrogate();
        highSurrogate_ = unit;
        return;
    }
    if (QChar::isLowSurrogate(unit)) {
        // A low surrogate with no high one before it becomes U+FFFD.
        if (!highSurrogate_) {
            appendChar(0xFFFD);
            return;
        }
        const char32_t c = QChar::surrogateToUcs4(highSurrogate_, unit);
        highSurrogate_ = 0;
        appendChar(c);
        return;
    }
    appendChar(unit);
}

void RtfBuilder::appendChar(char32_t c) {
    if (highSurrogate_) dropLoneSurrogate();
    QString* text = sink();
    if (!text) return;
    // Buffered code-page bytes are decoded first so that they stay before this character.
    flushBytes();
    if (c > 0xFFFF) {
        *text += QChar(QChar::highSurrogate(c));
        *text += QChar(QChar::lowSurrogate(c));
    } else {
        *text += QChar(char16_t(c));
    }
}

void RtfBuilder::dropLoneSurrogate() {
    // Cleared before appendChar, which would otherwise call back here.
    highSurrogate_ = 0;
    appendChar(0xFFFD);
}

// Where the text of the current group goes; null where text is dropped.
QString* RtfBuilder::sink() {
    const Group& g = groups_.back();
    switch (g.dest) {
    // Hidden text has no sink and is dropped.
    case Dest::Text: return g.chars.hidden ? nullptr : &run_;
    case Dest::FieldInstruction:
        return fields_.empty() ? nullptr : &fields_.back().instruction;
    case Dest::FontTable: return fontEntry_ >= 0 ? &fontName_ : nullptr;
    default: return nullptr;
    }
}

// A font's \cpg wins, then the code page of its charset, then the document's; in the font table
// the entry being defined decides, so a name decodes in its own code page.
int RtfBuilder::codePage() const {
    const Group& g = groups_.back();
    const int number = g.dest == Dest::FontTable ? fontEntry_
                       : g.chars.font >= 0      ? g.chars.font
                                                : defaultFont_;
    const auto font = fonts_.find(number);
    if (font != fonts_.end()) {
        if (font->second.codePage > 0) return font->second.codePage;
        if (const int fromCharset = rtfCharsetCodePage(font->second.charset)) return fromCharset;
    }
    return codePage_;
}

void RtfBuilder::flushBytes() {
    if (bytes_.isEmpty()) return;
    // With no sink the buffered bytes are discarded.
    if (QString* text = sink()) *text += codePages_.decode(bytes_, codePage());
    bytes_.clear();
}

void RtfBuilder::flushRun() {
    if (groups_.empty()) return;
    flushBytes();
    if (run_.isEmpty()) return;
    // The run takes the format of the innermost group, the one whose text it is.
    cursor_.insertText(run_, charFormat(groups_.back().chars));
    run_.clear();
    endsWithParagraphMark_ = false;
}

// A paragraph takes the paragraph properties in force at its \par.
void RtfBuilder::newParagraph() {
    // The format is set on the finished block before the break; insertBlock gives the new block
    // the same format, to be replaced at its own \par or at the end.
    cursor_.setBlockFormat(blockFormat(groups_.back().para));
    cursor_.insertBlock();
    endsWithParagraphMark_ = true;
}

void RtfBuilder::finishFontEntry() {
    flushBytes();
    const QString name = fontName_.trimmed();
    // An overlong name is stored empty, and charFormat then sets no family.
    fonts_[fontEntry_].name = name.size() <= kMaxFontName ? name : QString();
    fontName_.clear();
    fontEntry_ = -1;
}

void RtfBuilder::finishColor() {
    // Example: "\red255\green0\blue0;" adds red; a ";" alone adds nullopt, and no colour is set
    // for it.
    colors_.push_back(rgbGiven_ ? std::optional(QColor(rgb_[0], rgb_[1], rgb_[2])) : std::nullopt);
    rgb_[0] = rgb_[1] = rgb_[2] = 0;
    rgbGiven_ = false;
}

void RtfBuilder::finishPicture(const Group& group) {
    Picture picture = std::move(*picture_);
    picture_.reset();
    // Pictures of other kinds are dropped here, after their data has already been read.
    if (picture.kind != kRtfPicturePng && picture.kind != kRtfPictureJpeg) return;
    // The size comes from the picture's header, before anything is decoded:
    // a few bytes of compressed data can claim a huge picture.
    QBuffer buffer(&picture.data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, picture.kind == kRtfPicturePng ? "png" : "jpeg");
    if (!reader.canRead()) return;
    const QSize size = reader.size();
    // The budget is checked against the header's size and then reduced by the decoded image's
    // size.
    if (!size.isValid() || qint64(size.width()) * size.height() > pixelsLeft_) return;
    const QImage image = reader.read();
    if (image.isNull()) return;
    pixelsLeft_ -= qint64(image.width()) * image.height();

    // Example: \picwgoal1440 with \picscalex50 gives 96 * 50 / 100 = 48 pixels; with no goal, a
    // 200-pixel-wide image at scale 100 stays 200. Scale 0 is raised to 1 %, and the result is
    // kept within 1..20000 pixels.
    const auto scaled = [&](int goal, int own, int scale) {
        scale = std::clamp(scale, 1, 10000);
        const double length = goal > 0 ? twipsToPixels(goal) * scale / 100.0 : own * scale / 100.0;
        return std::clamp(length, 1.0, 20000.0);
    };
    ++pictureCount_;
    // Names are numbered from 1 in reading order, so each picture of the document has its own
    // resource.
    const QString name = QStringLiteral("rtf-picture-%1").arg(pictureCount_);
    document_.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    // The group's character format is merged in, so a picture inside a hyperlink's result becomes
    // an anchor too.
    format.merge(charFormat(group.chars));
    format.setName(name);
    format.setWidth(scaled(picture.size[kRtfGoalW], image.width(), picture.size[kRtfScaleX]));
    format.setHeight(scaled(picture.size[kRtfGoalH], image.height(), picture.size[kRtfScaleY]));
    cursor_.insertImage(format);
    endsWithParagraphMark_ = false;
}

// The last paragraph: its properties are those in force at the end. A
// paragraph mark at the very end closes the last paragraph and opens none.
void RtfBuilder::finishDocument() {
    if (groups_.empty()) return;
    flushRun();
    // After a trailing \par the empty block it opened is removed; a document with a single block
    // has nothing to remove.
    if (endsWithParagraphMark_ && document_.blockCount() > 1) cursor_.deletePreviousChar();
    else cursor_.setBlockFormat(blockFormat(groups_.back().para));
}

std::optional<QColor> RtfBuilder::color(int index) const {
    // Indexes below 0 (no colour given) or past the table give nullopt, and no colour is set.
    if (index < 0 || std::size_t(index) >= colors_.size()) return std::nullopt;
    return colors_[std::size_t(index)];
}

QTextCharFormat RtfBuilder::charFormat(const CharState& chars) const {
    QTextCharFormat format;
    // Text with no \f uses the default font number.
    const auto font = fonts_.find(chars.font >= 0 ? chars.font : defaultFont_);
    if (font != fonts_.end() && !font->second.name.isEmpty()) {
        format.setFontFamilies(QStringList{font->second.name});
        if (font->second.hint != QFont::AnyStyle) format.setFontStyleHint(font->second.hint);
    }
    // Example: 24 half-points give 12 pt.
    format.setFontPointSize(chars.halfPoints / 2.0);
    format.setFontWeight(chars.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(chars.italic);
    format.setUnderlineStyle(chars.underline);
    format.setFontStrikeOut(chars.strike);
    format.setVerticalAlignment(chars.vertical);
    if (chars.caps != QFont::MixedCase) format.setFontCapitalization(chars.caps);
    if (const auto foreground = color(chars.foreground)) format.setForeground(*foreground);
    if (const auto background = color(chars.background)) format.setBackground(*background);
    if (chars.link >= 0) {
        const RtfLink& link = links_[std::size_t(chars.link)];
        // The link format is merged over the file's look; anchor and href are set after it, so
        // they are always present.
        format.merge(options_.linkFormat);
        format.setAnchor(true);
        format.setAnchorHref(link.href);
        if (!link.toolTip.isEmpty()) format.setToolTip(link.toolTip);
    }
    return format;
}

QTextBlockFormat RtfBuilder::blockFormat(const ParaState& para) {
    QTextBlockFormat format;
    format.setAlignment(para.align);
    // Margins and spacing below zero become 0; the first-line indent may stay negative for hanging
    // indents.
    format.setLeftMargin(std::max(0.0, twipsToPixels(para.left)));
    format.setRightMargin(std::max(0.0, twipsToPixels(para.right)));
    format.setTextIndent(twipsToPixels(para.first));
    format.setTopMargin(std::max(0.0, twipsToPixels(para.before)));
    format.setBottomMargin(std::max(0.0, twipsToPixels(para.after)));
    // Example: \sl360\slmult1 gives 150 % line height; \sl360 alone gives at least 24 pixels;
    // \sl-240 gives exactly 16 pixels.
    if (para.lineSpacing > 0 && para.lineMultiple)
        format.setLineHeight(para.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    else if (para.lineSpacing > 0)
        format.setLineHeight(twipsToPixels(para.lineSpacing), QTextBlockFormat::MinimumHeight);
    else if (para.lineSpacing < 0)
        format.setLineHeight(twipsToPixels(-para.lineSpacing), QTextBlockFormat::FixedHeight);
    if (!para.tabs.isEmpty()) format.setTabPositions(para.tabs);
    if (para.rightToLeft) format.setLayoutDirection(Qt::RightToLeft);
    return format;
}

}  // namespace

bool readRtf(const QByteArray& rtf, QTextDocument& into, const RtfOptions& options) {
    // Cleared first, so a false return leaves the document empty.
    into.clear();
    QByteArrayView data(rtf);
    // A UTF-8 byte order mark and leading blanks before "{\rtf" are accepted.
    if (data.startsWith("\xEF\xBB\xBF")) data = data.sliced(3);
    while (!data.isEmpty() && QChar::isSpace(uchar(data.front()))) data = data.sliced(1);
    if (!data.startsWith("{\\rtf")) return false;

    // Undo is off while reading so the inserted content does not fill the undo stack; the caller's
    // setting is restored afterwards.
    const bool undo = into.isUndoRedoEnabled();
    into.setUndoRedoEnabled(false);
    RtfBuilder(into, options).read(data);
    into.setUndoRedoEnabled(undo);
    return true;
}

bool readRtfFile(const QString& path, QTextDocument& into, const RtfOptions& options) {
    QFile file(path);
    // The document is cleared here as well, since readRtf is never reached.
    if (!file.open(QIODevice::ReadOnly)) {
        into.clear();
        return false;
    }
    return readRtf(file.readAll(), into, options);
}
