/*
 * Checks the picture loader: loadPicture over files of many formats and the status it gives when a
 * file cannot be shown, readPcx on its own over PCX data, and scaledToFit. The fixture bytes are
 * made in memory: Qt saves the common formats, writeGif and writePcx produce GIF and PCX files of
 * any layout, and handHeader with runOf builds PCX bytes independently of writePcx, so that the
 * reader is not checked only against the writer. The PCX cases cover the bit and plane layouts,
 * lines too short for their width, truncated and randomly damaged data, and a load under a lowered
 * address-space limit. Decoded pictures are compared pixel by pixel with the colours the fixtures
 * were made from.
 */
#include "platform/picture_loader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <new>
#include <random>
#include <vector>

#include <sys/resource.h>

namespace {

// ---------------------------------------------------------------------------
// A small PCX writer, so that the tests can make pictures of every layout.

struct PcxLayout {
    // The defaults describe a 1 × 1, 8-bit, single-plane, run-length encoded version 5 picture
    // with the 256-colour palette at its end.
    int width = 1;
    int height = 1;
    int bitsPerPixel = 8;
    int planes = 1;
    int version = 5;
    bool compressed = true;
    bool runsAcrossLines = false;  // encode the whole picture as one stream
    bool withTrailer = true;       // 8-bit: the 256-colour palette at the end
    // Only palettes of up to 16 colours go into the header; the trailer takes entries 0 to 255 of
    // any palette, with black past its end.
    QList<QRgb> palette;           // 2 or 16 in the header, 256 at the end
};

// Palette index (or, for 24-bit pictures, the colour) of pixel (x, y).
using PixelFn = std::function<uint(int x, int y)>;

struct WrittenPcx {
    QByteArray bytes;
    // The offset just after the last pixel byte, before any trailer; the truncation tests cut
    // short of it, and one refused case splices the data around it.
    qsizetype pixelDataEnd = 0;  // where the encoded pixels stop
};

// Little-endian with the low byte first, as both the PCX and the GIF headers use.
void put16(QByteArray& out, int value) {
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// Uncompressed lines are copied as they are. When compressed, a run byte 0xC0 | count goes before
// each value repeated more than once and before any value of 0xC0 or more, since the reader would
// take such a byte as a count: 05 05 05 C5 becomes C3 05 C1 C5.
void encodeRuns(const std::vector<uchar>& raw, bool compressed, QByteArray& out) {
    if (!compressed) {
        out.append(reinterpret_cast<const char*>(raw.data()), qsizetype(raw.size()));
        return;
    }
    for (size_t i = 0; i < raw.size();) {
        // Runs stop at 63 because the count has only the low six bits; 200 equal bytes become runs
        // of 63, 63, 63 and 11.
        size_t run = 1;
        while (i + run < raw.size() && raw[i + run] == raw[i] && run < 63) ++run;
        if (run > 1 || raw[i] >= 0xC0) out.append(char(0xC0 | run));
        out.append(char(raw[i]));
        i += run;
    }
}

WrittenPcx writePcx(const PcxLayout& l, const PixelFn& pixel) {
    // The bytes per line of one plane, rounded up to whole bytes and then to an even count: 13
    // pixels at 1 bit give 2, 7 pixels at 8 bits give 8, and 5 pixels at 4 bits give 3 and then 4.
    int bytesPerLine = (l.width * l.bitsPerPixel + 7) / 8;
    bytesPerLine += bytesPerLine % 2;  // lines are padded to an even length
    QByteArray out;
    out.append(char(0x0A));
    out.append(char(l.version));
    out.append(char(l.compressed ? 1 : 0));
    out.append(char(l.bitsPerPixel));
    put16(out, 5);  // xMin, yMin: not zero, to show they only give the size
    put16(out, 7);
    // xMax and yMax sit at offsets 8 and 10 and are inclusive, so a width w ends at 5 + w - 1;
    // header8 overwrites these two fields later.
    put16(out, 5 + l.width - 1);
    put16(out, 7 + l.height - 1);
    put16(out, 72);
    put16(out, 72);
    // The 16-colour palette starts at offset 16; it is left black when the palette has more than
    // 16 entries, since those go into the trailer.
    for (int i = 0; i < 16; ++i) {
        const QRgb c = (l.palette.size() <= 16 && i < l.palette.size()) ? l.palette[i] : 0;
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    // Offset 64 is reserved, 65 holds the plane count, 66 the bytes per line of one plane and 68
    // the palette type; zeros fill the rest of the 128-byte header.
    out.append(char(0));
    out.append(char(l.planes));
    put16(out, bytesPerLine);
    put16(out, 1);
    out.append(QByteArray(128 - out.size(), '\0'));

    std::vector<uchar> all;
    for (int y = 0; y < l.height; ++y) {
        // A line holds its planes one after another, each bytesPerLine long, so the pad bytes sit
        // at the end of every plane.
        std::vector<uchar> line(size_t(bytesPerLine * l.planes), 0);
        for (int x = 0; x < l.width; ++x) {
            const uint v = pixel(x, y);
            // For 24-bit pixels the red, green and blue bytes go into planes 0, 1 and 2 at the
            // same column.
            if (l.planes == 3) {
                line[size_t(x)] = uchar(qRed(v));
                line[size_t(bytesPerLine + x)] = uchar(qGreen(v));
                line[size_t(2 * bytesPerLine + x)] = uchar(qBlue(v));
            } else if (l.bitsPerPixel == 8) {
                line[size_t(x)] = uchar(v);
            } else if (l.bitsPerPixel == 4) {
                // The left pixel of a pair takes the high nibble: indices 1 and 10 at x = 0 and x
                // = 1 give 0x1A.
                line[size_t(x / 2)] |= uchar(v << ((x & 1) ? 0 : 4));
            } else {
                // Planar 1-bit: bit p of the index goes into plane p, and pixel x into byte x / 8
                // under the mask 0x80 >> (x % 8), so x = 9 sets 0x40 of byte 1.
                for (int p = 0; p < l.planes; ++p)
                    if ((v >> p) & 1) line[size_t(p * bytesPerLine + x / 8)] |= uchar(0x80 >> (x % 8));
            }
        }
        // Collecting all lines first lets one run span the end of a line and the start of the
        // next, which the reader must accept.
        if (l.runsAcrossLines)
            all.insert(all.end(), line.begin(), line.end());
        else
            encodeRuns(line, l.compressed, out);
    }
    if (l.runsAcrossLines) encodeRuns(all, l.compressed, out);

    WrittenPcx written;
    written.pixelDataEnd = out.size();
    // The trailer is the marker 0x0C followed by 256 RGB triples, written only for 8-bit
    // single-plane pictures.
    if (l.bitsPerPixel == 8 && l.planes == 1 && l.withTrailer) {
        out.append(char(0x0C));
        for (int i = 0; i < 256; ++i) {
            const QRgb c = i < l.palette.size() ? l.palette[i] : 0;
            out.append(char(qRed(c)));
            out.append(char(qGreen(c)));
            out.append(char(qBlue(c)));
        }
    }
    written.bytes = out;
    return written;
}

// Red is (37i + 11) mod 256; 37 is odd, so the reds differ for any count up to 256, and therefore
// so do the colours.
QList<QRgb> distinctColours(int count) {
    QList<QRgb> colours;
    for (int i = 0; i < count; ++i)
        colours.append(qRgb((i * 37 + 11) % 256, (i * 91 + 200) % 256, (i * 53 + 7) % 256));
    return colours;
}

// Patterns that vary in both directions and use every colour.
uint indexPattern(int x, int y, int colours) { return uint((x + 3 * y) % colours); }
// Red, green and blue vary with x, y and x + y respectively, so swapped planes or swapped lines
// give wrong pixels.
QRgb colourPattern(int x, int y) { return qRgb(x * 29 % 256, 255 - y * 17 % 256, (x + y) * 41 % 256); }

// ---------------------------------------------------------------------------
// A GIF writer: Qt reads GIF but cannot write it. Every pixel is sent as a
// clear code followed by its literal code, so the code width stays 3 bits.

QByteArray writeGif(int width, int height, const QList<QRgb>& colours4, const PixelFn& index) {
    // The header and logical screen: the size, the packed field, background index 0 and aspect 0,
    // then the four table colours in order.
    QByteArray g("GIF89a");
    put16(g, width);
    put16(g, height);
    g.append(char(0x81));  // a global table of 4 colours
    g.append(char(0));
    g.append(char(0));
    for (const QRgb c : colours4) {
        g.append(char(qRed(c)));
        g.append(char(qGreen(c)));
        g.append(char(qBlue(c)));
    }
    // The image descriptor places the picture at (0, 0) at full size, with no local table and no
    // interlace.
    g.append(',');
    put16(g, 0);
    put16(g, 0);
    put16(g, width);
    put16(g, height);
    g.append(char(0));
    g.append(char(2));  // minimum code size: clear = 4, end = 5

    QByteArray codes;
    uint bits = 0;
    int bitCount = 0;
    // Codes are packed from the low bit up: a clear code 4 followed by index 1 makes the low six
    // bits of the first byte 0x0C.
    auto sendCode = [&](uint code) {
        bits |= code << bitCount;
        bitCount += 3;
        while (bitCount >= 8) {
            codes.append(char(bits & 0xFF));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            sendCode(4);
            sendCode(index(x, y));
        }
    // The end code 5 follows the last pixel, and a partial last byte is flushed with zeros in its
    // upper bits.
    sendCode(5);
    if (bitCount > 0) codes.append(char(bits & 0xFF));
    // The code stream goes out in sub-blocks of at most 255 bytes, each after its length; a
    // zero-length block ends the picture and ';' ends the file.
    for (qsizetype i = 0; i < codes.size(); i += 255) {
        const QByteArray block = codes.mid(i, 255);
        g.append(char(block.size()));
        g.append(block);
    }
    g.append(char(0));
    g.append(';');
    return g;
}

// ---------------------------------------------------------------------------
// The two-colour test picture every format is saved from: left half `left`,
// right half `right`.

constexpr int kPictureWidth = 20;
constexpr int kPictureHeight = 12;
const QRgb kLeft = qRgb(200, 30, 40);
const QRgb kRight = qRgb(20, 60, 210);

// Gives index 0, the left colour, for x below 10 and index 1 from x = 10 on; the row is ignored.
uint halves(int x, int) { return x < kPictureWidth / 2 ? 0 : 1; }

// Encodes the two-colour picture with Qt's writer for the named format; a missing writer stops the
// whole run through qFatal.
QByteArray savedAs(const char* format) {
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) image.setPixel(x, y, halves(x, y) ? kRight : kLeft);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format)) qFatal("cannot save a %s picture", format);
    return bytes;
}

// An 8-bit PCX whose trailer holds the two colours, with all other entries black.
QByteArray halvesAsPcx() {
    PcxLayout l;
    l.width = kPictureWidth;
    l.height = kPictureHeight;
    l.bitsPerPixel = 8;
    l.palette = {kLeft, kRight};
    return writePcx(l, halves).bytes;
}

// This version stops the run with qFatal when the file cannot be written whole, instead of
// returning an empty path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write a fixture");
    return path;
}

// Compares each colour channel within the tolerance and ignores alpha.
bool closeTo(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// A header of an 8-bit picture of any size, with no pixels after it.
QByteArray header8(int width, int height, int bytesPerLine) {
    // Starts from a default 1 × 1 header and patches its size and bytes per line: header8(4, 2, 4)
    // sets xMax 8 and yMax 8. The compression flag stays on.
    PcxLayout l;
    QByteArray bytes = writePcx(l, [](int, int) { return 0u; }).bytes.left(128);
    const int xMax = 5 + width - 1, yMax = 7 + height - 1;  // the writer puts xMin 5, yMin 7
    for (auto [offset, value] : {std::pair{8, xMax}, std::pair{10, yMax}, std::pair{66, bytesPerLine}}) {
        bytes[offset] = char(value & 0xFF);
        bytes[offset + 1] = char(value >> 8);
    }
    return bytes;
}


// A PCX header put together byte by byte, independent of the writer above:
// version 5, run-length encoded unless `compressed` is false, the picture at
// (0, 0), and the 16-colour palette `palette` (unused entries black).
QByteArray handHeader(int width, int height, int bitsPerPixel, int planes, int bytesPerLine,
                      const QList<QRgb>& palette = {}, bool compressed = true) {
    // Every field not set below stays zero, including xMin and yMin, so xMax and yMax are width -
    // 1 and height - 1.
    QByteArray h(128, '\0');
    auto set16 = [&](int offset, int value) {
        h[offset] = char(value & 0xFF);
        h[offset + 1] = char((value >> 8) & 0xFF);
    };
    h[0] = 0x0A;
    h[1] = 5;
    h[2] = compressed ? 1 : 0;
    h[3] = char(bitsPerPixel);
    set16(8, width - 1);
    set16(10, height - 1);
    for (int i = 0; i < palette.size() && i < 16; ++i) {
        h[16 + 3 * i] = char(qRed(palette[i]));
        h[17 + 3 * i] = char(qGreen(palette[i]));
        h[18 + 3 * i] = char(qBlue(palette[i]));
    }
    h[65] = char(planes);
    set16(66, bytesPerLine);
    return h;
}

// Run bytes for `count` copies of `value`, in runs of at most 63.
QByteArray runOf(int count, uchar value) {
    // Splits the count into runs of at most 63: runOf(130, 0) gives C3 00 C3 00 C4 00, and a count
    // of zero or less gives nothing.
    QByteArray runs;
    for (; count > 0; count -= 63) {
        runs.append(char(0xC0 | std::min(count, 63)));
        runs.append(char(value));
    }
    return runs;
}

// One opaque grey per level, the colours that an 8-bit picture without a usable palette is
// expected to show.
QList<QRgb> greys(std::initializer_list<int> levels) {
    QList<QRgb> colours;
    for (int level : levels) colours.append(qRgb(level, level, level));
    return colours;
}


// Bytes of address space the process has mapped (VmSize); 0 when unknown.
qint64 mappedBytes() {
    // Reads the VmSize line, a number in kB, and multiplies it by 1024; a missing file or line
    // gives 0, which the caller treats as unknown.
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:")) return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

}  // namespace

// Registered so that QTest columns and QFETCH can carry these types.
Q_DECLARE_METATYPE(PcxLayout)
Q_DECLARE_METATYPE(PictureStatus)

// Names in failure messages.
char* toString(PictureStatus status) {
    // The names must follow the order of the enumerators, because the status is used as an index;
    // QTest frees the copy that qstrdup makes.
    static const char* const names[] = {"Loaded", "Missing", "Unreadable", "CannotDisplay", "Corrupt"};
    return qstrdup(names[int(status)]);
}

class PictureLoaderTest : public QObject {
    Q_OBJECT

private slots:
    void loadsEachFormat_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("tolerance");  // per colour channel, for lossy formats

        QTest::newRow("BMP") << "map.bmp" << savedAs("BMP") << 0;
        QTest::newRow("PNG, extension in upper case") << "MAP.PNG" << savedAs("PNG") << 0;
        // JPG is lossy, so each channel may differ by up to 12.
        QTest::newRow("JPG") << "photo.jpg" << savedAs("JPG") << 12;
        QTest::newRow("ICO") << "icon.ico" << savedAs("ICO") << 0;
        QTest::newRow("TIFF") << "scan.tif" << savedAs("TIFF") << 0;
        QTest::newRow("GIF") << "anim.GIF"
                             << writeGif(kPictureWidth, kPictureHeight, {kLeft, kRight, 0, 0}, halves) << 0;
        QTest::newRow("PCX") << "drawing.pcx" << halvesAsPcx() << 0;
        QTest::newRow("PCX, extension in upper case") << "DRAWING.PCX" << halvesAsPcx() << 0;
        // These rows show that the format is found from the content, whatever the extension says.
        QTest::newRow("PNG content named .bmp") << "renamed.bmp" << savedAs("PNG") << 0;
        QTest::newRow("PCX content named .wmf") << "renamed.wmf" << halvesAsPcx() << 0;
    }

    void loadsEachFormat() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(int, tolerance);
        QTemporaryDir dir;
        const PictureLoadResult result = loadPicture(writeFile(dir, fileName, content));
        QCOMPARE(result.status, PictureStatus::Loaded);
        QVERIFY(result.loaded());
        QCOMPARE(result.image.size(), QSize(kPictureWidth, kPictureHeight));
        // Both samples lie well inside their halves, away from the seam at x = 10 where lossy
        // formats blur.
        const QRgb left = result.image.pixel(2, 2);
        const QRgb right = result.image.pixel(kPictureWidth - 3, kPictureHeight - 3);
        QVERIFY2(closeTo(left, kLeft, tolerance), qPrintable(QString::number(left, 16)));
        QVERIFY2(closeTo(right, kRight, tolerance), qPrintable(QString::number(right, 16)));
    }

    void reportsWhyNot_data() {
        QTest::addColumn<QString>("fileName");  // empty: the path itself is empty
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<PictureStatus>("status");

        const QByteArray png = savedAs("PNG");
        const QByteArray pcx = halvesAsPcx();
        // A placeable metafile header: nothing here draws metafiles.
        const QByteArray wmf = QByteArray::fromHex("d7cdc69a0000000000002003c00200000000");

        // Types that nothing here can draw give CannotDisplay even with no content; a known type
        // whose bytes do not decode gives Corrupt.
        QTest::newRow("CMS") << "chart.cms" << QByteArray("CMS picture data") << PictureStatus::CannotDisplay;
        QTest::newRow("SCM, upper case") << "SCREEN.SCM" << QByteArray("SCM picture data")
                                         << PictureStatus::CannotDisplay;
        QTest::newRow("WMF") << "clip.wmf" << wmf << PictureStatus::CannotDisplay;
        QTest::newRow("empty WMF") << "empty.WMF" << QByteArray() << PictureStatus::CannotDisplay;
        QTest::newRow("unknown type") << "notes.xyz" << QByteArray("plain words") << PictureStatus::CannotDisplay;
        QTest::newRow("empty PNG") << "empty.png" << QByteArray() << PictureStatus::Corrupt;
        QTest::newRow("truncated PNG") << "cut.png" << png.left(png.size() / 2) << PictureStatus::Corrupt;
        QTest::newRow("text named .jpg") << "fake.jpg" << QByteArray("plain words") << PictureStatus::Corrupt;
        QTest::newRow("text named .bmp") << "fake.bmp" << QByteArray("plain words") << PictureStatus::Corrupt;
        // 140 bytes: the 128-byte header and only 12 bytes of the pixels.
        QTest::newRow("truncated PCX") << "cut.pcx" << pcx.left(140) << PictureStatus::Corrupt;
        QTest::newRow("text named .pcx") << "fake.PCX" << QByteArray("plain words") << PictureStatus::Corrupt;
        // An empty path gives Missing without any file being made.
        QTest::newRow("empty path") << QString() << QByteArray() << PictureStatus::Missing;
    }

    void reportsWhyNot() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(PictureStatus, status);
        QTemporaryDir dir;
        const QString path = fileName.isEmpty() ? QString() : writeFile(dir, fileName, content);
        const PictureLoadResult result = loadPicture(path);
        QCOMPARE(result.status, status);
        // Every failure leaves the image null.
        QVERIFY(result.image.isNull());
        QVERIFY(!result.loaded());
    }

    void reportsMissingAndUnreadableFiles() {
        QTemporaryDir dir;
        QCOMPARE(loadPicture(dir.filePath("nowhere.png")).status, PictureStatus::Missing);
        // A missing folder on the way counts as missing, too.
        QCOMPARE(loadPicture(dir.filePath("no/such/folder/map.bmp")).status, PictureStatus::Missing);

        // A folder with a picture's name exists but cannot be read as a file, so it counts as
        // unreadable rather than missing.
        QVERIFY(QDir(dir.path()).mkdir("folder.png"));
        QCOMPARE(loadPicture(dir.filePath("folder.png")).status, PictureStatus::Unreadable);

        const QString locked = writeFile(dir, "locked.png", savedAs("PNG"));
        // Only the owner's write permission is left; the probe skips the check where the user can
        // read the file anyway, as root can.
        QVERIFY(QFile::setPermissions(locked, QFileDevice::WriteOwner));
        QFile probe(locked);
        if (probe.open(QIODevice::ReadOnly)) QSKIP("this user reads files whatever their permissions");
        QCOMPARE(loadPicture(locked).status, PictureStatus::Unreadable);
    }

    // A PCX file is read into memory of its own size. Reading up to the size
    // limit in one go set aside 256 MB for every picture.
    void readsPcxFilesIntoMemoryOfTheirSize() {
#if defined(__SANITIZE_ADDRESS__)
        // Skipped under the address sanitizer, which is detected either by the GCC macro or by
        // clang's __has_feature.
        QSKIP("the address sanitizer needs more address space than this test leaves");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
        QSKIP("the address sanitizer needs more address space than this test leaves");
#endif
#endif
        QTemporaryDir dir;
        const QString path = writeFile(dir, "small.pcx", halvesAsPcx());
        // Limits the address space to what is mapped now plus 128 MiB, so a reader that takes far
        // more memory than the file's size runs out.
        const qint64 mapped = mappedBytes();
        if (mapped == 0) QSKIP("no /proc/self/status to tell the address space in use");
        rlimit before{};
        QVERIFY(::getrlimit(RLIMIT_AS, &before) == 0);
        const rlim_t room = rlim_t(mapped) + 128 * 1024 * 1024;
        // If an existing limit already lies at or below that room, the test skips rather than
        // tightening it further.
        if (before.rlim_cur != RLIM_INFINITY && before.rlim_cur <= room) QSKIP("the address space is limited already");

        rlimit limited = before;
        limited.rlim_cur = room;
        QVERIFY(::setrlimit(RLIMIT_AS, &limited) == 0);
        PictureLoadResult result;
        // An allocation failure is caught so that the old limit is restored first; the result then
        // stays default, and the status check reports it.
        try {
            result = loadPicture(path);
        } catch (const std::bad_alloc&) {
        }
        // Restored before any check, since a failing check returns from the slot and would leave
        // the lowered limit in place for later tests.
        QVERIFY(::setrlimit(RLIMIT_AS, &before) == 0);
        QCOMPARE(result.status, PictureStatus::Loaded);
        QCOMPARE(result.image.size(), QSize(kPictureWidth, kPictureHeight));
    }

    void decodesPcxLayouts_data() {
        QTest::addColumn<PcxLayout>("layout");

        PcxLayout mono;  // 13 pixels: two bytes with 3 pad bits
        mono.width = 13;
        mono.height = 5;
        mono.bitsPerPixel = 1;
        mono.planes = 1;
        mono.palette = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
        QTest::newRow("1 bit, black and white") << mono;

        // 11 pixels in 4 planes of 2 bytes each; 16 colours need all four bits of the index.
        PcxLayout ega = mono;
        ega.width = 11;
        ega.height = 4;
        ega.planes = 4;
        ega.palette = distinctColours(16);
        QTest::newRow("4 planes of 1 bit, 16 colours") << ega;

        PcxLayout fourColour = ega;
        // With 2 planes only bits 0 and 1 of the index are written, which allows 4 colours.
        fourColour.planes = 2;
        fourColour.palette = distinctColours(4);
        QTest::newRow("2 planes of 1 bit, 4 colours") << fourColour;

        // 5 pixels at 4 bits fill 3 bytes, padded to 4.
        PcxLayout nibbles;
        nibbles.width = 5;
        nibbles.height = 3;
        nibbles.bitsPerPixel = 4;
        nibbles.palette = distinctColours(16);
        QTest::newRow("4 bits, 16 colours") << nibbles;

        PcxLayout indexed;
        indexed.width = 7;
        indexed.height = 6;
        indexed.palette = distinctColours(256);
        QTest::newRow("8 bits, 256 colours") << indexed;

        PcxLayout acrossLines = indexed;
        acrossLines.runsAcrossLines = true;
        QTest::newRow("8 bits, runs across lines") << acrossLines;

        // 200 pixels: the pixel function below gives blocks of 70 equal indices, so the writer has
        // to split its runs at 63.
        PcxLayout wide = indexed;
        wide.width = 200;
        wide.height = 2;
        QTest::newRow("8 bits, runs longer than 63") << wide;

        PcxLayout rgb;
        rgb.width = 9;
        rgb.height = 4;
        rgb.planes = 3;
        QTest::newRow("24 bits") << rgb;

        PcxLayout rawRgb = rgb;
        rawRgb.compressed = false;
        QTest::newRow("24 bits, not compressed") << rawRgb;

        PcxLayout rgbAcross = rgb;
        rgbAcross.runsAcrossLines = true;
        QTest::newRow("24 bits, runs across lines") << rgbAcross;

        // 16384 is the widest picture the reader takes; refusesBadPcx checks that 16385 is
        // refused.
        PcxLayout widest = indexed;
        widest.width = 16384;
        widest.height = 1;
        QTest::newRow("16384 pixels wide") << widest;
    }

    void decodesPcxLayouts() {
        QFETCH(PcxLayout, layout);
        const bool trueColour = layout.planes == 3;
        // True colour needs no palette; colours is used only for the indexed layouts.
        const int colours = trueColour ? 0 : int(layout.palette.size());
        // Runs of one colour test the run bytes; the pattern tests the layout.
        const PixelFn pixel = [&](int x, int y) -> uint {
            if (trueColour) return colourPattern(x, y);
            // The wide rows get blocks of 70 equal pixels, x / 70, to produce long runs.
            if (layout.width > 100) return uint(x / 70 % colours);
            return indexPattern(x, y, colours);
        };
        const QImage image = readPcx(writePcx(layout, pixel).bytes);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), QSize(layout.width, layout.height));
        for (int y = 0; y < layout.height; ++y)
            for (int x = 0; x < layout.width; ++x) {
                // The expected colour comes from the palette for indexed pixels; the reader gives
                // opaque pixels, so the comparison sets the alpha byte.
                const QRgb expected = trueColour ? QRgb(pixel(x, y)) : layout.palette[pixel(x, y)];
                if (image.pixel(x, y) != (expected | 0xFF000000))
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, not %4")
                                         .arg(x).arg(y)
                                         .arg(image.pixel(x, y), 0, 16)
                                         .arg(expected | 0xFF000000, 0, 16)));
            }
    }

    // Bytes put together by hand, so that the reader is not only checked
    // against the writer above.
    void decodesHandMadePcx() {
        // 4 × 2 pixels at 8 bits, with 4 bytes per line.
        QByteArray eightBit = header8(4, 2, 4);
        // Line 0: three 1s, a 2. Line 1: 0xC5 as a run of one, a 0, two 7s.
        eightBit.append(QByteArray::fromHex("c30102" "c1c500c207"));
        // 769 bytes: the 0x0C marker and 256 RGB triples, black except for the four entries set
        // below.
        QByteArray palette(769, '\0');
        palette[0] = 0x0C;
        auto setColour = [&](int index, QRgb c) {
            palette[1 + 3 * index] = char(qRed(c));
            palette[2 + 3 * index] = char(qGreen(c));
            palette[3 + 3 * index] = char(qBlue(c));
        };
        setColour(1, qRgb(255, 0, 0));
        setColour(2, qRgb(0, 255, 0));
        setColour(7, qRgb(0, 0, 255));
        setColour(0xC5, qRgb(10, 20, 30));
        eightBit.append(palette);
        const QImage image = readPcx(eightBit);
        QCOMPARE(image.size(), QSize(4, 2));
        // Index 0 is left black in the palette, which shows in the second line.
        const QList<QRgb> expected = {qRgb(255, 0, 0), qRgb(255, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0),
                                      qRgb(10, 20, 30), qRgb(0, 0, 0), qRgb(0, 0, 255), qRgb(0, 0, 255)};
        for (int i = 0; i < 8; ++i) QCOMPARE(image.pixel(i % 4, i / 4), expected[i]);

        // 1 bit per pixel, 10 pixels: the highest bit is the leftmost pixel.
        QByteArray mono = header8(10, 1, 2);
        // Byte 3 is set to 1 bit per pixel; with 2 bytes per line, the bytes A0 and 40 lie below
        // 0xC0 and are read as literals, 10100000 and then 01000000.
        mono[3] = 1;
        mono.append(QByteArray::fromHex("a040"));
        const QImage bits = readPcx(mono);
        QCOMPARE(bits.size(), QSize(10, 1));
        const QString seen = [&] {
            QString s;
            for (int x = 0; x < 10; ++x) s += bits.pixel(x, 0) == qRgb(255, 255, 255) ? '1' : '0';
            return s;
        }();
        // Set bits come out white, although the header palette is all zero.
        QCOMPARE(seen, QStringLiteral("1010000001"));
    }

    void pcxFallbackColours() {
        // Version 3 headers carry no palette: the standard 16 colours apply.
        PcxLayout old;
        // 16 pixels with index x, so each of the 16 colours appears once.
        old.width = 16;
        old.height = 1;
        old.bitsPerPixel = 4;
        old.version = 3;
        old.palette = QList<QRgb>(16, qRgb(1, 2, 3));  // to be ignored
        const QImage ega = readPcx(writePcx(old, [](int x, int) { return uint(x); }).bytes);
        QCOMPARE(ega.pixel(1, 0), qRgb(0, 0, 0xAA));
        QCOMPARE(ega.pixel(6, 0), qRgb(0xAA, 0x55, 0));
        QCOMPARE(ega.pixel(14, 0), qRgb(0xFF, 0xFF, 0x55));

        // An 8-bit picture without the palette at its end shows grey levels.
        PcxLayout grey;
        // 3 × 2 pixels of index 100x + y, with no trailer.
        grey.width = 3;
        grey.height = 2;
        grey.withTrailer = false;
        const QImage greys = readPcx(writePcx(grey, [](int x, int y) { return uint(x * 100 + y); }).bytes);
        // Pixel (2, 1) has index 201 and shows as grey 201.
        QCOMPARE(greys.pixel(2, 1), qRgb(201, 201, 201));
    }

    // Small pictures of every layout the reader takes, and of the ways their
    // lines can be too short, put together by hand. Each must be decoded to
    // exactly these pixels, or refused, by readPcx and by loadPicture alike;
    // under the address sanitizer no case may read outside its bytes.
    void readsHandBuiltPcx_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QSize>("size");           // invalid: the picture is refused
        QTest::addColumn<QList<QRgb>>("pixels");  // row by row

        const QList<QRgb> colours = distinctColours(16);
        auto colourRow = [&](std::initializer_list<int> indices) {
            QList<QRgb> row;
            for (int i : indices) row.append(colours[i]);
            return row;
        };
        // A refused row has an invalid size and no pixels.
        auto refused = [](const char* name, const QByteArray& data) {
            QTest::newRow(name) << data << QSize() << QList<QRgb>();
        };

        // 8 colours, index x % 8: plane 0 holds bit 0 (01010101), plane 1 bit 1
        // (00110011), plane 2 bit 2 (00001111); 128 + 6 bytes in all.
        const QByteArray eightColours =
            handHeader(16, 1, 1, 3, 2, colours) + QByteArray::fromHex("5555" "3333" "0f0f");
        // Three planes of 2 bytes each, all below 0xC0 and so read as literals, with the header
        // palette taken from distinctColours.
        QTest::newRow("1 bit, 3 planes, 16 x 1") << eightColours << QSize(16, 1)
                                                 << colourRow({0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7});
        // 5 pixels in 2 planes of 1 byte each: 0x50 gives bit 0 and 0x30 gives bit 1, so the
        // indices are 0, 1, 2, 3, 0. In the next row, C2 00 fills the last byte of plane 2 and the
        // first of plane 3, and the final 80 sets bit 3 of pixel 8.
        QTest::newRow("1 bit, 2 planes, 5 wide") << handHeader(5, 1, 1, 2, 1, colours) + QByteArray::fromHex("5030")
                                                 << QSize(5, 1) << colourRow({0, 1, 2, 3, 0});
        // Index x for x = 0..8; the run of two zeros crosses from plane 2 into plane 3.
        QTest::newRow("1 bit, 4 planes, 9 wide, a run across planes")
            << handHeader(9, 1, 1, 4, 2, colours) + QByteArray::fromHex("5500" "3300" "0f" "c200" "80")
            << QSize(9, 1) << colourRow({0, 1, 2, 3, 4, 5, 6, 7, 8});
        // One pixel, index 5, at the start of lines of 65535 bytes per plane.
        QTest::newRow("1 bit, 3 planes, 65535 bytes per line")
            << handHeader(1, 1, 1, 3, 65535, colours) + QByteArray::fromHex("80") + runOf(65534, 0)
                   + runOf(65535, 0) + QByteArray::fromHex("80") + runOf(65534, 0)
            << QSize(1, 1) << colourRow({5});
        // Nibbles 1, A, F and a pad nibble; F0 needs a run byte.
        QTest::newRow("4 bits, 3 wide") << handHeader(3, 1, 4, 1, 2, colours) + QByteArray::fromHex("1ac1f0")
                                        << QSize(3, 1) << colourRow({1, 10, 15});
        // Uncompressed, each line is 3 red, 3 green and 3 blue bytes: the first pixel is (10, 40,
        // 70) in hex and the fourth is (A0, D0, 01).
        QTest::newRow("24 bits, 3 x 2, not compressed")
            << handHeader(3, 2, 8, 3, 3, {}, false)
                   + QByteArray::fromHex("102030" "405060" "708090" "a0b0c0" "d0e0f0" "010203")
            << QSize(3, 2)
            << QList<QRgb>{qRgb(0x10, 0x40, 0x70), qRgb(0x20, 0x50, 0x80), qRgb(0x30, 0x60, 0x90),
                           qRgb(0xa0, 0xd0, 0x01), qRgb(0xb0, 0xe0, 0x02), qRgb(0xc0, 0xf0, 0x03)};
        // 2 pixels of index 5 and 254, where 0xFE needs a run byte; no trailer follows.
        const QByteArray eightBit = handHeader(2, 1, 8, 1, 2) + QByteArray::fromHex("05c1fe");
        QTest::newRow("8 bits, no palette: grey levels") << eightBit << QSize(2, 1) << greys({5, 254});
        // The 0x0C marker is followed by only 300 bytes, fewer than a palette's 768, so the grey
        // levels still apply.
        QByteArray shortPalette = eightBit + char(0x0C) + QByteArray(300, char(0x7F));
        QTest::newRow("8 bits, palette cut short: grey levels") << shortPalette << QSize(2, 1) << greys({5, 254});

        // 17 pixels need 3 bytes per plane, but the header gives 2.
        refused("1 bit, 3 planes, line shorter than the width", handHeader(17, 1, 1, 3, 2) + QByteArray(9, '\0'));
        refused("1 bit, 4 planes, no bytes per line", handHeader(8, 1, 1, 4, 0) + QByteArray(8, '\0'));
        // 5 pixels at 4 bits need 3 bytes, more than the 2 given.
        refused("4 bits, line shorter than the width", handHeader(5, 1, 4, 1, 2) + QByteArray(6, '\0'));
        // 5 pixels need 5 bytes in each colour plane, but the header gives 4.
        refused("24 bits, line shorter than the width", handHeader(5, 1, 8, 3, 4) + QByteArray(15, '\0'));
        // The first 133 bytes: the header and 5 of the 6 pixel bytes.
        refused("1 bit, 3 planes, last byte missing", eightColours.left(133));
        // 01 is a literal, and C4 asks for a value that is not there.
        refused("run byte without its value", handHeader(4, 1, 8, 1, 4) + QByteArray::fromHex("01c4"));
        // C5 FF gives 5 bytes, while 2 lines of 4 bytes need 8.
        refused("runs ending before the last line", handHeader(4, 2, 8, 1, 4) + QByteArray::fromHex("c5ff"));
        // These layouts are outside the ones the reader takes, whatever the data.
        refused("2 bits, 1 plane", handHeader(4, 1, 2, 1, 1) + QByteArray(4, '\0'));
        refused("1 bit, 5 planes", handHeader(8, 1, 1, 5, 1) + QByteArray(5, '\0'));
        refused("4 bits, 4 planes", handHeader(2, 1, 4, 4, 1) + QByteArray(4, '\0'));
        refused("8 bits, 2 planes", handHeader(2, 1, 8, 2, 2) + QByteArray(4, '\0'));
        refused("24 bits in 1 plane", handHeader(2, 1, 24, 1, 6) + QByteArray(6, '\0'));
        // 16384 lines of 4 × 2048 bytes need 134217728 bytes, while the runs give only 4000.
        refused("16384 x 16384, 1 bit, 4 planes, little data",
                handHeader(16384, 16384, 1, 4, 2048) + runOf(4000, 0));
        // 16384 lines of 3 × 16384 bytes, against 4000 bytes of runs.
        refused("16384 x 16384, 24 bits, little data", handHeader(16384, 16384, 8, 3, 16384) + runOf(4000, 0));
    }

    void readsHandBuiltPcx() {
        QFETCH(QByteArray, data);
        QFETCH(QSize, size);
        QFETCH(QList<QRgb>, pixels);

        const QImage image = readPcx(data);
        // A refused picture is a null image, whose size is 0 × 0.
        QCOMPARE(image.size(), size.isValid() ? size : QSize(0, 0));
        for (int i = 0; i < pixels.size(); ++i) {
            // The pixels are listed row by row; refused rows have none, so the loop does not run
            // for them.
            const int x = i % size.width(), y = i / size.width();
            if (image.pixel(x, y) != pixels[i])
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, not %4")
                                     .arg(x).arg(y)
                                     .arg(image.pixel(x, y), 0, 16)
                                     .arg(pixels[i], 0, 16)));
        }

        QTemporaryDir dir;
        const PictureLoadResult loaded = loadPicture(writeFile(dir, "hand.pcx", data));
        // loadPicture must give exactly the same image, or report Corrupt where readPcx refuses.
        QCOMPARE(loaded.status, size.isValid() ? PictureStatus::Loaded : PictureStatus::Corrupt);
        QCOMPARE(loaded.image, image);
    }

    void refusesBadPcx_data() {
        QTest::addColumn<QByteArray>("data");
        PcxLayout l;
        l.width = 7;
        l.height = 3;
        l.palette = distinctColours(256);
        // A 7 × 3, 8-bit picture with index x, which readPcx must accept before any copy of it is
        // damaged.
        const WrittenPcx written = writePcx(l, [](int x, int) { return uint(x); });
        const QByteArray good = written.bytes;
        QVERIFY(!readPcx(good).isNull());
        // Returns a copy of the good picture with the given bytes written from offset onwards.
        auto patched = [&](int offset, std::initializer_list<int> bytes) {
            QByteArray d = good;
            for (int b : bytes) d[offset++] = char(b);
            return d;
        };
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("short header") << good.left(100);
        QTest::newRow("header only") << good.left(128);
        QTest::newRow("not a PCX maker byte") << patched(0, {0x0B});
        QTest::newRow("version 6") << patched(1, {6});
        QTest::newRow("encoding 2") << patched(2, {2});
        QTest::newRow("2 bits per pixel") << patched(3, {2});
        QTest::newRow("8 bits in 4 planes") << patched(65, {4});
        QTest::newRow("no planes") << patched(65, {0});
        // xMax at offset 8 becomes 1, which lies left of xMin 5.
        QTest::newRow("xMax left of xMin") << patched(8, {1, 0});
        // Zeroes xMin and yMin and sets xMax to 0x4000, giving a width of 16385 pixels; the next
        // row does the same for yMax.
        QTest::newRow("16385 pixels wide") << patched(4, {0, 0, 0, 0, 0x00, 0x40});
        QTest::newRow("16385 pixels high") << patched(4, {0, 0, 0, 0, 0, 0, 0x00, 0x40});
        // 6 bytes per line for a line of 7 pixels.
        QTest::newRow("line shorter than the width") << patched(66, {6, 0});
        QTest::newRow("no bytes per line") << patched(66, {0, 0});
        // The palette bytes must not stand in for the missing pixels.
        QTest::newRow("pixels cut short before the palette")
            << good.left(written.pixelDataEnd - 2) + good.mid(written.pixelDataEnd);
        // A 16384 × 16384 8-bit header over 1000 bytes of 0xFF: each pair is a run of 63, so the
        // data gives at most 31500 of the 268435456 bytes needed.
        QByteArray huge = header8(16384, 16384, 16384);
        huge.append(QByteArray(1000, char(0xFF)));
        QTest::newRow("16384 x 16384 with little data") << huge;
    }

    void refusesBadPcx() {
        QFETCH(QByteArray, data);
        QVERIFY(readPcx(data).isNull());
    }

    // Every prefix shorter than pixelDataEnd must be refused; longer prefixes cut only the trailer
    // and may still decode.
    void refusesTruncatedPcx() {
        struct Sample {
            PcxLayout layout;
            const char* name;
        };
        std::vector<Sample> samples;
        PcxLayout l;
        l.width = 9;
        l.height = 5;
        l.palette = distinctColours(256);
        samples.push_back({l, "8 bits"});
        // Changing to 3 planes keeps the 256-colour palette, which the writer then puts nowhere,
        // since a 24-bit picture needs none.
        l.planes = 3;
        samples.push_back({l, "24 bits"});
        l.planes = 4;
        l.bitsPerPixel = 1;
        l.palette = distinctColours(16);
        samples.push_back({l, "4 planes"});
        for (const Sample& s : samples) {
            const WrittenPcx written = writePcx(s.layout, [](int x, int y) { return uint(x * 7 + y); });
            // Tries each length from 0 up to one byte short of the full size.
            for (qsizetype length = 0; length < written.bytes.size(); ++length) {
                const QImage image = readPcx(written.bytes.left(length));
                if (length < written.pixelDataEnd && !image.isNull())
                    QFAIL(qPrintable(QStringLiteral("%1 cut to %2 bytes was read").arg(s.name).arg(length)));
            }
        }
    }

    // Random and damaged data must never crash nor read outside the buffer
    // (run this test under the address sanitizer to see the latter).
    void survivesHostilePcx() {
        // A fixed seed makes the 400 rounds the same on every run.
        std::mt19937 random(4711);
        auto below = [&](int n) { return int(random() % uint(n)); };
        auto randomBytes = [&](int count) {
            QByteArray d(count, '\0');
            for (char& c : d) c = char(below(256));
            return d;
        };
        std::vector<QByteArray> valid;
        // Five valid layouts, each at a random size, serve as the base for the damaged copies.
        for (const auto& [bits, planes] : std::vector<std::pair<int, int>>{{1, 1}, {1, 4}, {4, 1}, {8, 1}, {8, 3}}) {
            PcxLayout l;
            l.width = 3 + below(30);
            l.height = 1 + below(10);
            l.bitsPerPixel = bits;
            l.planes = planes;
            l.palette = distinctColours(bits == 8 ? 256 : 16);
            valid.push_back(writePcx(l, [&](int x, int y) { return uint(x * 5 + y) % 2; }).bytes);
        }

        int decoded = 0;
        for (int round = 0; round < 400; ++round) {
            QByteArray data;
            // The four kinds of data take turns, 100 rounds each.
            switch (round % 4) {
            case 0:  // noise, sometimes with a PCX maker byte
                data = randomBytes(below(1500));
                if (!data.isEmpty() && below(2)) data[0] = 0x0A;
                break;
            case 1: {  // a plausible header with random sizes over random pixels
                data = randomBytes(128 + below(3000));
                // Includes {2, 1} and {8, 4}, layouts the reader does not take, so that the
                // refusals are exercised as well.
                const int layouts[][2] = {{1, 1}, {1, 2}, {1, 4}, {4, 1}, {8, 1}, {8, 3}, {2, 1}, {8, 4}};
                const auto& layout = layouts[below(8)];
                data[0] = 0x0A;
                // Versions 0 to 5 and encodings 0 or 1.
                data[1] = char(below(6));
                data[2] = char(below(2));
                data[3] = char(layout[0]);
                data[65] = char(layout[1]);
                // xMin and yMin are zeroed; the high bytes of xMax, yMax and the bytes per line
                // are random only one time in four, so the sizes mostly stay below 256 while the
                // low bytes stay random.
                for (int i : {4, 6}) data[i] = data[i + 1] = 0;
                data[9] = char(below(4) == 0 ? below(256) : 0);
                data[11] = char(below(4) == 0 ? below(256) : 0);
                data[67] = char(below(4) == 0 ? below(256) : 0);
                // Sometimes a 0x0C marker sits where an 8-bit trailer would start.
                if (data.size() > 128 + 769 && below(2)) data[data.size() - 769] = 0x0C;
                break;
            }
            case 2: {  // a good picture with a few bytes changed
                data = valid[size_t(below(int(valid.size())))];
                for (int n = 1 + below(8); n > 0; --n) data[below(int(data.size()))] = char(below(256));
                break;
            }
            default:  // a good picture cut short, or with noise after the header
                data = valid[size_t(below(int(valid.size())))];
                if (below(2))
                    data.truncate(below(int(data.size())));
                else
                    data = data.left(128) + randomBytes(below(600));
                break;
            }
            const QImage image = readPcx(data);
            if (!image.isNull()) {
                ++decoded;
                // Whatever decodes must have had at least a full header and must stay within 1 to
                // 16384 pixels each way.
                QVERIFY(data.size() >= 128);
                QVERIFY(image.width() >= 1 && image.width() <= 16384);
                QVERIFY(image.height() >= 1 && image.height() <= 16384);
            }
        }
        QVERIFY(decoded > 0);  // the damaged pictures did reach the pixel decoder
    }

    void scalesToFit_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<bool>("noScale");
        QTest::addColumn<QSize>("expected");

        // The picture keeps its proportions and is scaled by the smaller ratio of area to picture,
        // whether that enlarges or shrinks it.
        QTest::newRow("wide picture, shrunk") << QSize(400, 200) << QSize(200, 200) << false << QSize(200, 100);
        QTest::newRow("tall picture, shrunk") << QSize(200, 400) << QSize(200, 200) << false << QSize(100, 200);
        QTest::newRow("small picture, enlarged") << QSize(50, 25) << QSize(300, 300) << false << QSize(300, 150);
        QTest::newRow("same proportions") << QSize(100, 50) << QSize(300, 150) << false << QSize(300, 150);
        // 3 × 2 into 100 × 100 gives a factor of 33.33, and the height of 66.67 rounds to 67.
        QTest::newRow("rounded to nearest") << QSize(3, 2) << QSize(100, 100) << false << QSize(100, 67);
        // A height of 0.1 would round to 0, but it is kept at 1.
        QTest::newRow("thin line keeps a pixel") << QSize(1000, 1) << QSize(100, 100) << false << QSize(100, 1);
        // The factor min(30000/16384, 20000/16384), about 1.22, gives 20000 × 20000.
        QTest::newRow("large sizes") << QSize(16384, 16384) << QSize(30000, 20000) << false << QSize(20000, 20000);
        // With noScale the picture keeps its own size whatever the area.
        QTest::newRow("no scale, larger than the pane") << QSize(400, 200) << QSize(200, 200) << true
                                                        << QSize(400, 200);
        QTest::newRow("no scale, smaller than the pane") << QSize(50, 25) << QSize(300, 300) << true
                                                         << QSize(50, 25);
        QTest::newRow("no scale, empty pane") << QSize(50, 25) << QSize(0, 0) << true << QSize(50, 25);
        // An empty picture, or a pane with no width, gives 0 × 0.
        QTest::newRow("empty picture") << QSize(0, 0) << QSize(300, 300) << false << QSize(0, 0);
        QTest::newRow("empty pane") << QSize(50, 25) << QSize(0, 300) << false << QSize(0, 0);
    }

    void scalesToFit() {
        QFETCH(QSize, picture);
        QFETCH(QSize, area);
        QFETCH(bool, noScale);
        QFETCH(QSize, expected);
        QCOMPARE(scaledToFit(picture, area, noScale), expected);
    }
};

QTEST_MAIN(PictureLoaderTest)
#include "picture_loader_test.moc"
