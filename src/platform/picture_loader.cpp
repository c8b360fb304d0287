#include "platform/picture_loader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QList>
#include <QRgb>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// PCX layout. The 128-byte header, little-endian:
//   0 maker (0x0A)  1 version  2 encoding (1 = run-length, 0 = none)
//   3 bits per pixel per plane  4..11 xMin, yMin, xMax, yMax (inclusive)
//   16..63 16-colour palette (RGB triples)  65 planes  66..67 bytes per line per plane
// Each scan line holds the planes one after another, each padded to
// `bytes per line`. An 8-bit picture may end with 0x0C and a 256-colour palette.

constexpr qsizetype kHeaderSize = 128;
constexpr uchar kMaker = 0x0A;
constexpr int kMaxSide = 16384;              // pixels, either side
constexpr qsizetype kTrailerSize = 769;      // 0x0C marker + 256 RGB triples
constexpr uchar kTrailerMarker = 0x0C;
constexpr int kLongestRun = 63;              // a run byte 0xC0..0xFF repeats up to 63 times
constexpr qint64 kMaxPcxFileBytes = 256LL * 1024 * 1024;  // larger PCX files are refused, not read whole

// The colours of a 16-colour picture whose header carries no palette
// (versions 0 and 3): the standard EGA/VGA text colours.
constexpr std::array<QRgb, 16> kDefaultColours = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

int le16(const uchar* p) { return p[0] | (p[1] << 8); }

// The pixel layouts we decode, each with its own unpacking (unpackLine).
// Every other combination of bits per pixel and planes is refused.
enum class PixelLayout {
    Planar,      // 1 bit per pixel in 1 to 4 planes: 2 to 16 colours, bit p of the index in plane p
    Nibbles,     // 4 bits per pixel in 1 plane: 16 colours, the high nibble first
    Indexed,     // 8 bits per pixel in 1 plane: 256 colours
    TrueColour,  // 8 bits per pixel in 3 planes: red, green, blue
};

std::optional<PixelLayout> layoutOf(int bitsPerPixel, int planes) {
    if (bitsPerPixel == 1 && planes >= 1 && planes <= 4) return PixelLayout::Planar;
    if (bitsPerPixel == 4 && planes == 1) return PixelLayout::Nibbles;
    if (bitsPerPixel == 8 && planes == 1) return PixelLayout::Indexed;
    if (bitsPerPixel == 8 && planes == 3) return PixelLayout::TrueColour;
    return std::nullopt;
}

struct PcxHeader {
    int version = 0;
    bool compressed = true;
    PixelLayout layout = PixelLayout::Planar;
    int bitsPerPixel = 0;  // per plane
    int planes = 0;
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;  // per plane, padding included; holds at least the width's bits
    const uchar* palette16 = nullptr;
};

// Reads and checks the header; false when the data is no PCX picture we read.
bool parseHeader(const QByteArray& data, PcxHeader& header) {
    if (data.size() < kHeaderSize) return false;
    const auto* h = reinterpret_cast<const uchar*>(data.constData());
    if (h[0] != kMaker || h[1] > 5 || h[2] > 1) return false;
    header.version = h[1];
    header.compressed = h[2] == 1;
    header.bitsPerPixel = h[3];
    header.planes = h[65];
    const std::optional<PixelLayout> layout = layoutOf(header.bitsPerPixel, header.planes);
    if (!layout) return false;
    header.layout = *layout;
    const int xMin = le16(h + 4), yMin = le16(h + 6), xMax = le16(h + 8), yMax = le16(h + 10);
    if (xMax < xMin || yMax < yMin) return false;
    header.width = xMax - xMin + 1;
    header.height = yMax - yMin + 1;
    if (header.width > kMaxSide || header.height > kMaxSide) return false;
    header.bytesPerLine = le16(h + 66);
    // Every plane of a line must hold the whole width: unpackLine reads each
    // plane's first (width x bits + 7) / 8 bytes and nothing beyond them.
    const qint64 neededBytes = (qint64(header.width) * header.bitsPerPixel + 7) / 8;
    if (header.bytesPerLine < neededBytes) return false;
    header.palette16 = h + 16;
    return true;
}

// Hands out the pixel bytes of the picture, undoing the run-length encoding.
// Runs may cross scan lines, as many writers produce them.
class PixelBytes {
public:
    PixelBytes(const uchar* begin, const uchar* end, bool compressed)
        : pos_(begin), end_(end), compressed_(compressed) {}

    // Fills `count` bytes at `out`; false when the data ends first.
    bool fill(uchar* out, qsizetype count) {
        while (count > 0) {
            if (runLeft_ == 0) {
                if (pos_ == end_) return false;
                const uchar b = *pos_++;
                if (compressed_ && b >= 0xC0) {
                    if (pos_ == end_) return false;
                    runLeft_ = b & 0x3F;  // 0xC0 is an empty run: nothing to repeat
                    runValue_ = *pos_++;
                } else {
                    runLeft_ = 1;
                    runValue_ = b;
                }
                continue;
            }
            const qsizetype n = std::min<qsizetype>(runLeft_, count);
            std::memset(out, runValue_, size_t(n));
            out += n;
            count -= n;
            runLeft_ -= int(n);
        }
        return true;
    }

private:
    const uchar* pos_;
    const uchar* end_;
    bool compressed_;
    int runLeft_ = 0;
    uchar runValue_ = 0;
};

QList<QRgb> headerPalette(const PcxHeader& header, int colours) {
    QList<QRgb> table;
    const bool noPalette = header.version == 0 || header.version == 3;
    for (int i = 0; i < colours; ++i) {
        const uchar* c = header.palette16 + 3 * i;
        table.append(noPalette ? kDefaultColours[size_t(i)] : qRgb(c[0], c[1], c[2]));
    }
    return table;
}

// The colours of an indexed picture: as many as its pixels can name.
QList<QRgb> colourTable(const PcxHeader& header, const uchar* trailer) {
    QList<QRgb> table;
    switch (header.layout) {
    case PixelLayout::Indexed:
        for (int i = 0; i < 256; ++i)
            table.append(trailer ? qRgb(trailer[1 + 3 * i], trailer[2 + 3 * i], trailer[3 + 3 * i])
                                 : qRgb(i, i, i));
        break;
    case PixelLayout::Nibbles:
        table = headerPalette(header, 16);
        break;
    case PixelLayout::Planar:
        if (header.planes == 1)
            table = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
        else
            table = headerPalette(header, 1 << header.planes);
        break;
    case PixelLayout::TrueColour:
        break;
    }
    return table;
}

// Whether an image of this size and depth stays within what Qt's own image
// readers may allocate (QImageReader::allocationLimit, in megabytes; 0 = none).
bool withinAllocationLimit(int width, int height, int bytesPerPixel) {
    const int limitMb = QImageReader::allocationLimit();
    if (limitMb <= 0) return true;
    return qint64(width) * height * bytesPerPixel <= qint64(limitMb) * 1024 * 1024;
}

// Turns one scan line (the planes one after another, each `bytesPerLine`
// long) into row `y` of the image. Each plane is read only in its first
// (width x bits + 7) / 8 bytes, which parseHeader made sure it holds.
void unpackLine(const PcxHeader& header, const uchar* line, QImage& image, int y) {
    const int width = header.width;
    const int stride = header.bytesPerLine;
    switch (header.layout) {
    case PixelLayout::TrueColour: {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = qRgb(line[x], line[stride + x], line[2 * stride + x]);
        break;
    }
    case PixelLayout::Indexed:
        std::memcpy(image.scanLine(y), line, size_t(width));
        break;
    case PixelLayout::Nibbles: {
        uchar* out = image.scanLine(y);
        for (int x = 0; x < width; ++x)
            out[x] = (line[x / 2] >> ((x & 1) ? 0 : 4)) & 0x0F;
        break;
    }
    case PixelLayout::Planar: {
        uchar* out = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            int index = 0;
            for (int p = 0; p < header.planes; ++p)
                index |= ((line[p * stride + x / 8] >> (7 - x % 8)) & 1) << p;
            out[x] = uchar(index);
        }
        break;
    }
    }
}

// A quick look at the first bytes: could this be a PCX file at all?
bool looksLikePcx(const QByteArray& head) {
    PcxHeader header;
    return parseHeader(head, header);
}

QImage readPcxFile(QFile& file) {
    // The size first: read(n) sets aside n bytes, however few the file holds.
    const qint64 size = file.size();
    if (size > kMaxPcxFileBytes) return {};
    return readPcx(file.read(size));
}

QImage readWithQt(QFile& file, const QByteArray& format, bool& recognised) {
    file.seek(0);
    QImageReader reader(&file, format);
    if (format.isEmpty()) reader.setDecideFormatFromContent(true);
    recognised = reader.canRead();
    QImage image;
    if (recognised) reader.read(&image);
    return image;
}

}  // namespace

QImage readPcx(const QByteArray& data) {
    PcxHeader header;
    if (!parseHeader(data, header)) return {};

    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    const uchar* dataEnd = bytes + data.size();
    const uchar* trailer = nullptr;
    if (header.layout == PixelLayout::Indexed && data.size() >= kHeaderSize + kTrailerSize
        && bytes[data.size() - kTrailerSize] == kTrailerMarker) {
        trailer = dataEnd - kTrailerSize;
        dataEnd = trailer;  // the pixel data stops where the palette starts
    }

    // Refuse before allocating when the data cannot possibly hold the picture:
    // each byte yields at most one pixel byte, each run pair at most 63.
    const qint64 lineBytes = qint64(header.bytesPerLine) * header.planes;
    const qint64 neededBytes = lineBytes * header.height;
    const qint64 available = dataEnd - (bytes + kHeaderSize);
    const qint64 mostBytes = header.compressed ? (available + 1) / 2 * kLongestRun : available;
    if (neededBytes > mostBytes) return {};

    const bool trueColour = header.layout == PixelLayout::TrueColour;
    if (!withinAllocationLimit(header.width, header.height, trueColour ? 4 : 1)) return {};
    QImage image(header.width, header.height, trueColour ? QImage::Format_RGB32 : QImage::Format_Indexed8);
    if (image.isNull()) return {};
    if (!trueColour) image.setColorTable(colourTable(header, trailer));

    std::vector<uchar> line(static_cast<size_t>(lineBytes));
    PixelBytes source(bytes + kHeaderSize, dataEnd, header.compressed);
    for (int y = 0; y < header.height; ++y) {
        if (!source.fill(line.data(), lineBytes)) return {};
        unpackLine(header, line.data(), image, y);
    }
    return image;
}

PictureLoadResult loadPicture(const QString& path) {
    if (path.isEmpty()) return {PictureStatus::Missing, {}};
    const QFileInfo info(path);
    if (!info.exists()) return {PictureStatus::Missing, {}};
    QFile file(path);
    // Only plain files: a folder, a device or a pipe is no picture.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) return {PictureStatus::Unreadable, {}};

    const QString type = info.suffix().toUpper();
    const bool pcxByName = type == QLatin1String("PCX");
    if (pcxByName || looksLikePcx(file.peek(kHeaderSize))) {
        QImage image = readPcxFile(file);
        if (!image.isNull()) return {PictureStatus::Loaded, image};
    }

    // First as the extension says, then as the content says.
    bool recognised = false;
    const QByteArray format = type.toLower().toLatin1();
    const bool qtKnowsType = !format.isEmpty() && QImageReader::supportedImageFormats().contains(format);
    if (qtKnowsType) {
        QImage image = readWithQt(file, format, recognised);
        if (!image.isNull()) return {PictureStatus::Loaded, image};
        if (recognised) return {PictureStatus::Corrupt, {}};
    }
    QImage image = readWithQt(file, QByteArray(), recognised);
    if (!image.isNull()) return {PictureStatus::Loaded, image};
    if (recognised || pcxByName || qtKnowsType) return {PictureStatus::Corrupt, {}};
    if (file.error() != QFileDevice::NoError) return {PictureStatus::Unreadable, {}};
    // CMS, SCM, WMF and every type without a decoder here.
    return {PictureStatus::CannotDisplay, {}};
}

QSize scaledToFit(QSize picture, QSize area, bool noScale) {
    if (picture.isEmpty()) return {0, 0};
    if (noScale) return picture;
    if (area.isEmpty()) return {0, 0};
    const qint64 pw = picture.width(), ph = picture.height();
    const qint64 aw = area.width(), ah = area.height();
    // Fit the width when the picture is relatively wider than the pane
    // (pw/ph >= aw/ah), else the height; round the other side to nearest.
    if (pw * ah >= aw * ph) {
        const qint64 h = (ph * aw * 2 + pw) / (pw * 2);
        return {int(aw), int(std::max<qint64>(1, h))};
    }
    const qint64 w = (pw * ah * 2 + ph) / (ph * 2);
    return {int(std::max<qint64>(1, w)), int(ah)};
}
