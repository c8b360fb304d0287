#include "windows/answer_window.h"

#include "deck/attachments.h"
#include "platform/media_player.h"
#include "state/program.h"
#include "study/window_texts.h"
#include "windows/question_window.h"
#include "windows/status_panel.h"
#include "windows/study_frame.h"
#include "windows/study_look.h"
#include "windows/study_pane.h"
#include "windows/study_windows.h"
#include "windows/zoom_views.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

AnswerWindow::AnswerWindow(StudyWindows& windows)
    : QWidget(nullptr, Qt::Window), w_(windows), p_(windows.program()), s_(windows.session()) {
    setObjectName(QStringLiteral("AnswerWindow"));
    build();
}

AnswerWindow::~AnswerWindow() = default;

QPushButton* AnswerWindow::addButton(QWidget* panel, const char* name, const char* text) {
    auto* b = new QPushButton(QString::fromLatin1(text), panel);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumWidth(b->sizeHint().width());
    return b;
}

QToolButton* AnswerWindow::addSpeedButton(QWidget* panel, const char* name, const char* text, const char* tip) {
    return speedButton(panel, name, QString::fromLatin1(text), QString::fromLatin1(tip));
}

void AnswerWindow::build() {
    sbComment_ = speedButton(this, "SBComment", QStringLiteral("Comment"), QStringLiteral("Show A Comment"));
    sbShowMyAnswer_ = speedButton(this, "SBShowMyAnswer", QStringLiteral("My Answer"), QStringLiteral("Show MY Answer"));
    const StudyFrame frame = buildStudyFrame(this, QStringLiteral("PANumber"), QStringLiteral("MP2"), sbComment_,
                                             sbShowMyAnswer_);
    status_ = frame.status;
    pane_ = frame.pane;
    player_ = frame.player;
    panels_ = frame.panels;

    // Two rows of buttons, so that the long captions fit the narrowest window.
    dePanel_ = new QWidget(panels_);
    dePanel_->setObjectName(QStringLiteral("DE"));
    auto* de = new QGridLayout(dePanel_);
    de->setContentsMargins(0, 0, 0, 0);
    de->addWidget(addButton(dePanel_, "BBCorrect", "&Correct"), 0, 0);
    de->addWidget(addButton(dePanel_, "BBIncorrect", "&Incorrect"), 0, 1);
    de->addWidget(addButton(dePanel_, "BBShowAgain", "&Try Question Again"), 0, 2);
    de->addWidget(addButton(dePanel_, "BBAddToList2", "&Add Pair To Priority List"), 1, 0, 1, 2);
    de->addWidget(addButton(dePanel_, "BBDisable2", "&Disable This Pair"), 1, 2);
    de->addWidget(addSpeedButton(dePanel_, "SBStop1", "Stop", "Exit Autopilot Mode"), 0, 3);
    de->addWidget(addSpeedButton(dePanel_, "SBPause1", "Pause", "Pause Autopilot Mode"), 1, 3);
    panels_->addWidget(dePanel_);

    mcPanel_ = new QWidget(panels_);
    mcPanel_->setObjectName(QStringLiteral("MC"));
    auto* mc = new QGridLayout(mcPanel_);
    mc->setContentsMargins(0, 0, 0, 0);
    image2_ = new QLabel(mcPanel_);
    image2_->setObjectName(QStringLiteral("Image2"));
    image3_ = new QLabel(mcPanel_);
    image3_->setObjectName(QStringLiteral("Image3"));
    for (QLabel* image : {image2_, image3_}) {
        image->setFixedSize(48, 48);
        mc->addWidget(image, 0, 0, 2, 1);
    }
    mc->setColumnMinimumWidth(0, 52);
    mc->addWidget(addButton(mcPanel_, "BBNextQ", "Show &Next Question"), 0, 1);
    mc->addWidget(addButton(mcPanel_, "BBTryAgain", "&Try Question Again"), 0, 2);
    mc->addWidget(addButton(mcPanel_, "BBAddToList1", "&Add Pair To Priority List"), 1, 1);
    mc->addWidget(addButton(mcPanel_, "BBDisable1", "&Disable This Pair"), 1, 2);
    mc->addWidget(addSpeedButton(mcPanel_, "SBStop4", "Stop", "Exit Autopilot Mode"), 0, 3);
    mc->addWidget(addSpeedButton(mcPanel_, "SBPause4", "Pause", "Pause Autopilot Mode"), 1, 3);
    panels_->addWidget(mcPanel_);

    brPanel_ = new QWidget(panels_);
    brPanel_->setObjectName(QStringLiteral("BR"));
    auto* br = new QHBoxLayout(brPanel_);
    br->addStretch(1);
    br->addWidget(addButton(brPanel_, "BBReturnToQuestion", "&Return To Question"));
    br->addStretch(1);
    panels_->addWidget(brPanel_);

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(1000);
    timer2_ = new QTimer(this);
    timer2_->setObjectName(QStringLiteral("Timer2"));
    timer2_->setInterval(1000);
    connect(timer1_, &QTimer::timeout, this, &AnswerWindow::answerTick);
    connect(timer2_, &QTimer::timeout, this, &AnswerWindow::commentTick);

    connect(button("BBCorrect"), &QPushButton::clicked, this, [this] { judge(true); });
    connect(button("BBIncorrect"), &QPushButton::clicked, this, [this] { judge(false); });
    connect(button("BBShowAgain"), &QPushButton::clicked, this, &AnswerWindow::tryAgain);
    connect(button("BBTryAgain"), &QPushButton::clicked, this, &AnswerWindow::tryAgain);
    connect(button("BBNextQ"), &QPushButton::clicked, this, &AnswerWindow::leave);
    connect(button("BBReturnToQuestion"), &QPushButton::clicked, this, &AnswerWindow::leave);
    connect(button("BBAddToList1"), &QPushButton::clicked, this, &AnswerWindow::togglePriorityList);
    connect(button("BBAddToList2"), &QPushButton::clicked, this, &AnswerWindow::togglePriorityList);
    connect(button("BBDisable1"), &QPushButton::clicked, this, &AnswerWindow::toggleDisabled);
    connect(button("BBDisable2"), &QPushButton::clicked, this, &AnswerWindow::toggleDisabled);
    connect(sbComment_, &QToolButton::clicked, this, &AnswerWindow::nextComment);
    connect(sbShowMyAnswer_, &QToolButton::clicked, this, &AnswerWindow::showMyAnswer);
    for (const char* name : {"SBStop1", "SBStop4"}) {
        connect(findChild<QToolButton*>(QString::fromLatin1(name)), &QToolButton::clicked, this, [this] {
            p_.autopilotStopped = true;
            setAutopilotButtons(false);
        });
    }
    for (const char* name : {"SBPause1", "SBPause4"}) {
        connect(findChild<QToolButton*>(QString::fromLatin1(name)), &QToolButton::clicked, this, [this] {
            if (timer1_->isActive())
                timer1_->stop();
            else
                timer1_->start();
        });
    }
    connect(status_, &StatusPanel::resetRequested, this, [this] {
        resetStatusCounts(p_);
        if (shown_) status_->show(statusFields(p_, p_.currentPair, s_.category(), w_.previewing(), autopilotOn(p_)));
    });
    w_.connectViews(*pane_, *player_, true);
}

QPushButton* AnswerWindow::button(const char* name) const { return findChild<QPushButton*>(QString::fromLatin1(name)); }

QString AnswerWindow::panelName() const { return panels_->currentWidget()->objectName(); }

bool AnswerWindow::answerCorrect() const { return s_.answerCorrect(); }

void AnswerWindow::setAutopilotButtons(bool on) {
    for (const char* name : {"SBStop1", "SBPause1", "SBStop4", "SBPause4"})
        findChild<QToolButton*>(QString::fromLatin1(name))->setVisible(on);
}

void AnswerWindow::showListButtons() {
    if (!s_.hasPair()) return;
    const PairStudyRecord& r = p_.deck.records.record(p_.currentPair);
    const QString list = (r.listFlags & kOnPriorityList) ? QStringLiteral("&Remove Pair From Priority List")
                                                         : QStringLiteral("&Add Pair To Priority List");
    const QString disable = r.disabled() ? QStringLiteral("Re-&enable This Pair") : QStringLiteral("&Disable This Pair");
    button("BBAddToList1")->setText(list);
    button("BBAddToList2")->setText(list);
    button("BBDisable1")->setText(disable);
    button("BBDisable2")->setText(disable);
}

void AnswerWindow::present() {
    if (!s_.hasPair()) return;
    const DeckSettings& s = p_.settings;
    const StudyMode mode = s.NoPriority;
    const bool previewing = w_.previewing();
    const AnswerReport& report = w_.lastAnswer();
    const bool answerFirst = s_.asked().form.answerFirst;
    const bool autopilot = autopilotOn(p_);
    leaving_ = false;

    // 1. Looks; the deck's folder is the working folder.
    if (w_.enableExitDeck) w_.enableExitDeck(true);
    if (!p_.deck.deckFolder.empty()) QDir::setCurrent(QString::fromStdString(p_.deck.deckFolder));
    status_->setLook(w_.mainFont(), w_.faceColour.isValid() ? w_.faceColour : palette().color(QPalette::Button),
                     p_.app.AllowColorCoding == 1);
    if (answerFirst)
        pane_->setTextLook(deckFont(s.QFontName, s.QFontSize, s.QFontStyle), deckColour(s.QFontColor),
                           deckColour(s.QCurBkGndColor), s.Center == 1);
    else
        pane_->setTextLook(deckFont(s.AFontName, s.AFontSize, s.AFontStyle), deckColour(s.AFontColor),
                           deckColour(s.ACurBkGndColor), s.Center == 1);
    comments_.reset();
    showTips(this, s.EnableTips == 1);

    // 2., 3. Buttons.
    sbShowMyAnswer_->setEnabled(!w_.answeredByDisplay());
    showListButtons();
    button("BBShowAgain")->setEnabled(!p_.shell.switches.noRetry);
    button("BBTryAgain")->setEnabled(!p_.shell.switches.noRetry);

    // 4. Place, size, caption.
    placeStudyWindow(this, answerWindowPlace(p_));
    setWindowTitle(w_.deckText(studyWindowCaption(p_, StudyWindow::Answer, previewing)));
    setAutopilotButtons(false);

    // 5., 12. The answer side and its files.
    pane_->clear();
    w_.showSideFiles(*pane_, *player_, s_.answerSide(), !answerFirst, p_.currentPair);

    // 6., 7. Result pictures and text.
    marked_ = report.verdict != Verdict::UserJudges;
    const bool correct = s_.answerCorrect();
    if (imageSet_ != p_.app.ImageSet) {
        // Drawn (or read) once per picture set, not for every answer.
        imageSet_ = p_.app.ImageSet;
        image2_->setPixmap(resultPicture(imageSet_, true, QString::fromStdString(p_.folders.programDir)));
        image3_->setPixmap(resultPicture(imageSet_, false, QString::fromStdString(p_.folders.programDir)));
    }
    // The picture appears with the first tick of the answer clock.
    image2_->setVisible(false);
    image3_->setVisible(false);
    if (marked_ && autopilot) setAutopilotButtons(true);

    // 8. Status bar.
    status_->show(statusFields(p_, p_.currentPair, s_.category(), previewing, autopilot));
    sbShowMyAnswer_->setVisible(isScored(mode) || previewing);

    // 9. Panel.
    if (mode == StudyMode::Browse && !previewing)
        panels_->setCurrentWidget(brPanel_);
    else
        panels_->setCurrentWidget(marked_ ? mcPanel_ : dePanel_);

    // 10. Comments.
    timer2_->stop();
    commentFlashing_ = !s_.comment(1).empty() && s.EnableComments == 1 && !(correct && s.NoComment == 1);
    sbComment_->setEnabled(commentFlashing_);
    if (commentFlashing_) timer2_->start();

    // 11. Text.
    pane_->setText(w_.deckText(report.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), s.CenterV == 1);

    // 13. The answer clock.
    clock_.reset();
    timer1_->start();
    shown_ = true;
    show();
    bringToFront(this);
    if (panels_->currentWidget() == mcPanel_) button("BBNextQ")->setFocus();
}

void AnswerWindow::answerTick() {
    const AnswerClock::Result r = clock_.tick(p_.settings, autopilotOn(p_), marked_, s_.answerCorrect());
    if (r.hideWindow) {
        leave();
        return;
    }
    if (marked_) {
        const bool correct = s_.answerCorrect();
        image2_->setVisible(r.showResultPicture && correct);
        image3_->setVisible(r.showResultPicture && !correct);
    }
    if (autopilotOn(p_) && allowsAutopilot(p_.settings.NoPriority))
        setAutopilotButtons(r.showAutopilotButtons);
    else
        setAutopilotButtons(false);
}

void AnswerWindow::commentTick() {
    if (commentFlashing_) sbComment_->setEnabled(!sbComment_->isEnabled());
}

void AnswerWindow::nextComment() {
    if (!shown_) return;
    const std::array<std::string, 3> notes{s_.comment(1), s_.comment(2), s_.comment(3)};
    const NoteStepper::Step step = comments_.next(notes);
    if (step.index == 0) return;
    if (step.last) {
        timer2_->stop();
        commentFlashing_ = false;
        sbComment_->setEnabled(true);
    }
    w_.openNote(NoteKind::Comment, notes[std::size_t(step.index - 1)], step, *player_);
}

void AnswerWindow::showMyAnswer() {
    if (!shown_) return;
    const DeckSettings& s = p_.settings;
    const bool answerFirst = s_.asked().form.answerFirst;
    MyAnswerDialog* dialog = w_.actualAnswer();
    if (answerFirst)
        dialog->setAnswer(w_.deckText(w_.lastAnswer().myAnswer), deckFont(s.QFontName, s.QFontSize, s.QFontStyle),
                          deckColour(s.QFontColor), deckColour(s.QCurBkGndColor));
    else
        dialog->setAnswer(w_.deckText(w_.lastAnswer().myAnswer), deckFont(s.AFontName, s.AFontSize, s.AFontStyle),
                          deckColour(s.AFontColor), deckColour(s.ACurBkGndColor));
    dialog->exec();
}

void AnswerWindow::judge(bool correct) {
    s_.judge(correct);
    leave();
}

void AnswerWindow::tryAgain() {
    s_.tryAgain();
    leave();
}

void AnswerWindow::togglePriorityList() {
    if (!s_.togglePriorityList()) return;
    showListButtons();
    status_->show(statusFields(p_, p_.currentPair, s_.category(), w_.previewing(), autopilotOn(p_)));
}

void AnswerWindow::toggleDisabled() {
    s_.toggleDisabled();
    showListButtons();
}

void AnswerWindow::leave() {
    if (leaving_ || !shown_) return;
    leaving_ = true;
    shown_ = false;
    if (w_.enableExitDeck) w_.enableExitDeck(false);
    timer1_->stop();
    timer2_->stop();
    if (isVisible()) storeWindowPlace(p_, StudyWindow::Answer, {x(), y(), width(), height()});
    player_->stop();
    hide();
    leaving_ = false;

    if (isScored(p_.settings.NoPriority) || w_.previewing()) s_.next();  // scores, then the next pair
    // Browsing and the fast timed mode go back to the same question.
    if (p_.shell.deckOpen) w_.showQuestion();
}

void AnswerWindow::dismiss() {
    timer1_->stop();
    timer2_->stop();
    player_->close();
    if (isVisible()) storeWindowPlace(p_, StudyWindow::Answer, {x(), y(), width(), height()});
    shown_ = false;
    leaving_ = true;
    hide();
    leaving_ = false;
}

void AnswerWindow::goToPair() {
    if (!shown_) return;
    if (w_.askGoToPair("Enter The Number Of The Pair To Jump To")) leave();
}

void AnswerWindow::closeEvent(QCloseEvent* event) {
    if (leaving_ || !p_.shell.deckOpen || !shown_) {
        event->accept();
        return;
    }
    event->ignore();
    if (w_.previewing()) return;
    if (w_.closeDeck) w_.closeDeck();
}

void AnswerWindow::keyPressEvent(QKeyEvent* event) {
    if (!focusTextOnPageKey(*pane_, event)) QWidget::keyPressEvent(event);
}

void AnswerWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (!pane_->geometry().contains(event->pos())) return;
    switch (runPairMenu(this, event->globalPos(), true, sbShowMyAnswer_->isEnabled() && sbShowMyAnswer_->isVisible())) {
        case PairMenuChoice::ShowMyAnswer: showMyAnswer(); break;
        case PairMenuChoice::GoToPair: goToPair(); break;
        case PairMenuChoice::None: break;
    }
}
