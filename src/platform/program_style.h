#pragma once
// The program's style: the platform's own style, except that the few standard
// icons every start shows (the menu bar's extension arrow, the media player's
// play, stop and rewind buttons) are read from Qt's built-in images as PNG
// directly. Qt's own reading of those images asks every image-format plugin
// whether it reads the file first, which loads all of them and their
// libraries (TIFF, WebP, JPEG, MNG, colour management): a quarter of the
// start-up time. Pictures of a deck still load the plugins when they are
// shown.
//
// Icons the desktop's icon theme provides are taken from the theme, as the
// platform's style does.
//
// A disabled icon is the platform style's grey version, faded to well under
// half strength: the grey alone sits too close to an enabled black icon on a
// coloured button face (the media player's buttons).

#include <QProxyStyle>

class ProgramStyle : public QProxyStyle {
    Q_OBJECT
public:
    /// Over `base`; over the platform's default style when null.
    explicit ProgramStyle(QStyle* base = nullptr);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap, const QStyleOption* option) const override;
};
