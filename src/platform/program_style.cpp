/*
 * Gives the program its own standard icons through a proxy over the platform style. The toolbar
 * extension arrows come from Qt's built-in PNG images. The three media buttons come from the
 * desktop icon theme, with the built-in images as fallback. Icons it does not replace, and every
 * right-to-left request, go to the base style. Disabled icons are redrawn at 40% opacity over what
 * the base style generates.
 */
#include "platform/program_style.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

#include <initializer_list>

namespace {

// Qt's built-in image "<stem>-<size>.png" in each size, read as PNG without
// asking the plugins; a null icon when Qt has no such image.
QIcon builtInIcon(const char* stem, std::initializer_list<int> sizes) {
    QIcon icon;
    for (int size : sizes) {
        // With the format fixed to PNG and auto-detection off, the reader does not probe the other
        // image plugins.
        QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                                .arg(QLatin1String(stem))
                                .arg(size),
                            "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        // One missing size discards all the sizes, so the caller falls back to the base style
        // instead of showing a partial icon.
        if (image.isNull()) return {};
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// The desktop theme's icon `name`, looked up as the platform's style looks it up.
QIcon themeIcon(const char* name) {
    // Without desktop-aware settings or a theme name, no theme lookup is made and the built-in
    // image is used.
    if (!QGuiApplication::desktopSettingsAware() || QIcon::themeName().isEmpty()) return {};
    return QIcon::fromTheme(QLatin1String(name));
}

}  // namespace

ProgramStyle::ProgramStyle(QStyle* base) : QProxyStyle(base) {}

QIcon ProgramStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const {
    // Mirrored icons stay the platform style's business.
    const Qt::LayoutDirection direction = option   ? option->direction
                                          : widget ? widget->layoutDirection()
                                                   : QGuiApplication::layoutDirection();
    // The direction comes from the option, else the widget, else the application.
    if (direction == Qt::RightToLeft)
        return QProxyStyle::standardIcon(which, option, widget);
    QIcon icon;
    switch (which) {
        case SP_ToolBarHorizontalExtensionButton: icon = builtInIcon("toolbar-ext-h", {8, 16, 32}); break;
        case SP_ToolBarVerticalExtensionButton: icon = builtInIcon("toolbar-ext-v", {5, 10, 20}); break;
        case SP_MediaPlay:
            icon = themeIcon("media-playback-start");
            if (icon.isNull()) icon = builtInIcon("media-play", {16, 32});
            break;
        case SP_MediaStop:
            icon = themeIcon("media-playback-stop");
            if (icon.isNull()) icon = builtInIcon("media-stop", {16, 32});
            break;
        case SP_MediaSkipBackward:
            icon = themeIcon("media-skip-backward");
            if (icon.isNull()) icon = builtInIcon("media-skip-backward", {16, 32});
            break;
        default: break;
    }
    // A case not handled here, or one whose image was not found, leaves the icon null and goes to
    // the base style.
    return icon.isNull() ? QProxyStyle::standardIcon(which, option, widget) : icon;
}

QPixmap ProgramStyle::generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap, const QStyleOption* option) const {
    const QPixmap generated = QProxyStyle::generatedIconPixmap(mode, pixmap, option);
    // Only disabled pixmaps are changed; every other mode, and a null result, passes through as
    // the base style made it.
    if (mode != QIcon::Disabled || generated.isNull()) return generated;
    QPixmap faded(generated.size());
    // Copying the device pixel ratio keeps a high-DPI pixmap at its logical size.
    faded.setDevicePixelRatio(generated.devicePixelRatio());
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(0.4);
    painter.drawPixmap(0, 0, generated);
    return faded;
}
