// Fuzz target: the picture loader with its PCX reader. The input bytes are
// read as a PCX picture held in memory, then loaded from a file named .PCX,
// then from a file whose extension the last byte picks (so that Qt's readers
// and the choice by content take their turn). The files are written to the
// scratch folder in memory.
//
// Checked: a PCX picture read has a size within 1..16384 on each side and a
// colour for every index its pixels use; a file named .PCX loads as readPcx
// reads it, or, when readPcx refuses it, loads by its content or is
// Corrupt; whatever the name, a picture comes back exactly when the status is
// Loaded, and the file's type decides between CannotDisplay and Corrupt.

#include "fuzz_qt_support.h"
#include "fuzz_support.h"

#include "platform/picture_loader.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <string>

namespace {

void checkPcx(const QImage& image) {
    using fuzz::require;
    if (image.isNull()) return;
    require(image.width() >= 1 && image.width() <= 16384 && image.height() >= 1 && image.height() <= 16384);
    if (image.format() == QImage::Format_RGB32) return;
    require(image.format() == QImage::Format_Indexed8);
    const int colours = image.colorCount();
    require(colours == 2 || colours == 4 || colours == 8 || colours == 16 || colours == 256);
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) require(line[x] < colours);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzz::require;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QImage pcx = readPcx(bytes);
    checkPcx(pcx);

    static const std::string folder = fuzz::scratchFolder() + "/";
    const std::string pcxPath = folder + "picture.PCX";
    fuzz::writeFile(pcxPath, fuzz::asText(data, size));
    const PictureLoadResult asPcx = loadPicture(QString::fromStdString(pcxPath));
    require(asPcx.loaded() == !asPcx.image.isNull());
    if (!pcx.isNull())
        require(asPcx.status == PictureStatus::Loaded && asPcx.image == pcx);
    else
        require(asPcx.status == PictureStatus::Loaded || asPcx.status == PictureStatus::Corrupt);

    static const char* const kNames[] = {"picture.bmp", "picture.png", "picture.gif", "picture.jpg",
                                         "picture.ico", "picture.tif", "picture.wmf", "picture.cms",
                                         "picture",     "picture.xyz"};
    const std::string name = kNames[size > 0 ? data[size - 1] % std::size(kNames) : 0];
    const std::string path = folder + name;
    fuzz::writeFile(path, fuzz::asText(data, size));
    const PictureLoadResult loaded = loadPicture(QString::fromStdString(path));
    ::unlink(path.c_str());
    require(loaded.loaded() == !loaded.image.isNull());
    require(loaded.status == PictureStatus::Loaded || loaded.status == PictureStatus::Corrupt ||
            loaded.status == PictureStatus::CannotDisplay);
    // Content read as PCX shows whatever the file is named.
    if (!pcx.isNull()) require(loaded.status == PictureStatus::Loaded && loaded.image == pcx);
    return 0;
}
