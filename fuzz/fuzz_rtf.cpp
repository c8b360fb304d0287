// Fuzz target: the RTF reader and its lexer, over the input bytes as an RTF
// file.
//
// Checked: the lexer makes progress on every token, its tokens lie inside the
// data and its control words are at most 32 letters; Windows-1252 text
// decodes to one character per byte; a file the reader refuses leaves the
// document empty; in a document read, links keep to 8192 characters, a
// paragraph to 64 tab stops, font names to 256 characters and all pictures
// together to 64 Mi pixels.

#include "fuzz_qt_support.h"
#include "fuzz_support.h"

#include "platform/rtf_reader.h"
#include "platform/rtf_syntax.h"

#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>
#include <QVariant>

#include <cstdint>

namespace {

bool inside(QByteArrayView part, QByteArrayView whole) {
    return part.isEmpty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

void lex(QByteArrayView data) {
    using fuzz::require;
    RtfLexer lexer(data);
    qsizetype tokens = 0;
    for (RtfToken token = lexer.next(); token.kind != RtfToken::End; token = lexer.next()) {
        require(++tokens <= data.size());
        switch (token.kind) {
        case RtfToken::Word:
            require(!token.text.isEmpty() && token.text.size() <= 32);
            require(inside(token.text, data) || token.text == "par");  // a backslash before a line end
            for (const char c : token.text) require((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
            break;
        case RtfToken::Text:
            require(!token.text.isEmpty() && inside(token.text, data));
            require(!token.text.contains('\r') && !token.text.contains('\n'));
            break;
        case RtfToken::Binary: require(inside(token.text, data)); break;
        default: break;
        }
    }
    require(lexer.next().kind == RtfToken::End);
}

void checkDocument(const QTextDocument& document) {
    using fuzz::require;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        require(block.blockFormat().tabPositions().size() <= 64);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            require(format.anchorHref().size() <= 8192);
            for (const QString& family : format.fontFamilies().toStringList()) require(family.size() <= 256);
        }
    }
    qint64 pixels = 0;
    for (int n = 1;; ++n) {
        const QVariant picture = document.resource(QTextDocument::ImageResource,
                                                   QUrl(QStringLiteral("rtf-picture-%1").arg(n)));
        if (!picture.isValid()) break;
        const QImage image = picture.value<QImage>();
        require(!image.isNull());
        pixels += qint64(image.width()) * image.height();
    }
    require(pixels <= 64 * 1024 * 1024);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzz::require;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    lex(bytes);

    RtfCodePages codePages;
    const QByteArrayView sample = QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), 256));
    require(codePages.decode(sample, 1252).size() == sample.size());
    (void)codePages.decode(sample, size > 0 ? 437 + data[0] * 37 : 65001);
    if (const std::optional<RtfLink> link = rtfHyperlink(QString::fromLatin1(sample))) require(!link->href.isEmpty());

    QTextDocument document;
    document.setPlainText(QStringLiteral("left over"));
    if (!readRtf(bytes, document)) {
        require(document.isEmpty() && !bytes.startsWith("{\\rtf"));
        return 0;
    }
    checkDocument(document);
    return 0;
}
