#pragma once
// TFMain: the main window. It holds only the menus and tool buttons; studying
// happens in the question and answer windows, editing in the editor window.
// It is the core's view of the windows (ShellView): the core asks it to show
// the question window, to close the study windows and to set the title.

#include "shell/shell_view.h"

#include <QMainWindow>

#include <memory>
#include <string>

struct Program;
class StudyWindows;

class TFMain : public QMainWindow, public ShellView {
    Q_OBJECT
public:
    /// Without a program the window only shows its title and menu bar.
    explicit TFMain(Program* program = nullptr, QWidget* parent = nullptr);
    ~TFMain() override;

    /// Opens the deck at `path` (closing the one open) and starts studying it.
    void openDeck(const std::string& path);
    /// Closes the open deck (the exit-deck command), writing what a close writes.
    void closeDeckCommand();
    StudyWindows* studyWindows() const { return study_.get(); }

    // ShellView
    void setBusy(bool busy) override;
    void recentFileOpened(const std::string& path) override;
    void deckMenusChanged() override;
    void setApplicationTitle(const std::string& title) override;
    void showIntroduction(const std::string& introPath) override;
    void loadCheersAndJeers() override;
    void showQuestionWindow() override;
    void closeEditor() override;
    void closeStudyWindows() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Program* p_;
    std::unique_ptr<StudyWindows> study_;
    bool busy_ = false;
};
