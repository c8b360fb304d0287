/*
 * Builds the shared layout of the study windows and handles two of their pane events: a Page
 * Up/Page Down focus move and the pair pop-up menu. buildStudyFrame stacks a status panel holding
 * the two given buttons, a stretching StudyPane, and a bottom row with the answer-panel stack
 * beside the media player bar, all created with the window as parent. The returned StudyFrame only
 * points at them. runPairMenu builds a modal menu whose entries mirror the main menu's actions,
 * runs it, and then either triggers the chosen action itself or reports the remaining choices to
 * the caller.
 */
#include "windows/study_frame.h"

#include "platform/media_player.h"
#include "windows/status_panel.h"
#include "windows/study_pane.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QTextEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>
#include <vector>

bool focusTextOnPageKey(StudyPane& pane, const QKeyEvent* event) {
    // Any other key returns false so the caller goes on handling it as usual.
    if (event->key() != Qt::Key_PageUp && event->key() != Qt::Key_PageDown) return false;
    // A hidden text pane, as in the PictureOnly layout, cannot take focus, so the key is left
    // unhandled.
    if (!pane.textPane()->isVisible()) return false;
    // The text pane only takes focus by click, so this is the keyboard's way into it.
    pane.textPane()->setFocus();
    return true;
}

PairMenuChoice runPairMenu(QWidget* window, const QPoint& globalPos, bool myAnswerItem, bool myAnswerEnabled,
                           const QList<QAction*>& readAloud, QTextEdit* textView,
                           const PairCommandActions& pairCommands) {
    // The menu lives on the stack; exec below blocks until it closes, so every entry made here is
    // destroyed on return.
    QMenu menu(window);
    menu.setObjectName(QStringLiteral("pairMenu"));
    menu.setToolTipsVisible(true);  // a reading item that is off says why
    std::vector<std::pair<QAction*, QAction*>> linked;  // the menu's entry and the main menu's item
    // An entry mirrors its target's enabled state; a null target still gets an entry, shown
    // disabled, so the menu's order never changes.
    const auto link = [&](const char* text, QAction* target) {
        QAction* entry = menu.addAction(QString::fromLatin1(text));
        entry->setEnabled(target && target->isEnabled());
        linked.emplace_back(entry, target);
    };
    link("&Options", pairCommands.options);
    QAction* mine = nullptr;
    // This item has no main-menu action; choosing it is reported back as ShowMyAnswer.
    if (myAnswerItem) {
        mine = menu.addAction(QStringLiteral("&Show MY Answer..."));
        mine->setEnabled(myAnswerEnabled);
    }
    link("&Edit Current Q&&A Pair", pairCommands.edit);
    link("&Copy Current Q&&A Pair", pairCommands.copy);
    link("&Delete Current Q&&A Pair", pairCommands.remove);
    // Go To Pair also has no action of its own and is reported as GoToPair.
    QAction* go = menu.addAction(QStringLiteral("&Go To Pair..."));
    link("&Insert New Q&&A Pair After This One", pairCommands.insert);
    link("I&nsert New Q&&A Pair At End Of Deck", pairCommands.addAtEnd);
    link("&File Statistics...", pairCommands.statistics);
    // The read-aloud actions are added as they are, so choosing one runs their own handlers during
    // exec.
    if (!readAloud.isEmpty()) {
        menu.addSeparator();
        menu.addActions(readAloud);
    }
    if (textView) {
        menu.addSeparator();
        QAction* copy = menu.addAction(QStringLiteral("Cop&y"));
        copy->setShortcut(QKeySequence::Copy);
        // Copy is enabled only while the text has a selection; Select All always is.
        copy->setEnabled(textView->textCursor().hasSelection());
        QObject::connect(copy, &QAction::triggered, textView, &QTextEdit::copy);
        QAction* all = menu.addAction(QStringLiteral("Select &All"));
        all->setShortcut(QKeySequence::SelectAll);
        QObject::connect(all, &QAction::triggered, textView, &QTextEdit::selectAll);
    }
    // exec returns null when the menu is dismissed.
    QAction* chosen = menu.exec(globalPos);
    // Linked commands are triggered only after the menu has closed, and the caller gets None
    // because the work is already done.
    for (const auto& [entry, target] : linked)
        if (chosen == entry && target) {
            target->trigger();
            return PairMenuChoice::None;
        }
    // mine is null without myAnswerItem, so the null check keeps a dismissed menu from matching
    // it.
    if (chosen && chosen == mine) return PairMenuChoice::ShowMyAnswer;
    if (chosen == go) return PairMenuChoice::GoToPair;
    // Dismissal, Copy, Select All and read-aloud items all end here; their connections have
    // already acted.
    return PairMenuChoice::None;
}

StudyFrame buildStudyFrame(QWidget* window, QAbstractButton* firstButton, QAbstractButton* secondButton) {
    StudyFrame frame;
    auto* column = new QVBoxLayout(window);
    // No margins or spacing, so the status bar, pane and bottom row meet edge to edge.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    frame.status = new StatusPanel(window);
    frame.status->addButton(firstButton);
    frame.status->addButton(secondButton);
    column->addWidget(frame.status);

    frame.pane = new StudyPane(window);
    // Stretch factor 1: the pane takes all the height the status bar and bottom row leave.
    column->addWidget(frame.pane, 1);

    frame.player = new MediaPlayerBar(window);
    frame.player->setObjectName(QStringLiteral("player"));
    frame.panels = new QStackedWidget(window);
    frame.panels->setObjectName(QStringLiteral("answerPanels"));
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(6, 0, 6, 6);
    bottom->addWidget(frame.panels, 1);
    // The panels stretch across the row while the player keeps its own width, aligned to the
    // bottom.
    bottom->addWidget(frame.player, 0, Qt::AlignBottom);
    column->addLayout(bottom);
    return frame;
}
