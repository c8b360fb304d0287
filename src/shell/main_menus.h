#pragma once
// The main window's menus, hidden commands and speed buttons: one table of
// items with their places, object names, captions and shortcuts in the order
// they are shown, the command each item gives, and the rules that say which
// of them can be chosen (or are shown) for each kind of deck. The main
// window carries the commands out.

#include "deck/deck_paths.h"

#include <QKeySequence>
#include <QString>

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <vector>

class QAction;
class QFrame;
class QMainWindow;
class QMenu;
class QToolButton;
struct RecentMenu;

/// What an item asks the main window to do.
enum class MenuCommand {
    None,  // nothing yet: the window that carries it out comes later
    NewDeck,
    OpenDeck,
    SaveDeckAs,
    ImportDeck,
    ExportDeck,
    ExitDeck,
    OpenRecentFile,
    ClearRecentFiles,
    ExitProgram,
    GoToPair,
    ToggleBrowse,
    ShowMyAnswer,
    HintOrComment,
    ResetStats,
    CopyPair,
    QuickTour,
    OpenDemo,
    HelpContents,
    HelpTutorial,
    HelpEfficientStudy,
    HelpOnHelp,
    StartupTips,
    VisitWebSite,
    EmailSupport,
    DownloadStudyDecks,
    DownloadSkins,
    CheckVersion,
    UpdateEmailAddress,
    About,
    EndTest,
    ReplayIntroduction,
    ReadQuestionAloud,
    ReadAnswerAloud,
    ReadQuestionsOnShow,  // the checkable item: each question is read when it shows
    OpenInEditor,
    CopyQuestion,
    CopyAnswer,
    CopyBoth,
    EditDeck,
    EditDeckAsText,
    EditPair,
    DeletePair,
    InsertPair,
    AddPairAtEnd,
    EditorNextPair,
    EditorPreviousPair,
    MoveToMemo,
    FindPair,
    FindNextPair,
    UndoPairChange,
    RedoPairChange,
    RevertPair,
    Options,
    FileStatistics,
};

/// A command with what it acts on.
struct MenuCall {
    MenuCommand command = MenuCommand::None;
    int slot = 0;                // OpenRecentFile: the slot, 1 to 9
    const char* file = nullptr;  // QuickTour, OpenDemo: the deck, below the program's folder
};

/// When an item can be chosen, or when it is shown.
enum class MenuRule {
    Always,           // whatever is open (the rules never change it)
    Later,            // never: its window comes later
    Studying,         // while a source or packaged deck is open
    SourceDeck,       // while a source deck is open
    DemoPresent,      // when its demo deck is there
    Introduction,     // while the deck open has an introduction file
    TestDeck,         // shown only while a test deck is open
    WithRecentFiles,  // shown only while there are recent files
    Speech,           // while a source or packaged deck is open and a speech engine is there
    ReadQuestion,     // as Speech, while a study window shows a pair
    ReadAnswer,       // as Speech, while the answer window shows an answer
    NotWhileEditing,  // as Studying, but not while the editor shows
    Editing,          // only while the editor shows
    EditorUndo,       // while the editor shows and has something to undo
    EditorRedo,       // while the editor shows and has something to redo
    Search,           // as Studying, once the editor has shown in this run
};

/// Where an item goes.
enum class MenuPlace { File, Edit, Hidden, Options, Demos, Help, MenuBar };

/// An item of the menus; without a caption, a separator.
struct MenuItem {
    MenuPlace place;
    QString name;
    QString caption;
    QKeySequence key;
    MenuCall call;
    MenuRule rule = MenuRule::Always;
    bool checkable = false;  // an option that is on or off
};

/// The items in the order they are shown (hidden commands among them).
const std::vector<MenuItem>& mainMenuItems();

/// What the menu states depend on.
struct MenuFacts {
    /// The kind of the deck loaded; none without one.
    std::optional<DeckKind> deck;
    /// The deck loaded has an introduction file.
    bool introduction = false;
    /// Whether a demo deck is there; null leaves the demo items as they are.
    std::function<bool(const char* file)> demoPresent;
    /// A speech engine can read aloud.
    bool speech = false;
    /// A study window shows a pair (the question or the answer window).
    bool pairShown = false;
    /// The answer window shows an answer.
    bool answerShown = false;
    /// The editor shows: the File, Options and Demos menus and the speed
    /// buttons are off, and so are the study commands.
    bool editorShown = false;
    /// The editor has shown once in this run: the search commands act.
    bool searchReady = false;
    /// What the editor can undo and redo.
    bool canUndo = false;
    bool canRedo = false;
};

/// Whether an item with `rule` can be chosen; none when the rule leaves it as
/// it is. `file`: the demo deck of a DemoPresent item.
std::optional<bool> enabledFor(MenuRule rule, const MenuFacts& facts, const char* file = nullptr);

class MainMenus {
public:
    /// Builds the menus into `window`'s menu bar, the hidden commands onto
    /// `window` (where only their shortcuts act) and the speed buttons into
    /// the tool panel. Every command goes to `run`.
    MainMenus(QMainWindow& window, std::function<void(const MenuCall&)> run);

    QAction* action(const QString& name) const;
    QMenu* menu(const QString& name) const;
    QToolButton* speedButton(const QString& name) const;
    /// Every menu item and hidden command by object name.
    const std::map<QString, QAction*>& actions() const { return actions_; }
    /// The row of speed buttons; the window places it.
    QFrame* toolPanel() const { return toolPanel_; }

    /// Enables and shows the items as `facts` require. With a test deck only
    /// "Save Results & Exit Test" is shown.
    void apply(const MenuFacts& facts);
    /// What apply() does, for the items of `rules` only.
    void apply(const MenuFacts& facts, std::initializer_list<MenuRule> rules);
    /// Puts the recent files on show, with "Clear Used File List" and its
    /// separators when there are any.
    void showRecentFiles(const RecentMenu& shown);
    /// The speed buttons' tooltips on or off.
    void showButtonTips(bool on);

private:
    void buildSpeedButtons(QMainWindow& window, const std::function<void(const MenuCall&)>& run);

    std::map<QString, QAction*> actions_;
    std::map<QString, QMenu*> menus_;
    std::map<QString, QToolButton*> buttons_;
    std::vector<QAction*> recentFileExtras_;  // shown with the recent files
    QFrame* toolPanel_ = nullptr;
};
