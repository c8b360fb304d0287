// The main window: its menus and speed buttons per kind of deck, the file
// commands (open, new, save as, close), the recent files menu and the hidden
// commands, over a real program in a temporary folder.
#include "shell/main_window.h"

#include "session/deck_closing.h"
#include "state/program.h"
#include "util/atomic_file.h"
#include "util/folders.h"
#include "windows/question_window.h"
#include "windows/study_windows.h"

#include "support/test_program.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QtTest>

#include <deque>
#include <filesystem>

namespace {

std::string fixture(const std::string& name) { return readWholeFile(std::string(KARDOMAT_FIXTURES) + "/" + name).value(); }

struct Shell : TestProgram {
    std::unique_ptr<MainWindow> main;
    std::deque<std::optional<std::string>> chosen;  // what the file dialog returns, in turn

    Shell() {
        ui.onFailure = [](const std::string& message) { QTest::qFail(message.c_str(), __FILE__, __LINE__); };
        std::filesystem::create_directories(dir.file("prog/Examples"));
        main = std::make_unique<MainWindow>(&program);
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
    std::string deck(const std::string& name) { return dir.write(name, fixture("mixed.KDS")); }
    bool enabled(const char* name) { return main->action(QString::fromLatin1(name))->isEnabled(); }
    bool visible(const char* name) { return main->action(QString::fromLatin1(name))->isVisible(); }
    QString caption(const char* name) { return main->action(QString::fromLatin1(name))->text(); }
};

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheProgramTitleAndItsButtons() {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Kardomat v9.1"));
        QVERIFY(window.menuBar()->isVisible());
        QCOMPARE(window.speedButton(QStringLiteral("SBFileOpen"))->toolTip(), QStringLiteral("Open existing Kardomat file..."));
        QCOMPARE(window.action(QStringLiteral("FileExitQA"))->text(), QStringLiteral("Exit This &Q&&A File"));
        QCOMPARE(window.action(QStringLiteral("FileExitQA"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    }

    void menuStatesWithoutAndWithASourceDeck() {
        Shell s;
        QVERIFY(!s.enabled("FileSaveAs") && !s.enabled("FileExitQA") && !s.enabled("FileStatistics"));
        QVERIFY(!s.main->menu(QStringLiteral("Edit1"))->isEnabled());
        QVERIFY(!s.visible("SaveTestExit1"));
        QVERIFY(s.main->speedButton(QStringLiteral("SBFileOpen"))->isEnabled());
        QVERIFY(!s.main->speedButton(QStringLiteral("SBFileSave"))->isEnabled());
        QVERIFY(!s.enabled("DemoSpanishVocabulary"));  // its deck is missing

        s.main->openDeck(s.deck("Birds.KDS"));
        QVERIFY(s.program.shell.deckOpen);
        QVERIFY(s.enabled("FileSaveAs") && s.enabled("FileExitQA"));
        QVERIFY(s.main->menu(QStringLiteral("Edit1"))->isEnabled());
        QVERIFY(s.enabled("GoToPair") && s.enabled("EditToggleBrowse"));
        QVERIFY(s.main->speedButton(QStringLiteral("SBFileSave"))->isEnabled());
        QVERIFY(!s.main->speedButton(QStringLiteral("SBReplayIntro"))->isEnabled());  // no introduction file
        QCOMPARE(s.main->applicationTitle(), QStringLiteral("Birds.KDS"));

        s.main->action(QStringLiteral("FileExitQA"))->trigger();
        QVERIFY(!s.program.shell.deckOpen);
        QVERIFY(!s.enabled("FileExitQA"));
        QCOMPARE(s.main->applicationTitle(), QStringLiteral("Kardomat"));
        QVERIFY(std::filesystem::exists(s.dir.file("Birds.KDD")));
    }

    void menuStatesForPackagedAndTestDecks() {
        Shell s;
        s.main->openDeck(s.deck("Birds.KDS"));
        // Packaged and test decks open with their own issue; their menu states
        // are set from the kind of the deck that was loaded.
        s.program.shell.deckKind = DeckKind::Packaged;
        s.main->deckMenusChanged();
        QVERIFY(!s.enabled("FileSaveAs") && s.enabled("FileExitQA"));
        QVERIFY(!s.main->speedButton(QStringLiteral("SBFileSave"))->isEnabled());
        QVERIFY(s.main->menu(QStringLiteral("Edit1"))->isEnabled());
        QVERIFY(!s.visible("SaveTestExit1"));

        s.program.shell.deckKind = DeckKind::Test;
        s.main->deckMenusChanged();
        QVERIFY(s.visible("SaveTestExit1"));
        for (const char* name : {"File1", "Edit1", "OptionsMenu", "Demo1", "Help1"})
            QVERIFY(!s.main->menu(QString::fromLatin1(name))->menuAction()->isVisible());
        QVERIFY(s.main->speedButton(QStringLiteral("SBFileOpen"))->isHidden());
        s.program.shell.deckKind = DeckKind::Source;
        s.main->closeDeckCommand();
        QVERIFY(s.main->menu(QStringLiteral("File1"))->menuAction()->isVisible());
        QVERIFY(!s.visible("SaveTestExit1"));
    }

    void recentFilesAddMoveAndDropTheTenth() {
        Shell s;
        QVERIFY(!s.visible("UsedFile1") && !s.visible("ClearUsedFile"));
        std::vector<std::string> decks;
        for (int i = 1; i <= 10; ++i) decks.push_back(s.deck("Deck" + std::to_string(i) + ".KDS"));
        for (const std::string& d : decks) s.main->openDeck(d);
        QVERIFY(s.visible("UsedFile9") && s.visible("ClearUsedFile"));
        QVERIFY(s.caption("UsedFile1").endsWith(QStringLiteral("Deck10.KDS")));
        QVERIFY(s.caption("UsedFile1").startsWith(QStringLiteral("&1  ")));
        QVERIFY(s.caption("UsedFile9").endsWith(QStringLiteral("Deck2.KDS")));  // Deck1 dropped off
        s.main->openDeck(decks[4]);  // listed already: moves to the top
        QVERIFY(s.caption("UsedFile1").endsWith(QStringLiteral("Deck5.KDS")));
        QVERIFY(s.caption("UsedFile9").endsWith(QStringLiteral("Deck2.KDS")));

        // A listed deck that was deleted leaves the list when chosen.
        s.main->closeDeckCommand();
        std::filesystem::remove(decks[9]);
        s.main->action(QStringLiteral("UsedFile2"))->trigger();
        QCOMPARE(s.ui.calls().back().caption, std::string("No .KDS File"));
        QVERIFY(!s.program.shell.deckOpen);
        QVERIFY(s.caption("UsedFile2").endsWith(QStringLiteral("Deck9.KDS")));
        QVERIFY(!s.visible("UsedFile9"));

        s.ui.answer(MessageResult::Yes);
        s.main->action(QStringLiteral("ClearUsedFile"))->trigger();
        QVERIFY(!s.visible("UsedFile1") && !s.visible("ClearUsedFile"));
    }

    void newAndSaveAsMakeDecksThatOpen() {
        Shell s;
        s.chosen = {s.dir.file("Fresh")};
        s.main->action(QStringLiteral("FileNew"))->trigger();
        QVERIFY(s.program.shell.deckOpen);
        QCOMPARE(s.program.deck.openedPath, s.dir.file("Fresh.kds"));
        QCOMPARE(s.program.deck.pairCount, 3);
        QVERIFY(s.caption("UsedFile1").endsWith(QStringLiteral("Fresh.kds")));

        s.chosen = {s.dir.file("Copy.kds")};
        s.main->action(QStringLiteral("FileSaveAs"))->trigger();
        QVERIFY(s.program.shell.deckOpen);
        QCOMPARE(s.program.deck.openedPath, s.dir.file("Copy.kds"));
        QCOMPARE(s.dir.read("Copy.kds"), s.dir.read("Fresh.kds"));

        // Into a folder that cannot be written: the warning, nothing changes.
        s.dir.write("plain", "x");
        s.chosen = {s.dir.file("plain/sub/Other.kds")};
        s.main->action(QStringLiteral("FileSaveAs"))->trigger();
        QCOMPARE(s.ui.calls().back().caption, std::string("Write-Protected Disk Warning"));
        QCOMPARE(s.program.deck.openedPath, s.dir.file("Copy.kds"));
    }

    void hiddenCommandsActOnTheStudyWindows() {
        Shell s;
        s.main->openDeck(s.deck("Birds.KDS"));
        s.main->action(QStringLiteral("EditToggleBrowse"))->trigger();
        QCOMPARE(s.program.settings.NoPriority, StudyMode::Browse);
        QCOMPARE(s.main->studyWindows()->question()->panelName(), QStringLiteral("BR"));
        s.main->action(QStringLiteral("EditToggleBrowse"))->trigger();
        QCOMPARE(s.program.settings.NoPriority, StudyMode::AllEqual);

        s.main->action(QStringLiteral("CopyCurrentQAPair1"))->trigger();
        QVERIFY(s.ui.calls().back() == plainMessage("The Copy Pair Function Is Not Available In Kardomat"));

        s.ui.answerText("4");
        s.main->action(QStringLiteral("GoToPair"))->trigger();
        QCOMPARE(s.program.currentPair, 4);
    }

    void restoringTheProgramBringsBackTheStudyWindow() {
        Shell s;
        s.main->openDeck(s.deck("Birds.KDS"));
        s.main->studyWindows()->question()->showMinimized();
        s.main->onRestore();
        QVERIFY(!s.main->studyWindows()->question()->isMinimized());
        QVERIFY(s.main->studyWindows()->question()->isVisible());
    }

    void demosOpenTheBundledDecks() {
        Shell s;
        s.dir.write("prog/Examples/Spanish.KDS", fixture("mixed.KDS"));
        s.main->deckMenusChanged();
        QVERIFY(s.enabled("DemoSpanishVocabulary"));
        s.main->action(QStringLiteral("DemoSpanishVocabulary"))->trigger();
        QVERIFY(s.program.shell.deckOpen);
        QCOMPARE(s.program.deck.openedPath, s.dir.file("prog/Examples/Spanish.KDS"));
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
