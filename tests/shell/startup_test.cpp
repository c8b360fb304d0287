// The main window's start-up and its two informational windows: the tips
// dialog before the decks named on the command line (and from the Help menu),
// the introduction when a deck opens (and from its speed button), and the
// menu items the tips send the user to.
#include "shell/main_window.h"

#include "session/deck_closing.h"
#include "session/startup_tips.h"
#include "state/program.h"
#include "util/atomic_file.h"
#include "windows/dialog_parts.h"
#include "windows/introduction_window.h"
#include "windows/tips_dialog.h"

#include "support/deck_text.h"
#include "support/modal_dialogs.h"
#include "support/test_program.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// Drives the main window's start-up and its informational dialogs over a TestProgram. Each modal
// dialog is answered by a handler set up before the call that shows it: a zero-delay QTimer or
// onModal clicks its buttons from inside the dialog's own event loop. Without that handler,
// finishStartup, openDeck or a triggered action would block. Tip settings live in program.app:
// EnableStartupTips and LastStartupTip are read when the tips open, updated by the dialog, and
// written to the settings file when the main window closes. The last test cross-checks the startup
// tip texts against the captions of the window's real menus.
struct Shell : TestProgram {
    std::unique_ptr<MainWindow> main;

    Shell() {
        ui.onFailure = [](const std::string& message) { QTest::qFail(message.c_str(), __FILE__, __LINE__); };
        main = std::make_unique<MainWindow>(&program);
    }
    ~Shell() {
        if (program.shell.deckOpen) closeDeck(program);
    }
    std::string deck(const std::string& name) {
        return dir.write(name, DeckText().head().pair("What is the capital of France?", "Paris"));
    }
};

// A caption as a tip quotes it: without its mnemonic or "...".
QString quotedCaption(const QString& caption) {
    // plainCaption removes the mnemonic. After trimming, trailing non-letters and non-digits are
    // chopped, so "Open &Startup Tips Dialog..." is quoted as "Open Startup Tips Dialog". A
    // caption of punctuation only, or an empty one such as a separator's, ends up empty.
    QString plain = plainCaption(caption).trimmed();
    while (!plain.isEmpty() && !plain.back().isLetterOrNumber()) plain.chop(1);
    return plain;
}

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void theTipsComeBeforeTheDecksOnTheCommandLine() {
        // Runs once with tips on and once with them off. The dialog must show exactly `enabled`
        // times, that is once and then never.
        for (int enabled : {1, 0}) {
            Shell s;
            s.program.app.EnableStartupTips = enabled;
            const std::string deck = s.deck("Birds.KDS");
            int shown = 0;
            bool deckOpenMeanwhile = false;
            // A tips dialog that should not show is closed too, and counted.
            QTimer closer;
            closer.setSingleShot(true);
            // The timer fires once a loop is running. With tips on that is the tips dialog's own
            // loop, so it records whether the deck is already open and then presses Run.
            connect(&closer, &QTimer::timeout, [&] {
                if (auto* tips = qobject_cast<TipsDialog*>(QApplication::activeModalWidget())) {
                    ++shown;
                    deckOpenMeanwhile = s.program.shell.deckOpen;
                    tips->runButton()->click();
                }
            });
            closer.start(0);
            // The argument list holds "/N" before the deck path.
            s.main->finishStartup({"/N", deck});
            // With tips off no modal loop runs, so the wait gives the single-shot timer its chance
            // to fire and find nothing.
            QTest::qWait(20);
            QCOMPARE(shown, enabled);
            // The deck was still closed while the tips showed, yet it is open afterwards under the
            // command-line path, and no message appeared.
            QVERIFY(!deckOpenMeanwhile);
            QVERIFY(s.program.shell.deckOpen);
            QCOMPARE(s.program.deck.openedPath, deck);
            QVERIFY(s.ui.calls().empty());
        }
    }

    void theHelpMenuOpensTheTipsAndTheirChoicesStay() {
        Shell s;
        // With tip 4 stored as the last one shown, the dialog opens on tip 5 and stores 5.
        s.program.app.LastStartupTip = 4;
        QAction* item = s.main->action(QStringLiteral("startupTipsAction"));
        QCOMPARE(item->text(), QStringLiteral("Open &Startup Tips Dialog..."));
        QVERIFY(item->isEnabled());
        // The handler is set before the trigger, because the trigger blocks until the modal dialog
        // closes.
        onModal<TipsDialog>([](TipsDialog* tips) {
            QCOMPARE(tips->tipShown(), 5);
            tips->startupBox()->click();  // off
            tips->runButton()->click();
        });
        item->trigger();
        QCOMPARE(s.program.app.EnableStartupTips, 0);
        QCOMPARE(s.program.app.LastStartupTip, 5);

        // Opened again while the tips are off: the reminder first.
        onModal<TipsDialog>([](TipsDialog* tips) { tips->runButton()->click(); });
        // With the tips now off, a reopen first gives one plain message, then the dialog, which
        // moves on to tip 6.
        item->trigger();
        QCOMPARE(s.ui.calls().size(), std::size_t(1));
        QCOMPARE(s.ui.calls().front().kind, UiCall::Kind::Message);
        QCOMPARE(s.program.app.LastStartupTip, 6);

        // The main window's close writes both.
        s.main->close();
        // value_or("") makes a missing settings file fail the searches instead of throwing. Each
        // value is written after "=" and two spaces, with a CRLF ending.
        const std::string settings = readWholeFile(s.program.appFile.file().path()).value_or("");
        QVERIFY(settings.find("EnableStartupTips=  0\r\n") != std::string::npos);
        QVERIFY(settings.find("LastStartupTip=  6\r\n") != std::string::npos);
    }

    void aDeckWithAnIntroductionShowsItWhenItOpensAndOnRequest() {
        Shell s;
        const std::string deck = s.deck("Birds.KDS");
        // An introduction file named BIRDS.INT, with RTF content, beside Birds.KDS; the window
        // shows it as plain text.
        s.dir.write("BIRDS.INT", "{\\rtf1\\ansi Welcome to Birds\\par}");
        int shown = 0;
        const auto answer = [&shown](IntroductionWindow* intro) {
            ++shown;
            QCOMPARE(intro->windowTitle(), QStringLiteral("Introduction For BIRDS.KDS"));
            QCOMPARE(intro->view()->toPlainText(), QStringLiteral("Welcome to Birds"));
            intro->continueButton()->click();
        };
        // The same handler answers both showings: the one on open and the one from the speed
        // button. `shown` counts both.
        onModal<IntroductionWindow>(answer);
        s.main->openDeck(deck);
        QCOMPARE(shown, 1);
        QVERIFY(s.program.shell.deckOpen);

        QToolButton* replay = s.main->speedButton(QStringLiteral("introductionButton"));
        QVERIFY(replay->isEnabled());
        onModal<IntroductionWindow>(answer);
        replay->click();
        QCOMPARE(shown, 2);
        // Neither showing produces a scripted-UI message.
        QVERIFY(s.ui.calls().empty());
    }

    // "File|Save As..." in a tip: the File menu has that item.
    void theMenuItemsTheTipsNameExist() {
        Shell s;
        // Matches "File|", "Edit|" or "Help|" as a whole word. The menu's object name is that word
        // lower-cased plus "Menu".
        const QRegularExpression named(QStringLiteral("\\b(File|Edit|Help)\\|"));
        int checked = 0;
        for (int n = 1; n <= kStartupTipCount; ++n) {
            const QString tip = QString::fromUtf8(startupTipText(n));
            for (auto it = named.globalMatch(tip); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                QMenu* menu = s.main->menu(match.captured(1).toLower() + QStringLiteral("Menu"));
                QVERIFY(menu);
                // What follows the bar must start with some entry's quoted caption. For example,
                // "File|Save As..." needs a File entry quoting as "Save As".
                const QString rest = tip.mid(match.capturedEnd());
                bool found = false;
                for (QAction* a : menu->actions()) {
                    const QString caption = quotedCaption(a->text());
                    found = found || (!caption.isEmpty() && rest.startsWith(caption));
                }
                QVERIFY2(found, qPrintable(QStringLiteral("tip %1: no such item: %2").arg(n).arg(rest.left(40))));
                ++checked;
            }
        }
        // At least one reference must have been checked, so the test cannot pass on tips that name
        // no menu item.
        QVERIFY(checked > 0);
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
