/*
 * Tests readRtf and readRtfFile, which fill a QTextDocument from RTF bytes. They read inline RTF
 * snippets and fixture files, then compare the resulting page text, character and block formats,
 * link targets and picture resources. Helpers flatten the document into text with blocks joined by
 * '\n', find a fragment's position there and read the format or image at that position. Those
 * positions match document positions because a block boundary counts one character in both.
 * Further tests bound the reader: nesting depth, picture pixels, link and font-name length, tab
 * stops, every truncation of the fixtures and random input. The last test converts an HTML page
 * with soffice when it is installed.
 */
#include "platform/rtf_reader.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QtTest>

namespace {

// QFINDTESTDATA looks the fixture up relative to the test's source and build directories. A file
// that cannot be opened gives an empty array, which readRtf rejects and damagedInputNeverBreaks
// checks for.
QByteArray fixture(const char* name) {
    QFile file(QFINDTESTDATA(QStringLiteral("../fixtures/rtf/") + QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// The text of the page as stored: blocks joined by "\n", every other
// character (line separators, no-break spaces, U+FFFC for pictures) as it is.
QString pageText(const QTextDocument& document) {
    QStringList blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        blocks.append(block.text());
    // Joining, rather than adding '\n' after each block, leaves no separator after the last block.
    return blocks.join(u'\n');
}

QString textOf(const QByteArray& rtf) {
    QTextDocument document;
    // A marker that no page text in these tests equals, so a rejected read never passes as empty
    // text.
    if (!readRtf(rtf, document)) return QStringLiteral("<not RTF>");
    return pageText(document);
}

// The position of the first character of `fragment` on the page; -1 when missing.
int positionOf(const QTextDocument& document, const QString& fragment) {
    // indexOf works on the joined text. A QTextDocument counts one position per block boundary, as
    // the '\n' joins do, so the result is also a document position.
    return int(pageText(document).indexOf(fragment));
}

// The character format of the first character of `fragment`.
QTextCharFormat formatAt(const QTextDocument& document, const QString& fragment) {
    const int position = positionOf(document, fragment);
    if (position < 0) return {};
    // QTextCursor needs a non-const document; this cursor only reads.
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    // charFormat() returns the format of the character before the cursor, so position + 1 yields
    // the format of the fragment's first character. A missing fragment gives a default format
    // instead.
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

QTextBlockFormat blockAt(const QTextDocument& document, const QString& fragment) {
    // A missing fragment clamps to position 0, so it reads the first block's format rather than
    // failing.
    return document.findBlock(std::max(0, positionOf(document, fragment))).blockFormat();
}

// The image formats of the pictures on the page, in order.
QList<QTextImageFormat> imagesOf(const QTextDocument& document) {
    QList<QTextImageFormat> images;
    const QString text = pageText(document);
    for (int i = 0; i < text.size(); ++i) {
        // Each picture is one U+FFFC character, and the same +1 cursor step reads its image
        // format.
        if (text[i] != QChar::ObjectReplacementCharacter) continue;
        QTextCursor cursor(const_cast<QTextDocument*>(&document));
        cursor.setPosition(i + 1);
        images.append(cursor.charFormat().toImageFormat());
    }
    return images;
}

QImage resourceImage(const QTextDocument& document, const QString& name) {
    // Images are document resources stored under the name their image format carries; an unknown
    // name gives a null QImage.
    return document.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
}

}  // namespace

class RtfReaderTest : public QObject {
    Q_OBJECT

private slots:
    void onlyRtfIsRead_data();
    void onlyRtfIsRead();
    void missingFileIsNotRead();
    void characterFormatting();
    void tablesAndUnknownsAreSkipped();
    void paragraphs();
    void lastParagraphMark_data();
    void lastParagraphMark();
    void unicodeEscapes_data();
    void unicodeEscapes();
    void codePages_data();
    void codePages();
    void codePageFixture();
    void hyperlinks();
    void linkFormatOption();
    void pictures();
    void linkedPicture();
    void pictureBudget();
    void readingReplacesTheDocument();
    void deepNestingIsBounded();
    void damagedInputNeverBreaks();
    void hugeInput();
    void libreOfficeRoundTrip();
};

// A read succeeds only when the data starts with '{\rtf', after any blanks or a UTF-8 byte-order
// mark. RTF placed later in other text, as in the HTML row, does not count, nor does the cut
// '{\rt'.
void RtfReaderTest::onlyRtfIsRead_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("isRtf");
    QTest::addRow("empty") << QByteArray() << false;
    QTest::addRow("plain text") << QByteArray("Hello") << false;
    QTest::addRow("html") << QByteArray("<html><body>{\\rtf1 x}</body></html>") << false;
    QTest::addRow("brace only") << QByteArray("{\\rt") << false;
    QTest::addRow("minimal") << QByteArray("{\\rtf1 x}") << true;
    QTest::addRow("blanks before") << QByteArray(" \r\n\t{\\rtf1 x}") << true;
    QTest::addRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{\\rtf1 x}") << true;
}

void RtfReaderTest::onlyRtfIsRead() {
    QFETCH(QByteArray, data);
    QFETCH(bool, isRtf);
    QTextDocument document;
    // The old text shows what a read does to existing content: a successful read leaves only 'x',
    // and a failed one leaves the document empty.
    document.setPlainText(QStringLiteral("old"));
    QCOMPARE(readRtf(data, document), isRtf);
    QCOMPARE(pageText(document), isRtf ? QStringLiteral("x") : QString());
}

void RtfReaderTest::missingFileIsNotRead() {
    QTemporaryDir dir;
    QTextDocument document;
    document.setPlainText(QStringLiteral("old"));
    // A missing file fails like non-RTF data and also empties the document.
    QVERIFY(!readRtfFile(dir.filePath(QStringLiteral("NOPAGE.RTF")), document));
    QVERIFY(document.isEmpty());
}

void RtfReaderTest::characterFormatting() {
    QTextDocument document;
    QVERIFY(readRtfFile(QFINDTESTDATA("../fixtures/rtf/formatting.rtf"), document));
    QCOMPARE(pageText(document),
             QStringLiteral("Plain bold italic under struck red auto marked big mono small sans "
                            "x2 H2O allreset"));

    struct Expected {
        const char* fragment;
        bool bold, italic, underline, strike;
        double points;
        const char* family;
    };
    // Each row names a fragment and the expected format of its first character. indexOf finds
    // 'reset' inside 'allreset', so the last two rows check that the first 'a' is bold, italic and
    // underlined while the 'r' after 'all' is plain again.
    const Expected table[] = {
        {"Plain", false, false, false, false, 12, "Times New Roman"},
        {"bold", true, false, false, false, 12, "Times New Roman"},
        {"italic", false, true, false, false, 12, "Times New Roman"},
        {"under", false, false, true, false, 12, "Times New Roman"},
        {"struck", false, false, false, true, 12, "Times New Roman"},
        {"big", false, false, false, false, 20, "Times New Roman"},
        {"mono", false, false, false, false, 12, "Courier New"},
        {"small sans", false, false, false, false, 9, "Arial"},
        {"allreset", true, true, true, false, 12, "Times New Roman"},
        {"reset", false, false, false, false, 12, "Times New Roman"},
    };
    for (const Expected& e : table) {
        const QTextCharFormat format = formatAt(document, QString::fromLatin1(e.fragment));
        // `where` names the row in a failure message.
        const QByteArray where = e.fragment;
        QVERIFY2(format.fontWeight() == (e.bold ? QFont::Bold : QFont::Normal), where);
        QVERIFY2(format.fontItalic() == e.italic, where);
        QVERIFY2(format.fontUnderline() == e.underline, where);
        QVERIFY2(format.fontStrikeOut() == e.strike, where);
        // Point sizes are compared exactly.
        QVERIFY2(format.fontPointSize() == e.points, where);
        QVERIFY2(format.fontFamilies().toStringList() == QStringList{QString::fromLatin1(e.family)},
                 where);
    }
    // The monospaced font also carries the TypeWriter style hint.
    QCOMPARE(formatAt(document, QStringLiteral("mono")).fontStyleHint(), QFont::TypeWriter);
    QCOMPARE(formatAt(document, QStringLiteral("red")).foreground().color(), QColor(255, 0, 0));
    // An 'auto' colour sets no foreground at all, so the default text colour applies; likewise
    // text that is not highlighted has no background property.
    QVERIFY(!formatAt(document, QStringLiteral("auto")).hasProperty(QTextFormat::ForegroundBrush));
    QCOMPARE(formatAt(document, QStringLiteral("marked")).background().color(), QColor(255, 255, 0));
    QVERIFY(!formatAt(document, QStringLiteral("Plain")).hasProperty(QTextFormat::BackgroundBrush));
    // '2 H' finds the 2 of 'x2', which is superscript, and '2O' finds the 2 of 'H2O', which is
    // subscript. 'O' checks that the vertical alignment is reset after it.
    QCOMPARE(formatAt(document, QStringLiteral("2 H")).verticalAlignment(),
             QTextCharFormat::AlignSuperScript);
    QCOMPARE(formatAt(document, QStringLiteral("2O")).verticalAlignment(),
             QTextCharFormat::AlignSubScript);
    QCOMPARE(formatAt(document, QStringLiteral("O")).verticalAlignment(),
             QTextCharFormat::AlignNormal);
}

// The fixture above holds a style sheet, document information, a \*\generator,
// an unknown \* destination and unknown control words: none of their text
// shows. Here: the same for the other skipped destinations, and words that
// are not destinations leave the text alone.
void RtfReaderTest::tablesAndUnknownsAreSkipped() {
    QCOMPARE(textOf("{\\rtf1{\\header Head}{\\footer Foot}A{\\footnote\\chftn Note}B"
                    "{\\*\\bkmkstart mark}C{\\annotation remark}{\\xe index}\\unknownword12 D"
                    "{\\*\\shpinst{\\sp{\\sn text}{\\sv hidden}}}{\\pn{\\pntxtb bullet}}E}"),
             QStringLiteral("ABCDE"));
    // A font table without inner groups and a colour table without ';' at the end.
    QTextDocument document;
    // The colour table's empty first entry is colour 0, so \cf1 picks (0,128,0) even though the
    // last entry lacks its ';'.
    QVERIFY(readRtf("{\\rtf1{\\fonttbl\\f0\\fswiss Helvetica;\\f1\\fmodern Courier;}"
                    "{\\colortbl;\\red0\\green128\\blue0}\\f1\\cf1 Text}",
                    document));
    QCOMPARE(pageText(document), QStringLiteral("Text"));
    const QTextCharFormat format = formatAt(document, QStringLiteral("Text"));
    QCOMPARE(format.fontFamilies().toStringList(), QStringList{QStringLiteral("Courier")});
    QCOMPARE(format.foreground().color(), QColor(0, 128, 0));
}

void RtfReaderTest::paragraphs() {
    QTextDocument document;
    QVERIFY(readRtf(fixture("paragraphs.rtf"), document));
    // U+2028 is a line break inside one block, and the table row becomes a single block with a tab
    // between its cells.
    QCOMPARE(pageText(document),
             QStringLiteral("Left\nCentred\nRight\nJustified and indented\nOne\u2028Two\n"
                            "Name\tMiddle\tEnd\nLine and a half\nGroup centred\nA1\tB1\nAfter table"));
    QCOMPARE(document.blockCount(), 10);

    const struct {
        const char* fragment;
        Qt::Alignment alignment;
    } alignments[] = {
        {"Left", Qt::AlignLeft},           {"Centred", Qt::AlignHCenter},
        {"Right", Qt::AlignRight},         {"Justified", Qt::AlignJustify},
        {"One", Qt::AlignLeft},            {"Group centred", Qt::AlignHCenter},
        {"After table", Qt::AlignLeft},
    };
    // 'Group centred' checks an alignment set inside a group; 'After table' checks that the
    // paragraph after the table is left-aligned again.
    for (const auto& a : alignments)
        QVERIFY2(blockAt(document, QString::fromLatin1(a.fragment)).alignment() == a.alignment,
                 a.fragment);

    // Twips become pixels at 96 per inch.
    const QTextBlockFormat indented = blockAt(document, QStringLiteral("Justified"));
    // RTF gives lengths in twips, 1440 per inch, so at 96 pixels per inch one pixel is 15 twips:
    // 48 px comes from 720 twips and 24 px from 360. The negative indent hangs the first line out
    // to the left.
    QCOMPARE(indented.leftMargin(), 48.0);
    QCOMPARE(indented.rightMargin(), 24.0);
    QCOMPARE(indented.textIndent(), -24.0);
    QCOMPARE(indented.topMargin(), 16.0);
    QCOMPARE(indented.bottomMargin(), 8.0);
    QCOMPARE(blockAt(document, QStringLiteral("Centred")).leftMargin(), 0.0);

    const QList<QTextOption::Tab> tabs = blockAt(document, QStringLiteral("Name")).tabPositions();
    QCOMPARE(tabs.size(), 2);
    // 96 px is 1440 twips and 288 px is 4320; the stops keep their order and the second is
    // right-aligned.
    QCOMPARE(tabs[0].position, 96.0);
    QCOMPARE(tabs[0].type, QTextOption::LeftTab);
    QCOMPARE(tabs[1].position, 288.0);
    QCOMPARE(tabs[1].type, QTextOption::RightTab);

    const QTextBlockFormat spaced = blockAt(document, QStringLiteral("Line and"));
    QCOMPARE(spaced.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    // One and a half lines becomes proportional height 150, in per cent.
    QCOMPARE(spaced.lineHeight(), 150.0);
}

void RtfReaderTest::lastParagraphMark_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lastAlignment");
    // A trailing \par closes the last paragraph without adding an empty block, while a second \par
    // leaves an empty right-aligned block ('A\n'). Properties given before the end apply to the
    // unclosed paragraph they stand in. A backslash before a line end acts as a paragraph mark.
    QTest::addRow("no mark") << QByteArray("{\\rtf1\\qc A}") << "A" << int(Qt::AlignHCenter);
    QTest::addRow("closing mark") << QByteArray("{\\rtf1\\qc A\\par}") << "A" << int(Qt::AlignHCenter);
    QTest::addRow("empty paragraph at the end")
        << QByteArray("{\\rtf1 A\\par\\qr\\par}") << "A\n" << int(Qt::AlignRight);
    QTest::addRow("properties at the end of an unclosed paragraph")
        << QByteArray("{\\rtf1 A\\par\\qr B}") << "A\nB" << int(Qt::AlignRight);
    QTest::addRow("backslash before a line end")
        << QByteArray("{\\rtf1 A\\\nB\\\r\n}") << "A\nB" << int(Qt::AlignLeft);
}

void RtfReaderTest::lastParagraphMark() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(int, lastAlignment);
    QTextDocument document;
    QVERIFY(readRtf(rtf, document));
    QCOMPARE(pageText(document), text);
    // Alignments are compared as int because the rows store the Qt::Alignment flags as int.
    QCOMPARE(int(document.lastBlock().blockFormat().alignment()), lastAlignment);
}

void RtfReaderTest::unicodeEscapes_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addRow("one fallback character by default") << QByteArray("{\\rtf1 caf\\u233e!}") << "café!";
    QTest::addRow("fallback of code-page bytes")
        << QByteArray("{\\rtf1\\uc2\\u26085\\'93\\'fa!}") << "日!";
    QTest::addRow("no fallback") << QByteArray("{\\rtf1\\uc0\\u233 e}") << "ée";
    // The space after the number only ends the control word; the '?' after it is the skipped
    // fallback.
    QTest::addRow("the space after the number is no fallback")
        << QByteArray("{\\rtf1\\u233 ?x}") << "éx";
    QTest::addRow("\\uc holds inside its group")
        << QByteArray("{\\rtf1{\\uc2\\u233 ab}\\u233 xc}") << "ééc";
    // Skipping stops at a brace even with fallback units left.
    QTest::addRow("a brace ends the fallback") << QByteArray("{\\rtf1\\uc3\\u233{a}b}") << "éab";
    // \ldblquote fills the whole one-unit fallback.
    QTest::addRow("a control word counts as one")
        << QByteArray("{\\rtf1\\u8220\\ldblquote x}") << "“x";
    // \bin3 reads the 3 bytes 'abc' as one unit, so only 'd' shows.
    QTest::addRow("binary data counts as one") << QByteArray("{\\rtf1\\u233\\bin3 abcd}") << "éd";
    // Values above 32767 are written negative: -3913 + 65536 = 61623 = U+F0B7.
    QTest::addRow("negative numbers") << QByteArray("{\\rtf1\\u-3913?}") << QString(QChar(0xF0B7));
    // -10179 and -8694 become 0xD83D and 0xDE0A, a surrogate pair that forms U+1F60A.
    QTest::addRow("surrogate pair, negative")
        << QByteArray("{\\rtf1\\u-10179?\\u-8694?}") << QString::fromUcs4(U"\U0001F60A");
    QTest::addRow("surrogate pair, positive")
        << QByteArray("{\\rtf1\\uc0 \\u55357\\uc1 \\u56842\\'3f}") << QString::fromUcs4(U"\U0001F60A");
    // A high surrogate not followed by a low one, and a low one standing alone, each become
    // U+FFFD.
    QTest::addRow("lone surrogate")
        << QByteArray("{\\rtf1\\u-10179?x\\u-8694?}") << QStringLiteral("\uFFFDx\uFFFD");
    QTest::addRow("\\ud replaces its \\upr copy")
        << QByteArray("{\\rtf1{\\upr{Ansi}{\\*\\ud{\\u955?}}}}") << "λ";
    // \~ is a no-break space, \- a soft hyphen and \_ a non-breaking hyphen; \\, \{ and \} are
    // literal characters.
    QTest::addRow("special characters")
        << QByteArray("{\\rtf1\\emdash\\endash\\bullet\\lquote\\rquote\\~\\-\\_\\\\\\{\\}}")
        << QStringLiteral("—–•‘’\u00A0\u00AD\u2011\\{}");
}

void RtfReaderTest::unicodeEscapes() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QCOMPARE(textOf(rtf), text);
}

void RtfReaderTest::codePages_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    // \'hh escapes and raw 8-bit bytes decode through the code page in force. That is the
    // document's \ansicpg, or a font's \fcharset or \cpg while that font is current.
    QTest::addRow("Windows-1252") << QByteArray("{\\rtf1\\ansi\\ansicpg1252 \\'e9\\'93\\'94\\'80\\'85}")
                                  << "é“”€…";
    QTest::addRow("Windows-1252 without \\ansicpg") << QByteArray("{\\rtf1 \\'e9}") << "é";
    QTest::addRow("raw 8-bit bytes") << QByteArray("{\\rtf1 caf\xe9}") << "café";
    QTest::addRow("Windows-1251 document") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}")
                                           << "При";
    QTest::addRow("font charset over the document's code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset0 Arial;}"
                      "{\\f1\\fcharset161 Arial Greek;}}\\f0\\'e9{\\f1\\'e1}}")
        << "éα";
    // \cpg1250 on a font sets its code page directly.
    QTest::addRow("font \\cpg") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\cpg1250 Arial;}}\\f0\\'9a}") << "š";
    // Under code page 932 two escaped bytes make one character.
    QTest::addRow("double-byte code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'93\\'fa\\'96\\'7b}") << "日本";
    // \mac selects Mac Roman for the whole document.
    QTest::addRow("Mac Roman") << QByteArray("{\\rtf1\\mac \\'8e}") << "é";
    // An unknown code page number falls back to Windows-1252.
    QTest::addRow("unknown code page reads as Windows-1252")
        << QByteArray("{\\rtf1\\ansi\\ansicpg77777 \\'e9}") << "é";
    // Control bytes, whether from \'00 or a raw 0x01, are dropped; \'09 is kept as a tab.
    QTest::addRow("control bytes dropped, tab kept") << QByteArray("{\\rtf1 a\\'00b\\'09c\x01}")
                                                     << "ab\tc";
}

void RtfReaderTest::codePages() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QCOMPARE(textOf(rtf), text);
}

void RtfReaderTest::codePageFixture() {
    QTextDocument document;
    QVERIFY(readRtf(fixture("code_pages.rtf"), document));
    // The fixture's lines mix code pages and Unicode escapes in one document.
    QCOMPARE(pageText(document), QStringLiteral("café “quoted” € …\nПривет\n日本\n€\uF0B7\nλ€"));
    // The font name itself is in the font's code page.
    QCOMPARE(formatAt(document, QStringLiteral("日本")).fontFamilies().toStringList(),
             QStringList{QStringLiteral("ＭＳ ゴシック")});
}

void RtfReaderTest::hyperlinks() {
    QTextDocument document;
    QVERIFY(readRtf(fixture("hyperlinks.rtf"), document));
    // Each row checks a fragment's first character. 'site' and 'part' show that the whole link
    // text carries the target, not just its start. 'See', ' now' and '7' carry none.
    QCOMPARE(pageText(document),
             QStringLiteral("See the site now.\nsecond part\nTop\nPage 7 end\nLocal\nPlain link"));

    const struct {
        const char* fragment;
        QString href;
    } links[] = {
        {"the site", QStringLiteral("http://example.com/a?b=1")},
        {"site", QStringLiteral("http://example.com/a?b=1")},
        {"second", QStringLiteral("notes.rtf#part2")},
        {"part", QStringLiteral("notes.rtf#part2")},
        {"Top", QStringLiteral("#top")},
        {"Local", QStringLiteral("C:\\Decks\\intro.rtf")},
        {"Plain link", QStringLiteral("https://example.org/pé")},
        {"See", QString()},
        {" now", QString()},
        {"7", QString()},
    };
    for (const auto& link : links) {
        const QTextCharFormat format = formatAt(document, QString::fromUtf8(link.fragment));
        QVERIFY2(format.isAnchor() == !link.href.isEmpty(), link.fragment);
        QVERIFY2(format.anchorHref() == link.href, link.fragment);
    }
    // A link can carry a tooltip, and formatting inside its result, such as bold, is kept.
    QCOMPARE(formatAt(document, QStringLiteral("second")).toolTip(), QStringLiteral("Second part"));
    QCOMPARE(formatAt(document, QStringLiteral("second")).fontWeight(), int(QFont::Bold));
    // The file's own look of the link is kept; by default every link is underlined.
    QCOMPARE(formatAt(document, QStringLiteral("the site")).foreground().color(), QColor(0, 0, 255));
    // 'Top' and 'Plain link' are underlined by the default link format; '7' is not a link and gets
    // no underline.
    QVERIFY(formatAt(document, QStringLiteral("Top")).fontUnderline());
    QVERIFY(formatAt(document, QStringLiteral("Plain link")).fontUnderline());
    QVERIFY(!formatAt(document, QStringLiteral("7")).fontUnderline());
}

void RtfReaderTest::linkFormatOption() {
    // A field whose instruction is HYPERLINK with a quoted target; the \fldrslt text is what
    // shows.
    const QByteArray rtf = "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x.html\"}{\\fldrslt Jump}}}";
    RtfOptions green;
    green.linkFormat.setFontUnderline(true);
    // RtfOptions::linkFormat is merged into the look of every link's text.
    green.linkFormat.setForeground(QColor(0, 128, 0));
    QTextDocument document;
    QVERIFY(readRtf(rtf, document, green));
    QCOMPARE(formatAt(document, QStringLiteral("Jump")).foreground().color(), QColor(0, 128, 0));
    QVERIFY(formatAt(document, QStringLiteral("Jump")).fontUnderline());

    // An empty link format adds nothing: the text keeps its written look, without an underline,
    // yet still carries its target. The same document is reused, since each read replaces it.
    QVERIFY(readRtf(rtf, document, RtfOptions{QTextCharFormat()}));
    const QTextCharFormat asWritten = formatAt(document, QStringLiteral("Jump"));
    QVERIFY(!asWritten.fontUnderline());
    QCOMPARE(asWritten.anchorHref(), QStringLiteral("x.html"));
}

void RtfReaderTest::pictures() {
    QTextDocument document;
    QVERIFY(readRtf(fixture("pictures.rtf"), document));
    // Only the PNG and JPEG pictures that decode are shown: the Windows
    // metafile, the EMF and the broken PNG leave no trace.
    QCOMPARE(pageText(document), QStringLiteral("Before \uFFFC middle \uFFFC after\n\uFFFC raw"));

    // imagesOf finds one U+FFFC per picture, in page order.
    const QList<QTextImageFormat> images = imagesOf(document);
    QCOMPARE(images.size(), 3);
    // Pictures are named rtf-picture-1, -2 and so on in the order they are shown. Failed pictures
    // take no number, which is why -4 is missing below.
    QCOMPARE(images[0].name(), QStringLiteral("rtf-picture-1"));
    // Shown sizes are in pixels: 1200 twips / 15 = 80 px.
    QCOMPARE(images[0].width(), 80.0);  // \picwgoal1200
    QCOMPARE(images[0].height(), 60.0);
    QCOMPARE(images[1].name(), QStringLiteral("rtf-picture-2"));
    QCOMPARE(images[1].width(), 8.0);  // 16 pixels at 50 %
    QCOMPARE(images[1].height(), 16.0);
    QCOMPARE(images[2].name(), QStringLiteral("rtf-picture-3"));
    QCOMPARE(images[2].width(), 20.0);
    QCOMPARE(images[2].height(), 10.0);

    const QImage png = resourceImage(document, QStringLiteral("rtf-picture-1"));
    QCOMPARE(png.size(), QSize(8, 6));
    QCOMPARE(png.pixelColor(3, 3), QColor(0, 0, 255));
    const QImage jpeg = resourceImage(document, QStringLiteral("rtf-picture-2"));
    QCOMPARE(jpeg.size(), QSize(16, 8));
    const QColor green = jpeg.pixelColor(8, 4);
    // JPEG is lossy, so the green is checked with a tolerance of 20 per channel.
    QVERIFY(green.red() < 20 && std::abs(green.green() - 128) < 20 && green.blue() < 20);
    // The third picture keeps its 8 × 6 pixels while being shown at 20 × 10.
    QCOMPARE(resourceImage(document, QStringLiteral("rtf-picture-3")).size(), QSize(8, 6));
    // No resource exists beyond the three shown pictures.
    QVERIFY(resourceImage(document, QStringLiteral("rtf-picture-4")).isNull());
}

void RtfReaderTest::linkedPicture() {
    // The PNG is made here so that its hex can be embedded in a \pict group inside a link's
    // result.
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QTextDocument document;
    // A picture inside a link result carries the link's target on its image format.
    QVERIFY(readRtf("{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"https://example.org\"}{\\fldrslt "
                    "{\\pict\\pngblip " + png.toHex() + "}}}}",
                    document));
    const QList<QTextImageFormat> images = imagesOf(document);
    QCOMPARE(images.size(), 1);
    QCOMPARE(images[0].anchorHref(), QStringLiteral("https://example.org"));
    QCOMPARE(images[0].width(), 2.0);  // the picture's own size when the file gives none
}

// Compressed pictures are small in the file and large in memory: a page
// shows pictures until they hold 64 Mi pixels together.
void RtfReaderTest::pictureBudget() {
    // Five pictures of 16 Mi pixels each. Four of them reach exactly 64 Mi and are shown, so the
    // budget includes its limit; the fifth would pass it and is dropped.
    QImage image(4096, 4096, QImage::Format_Mono);  // 16 Mi pixels, a few kB as PNG
    image.fill(0);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(image.save(&buffer, "PNG"));
    // Each picture is the PNG in hex inside its own \pict\pngblip group.
    const QByteArray picture = "{\\pict\\pngblip " + png.toHex() + "}";
    QTextDocument document;
    QVERIFY(readRtf("{\\rtf1 " + picture.repeated(5) + "}", document));
    QCOMPARE(imagesOf(document).size(), 4);
    QVERIFY(!resourceImage(document, QStringLiteral("rtf-picture-4")).isNull());
    QVERIFY(resourceImage(document, QStringLiteral("rtf-picture-5")).isNull());
}

void RtfReaderTest::readingReplacesTheDocument() {
    QTextDocument document;
    // Reading the picture fixture first leaves resources behind for the second read to clear.
    QVERIFY(readRtf(fixture("pictures.rtf"), document));
    QVERIFY(readRtf("{\\rtf1 Second}", document));
    QCOMPARE(pageText(document), QStringLiteral("Second"));
    QVERIFY(resourceImage(document, QStringLiteral("rtf-picture-1")).isNull());
    // Reading also leaves no undo step behind.
    QVERIFY(!document.isUndoAvailable());
}

void RtfReaderTest::deepNestingIsBounded() {
    // Groups past the depth limit are skipped whole; reading goes on after them.
    const int deep = kRtfMaxGroupDepth + 50;
    // B sits past the depth limit, so it and its \b vanish, while A and C outside the deep groups
    // stay.
    const QByteArray nested = "{\\rtf1 A" + QByteArray(deep, '{') + "\\b B" + QByteArray(deep, '}') + "C}";
    QCOMPARE(textOf(nested), QStringLiteral("AC"));
    // Ten levels are well within the limit and read normally.
    QCOMPARE(textOf("{\\rtf1 A" + QByteArray(10, '{') + "B" + QByteArray(10, '}') + "C}"),
             QStringLiteral("ABC"));
    // A million open braces and no close: no stack, no crash.
    QCOMPARE(textOf("{\\rtf1 A" + QByteArray(1000000, '{') + "B"), QStringLiteral("A"));
}

void RtfReaderTest::damagedInputNeverBreaks() {
    // Every cut of the hand-made files reads without failing.
    for (const char* name : {"formatting.rtf", "pictures.rtf", "hyperlinks.rtf", "code_pages.rtf"}) {
        const QByteArray whole = fixture(name);
        QVERIFY(!whole.isEmpty());
        // Every prefix of at least 5 bytes must read as RTF. Five bytes is '{\rtf', the shortest
        // prefix that is RTF at all, since '{\rt' is rejected in onlyRtfIsRead.
        for (qsizetype length = 5; length <= whole.size(); ++length) {
            QTextDocument document;
            QVERIFY(readRtf(whole.left(length), document));
        }
    }
    // A cut inside a word keeps the text read before it.
    QCOMPARE(textOf(fixture("formatting.rtf").left(fixture("formatting.rtf").indexOf("{\\b bold"))),
             QStringLiteral("Plain "));

    // Random bytes, and random mixes of RTF pieces, after an RTF start.
    const QByteArray pieces[] = {"{", "}", "\\", "\\u", "-", "12", "\\'", "e9", "\\*", "\\pict",
                                 "\\pngblip ", "\\bin", "\\field", "{\\*\\fldinst HYPERLINK \"",
                                 "\\fldrslt", "\\fonttbl", "\\colortbl", "\\red", ";", "\\par",
                                 "\\uc", "\\upr", "\\ud", "\\f", "\\fcharset", "128", " ", "a",
                                 "\\cell\\row", "\\tx", "\\sl", "-", "\xff", "\\ansicpg932"};
    // A fixed seed gives the same inputs on every run, so a failure can be repeated.
    QRandomGenerator random(20240131);
    for (int round = 0; round < 3000; ++round) {
        QByteArray data = "{\\rtf1 ";
        // bounded(1, 200) gives 1 to 199 items, because its upper bound is exclusive.
        const int count = random.bounded(1, 200);
        for (int i = 0; i < count; ++i) {
            // Odd rounds build from RTF pieces, and even rounds from raw bytes.
            if (round % 2)
                data += pieces[random.bounded(int(std::size(pieces)))];
            else
                data += char(random.bounded(256));
        }
        QTextDocument document;
        // Any data after an RTF start must read successfully, however damaged it is.
        QVERIFY(readRtf(data, document));
    }
}

void RtfReaderTest::hugeInput() {
    // Three megabytes of formatted paragraphs read in one go.
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}";
    // Each paragraph mixes a group, a code-page escape and a Unicode escape, so those paths run at
    // size.
    const QByteArray paragraph = "Some {\\b bold} text caf\\'e9 \\u8364?\\par\n";
    int paragraphs = 0;
    // Appends until the data holds at least 3,000,000 bytes, counting the paragraphs as it goes.
    for (; rtf.size() < 3'000'000; ++paragraphs) rtf += paragraph;
    rtf += "}";
    QTextDocument document;
    QVERIFY(readRtf(rtf, document));
    // Each paragraph ends in \par and the final one adds no empty block, so the blocks equal the
    // paragraphs.
    QCOMPARE(document.blockCount(), paragraphs);
    QCOMPARE(document.lastBlock().text(), QStringLiteral("Some bold text café €"));

    // A \bin length far beyond the data.
    QCOMPARE(textOf("{\\rtf1 A{\\pict\\pngblip\\bin2000000000 xyz}B}"), QStringLiteral("A"));

    // Repetitions that would cost the square of their size if each repeat
    // went over all that came before: many results of one long link, many
    // pieces of text in a font with a long name, many tab stops before many
    // paragraphs. Link targets and font names past all reason are dropped.
    const auto manyResults = [](const QByteArray& target) {
        // 100,000 results of one HYPERLINK field all share its target.
        return "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"" + target + "\"}" +
               QByteArray("{\\fldrslt a}").repeated(100'000) + "}}";
    };
    // The same document is reread each time, and each read replaces what was there.
    QVERIFY(readRtf(manyResults(QByteArray(8192, 'x')), document));
    // characterCount includes one final paragraph separator, hence the -1; all 100,000 'a'
    // characters are present.
    QCOMPARE(document.characterCount() - 1, 100'000);
    // An 8192-character target is kept whole on the link text.
    QCOMPARE(formatAt(document, QStringLiteral("a")).anchorHref().size(), 8192);
    QVERIFY(readRtf(manyResults(QByteArray(1'000'000, 'x')), document));
    QCOMPARE(document.characterCount() - 1, 100'000);
    // A 1,000,000-character target is dropped: the text still shows, but without a link.
    QVERIFY(!formatAt(document, QStringLiteral("a")).isAnchor());

    QVERIFY(readRtf("{\\rtf1{\\fonttbl{\\f0 " + QByteArray(1'000'000, 'F') + ";}}" +
                        QByteArray("{\\b a}b").repeated(100'000) + "}",
                    document));
    // 200,000 characters: one 'a' and one 'b' from each of the 100,000 repeats.
    QCOMPARE(document.characterCount() - 1, 200'000);
    // The 1,000,000-character font name is dropped, so the text has no font family.
    QVERIFY(formatAt(document, QStringLiteral("a")).fontFamilies().toStringList().isEmpty());

    const QByteArray tabs = "{\\rtf1" + QByteArray("\\tx100").repeated(200'000) +
                            QByteArray("a\\par ").repeated(100'000) + "}";
    QVERIFY(readRtf(tabs, document));
    QCOMPARE(document.blockCount(), 100'000);
    // 200,000 \tx stops are capped at 64 on a block.
    QCOMPARE(document.firstBlock().blockFormat().tabPositions().size(), 64);
}

// A page written by a real word processor: LibreOffice turns an HTML page into
// RTF. Skipped where LibreOffice is not installed.
void RtfReaderTest::libreOfficeRoundTrip() {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // Without soffice on the path the test is skipped rather than failed.
    if (soffice.isEmpty()) QSKIP("LibreOffice (soffice) is not installed");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 255));
    // An 8 × 6 blue picture that the page shows at 40 × 30.
    QVERIFY(picture.save(dir.filePath(QStringLiteral("picture.png")), "PNG"));
    QFile html(dir.filePath(QStringLiteral("page.html")));
    QVERIFY(html.open(QIODevice::WriteOnly));
    // The page mixes inline formats, alignments, several scripts, an emoji, a link whose '&amp;'
    // must come back as '&', a scaled picture, a list and a table.
    html.write(R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Page</title></head><body>
<p>Plain <b>bold</b> <i>italic</i> <u>under</u> <s>struck</s> <span style="color:#ff0000">red</span> <span style="font-size:20pt">big</span></p>
<p align="center">Centred café “quoted” Ελληνικά Русский 日本語 😊</p>
<p align="right">Right<br>second line</p>
<p><a href="https://example.org/page?a=1&amp;b=2">a link</a> after</p>
<p><img src="picture.png" width="40" height="30"> picture</p>
<ul><li>Item one</li></ul>
<table><tr><td>A1</td><td>B1</td></tr></table>
<p>End</p>
</body></html>
)");
    html.close();

    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A profile directory inside the temporary directory keeps this run apart from any other
    // soffice profile. Headless conversion with the HTML (StarWriter) import filter writes
    // page.rtf next to the input.
    process.start(soffice, {QStringLiteral("-env:UserInstallation=") +
                                QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
                            QStringLiteral("--headless"), QStringLiteral("--norestore"),
                            QStringLiteral("--infilter=HTML (StarWriter)"),
                            QStringLiteral("--convert-to"), QStringLiteral("rtf"),
                            QStringLiteral("--outdir"), dir.path(), html.fileName()});
    // The conversion is given up to 180 s to finish.
    QVERIFY(process.waitForFinished(180000));
    const QString rtfPath = dir.filePath(QStringLiteral("page.rtf"));
    if (!QFile::exists(rtfPath))  // an installation without its word processor part
        QSKIP(qPrintable(QStringLiteral("soffice wrote no RTF: ") + QString::fromLocal8Bit(process.readAll())));

    QTextDocument document;
    QVERIFY(readRtfFile(rtfPath, document));
    // The line break becomes U+2028 inside one block, the list item becomes a bullet and a tab,
    // and the table row becomes its cells joined by a tab.
    QCOMPARE(pageText(document),
             QStringLiteral("Plain bold italic under struck red big\n"
                            "Centred café “quoted” Ελληνικά Русский 日本語 😊\n"
                            "Right\u2028second line\n"
                            "a link after\n"
                            "\uFFFC picture\n"
                            "•\tItem one\n"
                            "A1\tB1\n"
                            "End"));
    QVERIFY(formatAt(document, QStringLiteral("bold")).fontWeight() == QFont::Bold);
    QVERIFY(formatAt(document, QStringLiteral("italic")).fontItalic());
    QVERIFY(formatAt(document, QStringLiteral("under")).fontUnderline());
    QVERIFY(formatAt(document, QStringLiteral("struck")).fontStrikeOut());
    QCOMPARE(formatAt(document, QStringLiteral("red")).foreground().color(), QColor(255, 0, 0));
    QCOMPARE(formatAt(document, QStringLiteral("big")).fontPointSize(), 20.0);
    QVERIFY(formatAt(document, QStringLiteral("Plain")).fontWeight() == QFont::Normal);
    QCOMPARE(blockAt(document, QStringLiteral("Centred")).alignment(), Qt::AlignHCenter);
    QCOMPARE(blockAt(document, QStringLiteral("Right")).alignment(), Qt::AlignRight);
    QCOMPARE(formatAt(document, QStringLiteral("a link")).anchorHref(),
             QStringLiteral("https://example.org/page?a=1&b=2"));
    // The space right after the link is not part of it.
    QVERIFY(!formatAt(document, QStringLiteral(" after")).isAnchor());

    const QList<QTextImageFormat> images = imagesOf(document);
    QCOMPARE(images.size(), 1);
    // Each size may be up to 1 px off from 40 × 30.
    QVERIFY(std::abs(images[0].width() - 40) < 1 && std::abs(images[0].height() - 30) < 1);
    const QImage shown = resourceImage(document, images[0].name());
    QCOMPARE(shown.size(), QSize(8, 6));
    // The shown image keeps its own 8 × 6 blue pixels.
    QCOMPARE(shown.pixelColor(4, 3), QColor(0, 0, 255));

    // Every cut of the real file reads without failing.
    QFile rtf(rtfPath);
    QVERIFY(rtf.open(QIODevice::ReadOnly));
    const QByteArray whole = rtf.readAll();
    // Cuts step by 7 bytes, a seventh of the reads that testing every length would need.
    for (qsizetype length = 5; length < whole.size(); length += 7) {
        QTextDocument cut;
        QVERIFY(readRtf(whole.left(length), cut));
    }
}

QTEST_MAIN(RtfReaderTest)
#include "rtf_reader_test.moc"
