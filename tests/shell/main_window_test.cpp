// The main window: its menus and speed buttons per kind of deck, the file
// commands (open, new, save as, close), the recent files menu and the hidden
// commands, over a real program in a temporary folder.
#include "shell/main_window.h"
#include "windows/editor_window.h"

#include "session/deck_closing.h"
#include "state/program.h"
#include "util/atomic_file.h"
#include "util/folders.h"
#include "windows/question_window.h"
#include "windows/study_windows.h"

#include "support/modal_dialogs.h"
#include "support/test_program.h"

#include <QAction>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <deque>
#include <filesystem>

namespace {

// Drives a MainWindow built over a TestProgram's program and reads its actions, menus and speed
// buttons by object name to check what each state of the program switches on, off or out of sight.
// State reaches the window in three ways: through its own commands (openDeck, closeDeckCommand,
// triggered actions), through the scripted UI that records every message and answers questions
// queued beforehand, and by setting program.shell.deckKind by hand and then calling
// deckMenusChanged. File dialogs never open in the Shell tests: the window's fileDialog hook pops
// the next answer from a queue. So a test fills that queue, or queues a UI answer, before it
// triggers the command that asks. A few tests build a bare MainWindow instead, to look at the
// window itself and at the real Qt file dialog.
std::string fixture(const std::string& name) { return readWholeFile(std::string(KARDOMAT_FIXTURES) + "/" + name).value(); }

// Each test gets a fresh temporary folder and program. The destructor closes a deck a test left
// open, and it runs before `main` and the TestProgram base are destroyed.
struct Shell : TestProgram {
    std::unique_ptr<MainWindow> main;
    // Each call to the hook takes the front entry, so a command that asks twice gets two answers
    // in turn. An empty queue answers std::nullopt, with no file chosen.
    std::deque<std::optional<std::string>> chosen;  // what the file dialog returns, in turn

    Shell() {
        // Reports anything the scripted UI flags as a failure through QtTest, so it fails the
        // running slot.
        ui.onFailure = [](const std::string& message) { QTest::qFail(message.c_str(), __FILE__, __LINE__); };
        // The demo entries look for their decks under prog/Examples (see
        // demosOpenTheBundledDecks), so the folder exists but starts empty.
        std::filesystem::create_directories(dir.file("prog/Examples"));
        main = std::make_unique<MainWindow>(&program);
        // The title, filter, folder and flag a command passes are ignored; only the queue decides
        // what comes back.
        main->fileDialog = [this](const QString&, const QString&, const QString&, bool) -> std::optional<std::string> {
            if (chosen.empty()) return std::nullopt;
            std::optional<std::string> next = chosen.front();
            chosen.pop_front();
            return next;
        };
    }
    ~Shell() {
        if (program.shell.deckOpen) closeDeck(program);
    }
    // Every deck is a byte copy of the mixed.KDS fixture under the name given, in the temporary
    // folder; the returned string is the written file's path.
    std::string deck(const std::string& name) { return dir.write(name, fixture("mixed.KDS")); }
    bool enabled(const char* name) { return main->action(QString::fromLatin1(name))->isEnabled(); }
    bool visible(const char* name) { return main->action(QString::fromLatin1(name))->isVisible(); }
    QString caption(const char* name) { return main->action(QString::fromLatin1(name))->text(); }
};

}  // namespace

// QtTest runs each private slot as one test, in the order declared, after initTestCase.
// userConfig_ lives for the whole run, so every dialog in every slot shares the same empty
// settings folder.
class MainWindowTest : public QObject {
    Q_OBJECT
    TempDir userConfig_;

private slots:
    // Qt's file dialog keeps its column widths in the user's settings: the
    // tests start from none.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(userConfig_.path())); }

    // Without the mouse: every entry of every menu has an Alt letter or a
    // shortcut, and no two entries of one menu share their letter.
    void everyMenuEntryCanBeReachedFromTheKeyboard() {
        // Only the state with no deck open is checked. Hidden entries are skipped, and so are
        // entries that open a submenu, because those are reached through their own menu.
        Shell s;
        // findChildren searches recursively, so submenus nested at any depth are visited too, each
        // with its own set of letters.
        for (QMenu* menu : s.main->menuBar()->findChildren<QMenu*>()) {
            QSet<QChar> letters;
            for (QAction* a : menu->actions()) {
                if (a->isSeparator() || a->menu() || !a->isVisible()) continue;
                const QString text = a->text();
                // Finds the first single '&'. On '&&' the extra ++i steps over both characters, so
                // "A&&B" yields no mnemonic. In "Exit This &Q&&A File" the scan stops at the '&'
                // before 'Q' and never reaches the later pair. A '&' as the last character is
                // never taken, because i + 1 must stay inside the text.
                qsizetype amp = -1;  // the "&" of the Alt letter ("&&" is a plain "&")
                for (qsizetype i = 0; i + 1 < text.size() && amp < 0; ++i) {
                    if (text.at(i) != QLatin1Char('&')) continue;
                    if (text.at(i + 1) == QLatin1Char('&'))
                        ++i;
                    else
                        amp = i;
                }
                // An entry passes with a mnemonic or a shortcut. The failure message names the
                // menu and the caption.
                QVERIFY2(amp >= 0 || !a->shortcut().isEmpty(), qPrintable(menu->title() + ": " + text));
                if (amp < 0) continue;
                // Lower-cased, so "&Open" and "&options" count as the same letter.
                const QChar letter = text.at(amp + 1).toLower();
                QVERIFY2(!letters.contains(letter), qPrintable(menu->title() + ": " + text));
                letters.insert(letter);
            }
        }
    }

    // Uses a window with no program and shows it for real, so the title and the menu bar are
    // checked on an exposed window. In the exit caption the '&&' displays as a single '&' and 'Q'
    // is the Alt letter.
    void showsTheProgramTitleAndItsButtons() {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Kardomat v9.1"));
        QVERIFY(window.menuBar()->isVisible());
        QCOMPARE(window.speedButton(QStringLiteral("openDeckButton"))->toolTip(), QStringLiteral("Open existing Kardomat file..."));
        QCOMPARE(window.action(QStringLiteral("exitDeckAction"))->text(), QStringLiteral("Exit This &Q&&A File"));
        QCOMPARE(window.action(QStringLiteral("exitDeckAction"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    }

    // Opens a source deck, then closes it through the menu action, and checks the states before,
    // during and after.
    void menuStatesWithoutAndWithASourceDeck() {
        Shell s;
        QVERIFY(!s.enabled("saveAsAction") && !s.enabled("exitDeckAction") && !s.enabled("statisticsAction"));
        QVERIFY(!s.main->menu(QStringLiteral("editMenu"))->isEnabled());
        QVERIFY(!s.visible("endTestAction"));
        QVERIFY(s.main->speedButton(QStringLiteral("openDeckButton"))->isEnabled());
        QVERIFY(!s.main->speedButton(QStringLiteral("saveAsButton"))->isEnabled());
        // Without prog/Examples/Spanish.KDS the demo entry stays off; demosOpenTheBundledDecks
        // covers the other case.
        QVERIFY(!s.enabled("spanishDemoAction"));  // its deck is missing

        s.main->openDeck(s.deck("Birds.KDS"));
        QVERIFY(s.program.shell.deckOpen);
        QVERIFY(s.enabled("saveAsAction") && s.enabled("exitDeckAction") && s.enabled("statisticsAction"));
        QVERIFY(s.main->menu(QStringLiteral("editMenu"))->isEnabled());
        QVERIFY(s.enabled("goToPairAction") && s.enabled("toggleBrowseAction"));
        QVERIFY(s.main->speedButton(QStringLiteral("saveAsButton"))->isEnabled());
        // Birds.KDS has no introduction file beside it, so the introduction button stays off even
        // with the deck open.
        QVERIFY(!s.main->speedButton(QStringLiteral("introductionButton"))->isEnabled());  // no introduction file
        QCOMPARE(s.main->applicationTitle(), QStringLiteral("Birds.KDS"));

        // Closing through the action resets the title and clears deckOpen, and it leaves Birds.KDD
        // beside Birds.KDS.
        s.main->action(QStringLiteral("exitDeckAction"))->trigger();
        QVERIFY(!s.program.shell.deckOpen);
        QVERIFY(!s.enabled("exitDeckAction") && !s.enabled("statisticsAction"));
        QCOMPARE(s.main->applicationTitle(), QStringLiteral("Kardomat"));
        QVERIFY(std::filesystem::exists(s.dir.file("Birds.KDD")));
    }

    // The kind is written straight into program.shell and the states are then reapplied with
    // deckMenusChanged, so each kind is checked without loading such a deck.
    void menuStatesForPackagedAndTestDecks() {
        Shell s;
        s.main->openDeck(s.deck("Birds.KDS"));
        // The menu states follow the kind of the deck that was loaded.
        s.program.shell.deckKind = DeckKind::Packaged;
        s.main->deckMenusChanged();
        // A packaged deck keeps Exit and Statistics but loses Save As, in the menu and on the
        // speed button alike.
        QVERIFY(!s.enabled("saveAsAction") && s.enabled("exitDeckAction") && s.enabled("statisticsAction"));
        QVERIFY(!s.main->speedButton(QStringLiteral("saveAsButton"))->isEnabled());
        QVERIFY(s.main->menu(QStringLiteral("editMenu"))->isEnabled());
        QVERIFY(!s.visible("endTestAction"));

        s.program.shell.deckKind = DeckKind::Test;
        s.main->deckMenusChanged();
        // A test deck shows End Test, turns Statistics off, hides every top-level menu and hides
        // the open button rather than disabling it.
        QVERIFY(s.visible("endTestAction"));
        QVERIFY(!s.enabled("statisticsAction"));
        for (const char* name : {"fileMenu", "editMenu", "optionsMenu", "demosMenu", "helpMenu"})
            QVERIFY(!s.main->menu(QString::fromLatin1(name))->menuAction()->isVisible());
        QVERIFY(s.main->speedButton(QStringLiteral("openDeckButton"))->isHidden());
        // Set back to Source, the kind of the deck that was really loaded, before it is closed.
        // Closing then shows the File menu again and hides End Test.
        s.program.shell.deckKind = DeckKind::Source;
        s.main->closeDeckCommand();
        QVERIFY(s.main->menu(QStringLiteral("fileMenu"))->menuAction()->isVisible());
        QVERIFY(!s.visible("endTestAction"));
    }

    // "Options" acts while a source or packaged deck is open, never for a
    // test deck, and not while the editor shows.
    void optionsFollowTheDeckKind() {
        Shell s;
        // Options counts as on only when both the action and its menu are enabled.
        const auto on = [&s] {
            return s.enabled("optionsAction") && s.main->menu(QStringLiteral("optionsMenu"))->isEnabled();
        };
        QVERIFY(!s.enabled("optionsAction") && !s.main->menu(QStringLiteral("optionsMenu"))->isEnabled());
        s.main->openDeck(s.deck("Birds.KDS"));
        QVERIFY(on());
        s.program.shell.deckKind = DeckKind::Packaged;
        s.main->deckMenusChanged();
        QVERIFY(on());
        s.program.shell.deckKind = DeckKind::Test;
        s.main->deckMenusChanged();
        QVERIFY(!s.enabled("optionsAction"));
        // For a test deck the Options menu is hidden, not just disabled.
        QVERIFY(!s.main->menu(QStringLiteral("optionsMenu"))->menuAction()->isVisible());
        s.program.shell.deckKind = DeckKind::Source;
        s.main->deckMenusChanged();
        QVERIFY(on());
        // Opening the editor on the same source deck turns Options off while the editor is
        // visible.
        s.main->action(QStringLiteral("editDeckAction"))->trigger();
        QVERIFY(s.main->existingEditorWindow() && s.main->existingEditorWindow()->isVisible());
        QVERIFY(!s.enabled("optionsAction") && !s.main->menu(QStringLiteral("optionsMenu"))->isEnabled());
        // closeEditor reports whether the editor closed. Options comes back at once, and goes off
        // again once the deck closes.
        QVERIFY(s.main->existingEditorWindow()->closeEditor());
        QVERIFY(on());
        s.main->closeDeckCommand();
        QVERIFY(!s.enabled("optionsAction"));
    }

    void recentFilesAddMoveAndDropTheTenth() {
        Shell s;
        QVERIFY(!s.visible("recentFile1Action") && !s.visible("clearRecentFilesAction"));
        std::vector<std::string> decks;
        // Ten distinct decks, opened in order Deck1..Deck10, are one more than the nine entries
        // the list shows.
        for (int i = 1; i <= 10; ++i) decks.push_back(s.deck("Deck" + std::to_string(i) + ".KDS"));
        for (const std::string& d : decks) s.main->openDeck(d);
        // After ten opens the list runs Deck10, Deck9, ... Deck2, and each caption starts with its
        // number as the Alt letter followed by two spaces.
        QVERIFY(s.visible("recentFile9Action") && s.visible("clearRecentFilesAction"));
        QVERIFY(s.caption("recentFile1Action").endsWith(QStringLiteral("Deck10.KDS")));
        QVERIFY(s.caption("recentFile1Action").startsWith(QStringLiteral("&1  ")));
        QVERIFY(s.caption("recentFile9Action").endsWith(QStringLiteral("Deck2.KDS")));  // Deck1 dropped off
        // Reopening Deck5 moves it to the top without adding an entry, so the list becomes Deck5,
        // Deck10, Deck9, Deck8, Deck7, Deck6, Deck4, Deck3, Deck2 and the last entry is unchanged.
        s.main->openDeck(decks[4]);  // listed already: moves to the top
        QVERIFY(s.caption("recentFile1Action").endsWith(QStringLiteral("Deck5.KDS")));
        QVERIFY(s.caption("recentFile9Action").endsWith(QStringLiteral("Deck2.KDS")));

        // A listed deck that was deleted leaves the list when chosen.
        s.main->closeDeckCommand();
        // Deck10 now sits at entry 2. Choosing it after deleting the file gives the "No .KDS File"
        // message and opens nothing. It also leaves the list, which shrinks to eight entries with
        // Deck9 moving up to entry 2.
        std::filesystem::remove(decks[9]);
        s.main->action(QStringLiteral("recentFile2Action"))->trigger();
        QCOMPARE(s.ui.calls().back().caption, std::string("No .KDS File"));
        QVERIFY(!s.program.shell.deckOpen);
        QVERIFY(s.caption("recentFile2Action").endsWith(QStringLiteral("Deck9.KDS")));
        QVERIFY(!s.visible("recentFile9Action"));

        // Clearing asks for confirmation, so the Yes is queued before the action runs. With the
        // list empty, every entry and the Clear item are hidden.
        s.ui.answer(MessageResult::Yes);
        s.main->action(QStringLiteral("clearRecentFilesAction"))->trigger();
        QVERIFY(!s.visible("recentFile1Action") && !s.visible("clearRecentFilesAction"));
    }

    void aFileThatIsNoDeckStaysOutOfTheRecentFiles() {
        Shell s;
        // A PNG and an empty file, both named .KDS. Two are opened from the command line and one
        // through the Open command, so three opens fail with three "Data Error" messages.
        const std::string picture = s.dir.write("Picture.KDS", fixture("picture.png"));
        const std::string empty = s.dir.write("Empty.KDS", "");
        s.main->openCommandLineDecks({picture, empty});
        s.chosen = {picture};
        s.main->action(QStringLiteral("openDeckAction"))->trigger();
        QCOMPARE(s.ui.calls().size(), std::size_t(3));
        for (const UiCall& call : s.ui.calls()) QCOMPARE(call.caption, std::string("Data Error"));
        QVERIFY(!s.program.shell.deckOpen);
        QVERIFY(!s.visible("recentFile1Action"));
        // The first slot of the stored list stays an empty string, so a failed open writes nothing
        // there.
        QCOMPARE(s.program.app.UsedFilePath[0], std::string());

        // A deck named on the command line is listed once it opens.
        const std::string deck = s.deck("Birds.KDS");
        // The same command-line path opens a real deck and makes it the only entry.
        s.main->openCommandLineDecks({deck});
        QVERIFY(s.program.shell.deckOpen);
        QVERIFY(s.caption("recentFile1Action").endsWith(QStringLiteral("Birds.KDS")));
        QVERIFY(!s.visible("recentFile2Action"));
    }

    void newAndSaveAsMakeDecksThatOpen() {
        Shell s;
        // The name given has no extension; the deck is created and opened as Fresh.kds.
        s.chosen = {s.dir.file("Fresh")};
        s.main->action(QStringLiteral("newDeckAction"))->trigger();
        QVERIFY(s.program.shell.deckOpen);
        QCOMPARE(s.program.deck.openedPath, s.dir.file("Fresh.kds"));
        // A new deck comes with three pairs and opens in the editor on pair 1.
        QCOMPARE(s.program.deck.pairCount, 3);
        QVERIFY(s.caption("recentFile1Action").endsWith(QStringLiteral("Fresh.kds")));
        // A new deck goes on in the editor, on its first pair.
        EditorWindow* editor = s.main->existingEditorWindow();
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(s.program.currentPair, 1);
        // Save As stays off while the editor is visible, so the editor must close before Save As
        // is triggered below.
        QVERIFY(!s.main->action(QStringLiteral("saveAsAction"))->isEnabled());
        QVERIFY(editor->closeEditor());

        s.chosen = {s.dir.file("Copy.kds")};
        s.main->action(QStringLiteral("saveAsAction"))->trigger();
        QVERIFY(s.program.shell.deckOpen);
        QCOMPARE(s.program.deck.openedPath, s.dir.file("Copy.kds"));
        // Save As writes a byte-identical copy and switches the open deck to it.
        QCOMPARE(s.dir.read("Copy.kds"), s.dir.read("Fresh.kds"));

        // Into a folder that cannot be written: the warning, nothing changes.
        s.dir.write("plain", "x");
        s.chosen = {s.dir.file("plain/sub/Other.kds")};
        s.main->action(QStringLiteral("saveAsAction"))->trigger();
        QCOMPARE(s.ui.calls().back().caption, std::string("Write-Protected Disk Warning"));
        QCOMPARE(s.program.deck.openedPath, s.dir.file("Copy.kds"));
    }

    void hiddenCommandsActOnTheStudyWindows() {
        Shell s;
        s.main->openDeck(s.deck("Birds.KDS"));
        // The toggle flips settings.NoPriority between Browse and AllEqual, and the question
        // window switches its panel to match.
        s.main->action(QStringLiteral("toggleBrowseAction"))->trigger();
        QCOMPARE(s.program.settings.NoPriority, StudyMode::Browse);
        QCOMPARE(s.main->studyWindows()->question()->panel(), QuestionPanel::Browse);
        s.main->action(QStringLiteral("toggleBrowseAction"))->trigger();
        QCOMPARE(s.program.settings.NoPriority, StudyMode::AllEqual);

        s.main->action(QStringLiteral("copyPairAction"))->trigger();
        QVERIFY(s.ui.calls().back() == plainMessage("The Copy Pair Function Is Not Available In Kardomat"));

        // Go To Pair asks for a number; the text "4" is queued before the action runs and becomes
        // the current pair.
        s.ui.answerText("4");
        s.main->action(QStringLiteral("goToPairAction"))->trigger();
        QCOMPARE(s.program.currentPair, 4);
    }

    void restoringTheProgramBringsBackTheStudyWindow() {
        Shell s;
        s.main->openDeck(s.deck("Birds.KDS"));
        // The question window is minimized directly; onRestore must un-minimize it and keep it
        // visible.
        s.main->studyWindows()->question()->showMinimized();
        s.main->onRestore();
        QVERIFY(!s.main->studyWindows()->question()->isMinimized());
        QVERIFY(s.main->studyWindows()->question()->isVisible());
    }

    // Qt's own file dialog (the offscreen platform has no native one): every
    // column wide enough for its entries, all of them inside the dialog, the
    // name filters as the command gives them.
    void theFileDialogShowsItsColumnsWhole() {
        TempDir folder;
        // Sizes of three, four and seven digits, plus a long name with spaces and a comma, so the
        // Name and Size columns each have a widest entry to fit.
        folder.write("Multiplication.KDS", std::string(349, 'x'));
        folder.write("WorldCapitals.KDS", std::string(3943, 'x'));
        folder.write("European Capitals, Revised.KDS", std::string(1234567, 'x'));
        // Four filters, in the order the Open command gives them; the last one is expected to be
        // the one selected.
        const QString filter = QStringLiteral(
            "Source files (*.kds *.KDS);;Study files (*.kdz *.KDZ);;Test files (*.kdt *.KDT);;"
            "All Kardomat files (*.kds *.kdt *.kdz *.KDS *.KDT *.KDZ)");
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QStringList filters;
        QString selectedFilter;
        QList<int> columnWidths, entryWidths;
        int columnsWidth = 0, viewWidth = 0, screenWidth = 0, dialogWidth = 0;
        // The columns widen after the folder is read, on the dialog's own time:
        // look when they fit, or give up after a few seconds and look anyway.
        int polls = 0;
        const auto columnsFitted = [&polls](QWidget* modal) {
            if (++polls > 500) return true;
            const auto* view = modal->findChild<QTreeView*>(QStringLiteral("treeView"));
            // Not ready until the tree view exists and its root lists exactly the three files.
            if (!view || view->model()->rowCount(view->rootIndex()) != 3) return false;
            // sizeHintForColumn is public in QAbstractItemView but protected in QTreeView, so it
            // is called through the base pointer.
            const QAbstractItemView* items = view;
            // The file model's four columns (name, size, type, date) must each be at least as wide
            // as their widest entry.
            for (int i = 0; i < 4; ++i)
                if (view->header()->sectionSize(i) < items->sizeHintForColumn(i)) return false;
            return true;
        };
        onModalWhenReady(columnsFitted, [&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            // A modal that is not a QFileDialog is closed so that the call below returns; the
            // checks then fail on the empty values.
            if (!dialog) {
                modal->close();
                return;
            }
            filters = dialog->nameFilters();
            selectedFilter = dialog->selectedNameFilter();
            const auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            const QAbstractItemView* items = view;
            for (int i = 0; i < 4; ++i) {
                columnWidths << view->header()->sectionSize(i);
                entryWidths << items->sizeHintForColumn(i);
            }
            columnsWidth = view->header()->length();
            viewWidth = view->viewport()->width();
            dialogWidth = dialog->frameGeometry().width();
            screenWidth = dialog->screen()->availableGeometry().width();
            // Rejecting makes fileDialog return no file, which the QVERIFY below expects.
            dialog->reject();
        });
        QVERIFY(!window.fileDialog(QStringLiteral("Open Kardomat File"), filter,
                                   QString::fromStdString(folder.path()), true));

        QCOMPARE(filters, filter.split(QStringLiteral(";;")));
        QCOMPARE(selectedFilter, filters.value(3));
        QCOMPARE(columnWidths.size(), 4);
        for (int i = 0; i < 4; ++i)
            QVERIFY2(columnWidths[i] >= entryWidths[i],
                     qPrintable(QStringLiteral("column %1: %2 < %3").arg(i).arg(columnWidths[i]).arg(entryWidths[i])));
        // The columns together must fit the viewport, with no horizontal scrolling, and the dialog
        // must fit the available screen width.
        QVERIFY2(columnsWidth <= viewWidth, qPrintable(QStringLiteral("%1 > %2").arg(columnsWidth).arg(viewWidth)));
        QVERIFY(dialogWidth <= screenWidth);
    }

    void demosOpenTheBundledDecks() {
        Shell s;
        // With the demo deck in place, deckMenusChanged re-evaluates the demo entry; triggering it
        // opens that file.
        s.dir.write("prog/Examples/Spanish.KDS", fixture("mixed.KDS"));
        s.main->deckMenusChanged();
        QVERIFY(s.enabled("spanishDemoAction"));
        s.main->action(QStringLiteral("spanishDemoAction"))->trigger();
        QVERIFY(s.program.shell.deckOpen);
        QCOMPARE(s.program.deck.openedPath, s.dir.file("prog/Examples/Spanish.KDS"));
    }
};

// QTEST_MAIN supplies main() and the QApplication. Including the .moc file is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
