#include "windows/study_frame.h"

#include "platform/media_player.h"
#include "windows/status_panel.h"
#include "windows/study_pane.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

StudyFrame buildStudyFrame(QWidget* window, const QString& numberName, const QString& playerName,
                           QAbstractButton* firstButton, QAbstractButton* secondButton) {
    StudyFrame frame;
    auto* column = new QVBoxLayout(window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    frame.status = new StatusPanel(numberName, window);
    frame.status->addButton(firstButton);
    frame.status->addButton(secondButton);
    column->addWidget(frame.status);

    frame.pane = new StudyPane(window);
    column->addWidget(frame.pane, 1);

    frame.player = new MediaPlayerBar(window);
    frame.player->setObjectName(playerName);
    frame.panels = new QStackedWidget(window);
    frame.panels->setObjectName(QStringLiteral("AnswerPanels"));
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(6, 0, 6, 6);
    bottom->addWidget(frame.panels, 1);
    bottom->addWidget(frame.player, 0, Qt::AlignBottom);
    column->addLayout(bottom);
    return frame;
}
