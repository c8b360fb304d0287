#pragma once
// The frame the question and answer windows share: the status bar on top with
// the window's two speed buttons at its right, the text and picture panes in
// the middle, and at the bottom the stack of answer panels beside the media
// player.

#include <QList>

class MediaPlayerBar;
class QAction;
class QAbstractButton;
class QKeyEvent;
class QPoint;
class QStackedWidget;
class QTextEdit;
class QWidget;
class StatusPanel;
class StudyPane;

struct StudyFrame {
    StatusPanel* status = nullptr;
    StudyPane* pane = nullptr;
    MediaPlayerBar* player = nullptr;
    QStackedWidget* panels = nullptr;  // empty: the window adds its panels
};

/// Page Up and Page Down put the focus into the text pane when it shows.
/// True when `event` was such a key and was taken.
bool focusTextOnPageKey(StudyPane& pane, const QKeyEvent* event);

/// The main menu's commands the pop-up menus offer under their own
/// captions: each acts, and is enabled, as its main menu item.
struct PairCommandActions {
    QAction* edit = nullptr;
    QAction* remove = nullptr;
    QAction* insert = nullptr;
    QAction* addAtEnd = nullptr;
    QAction* options = nullptr;
    QAction* copy = nullptr;        // the pair's question and answer to the clipboard
    QAction* statistics = nullptr;  // the file statistics
};

/// What was chosen in the pop-up menu of a study window's panes.
enum class PairMenuChoice { None, ShowMyAnswer, GoToPair };

/// Runs the pop-up menu of the panes at `globalPos`: the pair commands of
/// both windows, "&Show MY Answer..." only in the answer window
/// (`myAnswerItem`). "&Options", the editor's pair commands, the pair copy
/// and the file statistics act as the main menu's `pairCommands`. The main
/// menu's `readAloud` items follow at the end, acting as they do there.
/// Opened over a text (`textView`: the text pane or the page), it ends with
/// that text's "Copy" and "Select All".
PairMenuChoice runPairMenu(QWidget* window, const QPoint& globalPos, bool myAnswerItem, bool myAnswerEnabled,
                           const QList<QAction*>& readAloud = {}, QTextEdit* textView = nullptr,
                           const PairCommandActions& pairCommands = {});

/// Lays the frame out in `window`, with the window's two speed buttons at the
/// right of the status bar.
StudyFrame buildStudyFrame(QWidget* window, QAbstractButton* firstButton, QAbstractButton* secondButton);
