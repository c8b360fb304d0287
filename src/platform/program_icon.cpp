/*
 * Paints the program icon with QPainter onto a transparent square, drawn on a 128-unit grid and
 * scaled to the side asked for, and gathers several sizes into one QIcon.
 */
#include "platform/program_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>

QPixmap programIconPixmap(int side) {
    // A side of 0 or less becomes 1, so the pixmap always has pixels and the scale factor stays
    // positive.
    side = std::max(1, side);
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 128 x 128 grid.
    painter.scale(side / 128.0, side / 128.0);

    const QColor ink(0x1f, 0x4e, 0x8c);
    // The card behind, tilted.
    painter.setPen(QPen(QColor(0x8a, 0x6d, 0x0b), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(0xf4, 0xd3, 0x5e));
    painter.drawPolygon(QPolygonF({{33, 12}, {118, 24}, {109, 84}, {24, 72}}));
    // The card in front, with its band.
    painter.setPen(QPen(ink, 4));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(12, 40, 92, 68), 8, 8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x3d, 0x7b, 0xd9));
    // The rounded band rounds all four corners; the plain rect below covers y 48 to 56 and squares
    // off the lower two, where the band meets the card.
    painter.drawRoundedRect(QRectF(12, 40, 92, 16), 8, 8);
    painter.drawRect(QRectF(12, 48, 92, 8));
    // The question mark.
    QPainterPath hook;
    hook.moveTo(47, 71);
    hook.cubicTo(47, 63, 52, 60, 58, 60);
    hook.cubicTo(65, 60, 70, 64, 70, 70);
    hook.cubicTo(70, 76, 64, 78, 61, 81);
    hook.cubicTo(59, 83, 58, 85, 58, 88);
    painter.setPen(QPen(ink, 6, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(hook);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    // The dot sits below the hook's end at y 88.
    painter.drawEllipse(QPointF(58, 97), 4, 4);
    return picture;
}

QIcon programIcon() {
    QIcon icon;
    // Each size is painted at its own side, so QIcon can hand out the pixmap nearest the size a
    // widget asks for.
    for (int side : {16, 24, 32, 48, 64, 128}) icon.addPixmap(programIconPixmap(side));
    return icon;
}
