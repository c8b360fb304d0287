/*
 * Turns deck and application settings into Qt fonts, colours and style sheets, and holds small
 * widget helpers the study windows share: placement, speed buttons, flashing, tooltips,
 * screen-reader texts and the correct/incorrect pictures. A font goes two ways: deckFont builds a
 * QFont, and fontRule writes one as style-sheet text, which keepFontUnderSkin and
 * StudyPane::setTextLook use so the font holds while a style sheet is in force. State kept on a
 * widget lives in dynamic properties: "flashDim" for the flash phase and "tip" for the remembered
 * tooltip. resultPicture either loads two icon files from the program folder or paints one of the
 * built-in marks with drawMark.
 */
#include "windows/study_look.h"

#include "platform/picture_loader.h"
#include "settings/font_style.h"
#include "util/text.h"
#include "windows/study_pane.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QToolButton>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

QColor deckColour(int colour) {
    // colourParts splits the number into channels; the QColor stays fully opaque.
    const Rgb rgb = colourParts(colour);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

QFont deckFont(const std::string& name, int pointSize, FontStyle style) {
    QFont font(QString::fromStdString(name));
    // A size of zero or below becomes 1 point, because QFont does not accept a non-positive point
    // size.
    font.setPointSize(std::max(1, pointSize));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.strikeOut);
    return font;
}

void setMenuFont(QWidget& widget, const AppSettings& app) {
    widget.setFont(deckFont(app.WFontName, app.WFontSize, parseStyleList(app.WFontStyle)));
    // leadingInt reads the WFontColor text as a number; the same colour goes to all three text
    // roles, so labels, buttons and edit boxes agree.
    const QColor text = deckColour(leadingInt(app.WFontColor));
    QPalette look = widget.palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        look.setColor(role, text);
    widget.setPalette(look);
}

void keepFontUnderSkin(QWidget& window) {
    // Without a skin the font reaches every control as it is, and so does the
    // text colour of the palette, which a style sheet of the window would stop.
    const bool skinned = qApp && !qApp->styleSheet().isEmpty();
    // Without a skin the window's sheet is emptied, so a rule set earlier under a skin does not
    // keep pinning an old font.
    window.setStyleSheet(skinned ? QStringLiteral("QWidget { %1 }").arg(fontRule(window.font())) : QString());
}

QString fontRule(const QFont& font) {
    QString decoration;
    if (font.underline()) decoration += QStringLiteral(" underline");
    if (font.strikeOut()) decoration += QStringLiteral(" line-through");
    QString family = font.family();
    // Quotes and backslashes are removed so the family cannot break out of the quoted string in
    // the rule, for example My "Font" becomes My Font.
    family.remove(QLatin1Char('"')).remove(QLatin1Char('\\'));
    // An underlined, struck-out font gives "text-decoration: underline line-through;", and a font
    // with neither gives "none".
    return QStringLiteral("font-family: \"%1\"; font-size: %2pt; font-weight: %3; font-style: %4; text-decoration: %5;")
        .arg(family)
        .arg(font.pointSize())
        .arg(font.bold() ? QStringLiteral("bold") : QStringLiteral("normal"))
        .arg(font.italic() ? QStringLiteral("italic") : QStringLiteral("normal"))
        .arg(decoration.isEmpty() ? QStringLiteral("none") : decoration.trimmed());
}

void bringToFront(QWidget* window) {
    // Raising is skipped on the offscreen platform; activation is still asked for.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) window->raise();
    window->activateWindow();
}

QToolButton* speedButton(QWidget* parent, const char* name, const QString& text, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(tip);
    return b;
}

void setFlashDim(QAbstractButton* button, bool dim) {
    // A call with the phase already set does nothing, so it can be repeated freely.
    if (flashDim(button) == dim) return;
    button->setProperty("flashDim", dim);
    // An existing opacity effect is reused; otherwise one is made once, owned by the button.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(button->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(button);
        button->setGraphicsEffect(effect);
    }
    effect->setOpacity(dim ? 0.3 : 1.0);
    // In the bright phase the effect is switched off, so the button paints directly rather than
    // through the effect at full opacity.
    effect->setEnabled(dim);
}

bool flashDim(const QAbstractButton* button) { return button->property("flashDim").toBool(); }

void nameForReaders(QWidget* widget, const QString& name, const QString& description) {
    widget->setAccessibleName(name);
    if (!description.isEmpty()) widget->setAccessibleDescription(description);
}

void announce(QWidget* widget, const QString& text) {
    // Screen readers read what is new; the same text again is said again.
    const QString said = text.trimmed().left(2000);
    // For a repeat of the current description the DescriptionChanged event is sent explicitly
    // instead of setting the same value again.
    if (widget->accessibleDescription() == said) {
        QAccessibleEvent event(widget, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
        return;
    }
    widget->setAccessibleDescription(said);
}

void showTips(QWidget* window, bool on) {
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        // The first call stores each button's current tooltip in "tip"; later calls restore from
        // it, so a button whose tooltip was empty then stays empty.
        if (!b->property("tip").isValid()) b->setProperty("tip", b->toolTip());
        b->setToolTip(on ? b->property("tip").toString() : QString());
    }
}

void placeStudyWindow(QWidget* window, WindowPlace place) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // Above 107 logical dots per inch the larger base size applies; with no screen at all the
    // smaller one does.
    const bool dense = screen && screen->logicalDotsPerInch() > 107;
    // Never smaller than its controls need (a large font, a long caption).
    const QSize base = dense ? QSize(760, 470) : QSize(610, 376);
    // The minimum is the larger of the base and the layout's minimum in each direction, for
    // example a 700 x 300 layout on a low-density screen gives 700 x 376.
    window->setMinimumSize(base.expandedTo(window->layout() ? window->layout()->minimumSize() : QSize()));
    // Without any screen a 1280 x 1024 area is assumed.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    // The window takes position and size from whatever placeOnScreen returns for this area.
    place = placeOnScreen(place, area.width(), area.height());
    window->move(place.left, place.top);
    window->resize(place.width, place.height);
}

QColor skyBlue() { return QColor(166, 202, 240); }
QColor moneyGreen() { return QColor(192, 220, 192); }
QColor codingRed() { return QColor(255, 0, 0); }

// Normal is the only case that returns the caller's colour.
QColor fieldColour(FieldColour colour, const QColor& normal) {
    switch (colour) {
        case FieldColour::SkyBlue: return skyBlue();
        case FieldColour::MoneyGreen: return moneyGreen();
        case FieldColour::Red: return codingRed();
        case FieldColour::Normal: break;
    }
    return normal;
}

namespace {

// A file of the program's folder, matched without regard to case.
QString programFile(const QString& folder, const QString& name) {
    const QDir dir(folder);
    // With files that differ only in case, the first in name order wins; an empty string means
    // none was found.
    const QStringList found = dir.entryList({name}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    return found.isEmpty() ? QString() : dir.filePath(found.first());
}

// Paints the mark of `set` into an s by s square; w, one eighth of s, scales every stroke, so 48
// pixels give a 6-pixel unit. Sets 1 to 4 have their own cases; any other value, 0 included, draws
// the tick and cross.
void drawMark(QPainter& p, int set, bool correct, int s) {
    const QColor good(20, 150, 40);
    const QColor bad(200, 30, 30);
    const QColor colour = correct ? good : bad;
    const qreal w = s / 8.0;
    switch (set) {
        case 1: {  // faces
            p.setPen(QPen(Qt::black, w / 2));
            p.setBrush(QColor(255, 215, 0));
            p.drawEllipse(QRectF(w / 2, w / 2, s - w, s - w));
            p.setBrush(Qt::black);
            p.drawEllipse(QPointF(s * 0.35, s * 0.38), w / 2, w / 2);
            p.drawEllipse(QPointF(s * 0.65, s * 0.38), w / 2, w / 2);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Qt::black, w / 1.5, Qt::SolidLine, Qt::RoundCap));
            // Arc angles are in sixteenths of a degree: the correct face's arc runs from 200 to
            // 340 degrees, the lower half of its ellipse, a smile; the other, set lower, runs from
            // 20 to 160 degrees, a frown.
            if (correct)
                p.drawArc(QRectF(s * 0.28, s * 0.35, s * 0.44, s * 0.36), 200 * 16, 140 * 16);
            else
                p.drawArc(QRectF(s * 0.28, s * 0.62, s * 0.44, s * 0.3), 20 * 16, 140 * 16);
            break;
        }
        case 2: {  // round badges with a sign
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawEllipse(QRectF(0, 0, s, s));
            p.setPen(QPen(Qt::white, w, Qt::SolidLine, Qt::RoundCap));
            // A plus sign for correct, a minus sign for incorrect.
            if (correct) {
                p.drawLine(QPointF(s * 0.5, s * 0.25), QPointF(s * 0.5, s * 0.75));
                p.drawLine(QPointF(s * 0.25, s * 0.5), QPointF(s * 0.75, s * 0.5));
            } else {
                p.drawLine(QPointF(s * 0.25, s * 0.5), QPointF(s * 0.75, s * 0.5));
            }
            break;
        }
        case 3: {  // words
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawRoundedRect(QRectF(0, s * 0.25, s, s * 0.5), w, w);
            QFont f = p.font();
            f.setBold(true);
            // The word's pixel size is a quarter of s but at least 6, so 48 pixels give 12.
            f.setPixelSize(std::max(6, s / 4));
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, correct ? QStringLiteral("RIGHT") : QStringLiteral("WRONG"));
            break;
        }
        case 4: {  // star and cloud
            p.setPen(QPen(Qt::black, w / 3));
            if (correct) {
                QPainterPath star;
                // Ten points, 36 degrees apart, alternate between the outer radius 0.48 s and the
                // inner 0.22 s; starting at minus 90 degrees puts the first point at the top.
                for (int i = 0; i < 10; ++i) {
                    const qreal r = (i % 2 ? 0.22 : 0.48) * s;
                    const qreal a = 3.14159265358979 / 5 * i - 3.14159265358979 / 2;
                    const QPointF pt(s / 2.0 + r * std::cos(a), s / 2.0 + r * std::sin(a));
                    if (i == 0)
                        star.moveTo(pt);
                    else
                        star.lineTo(pt);
                }
                star.closeSubpath();
                p.setBrush(QColor(255, 200, 0));
                p.drawPath(star);
            } else {
                p.setBrush(QColor(110, 110, 130));
                // Three overlapping grey ellipses form the cloud.
                p.drawEllipse(QRectF(s * 0.05, s * 0.35, s * 0.45, s * 0.4));
                p.drawEllipse(QRectF(s * 0.3, s * 0.2, s * 0.45, s * 0.5));
                p.drawEllipse(QRectF(s * 0.5, s * 0.35, s * 0.45, s * 0.4));
            }
            break;
        }
        default: {  // tick and cross
            p.setPen(QPen(colour, w * 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            if (correct) {
                p.drawPolyline(QPolygonF({QPointF(s * 0.15, s * 0.55), QPointF(s * 0.4, s * 0.8), QPointF(s * 0.85, s * 0.2)}));
            } else {
                p.drawLine(QPointF(s * 0.2, s * 0.2), QPointF(s * 0.8, s * 0.8));
                p.drawLine(QPointF(s * 0.8, s * 0.2), QPointF(s * 0.2, s * 0.8));
            }
            break;
        }
    }
}

}  // namespace

QPixmap resultPicture(int set, bool correct, const QString& programFolder, int size) {
    // Set 5 needs both files found and both loaded, though only one is shown; failing either, it
    // falls back to set 0.
    if (set == 5) {
        const QString good = programFile(programFolder, QStringLiteral("correct.ico"));
        const QString bad = programFile(programFolder, QStringLiteral("incorrect.ico"));
        if (!good.isEmpty() && !bad.isEmpty()) {
            const PictureLoadResult picture = loadPicture(correct ? good : bad);
            const PictureLoadResult other = loadPicture(correct ? bad : good);
            if (picture.loaded() && other.loaded())
                return QPixmap::fromImage(picture.image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
        set = 0;
    }
    // Any set outside 0 to 4 is drawn as set 0, the tick and cross.
    if (set < 0 || set > 4) set = 0;
    QPixmap pixmap(size, size);
    // A transparent fill leaves everything outside the mark showing the background.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    drawMark(painter, set, correct, size);
    return pixmap;
}

// The deck's Center value of 1 centres the text; any other value aligns it left.
void setSideLook(StudyPane& pane, const DeckSettings& s, bool answerSide) {
    if (answerSide)
        pane.setTextLook(deckFont(s.AFontName, s.AFontSize, s.AFontStyle), deckColour(s.AFontColor),
                         deckColour(s.ACurBkGndColor), s.Center == 1);
    else
        pane.setTextLook(deckFont(s.QFontName, s.QFontSize, s.QFontStyle), deckColour(s.QFontColor),
                         deckColour(s.QCurBkGndColor), s.Center == 1);
}
