#include "shell/main_window.h"

#include "deck/deck_closing.h"
#include "deck/deck_opening.h"
#include "shell/program.h"
#include "util/version.h"
#include "windows/study_windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>

TFMain::TFMain(Program* program, QWidget* parent) : QMainWindow(parent), p_(program) {
    setObjectName("TFMain");
    setWindowTitle(QString::fromUtf8(kProgramTitle));
    // The default size of a fresh settings file (MainWidth 600, MainHeight 240).
    resize(600, 240);
    menuBar()->setNativeMenuBar(false);
    if (p_) {
        p_->view = this;
        study_ = std::make_unique<StudyWindows>(*p_);
        study_->closeDeck = [this] { closeDeckCommand(); };
    }
}

TFMain::~TFMain() {
    if (p_ && p_->view == this) p_->view = &p_->nullView;
}

void TFMain::openDeck(const std::string& path) {
    if (!p_) return;
    if (p_->shell.deckOpen) closeDeckCommand();
    p_->startNewRun = true;
    p_->deck.openedPath = path;
    initKDSFile(*p_);
}

void TFMain::closeDeckCommand() {
    if (!p_ || !p_->shell.deckOpen) return;
    closeDeck(*p_);
    if (study_) study_->hideAll();
    setWindowTitle(QString::fromUtf8(kProgramTitle));
}

void TFMain::setBusy(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TFMain::recentFileOpened(const std::string&) {}

void TFMain::deckMenusChanged() {}

void TFMain::setApplicationTitle(const std::string& title) {
    setWindowTitle(QString::fromUtf8(kProgramTitle) + QStringLiteral(" - ") + QString::fromStdString(title));
}

void TFMain::showIntroduction(const std::string&) {}

void TFMain::loadCheersAndJeers() {}

void TFMain::showQuestionWindow() {
    if (study_) study_->showQuestion();
}

void TFMain::closeEditor() {}

void TFMain::closeStudyWindows() {
    if (study_) study_->hideAll();
}

void TFMain::closeEvent(QCloseEvent* event) {
    closeDeckCommand();
    event->accept();
    QApplication::quit();
}
