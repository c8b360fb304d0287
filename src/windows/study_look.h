#pragma once
// Colours, fonts and pictures that the study windows share: deck colours and
// fonts turned into Qt's, the colours of the status fields, and the pictures
// that mark an answer correct or incorrect.

#include "settings/app_settings.h"
#include "settings/deck_settings.h"
#include "study/window_texts.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <string>

class QAbstractButton;
class QToolButton;
class StudyPane;

/// A deck colour number (blue * 65536 + green * 256 + red) as a QColor.
QColor deckColour(int colour);
/// A deck font: name, size in points (sizes below 1 become 1), styles.
QFont deckFont(const std::string& name, int pointSize, FontStyle style);
/// Gives `widget` the font of the main window and the dialogs (WFontName,
/// WFontSize, WFontStyle of `app`) and its text colour (WFontColor, a decimal
/// colour number). A skin's own text colour wins where it styles a control.
void setMenuFont(QWidget& widget, const AppSettings& app);
/// Keeps the font of `window` on all of its controls, also under a skin: a
/// control the skin's style sheet styles (a button, a text box) no longer
/// takes its window's font, unless a style sheet of the window names it.
/// Without a skin (no application style sheet) the window keeps none.
void keepFontUnderSkin(QWidget& window);
/// Gives a text pane the look of one side of the pair: the answer's font and
/// colours with `answerSide`, else the question's; centred as the deck says.
void setSideLook(StudyPane& pane, const DeckSettings& settings, bool answerSide);

/// `font` as style sheet properties ("font-family: ...; font-size: ...pt; ...").
/// A widget whose own style sheet names its font keeps it, whatever the
/// application's style sheet and the polishing on first show do.
QString fontRule(const QFont& font);

/// The colours of colour coding.
QColor skyBlue();
QColor moneyGreen();
QColor codingRed();
/// The colour of a status field; `normal` for FieldColour::Normal.
QColor fieldColour(FieldColour colour, const QColor& normal);

/// Raises `window` over the others and makes it the active window (where the
/// platform can: the offscreen platform of the tests has no stacking).
void bringToFront(QWidget* window);

/// A speed button of the study windows: a tool button with a caption and a tip.
QToolButton* speedButton(QWidget* parent, const char* name, const QString& text, const QString& tip);

/// The flashing of the hint and comment buttons: in its dim phase the button
/// is drawn faded (property "flashDim" true) but stays enabled, so that a
/// click always works.
void setFlashDim(QAbstractButton* button, bool dim);
bool flashDim(const QAbstractButton* button);

/// Names `widget` for screen readers: `name`, and `description` where the
/// name alone does not say enough.
void nameForReaders(QWidget* widget, const QString& name, const QString& description = {});

/// Says `text` to screen readers as the new content of `widget` (its
/// description changes, with the accessibility event that goes with it).
void announce(QWidget* widget, const QString& text);

/// Tooltips of every button of `window` on or off (EnableTips); the tips are
/// remembered the first time, so they come back when turned on again.
void showTips(QWidget* window, bool on);

/// Gives a study window its minimum size (610 x 376, or 760 x 470 on screens
/// above 107 dots per inch) and puts it at `place`, corrected when it lies
/// beyond the screen.
void placeStudyWindow(QWidget* window, WindowPlace place);

/// The correct (or incorrect) picture of picture set `set` (the application
/// setting ImageSet): 0 to 4 are drawn by the program; 5 is the user's own
/// pair, "correct.ico" and "incorrect.ico" in `programFolder`, used when both
/// can be read (else set 0). `size` is the side in pixels.
QPixmap resultPicture(int set, bool correct, const QString& programFolder, int size = 48);
