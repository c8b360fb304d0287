#pragma once
// MainWindow: the main window. It holds only the menus and the tool panel of
// speed buttons (main_menus.h); studying happens in the question and answer
// windows, editing in the editor window. Each command is handed to the part of
// the program that owns it. It is also the core's view of the windows
// (ShellView): the core asks it to show the question window, to close the
// study windows, to set the title and to rebuild the menus.

#include "shell/deck_exchange.h"
#include "state/shell_view.h"

#include <QMainWindow>

#include <functional>
#include <optional>

#include <memory>
#include <string>
#include <vector>

class QAction;
class HelpWindow;
class MainMenus;
class SkinData;
class QMenu;
class QToolButton;
struct MenuCall;
struct MenuFacts;
struct Program;
class StudyWindows;
class EditorWindow;
class OptionsDialog;
class StatisticsDialog;
class SearchCommands;

class MainWindow : public QMainWindow, public ShellView {
    Q_OBJECT
public:
    /// Puts the skin the settings name on the application before any window
    /// exists: each widget is then styled once when made, not once more when
    /// applyStartupSettings() sets the same skin.
    static void applySkinEarly(const Program& program);
    /// Without a program the window only shows its title, menus and buttons.
    explicit MainWindow(Program* program = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    /// Opens the deck at `path` (closing the one open) as a new run.
    void openDeck(const std::string& path);
    /// "Exit This Q&A File": closes the open deck, writing what a close writes.
    /// A test closes only once its results are stored (it may ask first).
    void closeDeckCommand();
    /// Closes the open deck before another command goes on; false when it
    /// stays open (a test that was not ended).
    bool closeOpenDeck();
    /// What the window does when it first shows: the skin, the font, its place
    /// (pulled back when stored off the screen) and the recent files menu.
    void applyStartupSettings();
    /// Opens the decks named on the command line (switches left out), each
    /// put at the top of the recent files list first.
    void openCommandLineDecks(const std::vector<std::string>& params);
    /// The start-up once the window shows: the tips dialog when
    /// EnableStartupTips is 1, the diagnostic message with "/D", then the
    /// decks named on the command line.
    void finishStartup(const std::vector<std::string>& params);
    /// "Open &Startup Tips Dialog...": the tips dialog, modal.
    void openStartupTips();
    SkinData& skins() { return *skins_; }
    /// The help window, made when first asked for.
    HelpWindow* helpWindow();
    /// A study window is showing (what another copy is told).
    bool isStudying() const;
    /// Brings the program to the front: the study window on show, else this
    /// window (restored when minimised).
    void bringToFront();
    StudyWindows* studyWindows() const { return study_.get(); }
    /// The editor window, made when first needed and kept for the run.
    EditorWindow* editorWindow();
    /// The editor window when it has been made, else null.
    EditorWindow* existingEditorWindow() const { return editor_.get(); }
    /// The application's title: the open deck's file name, else "Kardomat".
    QString applicationTitle() const { return applicationTitle_; }

    /// "Options": the options dialog on the open deck (a source or packaged
    /// deck, the editor not showing). The study windows' clocks stand still
    /// while it is open; afterwards the study window shows again with the
    /// settings in force, or the deck is closed and reopened on its pair
    /// when the dialog asks for it.
    void openOptions();
    /// The page the options dialog opens on: the one it was closed on in this
    /// run; empty before the first showing.
    QString optionsPage() const { return optionsPage_; }
    /// Runs on the options dialog once it shows (tests drive it from here).
    std::function<void(OptionsDialog&)> optionsShown;

    /// "File Statistics": the statistics dialog on the open deck (a source or
    /// packaged deck, the editor not showing), with its advanced dialog. The
    /// study windows' clocks stand still while it is open; afterwards the
    /// study window on show comes back, or the question window shows the pair
    /// the advanced dialog jumped to.
    void openStatistics();
    /// Runs on the statistics dialog once it shows (tests drive it from here).
    std::function<void(StatisticsDialog&)> statisticsShown;

    /// The menu item or hidden command of that name ("openDeckAction", "recentFile3Action",
    /// "toggleBrowseAction" ...); null for an unknown name.
    QAction* action(const QString& name) const;
    QMenu* menu(const QString& name) const;
    QToolButton* speedButton(const QString& name) const;

    /// The file dialogs; tests replace them.
    std::function<std::optional<std::string>(const QString& title, const QString& filter, const QString& folder,
                                             bool mustExist)>
        fileDialog;
    /// The file dialogs of Import and Export, which say which of their name
    /// filters was chosen; `start` is a folder, or a file name to suggest in
    /// it. Tests replace them.
    std::function<std::optional<ChosenFile>(const QString& title, const QStringList& filters, const QString& start,
                                            bool mustExist)>
        exchangeDialog;
    /// Runs on the import's progress dialog as it is made (tests drive it).
    std::function<void(ImportProgressDialog&)> importProgressShown;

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

    /// The program was restored from the task bar: the study window on show
    /// (the answer window when it shows, else the question window) comes back.
    void onRestore();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    /// What the menu states depend on; `deckLoaded`: as for the deck loaded.
    MenuFacts menuFacts(bool deckLoaded) const;
    /// The facts of the reading items; `deckLoaded` as above.
    void addReadAloudFacts(MenuFacts& facts, bool deckLoaded) const;
    void setNoDeckMenus();
    /// Paints the window's background in the deck's main window colour.
    void showDeckBackground();
    /// The font of the menus and dialogs, with its text colour, from the
    /// application settings.
    void applyMenuFont();
    /// The options' colours, fonts and skin show at once.
    void showOptionsLook();
    /// The reading items follow the study windows: enabled as their rules
    /// say, with the speech engine's note as their tool tip while a deck is open.
    void updateReadAloudItems();
    void showReadAloudNote(bool deckLoaded);

    // Commands.
    void run(const MenuCall& call);
    void fileOpen();
    void fileNew();
    void fileSaveAs();
    /// "Import...": a new deck made of another program's file, opened for
    /// study (deck_exchange.cpp).
    void fileImport();
    /// The name of the new deck of an import; `replace` is set when the user
    /// agreed to replace an existing deck of that name.
    std::optional<ChosenFile> chooseImportDeck(const std::string& importedFile, bool& replace);
    /// "Export...": the open source deck's pairs written in another
    /// program's format; the deck stays open (deck_exchange.cpp).
    void fileExport();
    void chooseRecent(int slot);
    void clearRecent();
    void rebuildRecentMenu();
    void openDemo(const QString& file, const QString& notice, bool noticeOnlyWhenPresent);
    void goToPair();
    /// Shows pair `n` in the question window as Go To Pair does: the answer
    /// on show is scored first.
    void jumpToPair(int n);
    /// The study window on show comes to the front (the answer window when it
    /// shows, else the question window).
    void raiseStudyWindow();
    void clickHintOrComment();
    void resetStats();
    void showAbout();
    void openLink(const std::string& address, const std::string& failure);
    /// Opens a mail to `address` about `request` ("Support Request").
    void openMail(const char* address, const std::string& request);
    void replayIntroduction();
    void showMyAnswer();
    void endTest();
    std::string startFolder(bool forOpen) const;
    /// The editor's commands of the main menu.
    void openEditor(int entry);
    void deletePairCommand();
    void openInEditor();
    void editDeckAsText();
    void findPair(bool next);
    void copyPair(int part);
    void editorStateChanged();
    /// A command of the editor's, while it shows.
    void inEditor(void (EditorWindow::*command)());

    Program* p_;
    std::unique_ptr<StudyWindows> study_;
    std::unique_ptr<SkinData> skins_;
    std::unique_ptr<HelpWindow> help_;
    std::unique_ptr<MainMenus> menus_;
    std::unique_ptr<EditorWindow> editor_;
    std::unique_ptr<SearchCommands> search_;
    bool searchReady_ = false;  // the editor has shown in this run
    QString applicationTitle_ = QStringLiteral("Kardomat");
    QString optionsPage_;
    bool busy_ = false;
};
