#pragma once
// What the core asks of the windows while it opens, runs and closes a deck.
// The shell's main window implements it; tests record the calls in order.

#include <string>

class ShellView {
public:
    virtual ~ShellView() = default;

    /// The wait (busy) cursor on or off.
    virtual void setBusy(bool busy) = 0;
    /// A deck was opened: put it at the head of the recent-files list and
    /// rebuild that menu.
    virtual void recentFileOpened(const std::string& path) = 0;
    /// Set up the menus for the deck now open (or for no deck).
    virtual void deckMenusChanged() = 0;
    /// The application's title: the file name of the open deck.
    virtual void setApplicationTitle(const std::string& title) = 0;
    /// Shows the deck's introduction (its .INT file) modally.
    virtual void showIntroduction(const std::string& introPath) = 0;
    /// Makes the deck's cheers and jeers (study/cheers_and_jeers.h): asked in
    /// extended mode when the deck enables either kind, never for a test.
    virtual void loadCheersAndJeers() = 0;
    /// Shows the question window on the current pair.
    virtual void showQuestionWindow() = 0;
    /// Closes the editor window, which may store the pair it shows.
    virtual void closeEditor() = 0;
    /// Lets the question and answer windows run their close handling, and hides them.
    virtual void closeStudyWindows() = 0;
};
