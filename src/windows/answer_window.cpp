/*
 * The answer window of a study session. buildStudyFrame provides the text pane with its picture,
 * page and sound player and the status panel. A stack holds three button panels: judge, where the
 * user rates the answer; marked, where the program rated it and a result picture shows; and
 * browse, which goes back to the question. present() fills the window for the current pair and
 * starts two one-second timers, the answer clock and the comment flasher. Buttons, Enter and the
 * clock all leave through leave(), which hides the window and either ends a preview or moves the
 * session on; dismiss() hides without moving on.
 */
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

#include <QAbstractButton>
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

// A top-level window without a parent. The StudyWindows, program and session it keeps references
// to have to outlive it.
AnswerWindow::AnswerWindow(StudyWindows& windows)
    : QWidget(nullptr, Qt::Window), w_(windows), p_(windows.program()), s_(windows.session()) {
    setObjectName(QStringLiteral("AnswerWindow"));
    build();
}

AnswerWindow::~AnswerWindow() = default;

QPushButton* AnswerWindow::addButton(QWidget* panel, const char* name, const char* text) {
    auto* b = new QPushButton(QString::fromLatin1(text), panel);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QToolButton* AnswerWindow::addSpeedButton(QWidget* panel, const char* name, const char* text, const char* tip) {
    return speedButton(panel, name, QString::fromLatin1(text), QString::fromLatin1(tip));
}

void AnswerWindow::build() {
    commentButton_ = speedButton(this, "commentButton", QStringLiteral("Comment"), QStringLiteral("Show A Comment"));
    myAnswerButton_ =
        speedButton(this, "myAnswerButton", QStringLiteral("My Answer"), QStringLiteral("Show MY Answer"));
    // The frame takes the two speed buttons and returns the status panel, text pane, player and
    // panel stack. The pane reports its messages through the program's user interface.
    const StudyFrame frame = buildStudyFrame(this, commentButton_, myAnswerButton_);
    status_ = frame.status;
    pane_ = frame.pane;
    pane_->setUserInterface(&p_.ui);
    player_ = frame.player;
    panels_ = frame.panels;

    // The judge panel, where the user judges the answer to a standard pair. Two
    // rows of buttons, so that the long captions fit the narrowest window. Its
    // buttons that the marked panel has too carry a "judge" prefix.
    judgePanel_ = new QWidget(panels_);
    judgePanel_->setObjectName(QStringLiteral("judgePanel"));
    auto* judgeGrid = new QGridLayout(judgePanel_);
    judgeGrid->setContentsMargins(0, 0, 0, 0);
    // Buttons are later found by object name through button(), so these names must match the
    // connect calls below and showListButtons.
    judgeGrid->addWidget(addButton(judgePanel_, "correctButton", "&Correct"), 0, 0);
    judgeGrid->addWidget(addButton(judgePanel_, "incorrectButton", "&Incorrect"), 0, 1);
    judgeGrid->addWidget(addButton(judgePanel_, "judgeTryAgainButton", "&Try Question Again"), 0, 2);
    judgeGrid->addWidget(addButton(judgePanel_, "judgePriorityListButton", "&Add Pair To Priority List"), 1, 0, 1, 2);
    judgeGrid->addWidget(addButton(judgePanel_, "judgeDisableButton", "&Disable This Pair"), 1, 2);
    judgeGrid->addWidget(addSpeedButton(judgePanel_, "judgeStopAutopilotButton", "Stop", "Exit Autopilot Mode"),
                         0, 3);
    judgeGrid->addWidget(addSpeedButton(judgePanel_, "judgePauseAutopilotButton", "Pause", "Pause Autopilot Mode"),
                         1, 3);
    panels_->addWidget(judgePanel_);

    // The marked panel, after an answer the program marked: the result picture
    // and "Show Next Question".
    markedPanel_ = new QWidget(panels_);
    markedPanel_->setObjectName(QStringLiteral("markedPanel"));
    auto* markedGrid = new QGridLayout(markedPanel_);
    markedGrid->setContentsMargins(0, 0, 0, 0);
    correctImage_ = new QLabel(markedPanel_);
    correctImage_->setObjectName(QStringLiteral("correctImage"));
    incorrectImage_ = new QLabel(markedPanel_);
    incorrectImage_->setObjectName(QStringLiteral("incorrectImage"));
    // Both pictures share one grid cell spanning two rows; answerTick makes at most one of them
    // visible.
    for (QLabel* image : {correctImage_, incorrectImage_}) {
        image->setFixedSize(48, 48);
        markedGrid->addWidget(image, 0, 0, 2, 1);
    }
    // The first column keeps room for a 48-pixel picture even while both pictures are hidden, so
    // the buttons do not shift when one appears.
    markedGrid->setColumnMinimumWidth(0, 52);
    markedGrid->addWidget(addButton(markedPanel_, "nextQuestionButton", "Show &Next Question"), 0, 1);
    markedGrid->addWidget(addButton(markedPanel_, "tryAgainButton", "&Try Question Again"), 0, 2);
    markedGrid->addWidget(addButton(markedPanel_, "priorityListButton", "&Add Pair To Priority List"), 1, 1);
    markedGrid->addWidget(addButton(markedPanel_, "disableButton", "&Disable This Pair"), 1, 2);
    markedGrid->addWidget(addSpeedButton(markedPanel_, "stopAutopilotButton", "Stop", "Exit Autopilot Mode"), 0, 3);
    markedGrid->addWidget(addSpeedButton(markedPanel_, "pauseAutopilotButton", "Pause", "Pause Autopilot Mode"), 1, 3);
    panels_->addWidget(markedPanel_);

    // Browsing goes back to the same question.
    browsePanel_ = new QWidget(panels_);
    browsePanel_->setObjectName(QStringLiteral("browsePanel"));
    auto* browseRow = new QHBoxLayout(browsePanel_);
    browseRow->addStretch(1);
    browseRow->addWidget(addButton(browsePanel_, "returnToQuestionButton", "&Return To Question"));
    browseRow->addStretch(1);
    panels_->addWidget(browsePanel_);

    // Both timers tick every second. present starts them, and leave and dismiss stop them.
    answerTimer_ = new QTimer(this);
    answerTimer_->setObjectName(QStringLiteral("answerTimer"));
    answerTimer_->setInterval(1000);
    commentTimer_ = new QTimer(this);
    commentTimer_->setObjectName(QStringLiteral("commentTimer"));
    commentTimer_->setInterval(1000);
    connect(answerTimer_, &QTimer::timeout, this, &AnswerWindow::answerTick);
    connect(commentTimer_, &QTimer::timeout, this, &AnswerWindow::commentTick);

    connect(button("correctButton"), &QPushButton::clicked, this, [this] { judge(true); });
    connect(button("incorrectButton"), &QPushButton::clicked, this, [this] { judge(false); });
    connect(button("judgeTryAgainButton"), &QPushButton::clicked, this, &AnswerWindow::tryAgain);
    connect(button("tryAgainButton"), &QPushButton::clicked, this, &AnswerWindow::tryAgain);
    connect(button("nextQuestionButton"), &QPushButton::clicked, this, &AnswerWindow::leave);
    connect(button("returnToQuestionButton"), &QPushButton::clicked, this, &AnswerWindow::leave);
    connect(button("priorityListButton"), &QPushButton::clicked, this, &AnswerWindow::togglePriorityList);
    connect(button("judgePriorityListButton"), &QPushButton::clicked, this, &AnswerWindow::togglePriorityList);
    connect(button("disableButton"), &QPushButton::clicked, this, &AnswerWindow::toggleDisabled);
    connect(button("judgeDisableButton"), &QPushButton::clicked, this, &AnswerWindow::toggleDisabled);
    connect(commentButton_, &QToolButton::clicked, this, &AnswerWindow::nextComment);
    connect(myAnswerButton_, &QToolButton::clicked, this, &AnswerWindow::showMyAnswer);
    // Either Stop button records in the program state that autopilot was stopped, and hides all
    // four autopilot buttons.
    for (const char* name : {"judgeStopAutopilotButton", "stopAutopilotButton"}) {
        connect(findChild<QToolButton*>(QString::fromLatin1(name)), &QToolButton::clicked, this, [this] {
            p_.autopilotStopped = true;
            setAutopilotButtons(false);
        });
    }
    for (const char* name : {"judgePauseAutopilotButton", "pauseAutopilotButton"}) {
        // Pause stops the answer clock's ticks, so the picture, the autopilot buttons and the
        // window's own ending freeze until Pause is pressed again.
        connect(findChild<QToolButton*>(QString::fromLatin1(name)), &QToolButton::clicked, this, [this] {
            if (answerTimer_->isActive())
                answerTimer_->stop();
            else
                answerTimer_->start();
        });
    }
    connect(status_, &StatusPanel::resetRequested, this, [this] {
        resetStatusCounts(p_);
        // The counts are reset even while hidden, but the status panel is only redrawn while an
        // answer is shown.
        if (shown_) status_->show(statusFields(p_, p_.currentPair, s_.category(), w_.previewing(), autopilotOn(p_)));
    });
    w_.connectViews(*pane_, *player_, true);
    nameForReaders(pane_->textPane(), QStringLiteral("Answer"));
    nameForReaders(commentButton_, QStringLiteral("Comment"),
                   QStringLiteral("Shows a comment; it flashes while the pair has comments"));
    nameForReaders(myAnswerButton_, QStringLiteral("My Answer"), QStringLiteral("Shows the answer you gave"));
    nameForReaders(correctImage_, QStringLiteral("Correct"));
    nameForReaders(incorrectImage_, QStringLiteral("Incorrect"));
    connect(pane_, &StudyPane::menuRequested, this, [this](const QPoint& at, QTextEdit* text) { runMenu(at, text); });
}

QPushButton* AnswerWindow::button(const char* name) const { return findChild<QPushButton*>(QString::fromLatin1(name)); }

// Any current widget other than the marked or browse panel counts as the judge panel.
AnswerPanel AnswerWindow::panel() const {
    const QWidget* shown = panels_->currentWidget();
    if (shown == markedPanel_) return AnswerPanel::Marked;
    if (shown == browsePanel_) return AnswerPanel::Browse;
    return AnswerPanel::Judge;
}

bool AnswerWindow::answerCorrect() const { return s_.answerCorrect(); }

void AnswerWindow::setAutopilotButtons(bool on) {
    // All four autopilot buttons, two on each panel, are shown or hidden together.
    for (const char* name :
         {"judgeStopAutopilotButton", "judgePauseAutopilotButton", "stopAutopilotButton", "pauseAutopilotButton"})
        findChild<QToolButton*>(QString::fromLatin1(name))->setVisible(on);
}

void AnswerWindow::showListButtons() {
    // Without a current pair the captions stay as they are.
    if (!s_.hasPair()) return;
    const PairStudyRecord& r = p_.deck.records.record(p_.currentPair);
    // Both panels' copies of a button get the same caption, so switching panels never shows a
    // stale one.
    const QString list = (r.listFlags & kOnPriorityList) ? QStringLiteral("&Remove Pair From Priority List")
                                                         : QStringLiteral("&Add Pair To Priority List");
    const QString disable = r.disabled() ? QStringLiteral("Re-&enable This Pair") : QStringLiteral("&Disable This Pair");
    button("priorityListButton")->setText(list);
    button("judgePriorityListButton")->setText(list);
    button("disableButton")->setText(disable);
    button("judgeDisableButton")->setText(disable);
}

void AnswerWindow::present() {
    if (!s_.hasPair()) return;
    const DeckSettings& s = p_.settings;
    // The study mode comes from the deck's NoPriority setting.
    const StudyMode mode = s.NoPriority;
    const bool previewing = w_.previewing();
    const AnswerReport& report = w_.lastAnswer();
    const bool answerFirst = s_.asked().form.answerFirst;
    const bool autopilot = autopilotOn(p_);
    // Cleared so that leave works again for this answer.
    leaving_ = false;

    // The deck's folder is the working folder. Fonts and colours of the status
    // bar and the text pane (the question's look for a pair asked answer first).
    if (w_.enableExitDeck) w_.enableExitDeck(true);
    // Changes the process's working folder to the deck's folder, so relative paths resolve there;
    // an empty folder leaves it as it is.
    if (!p_.deck.deckFolder.empty()) QDir::setCurrent(QString::fromStdString(p_.deck.deckFolder));
    // An invalid face colour falls back to the palette's button colour.
    status_->setLook(w_.mainFont(), w_.faceColour.isValid() ? w_.faceColour : palette().color(QPalette::Button),
                     p_.app.AllowColorCoding == 1);
    showTextLook(answerFirst);
    // The comment stepper starts again from the first comment for each answer.
    comments_.reset();
    showTips(this, s.EnableTips == 1);

    // "Show MY Answer" only when something was typed or chosen; the list
    // buttons say what they will do; no second try when the command line
    // forbids it.
    myAnswerButton_->setEnabled(!w_.answeredByDisplay());
    showListButtons();
    // Both Try Again buttons follow the noRetry switch.
    button("judgeTryAgainButton")->setEnabled(!p_.shell.switches.noRetry);
    button("tryAgainButton")->setEnabled(!p_.shell.switches.noRetry);

    placeStudyWindow(this, answerWindowPlace(p_));
    setWindowTitle(w_.deckText(studyWindowCaption(p_, StudyWindow::Answer, previewing)));
    setAutopilotButtons(false);

    // The answer side's picture, page and sound.
    pane_->clear();
    w_.showSideFiles(*pane_, *player_, s_.answerSide(), !answerFirst, p_.currentPair);

    // The correct and incorrect pictures of an answer the program marks.
    marked_ = report.verdict != Verdict::UserJudges;
    const bool correct = s_.answerCorrect();
    if (imageSet_ != p_.app.ImageSet) {
        // Drawn (or read) once per picture set, not for every answer.
        imageSet_ = p_.app.ImageSet;
        correctImage_->setPixmap(resultPicture(imageSet_, true, QString::fromStdString(p_.folders.programDir)));
        incorrectImage_->setPixmap(resultPicture(imageSet_, false, QString::fromStdString(p_.folders.programDir)));
    }
    // The picture appears with the first tick of the answer clock.
    correctImage_->setVisible(false);
    incorrectImage_->setVisible(false);
    // For a marked answer under autopilot the autopilot buttons appear at once; answerTick sets
    // them on each tick after that.
    if (marked_ && autopilot) setAutopilotButtons(true);

    status_->show(statusFields(p_, p_.currentPair, s_.category(), previewing, autopilot));
    // My Answer is offered in scored modes and while previewing.
    myAnswerButton_->setVisible(isScored(mode) || previewing);

    // The panel: back to the question when browsing, on to the next question
    // after a marked answer, else the user judges.
    if (mode == StudyMode::Browse && !previewing)
        panels_->setCurrentWidget(browsePanel_);
    else
        panels_->setCurrentWidget(marked_ ? markedPanel_ : judgePanel_);

    // Comments flash while there are some (not after a right answer with
    // NoComment 1).
    commentTimer_->stop();
    setFlashDim(commentButton_, false);
    // Only the first comment decides. For example, with EnableComments 1 and NoComment 1, a right
    // answer leaves the button disabled and still, even when comments exist.
    commentFlashing_ = !s_.comment(1).empty() && s.EnableComments == 1 && !(correct && s.NoComment == 1);
    commentButton_->setEnabled(commentFlashing_);
    if (commentFlashing_) commentTimer_->start();

    // The report's CR LF line ends become single line feeds, and the pane is told whether CenterV
    // is 1.
    pane_->setText(w_.deckText(report.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), s.CenterV == 1);

    // The answer clock shows the result picture and ends the window's time.
    clock_.reset();
    answerTimer_->start();
    // shown_ is what leave, closeEvent, nextComment, showMyAnswer and goToPair check, so it is set
    // before the window appears.
    shown_ = true;
    show();
    bringToFront(this);
    // The keys go to the panel's first button: Enter moves on, or judges.
    const QWidget* panel = panels_->currentWidget();
    // Focus goes to the first button of the current panel, so Enter there moves on or rates the
    // answer as correct.
    button(panel == markedPanel_ ? "nextQuestionButton"
           : panel == browsePanel_ ? "returnToQuestionButton"
                                   : "correctButton")
        ->setFocus(Qt::OtherFocusReason);
    // Screen readers say the verdict with the answer.
    const QString verdict = !marked_ ? QString() : correct ? QStringLiteral("Correct. ") : QStringLiteral("Incorrect. ");
    announce(pane_->textPane(), verdict + pane_->text());
    w_.answerPresented();
}

void AnswerWindow::answerTick() {
    const AnswerClock::Result r = clock_.tick(p_.settings, autopilotOn(p_), marked_, s_.answerCorrect());
    // When the clock ends the window it leaves at once, and leave stops both timers.
    if (r.hideWindow) {
        leave();
        return;
    }
    if (marked_) {
        const bool correct = s_.answerCorrect();
        // The picture appears only when the clock allows it, and it is the one that matches the
        // result.
        correctImage_->setVisible(r.showResultPicture && correct);
        incorrectImage_->setVisible(r.showResultPicture && !correct);
    }
    // The autopilot buttons follow the clock only when autopilot is on and the study mode allows
    // it; otherwise every tick hides them.
    if (autopilotOn(p_) && allowsAutopilot(p_.settings.NoPriority))
        setAutopilotButtons(r.showAutopilotButtons);
    else
        setAutopilotButtons(false);
}

void AnswerWindow::commentTick() {
    // Toggling the dim state once a second makes the button blink with a two-second period.
    if (commentFlashing_) setFlashDim(commentButton_, !flashDim(commentButton_));
}

void AnswerWindow::nextComment() {
    if (!shown_) return;
    const std::array<std::string, 3> notes{s_.comment(1), s_.comment(2), s_.comment(3)};
    const NoteStepper::Step step = comments_.next(notes);
    // An index of 0 means there is no comment to show.
    if (step.index == 0) return;
    // After the last comment has been opened, the button stops flashing and stays undimmed.
    if (step.last) {
        commentTimer_->stop();
        commentFlashing_ = false;
        setFlashDim(commentButton_, false);
    }
    // step.index is 1-based, so it is lowered by one to index notes.
    w_.openNote(NoteKind::Comment, notes[std::size_t(step.index - 1)], step, *player_);
}

void AnswerWindow::showMyAnswer() {
    if (!shown_) return;
    const DeckSettings& s = p_.settings;
    const bool answerFirst = s_.asked().form.answerFirst;
    MyAnswerDialog* dialog = w_.myAnswerDialog();
    // The answer the user gave is shown in the question side's font and colours when the pair was
    // asked answer first, and in the answer side's otherwise.
    if (answerFirst)
        dialog->setAnswer(w_.deckText(w_.lastAnswer().myAnswer), deckFont(s.QFontName, s.QFontSize, s.QFontStyle),
                          deckColour(s.QFontColor), deckColour(s.QCurBkGndColor));
    else
        dialog->setAnswer(w_.deckText(w_.lastAnswer().myAnswer), deckFont(s.AFontName, s.AFontSize, s.AFontStyle),
                          deckColour(s.AFontColor), deckColour(s.ACurBkGndColor));
    // Modal, so the answer window waits until the dialog is closed.
    dialog->exec();
}

void AnswerWindow::judge(bool correct) {
    // The session records the verdict first, then the study windows are told of it, then leave
    // moves on.
    s_.judge(correct);
    w_.answerJudged(correct);
    leave();
}

void AnswerWindow::tryAgain() {
    // The session is told to ask again before leave, so that leave shows the same question.
    s_.tryAgain();
    leave();
}

void AnswerWindow::togglePriorityList() {
    // When the session refuses the change, nothing is redrawn.
    if (!s_.togglePriorityList()) return;
    showListButtons();
    StatusFields fields = statusFields(p_, p_.currentPair, s_.category(), w_.previewing(), autopilotOn(p_));
    // A pair just put on the list shows it in its number in every study mode;
    // taken off, the number has the colour its mode gives it.
    if (p_.deck.records.record(p_.currentPair).onPriorityList()) fields.numberColour = FieldColour::MoneyGreen;
    status_->show(fields);
}

void AnswerWindow::showTextLook() {
    if (shown_) showTextLook(s_.asked().form.answerFirst);
}

void AnswerWindow::showTextLook(bool answerFirst) {
    // A pair asked answer first shows its question side here, in the question's look.
    setSideLook(*pane_, p_.settings, !answerFirst);
}

void AnswerWindow::toggleDisabled() {
    // Disabling or re-enabling changes the button captions, so they are refreshed.
    s_.toggleDisabled();
    showListButtons();
}

void AnswerWindow::leave() {
    // Returns at once when the window is already leaving or not shown, so a second path out, such
    // as the clock and a click together, does nothing.
    if (leaving_ || !shown_) return;
    leaving_ = true;
    shown_ = false;
    // leaving_ stays true while the window hides, so a close event raised meanwhile is accepted
    // instead of closing the deck.
    if (w_.enableExitDeck) w_.enableExitDeck(false);
    answerTimer_->stop();
    commentTimer_->stop();
    // The place is stored only while the window is still visible, before hide.
    if (isVisible()) storeWindowPlace(p_, StudyWindow::Answer, {x(), y(), width(), height()});
    player_->stop();
    hide();
    // Reset before moving on, so the next answer can leave again.
    leaving_ = false;

    if (w_.previewing()) {
        // Nothing is scored: the editor comes back on the pair previewed.
        w_.setPreviewing(false);
        if (w_.previewEnded) w_.previewEnded();
        return;
    }
    if (isScored(p_.settings.NoPriority)) s_.next();  // scores, then the next pair
    // Browsing and the fast timed mode go back to the same question.
    if (p_.shell.deckOpen) w_.showQuestion();
}

void AnswerWindow::dismiss() {
    // Unlike leave, this neither scores nor shows the question; it also closes the player rather
    // than only stopping it.
    answerTimer_->stop();
    commentTimer_->stop();
    player_->close();
    if (isVisible()) storeWindowPlace(p_, StudyWindow::Answer, {x(), y(), width(), height()});
    shown_ = false;
    // leaving_ is set while hiding so that closeEvent accepts the close.
    leaving_ = true;
    hide();
    leaving_ = false;
}

void AnswerWindow::goToPair() {
    if (!shown_) return;
    // The window leaves only when the user gave a pair number to jump to.
    if (w_.askGoToPair("Enter The Number Of The Pair To Jump To")) leave();
}

void AnswerWindow::closeEvent(QCloseEvent* event) {
    // A close is let through while leaving, with no deck open, or with nothing shown.
    if (leaving_ || !p_.shell.deckOpen || !shown_) {
        event->accept();
        return;
    }
    // Otherwise the window's own close does not hide it. It closes the deck, except while
    // previewing, where the close is only ignored.
    event->ignore();
    if (w_.previewing()) return;
    if (w_.closeDeck) w_.closeDeck();
}

void AnswerWindow::keyPressEvent(QKeyEvent* event) {
    // Page keys are given to the text pane first.
    if (focusTextOnPageKey(*pane_, event)) return;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter with Ctrl or Alt held goes to the base handler instead.
    if (enter && shown_ && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Enter presses the focused button; with none, it moves on after an
        // answer the program marked (a standard pair waits for the verdict).
        auto* focus = qobject_cast<QAbstractButton*>(focusWidget());
        if (focus && focus->isVisible()) {
            // A focused button that is disabled swallows Enter without doing anything.
            if (focus->isEnabled()) focus->click();
        } else if (panels_->currentWidget() != judgePanel_) {
            leave();
        }
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AnswerWindow::contextMenuEvent(QContextMenuEvent* event) {
    // The menu opens only over the pane, and no text edit is passed.
    if (pane_->geometry().contains(event->pos())) runMenu(event->globalPos(), nullptr);
}

void AnswerWindow::runMenu(const QPoint& globalPos, QTextEdit* text) {
    // The menu offers My Answer only when its button is both enabled and visible.
    const bool mine = myAnswerButton_->isEnabled() && myAnswerButton_->isVisible();
    switch (runPairMenu(this, globalPos, true, mine, w_.readAloudActions(true), text, w_.pairCommands)) {
        case PairMenuChoice::ShowMyAnswer: showMyAnswer(); break;
        case PairMenuChoice::GoToPair: goToPair(); break;
        case PairMenuChoice::None: break;
    }
}
