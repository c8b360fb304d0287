/*
 * Turns raw RTF bytes into tokens, tells the reader which control words it acts on, reads
 * HYPERLINK field instructions and decodes code-page text. RtfLexer walks a byte view it does not
 * own, so every token's text points into the caller's buffer. rtfWordAction looks names up in one
 * table built on first use. rtfHyperlink splits the field instruction with fieldArguments before
 * it picks out the target and switches. RtfCodePages keeps one decoder per code page for the life
 * of the object, including a record of pages Qt cannot decode.
 */
#include "platform/rtf_syntax.h"

#include "util/encoding.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QTextCharFormat>
#include <QTextOption>

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

// ASCII-only tests, so bytes of other code pages never count as letters or digits in control
// words.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Returns -1 for any non-hex byte, which the caller uses to reject a malformed `\'`.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Longest control word name the format allows; longer names are cut.
constexpr qsizetype kMaxWordLength = 32;

const std::unordered_map<std::string_view, RtfWordAction>& wordActions() {
    using O = RtfOp;
    using U = QTextCharFormat::UnderlineStyle;
    static const std::unordered_map<std::string_view, RtfWordAction> table = {
        // The document and the destinations it shows.
        {"ansi", {O::CodePage, 1252}}, {"mac", {O::CodePage, 10000}},
        {"pc", {O::CodePage, 437}}, {"pca", {O::CodePage, 850}}, {"ansicpg", {O::CodePage}},
        {"deff", {O::DefaultFont}}, {"uc", {O::UnicodeSkip}},
        {"fonttbl", {O::FontTable}}, {"colortbl", {O::ColorTable}},
        {"field", {O::Field}}, {"fldinst", {O::FieldInstruction, 0, true}},
        {"fldrslt", {O::FieldResult}},
        {"pict", {O::Picture}}, {"pngblip", {O::PictureKind, kRtfPicturePng}},
        {"jpegblip", {O::PictureKind, kRtfPictureJpeg}},
        {"emfblip", {O::PictureKind, kRtfPictureOther}},
        {"wmetafile", {O::PictureKind, kRtfPictureOther}},
        {"macpict", {O::PictureKind, kRtfPictureOther}},
        {"pmmetafile", {O::PictureKind, kRtfPictureOther}},
        {"dibitmap", {O::PictureKind, kRtfPictureOther}},
        {"wbitmap", {O::PictureKind, kRtfPictureOther}},
        {"picw", {O::PictureSize, kRtfPicW}}, {"pich", {O::PictureSize, kRtfPicH}},
        {"picwgoal", {O::PictureSize, kRtfGoalW}}, {"pichgoal", {O::PictureSize, kRtfGoalH}},
        {"picscalex", {O::PictureSize, kRtfScaleX}}, {"picscaley", {O::PictureSize, kRtfScaleY}},
        {"shppict", {O::KeepGroup, 0, true}},
        {"upr", {O::UnicodeAlternative}}, {"ud", {O::UnicodePart, 0, true}},
        // Destinations whose text is not part of the page.
        {"stylesheet", {O::SkipGroup}}, {"info", {O::SkipGroup}},
        {"header", {O::SkipGroup}}, {"headerl", {O::SkipGroup}},
        {"headerr", {O::SkipGroup}}, {"headerf", {O::SkipGroup}},
        {"footer", {O::SkipGroup}}, {"footerl", {O::SkipGroup}},
        {"footerr", {O::SkipGroup}}, {"footerf", {O::SkipGroup}},
        {"footnote", {O::SkipGroup}}, {"annotation", {O::SkipGroup}},
        {"nonshppict", {O::SkipGroup}}, {"pn", {O::SkipGroup}},
        {"pntxta", {O::SkipGroup}}, {"pntxtb", {O::SkipGroup}},
        {"listtable", {O::SkipGroup}}, {"listoverridetable", {O::SkipGroup}},
        {"revtbl", {O::SkipGroup}}, {"rsidtbl", {O::SkipGroup}},
        {"filetbl", {O::SkipGroup}}, {"template", {O::SkipGroup}},
        {"xe", {O::SkipGroup}}, {"tc", {O::SkipGroup}}, {"txe", {O::SkipGroup}},
        {"rxe", {O::SkipGroup}}, {"objdata", {O::SkipGroup}}, {"objclass", {O::SkipGroup}},
        {"objname", {O::SkipGroup}}, {"shpinst", {O::SkipGroup}},
        {"fldtype", {O::SkipGroup}}, {"private", {O::SkipGroup}},
        // Font table.
        {"f", {O::Font}}, {"fcharset", {O::FontCharset}}, {"cpg", {O::FontCodePage}},
        {"fnil", {O::FontFamily, QFont::AnyStyle}}, {"froman", {O::FontFamily, QFont::Serif}},
        {"fswiss", {O::FontFamily, QFont::SansSerif}},
        {"fmodern", {O::FontFamily, QFont::TypeWriter}},
        {"fscript", {O::FontFamily, QFont::Cursive}},
        {"fdecor", {O::FontFamily, QFont::Decorative}},
        {"ftech", {O::FontFamily, QFont::AnyStyle}},
        {"red", {O::Red}}, {"green", {O::Green}}, {"blue", {O::Blue}},
        // Characters.
        {"plain", {O::Plain}}, {"b", {O::Bold}}, {"i", {O::Italic}},
        {"ul", {O::Underline, U::SingleUnderline}}, {"ulw", {O::Underline, U::SingleUnderline}},
        {"uldb", {O::Underline, U::SingleUnderline}}, {"ulth", {O::Underline, U::SingleUnderline}},
        {"uld", {O::Underline, U::DotLine}}, {"ulthd", {O::Underline, U::DotLine}},
        {"uldash", {O::Underline, U::DashUnderline}}, {"uldashd", {O::Underline, U::DashUnderline}},
        {"uldashdd", {O::Underline, U::DashUnderline}}, {"ulldash", {O::Underline, U::DashUnderline}},
        {"ulthdash", {O::Underline, U::DashUnderline}},
        {"ulthldash", {O::Underline, U::DashUnderline}},
        {"ulwave", {O::Underline, U::WaveUnderline}}, {"ulhwave", {O::Underline, U::WaveUnderline}},
        {"ululdbwave", {O::Underline, U::WaveUnderline}},
        {"ulnone", {O::Underline, U::NoUnderline}},
        {"strike", {O::Strike}}, {"striked", {O::Strike}},
        {"super", {O::VerticalAlign, QTextCharFormat::AlignSuperScript}},
        {"sub", {O::VerticalAlign, QTextCharFormat::AlignSubScript}},
        {"nosupersub", {O::VerticalAlign, QTextCharFormat::AlignNormal}},
        {"caps", {O::Caps, QFont::AllUppercase}}, {"scaps", {O::Caps, QFont::SmallCaps}},
        {"v", {O::Hidden}}, {"fs", {O::FontSize}}, {"cf", {O::Foreground}},
        {"highlight", {O::Background}}, {"cb", {O::Background}}, {"chcbpat", {O::Background}},
        // Paragraphs.
        {"pard", {O::ParagraphDefaults}}, {"par", {O::Paragraph}}, {"row", {O::Paragraph, 1}},
        {"nestrow", {O::Paragraph, 1}}, {"sect", {O::Paragraph}}, {"page", {O::Paragraph}},
        {"ql", {O::Align, Qt::AlignLeft}}, {"qc", {O::Align, Qt::AlignHCenter}},
        {"qr", {O::Align, Qt::AlignRight}}, {"qj", {O::Align, Qt::AlignJustify}},
        {"qd", {O::Align, Qt::AlignJustify}},
        {"li", {O::LeftIndent}}, {"lin", {O::LeftIndent}}, {"ri", {O::RightIndent}},
        {"rin", {O::RightIndent}}, {"fi", {O::FirstIndent}}, {"sb", {O::SpaceBefore}},
        {"sa", {O::SpaceAfter}}, {"sl", {O::LineSpacing}}, {"slmult", {O::LineMultiple}},
        {"tqr", {O::TabKind, QTextOption::RightTab}}, {"tqc", {O::TabKind, QTextOption::CenterTab}},
        {"tqdec", {O::TabKind, QTextOption::DelimiterTab}}, {"tx", {O::TabStop}},
        {"rtlpar", {O::RightToLeft, 1}}, {"ltrpar", {O::RightToLeft, 0}},
        // Special characters.
        {"tab", {O::Char, '\t'}}, {"cell", {O::Char, '\t'}}, {"nestcell", {O::Char, '\t'}},
        {"line", {O::Char, QChar::LineSeparator}},
        {"emdash", {O::Char, 0x2014}}, {"endash", {O::Char, 0x2013}},
        {"emspace", {O::Char, 0x2003}}, {"enspace", {O::Char, 0x2002}},
        {"qmspace", {O::Char, 0x2005}}, {"bullet", {O::Char, 0x2022}},
        {"lquote", {O::Char, 0x2018}}, {"rquote", {O::Char, 0x2019}},
        {"ldblquote", {O::Char, 0x201C}}, {"rdblquote", {O::Char, 0x201D}},
        {"zwj", {O::Char, 0x200D}}, {"zwnj", {O::Char, 0x200C}},
        {"ltrmark", {O::Char, 0x200E}}, {"rtlmark", {O::Char, 0x200F}},
        {"u", {O::Unicode}},
    };
    return table;
}

// One argument of a field instruction. quoted tells a quoted `"\l"` apart from the switch `\l`.
struct FieldArgument {
    QString text;
    bool quoted = false;
};

// Splits on whitespace, but a double-quoted run is one argument with the quotes removed. For
// example `HYPERLINK "a b" \l x` gives four arguments: HYPERLINK, `a b` (quoted), `\l` and x.
QList<FieldArgument> fieldArguments(const QString& instruction) {
    QList<FieldArgument> args;
    qsizetype i = 0;
    const qsizetype n = instruction.size();
    while (i < n) {
        while (i < n && instruction[i].isSpace()) ++i;
        if (i >= n) break;
        FieldArgument arg;
        if (instruction[i] == u'"') {
            arg.quoted = true;
            for (++i; i < n && instruction[i] != u'"'; ++i) {
                // Inside quotes a backslash escapes a backslash or a quote.
                if (instruction[i] == u'\\' && i + 1 < n &&
                    (instruction[i + 1] == u'\\' || instruction[i + 1] == u'"'))
                    ++i;
                arg.text += instruction[i];
            }
            // With no closing quote, i ends at n + 1. The outer `i < n` test still stops the loop,
            // and the argument keeps the text up to the end.
            ++i;  // the closing quote
        } else {
            while (i < n && !instruction[i].isSpace()) arg.text += instruction[i++];
        }
        // An empty pair of quotes still adds an argument, with empty text and quoted set.
        args.append(arg);
    }
    return args;
}

}  // namespace

// Any byte sequence yields tokens, and End repeats once the input is used up. CR and LF between
// tokens are dropped here and end Text runs, so they never reach the reader.
RtfToken RtfLexer::next() {
    const qsizetype n = data_.size();
    while (pos_ < n && (data_[pos_] == '\r' || data_[pos_] == '\n')) ++pos_;
    RtfToken token;
    if (pos_ >= n) return token;

    const char c = data_[pos_];
    if (c == '{' || c == '}') {
        ++pos_;
        token.kind = c == '{' ? RtfToken::GroupOpen : RtfToken::GroupClose;
        return token;
    }
    if (c != '\\') {
        const qsizetype start = pos_;
        while (pos_ < n) {
            const char d = data_[pos_];
            if (d == '\\' || d == '{' || d == '}' || d == '\r' || d == '\n') break;
            ++pos_;
        }
        token.kind = RtfToken::Text;
        token.text = data_.sliced(start, pos_ - start);
        return token;
    }

    ++pos_;  // the backslash
    // A lone backslash at the very end returns the default End token, with pos_ already at the
    // end.
    if (pos_ >= n) return token;
    const char d = data_[pos_];
    if (isLetter(d)) {
        const qsizetype start = pos_;
        while (pos_ < n && isLetter(data_[pos_])) ++pos_;
        token.kind = RtfToken::Word;
        // All letters are consumed even past 32, so an overlong name cuts its tail without
        // spilling it as text.
        token.text = data_.sliced(start, std::min(pos_ - start, kMaxWordLength));
        bool negative = false;
        // A dash counts as a sign only when a digit follows. In `\b-x`, the dash stays for the
        // next Text token.
        if (pos_ + 1 < n && data_[pos_] == '-' && isDigit(data_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        if (pos_ < n && isDigit(data_[pos_])) {
            long long value = 0;
            while (pos_ < n && isDigit(data_[pos_])) {
                // Once value passes INT_MAX, further digits are consumed but not added, so the
                // long long cannot overflow. For example `\fs99999999999` clamps to INT_MAX, and
                // `-2147483648` reaches exactly INT_MIN.
                if (value <= INT_MAX) value = value * 10 + (data_[pos_] - '0');
                ++pos_;
            }
            if (negative) value = -value;
            token.hasParam = true;
            token.param = int(std::clamp<long long>(value, INT_MIN, INT_MAX));
        }
        // The single space after the name or number is eaten before `\bin` slices its data, so the
        // raw bytes start right after that delimiter.
        if (pos_ < n && data_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word
        // `\bin0` and a bare `\bin` stay ordinary Word tokens. The length is cut to the bytes
        // left, so a short file gives a shorter Binary token.
        if (token.text == "bin" && token.hasParam && token.param > 0) {
            const qsizetype length = std::min<qsizetype>(token.param, n - pos_);
            token.kind = RtfToken::Binary;
            token.text = data_.sliced(pos_, length);
            pos_ += length;
        }
        return token;
    }

    ++pos_;
    // For CR LF only the CR is taken here; the LF is skipped by the loop at the top of the next
    // call.
    if (d == '\r' || d == '\n') {  // a backslash before a line end is a paragraph mark
        token.kind = RtfToken::Word;
        token.text = "par";
        return token;
    }
    // If fewer than two bytes remain or either is not hex, this falls through to a Symbol `'`. The
    // bytes after it then lex as Text.
    if (d == '\'' && pos_ + 1 < n) {
        const int high = hexValue(data_[pos_]);
        const int low = hexValue(data_[pos_ + 1]);
        if (high >= 0 && low >= 0) {
            pos_ += 2;
            token.kind = RtfToken::Byte;
            // For example `\'e9` gives high 14 and low 9, so 14 * 16 + 9 = 233.
            token.symbol = char(high * 16 + low);
            return token;
        }
    }
    token.kind = RtfToken::Symbol;
    token.symbol = d;
    return token;
}

// The match is exact and case-sensitive. The table's keys view string literals, so the returned
// pointer stays valid for the whole program.
const RtfWordAction* rtfWordAction(QByteArrayView name) {
    const auto& table = wordActions();
    const auto found = table.find(std::string_view(name.data(), std::size_t(name.size())));
    return found == table.end() ? nullptr : &found->second;
}

std::optional<RtfLink> rtfHyperlink(const QString& instruction) {
    const QList<FieldArgument> args = fieldArguments(instruction);
    // Only the first argument decides the field type, compared without case. Any other field gives
    // nothing.
    if (args.isEmpty() || args[0].text.compare(u"HYPERLINK", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    QString target, location;
    RtfLink link;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const FieldArgument& arg = args[i];
        // A quoted argument that starts with a backslash is treated as text, not as a switch.
        if (!arg.quoted && arg.text.startsWith(u'\\')) {
            const QString name = arg.text.mid(1).toLower();
            // `\l`, `\o` and `\t` each consume the next argument. The value of `\t` is dropped,
            // and other switches are skipped on their own.
            if ((name == u"l" || name == u"o" || name == u"t") && i + 1 < args.size()) {
                const QString& value = args[++i].text;
                if (name == u"l") location = value;
                if (name == u"o") link.toolTip = value;
            }
            continue;
        }
        // Only the first non-switch argument becomes the target; later ones are ignored.
        if (target.isEmpty()) target = arg.text;
    }
    // For example, target `a.htm` with `\l "s"` gives `a.htm#s`, and `\l "s"` alone gives `#s`.
    link.href = location.isEmpty() ? target : target + u'#' + location;
    if (link.href.isEmpty()) return std::nullopt;
    return link;
}

// Maps a font's charset number to a code page. For example 204 gives 1251, and any unlisted
// charset gives 0.
int rtfCharsetCodePage(int charset) {
    switch (charset) {
    case 0: return 1252;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;
    }
}

QString RtfCodePages::decode(QByteArrayView bytes, int codePage) {
    // 1252 never reaches Qt; it always uses the built-in conversion at the end.
    if (codePage != 1252) {
        auto found = decoders_.find(codePage);
        if (found == decoders_.end()) {
            std::optional<QStringDecoder> decoder;
            // For 65001 the UTF-8 decoder is valid from the start, so the name loop below breaks
            // at once.
            if (codePage == 65001) decoder.emplace(QStringConverter::Utf8);
            const QByteArray number = QByteArray::number(codePage);
            // Names are tried in order: for 437 these are `windows-437`, `cp437` and then
            // `IBM437`, while 10000 starts with `macintosh`.
            const QByteArray names[] = {codePage == 10000 ? "macintosh" : "windows-" + number,
                                        "cp" + number, "IBM" + number};
            for (const QByteArray& name : names) {
                // Checking before each emplace keeps the first valid decoder. The last name tried
                // is checked after the loop.
                if (decoder && decoder->isValid()) break;
                decoder.emplace(name.constData());
            }
            if (decoder && !decoder->isValid()) decoder.reset();
            // A failed lookup is cached as an empty optional, so Qt is asked about each code page
            // at most once per RtfCodePages.
            found = decoders_.emplace(codePage, std::move(decoder)).first;
        }
        if (found->second) {
            // Resetting the decoder makes each call decode on its own, so a multibyte sequence cut
            // off in one call does not join the next call's bytes.
            found->second->resetState();
            return found->second->decode(bytes);
        }
    }
    // Windows-1252, also for code pages Qt cannot decode.
    const std::string_view view(bytes.data(), std::size_t(bytes.size()));
    // QString::fromStdString reads its input as UTF-8, which is what windows1252ToUtf8 is expected
    // to produce.
    return QString::fromStdString(windows1252ToUtf8(view));
}
