#pragma once
// Following a link of a rich-text page (a pair's page zoomed, a deck's
// introduction). The caller decides whether links act at all (the deck setting
// EnableRTFLinks); this is what a click on one does when they do.

#include <QString>

class QTextBrowser;
class QUrl;
class UserInterface;

/// Follows `link`, clicked in `view`, which shows a page from `pageFolder`:
/// "#location" scrolls the view to that place; a relative target is taken
/// from `pageFolder`. A target that is a program on this computer (a regular
/// file with execute permission that is no sound, video or picture file) runs
/// only after the user said Yes to "Do You Want To Run The Program ...?",
/// started directly; without `ui` to ask it is never started. Anything else is
/// opened by the system (QDesktopServices).
void followPageLink(const QUrl& link, QTextBrowser& view, const QString& pageFolder, UserInterface* ui);
