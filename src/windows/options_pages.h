#pragma once
// The six pages of the options dialog, built with every control and caption
// and nothing else: what the controls show, what they set and when they are
// enabled is the options dialog's (options_dialog.h) over the options model.
// Each control has an object name, by which the dialog and the tests find it.

class QWidget;

/// "&Colors/Fonts": the three colour buttons, colour coding, the three font buttons.
QWidget* buildColoursPage(QWidget* parent);
/// "&Directories": the .KDS, graphics, audio/video and cheers-and-jeers folders, the two outside editors.
QWidget* buildFoldersPage(QWidget* parent);
/// "&Misc/Audio": answer checking, deletion, instances, audio and video, the result pictures.
QWidget* buildMiscPage(QWidget* parent);
/// "P&air Order/Size": repetition, pair size, order and direction, GOTO mode, the range.
QWidget* buildOrderPage(QWidget* parent);
/// "&Q&&A Modes": the study mode and the settings common to all modes.
QWidget* buildModesPage(QWidget* parent);
/// "&View": autopilot, alignment, skins, hints, comments, tips and pictures.
QWidget* buildViewPage(QWidget* parent);
