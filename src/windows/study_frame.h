#pragma once
// The frame the question and answer windows share: the status bar on top with
// the window's two speed buttons at its right, the text and picture panes in
// the middle, and at the bottom the stack of answer panels beside the media
// player.

#include <QString>

class MediaPlayerBar;
class QAbstractButton;
class QStackedWidget;
class QWidget;
class StatusPanel;
class StudyPane;

struct StudyFrame {
    StatusPanel* status = nullptr;
    StudyPane* pane = nullptr;
    MediaPlayerBar* player = nullptr;
    QStackedWidget* panels = nullptr;  // empty: the window adds its panels
};

/// Lays the frame out in `window`. `numberName` names the pair number field
/// ("PQNumber", "PANumber"), `playerName` the player ("MP1", "MP2").
StudyFrame buildStudyFrame(QWidget* window, const QString& numberName, const QString& playerName,
                           QAbstractButton* firstButton, QAbstractButton* secondButton);
