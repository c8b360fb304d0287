#pragma once
// Pictures that pairs refer to: loading a picture file into an image, our own
// reader for PCX files (Qt has none), and fitting a picture into its pane.
//
// Which file types a pair may name is decided before a picture gets here; this
// loader only reports what it could make of the file. Types that nothing in
// the program decodes (CMS, SCM, WMF) come back as `CannotDisplay`, so that
// the picture pane shows a short note instead of staying blank.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

/// What became of a picture file.
enum class PictureStatus {
    Loaded,         ///< the image holds the picture
    Missing,        ///< no file at the path (or the path is empty)
    Unreadable,     ///< the file exists but cannot be opened or read (permissions, a folder)
    CannotDisplay,  ///< a picture type nothing here decodes (CMS, SCM, WMF, unknown types)
    Corrupt,        ///< a type we decode, but the content is damaged, truncated or too large
};

/// The outcome of `loadPicture`: `image` is null unless `status` is `Loaded`.
struct PictureLoadResult {
    PictureStatus status = PictureStatus::Missing;
    QImage image;

    bool loaded() const { return status == PictureStatus::Loaded; }
};

/// Loads the picture file at `path`.
///
/// The type is taken from the file's extension (without regard to case) and,
/// where Qt recognises it, from the content, so a PNG saved as "map.bmp" still
/// shows. PCX files go through `readPcx`; everything else through Qt's image
/// readers (BMP, GIF, ICO, JPEG, PNG, TIFF and the other installed formats).
/// An animated picture gives its first frame. Never throws; every failure is a
/// status.
PictureLoadResult loadPicture(const QString& path);

/// Decodes a ZSoft PCX file held in memory.
///
/// Reads versions 0 to 5, uncompressed or run-length encoded, with 1 bit per
/// pixel in 1 to 4 planes (1 plane: black and white; more planes: the 16-colour
/// palette of the header), 4 or 8 bits per pixel in 1 plane (8 bits: the
/// 256-colour palette at the end of the file, grey levels when it is absent)
/// and 24-bit colour as 3 planes of 8 bits. Pictures of at most 16384 pixels
/// on each side whose pixels fit Qt's image allocation limit.
///
/// Returns a null image for anything it cannot read whole: a short or damaged
/// header, an unsupported layout, pixel data that ends early, oversized
/// dimensions. Hostile data never makes it read outside `data`.
QImage readPcx(const QByteArray& data);

/// The size at which a picture of size `picture` is shown in a pane of size
/// `area`, in pixels.
///
/// With `noScale` the picture keeps its own size, even when it is larger than
/// the pane. Otherwise it is scaled, up or down, to the largest size that fits
/// the pane with its proportions kept (rounded to whole pixels, never below 1
/// pixel on a side). A picture without pixels gives (0, 0); so does an empty
/// pane when the picture is to be scaled.
QSize scaledToFit(QSize picture, QSize area, bool noScale);
