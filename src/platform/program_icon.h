#pragma once
// The program's icon, drawn in code: the same two flash cards (a yellow one
// behind, a white one with a blue band and a question mark in front) as the
// icon the desktop files install, so that it shows without an SVG reader.

#include <QIcon>
#include <QPixmap>

/// The icon as a square picture of `side` pixels (at least 1).
QPixmap programIconPixmap(int side);
/// The icon at the usual sizes (16 to 128 pixels).
QIcon programIcon();
