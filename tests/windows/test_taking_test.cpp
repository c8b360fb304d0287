// A test deck taken in the question window: the test panel and its moves,
// the answers kept and put back, the closing question, a one-pass test, and
// the clock of a timed test, driven by hand.
#include "deck/test_result.h"
#include "deck/zip_archive.h"
#include "session/deck_closing.h"
#include "shell/main_window.h"
#include "state/program.h"
#include "util/atomic_file.h"
#include "util/version.h"
#include "windows/question_window.h"
#include "windows/status_panel.h"
#include "windows/study_pane.h"
#include "windows/study_windows.h"
#include "windows/test_panel.h"
#include "windows/two_minute_warning.h"

#include "support/manual_monotonic_clock.h"
#include "support/test_program.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <filesystem>
#include <memory>

namespace {

using std::chrono::seconds;

// The fixture folder is fixed at build time through KARDOMAT_FIXTURES, and value() assumes the
// read worked.
std::string fixture(const std::string& name) { return readWholeFile(std::string(KARDOMAT_FIXTURES) + "/" + name).value(); }

// The exact text the closing question must carry; it is compared word for word against the
// recorded message box call.
const char* const kAreYouDone =
    "Are You Sure You're Done With The Test?  Clicking Yes Will Save Your Results And Close The Test.  Click No To "
    "Continue Reviewing Your Answers.";

// The six pairs of mixed.KDS as a test: a standard pair, multiple choice,
// one blank, two blanks, true/false, yes/no.
struct Taking : TestProgram {
    // Time moves only when a test calls advance(), so each hand-driven testTick() sees an exact
    // number of elapsed seconds.
    ManualMonotonicClock monotonic;
    // Held by pointer so each test can build the window itself; as a member it is destroyed after
    // the destructor body has closed the deck.
    std::unique_ptr<MainWindow> main;

    // The fixed shuffle seed makes any shuffling repeat exactly from run to run.
    Taking() : TestProgram({.shuffleSeed = 7}) {
        // A scripted prompt the test did not expect, or answer for, fails the running test at
        // once.
        ui.onFailure = [](const std::string& message) { QTest::qFail(message.c_str(), __FILE__, __LINE__); };
        // The program reads monotonic time through this pointer; the clock is a member of the same
        // fixture and lives as long as the program does.
        program.monotonicClock = &monotonic;
    }
    ~Taking() {
        // A deck left open by a failed or early-ended test is closed before the window and program
        // are torn down.
        if (program.shell.deckOpen) closeDeck(program);
    }
    void open(const std::string& options) {
        // Builds a password-protected .KDT archive holding the pairs and a CFG whose [Test
        // Options] section ends with the extra option lines, such as "OnePassTest=1\r\n".
        writeZip(dir.file("GEOGRAPHY.KDT"),
                 {{"GEOGRAPHY.KDS", fixture("mixed.KDS")},
                  {"GEOGRAPHY.CFG", "[Test Options]\r\nTestName=Geography\r\nMessage=No Message\r\n" + options}},
                 program.app.PackagePassword);
        // Opening a test asks who is taking it, so the answer is queued first; the ID ABC12026
        // also names the result file ABC12026.KDR.
        ui.answerTestTaker(TestTaker{"Ann", "Lee", "ABC12026"});
        main = std::make_unique<MainWindow>(&program);
        main->openDeck(dir.file("GEOGRAPHY.KDT"));
    }
    StudyWindows& w() { return *main->studyWindows(); }
    QuestionWindow& q() { return *w().question(); }
    TestPanel& panel() { return *q().testPanel(); }
    QString text() { return q().pane()->textPane()->toPlainText(); }
    void click(QAbstractButton* b) {
        QVERIFY(b);
        // The button's object name goes into the failure message, so a hidden or disabled button
        // is named in the report.
        QVERIFY2(b->isVisible() && b->isEnabled(), qPrintable(b->objectName()));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void type(QLineEdit* field, const QString& text) {
        field->setText(text);
        // Return submits the fill-in answer as a taker would, rather than through the check
        // button.
        QTest::keyClick(field, Qt::Key_Return);
    }
    // The status digit and question of each pair in the stored result file.
    QStringList resultLines() {
        // The result entry is read from inside the password-protected .KDR archive.
        const std::string result = readZipEntry(dir.file("ABC12026.KDR"), kResultEntryName, program.app.PackagePassword).bytes;
        QStringList lines;
        // Lines are split on CRLF, and only those starting with R are kept, for example "R3=1The
        // capital of Japan is ____.".
        for (const QString& line : QString::fromStdString(result).split(QStringLiteral("\r\n")))
            if (line.startsWith(QLatin1Char('R'))) lines << line;
        return lines;
    }
    bool stored() { return QFileInfo::exists(QString::fromStdString(dir.file("ABC12026.KDR"))); }
};

}  // namespace

class TestTakingTest : public QObject {
    Q_OBJECT
private slots:
    // No speech engine is used, so reading pairs aloud makes no sound during the tests.
    void initTestCase() { qputenv("KARDOMAT_SPEECH_ENGINE", "none"); }

    void answersAreKeptPutBackAndStoredWhenTheTakerIsDone() {
        Taking t;
        t.open("");
        QVERIFY(t.q().isVisible());
        QCOMPARE(t.q().windowTitle(), QStringLiteral("Test - GEOGRAPHY.KDT"));
        QVERIFY(t.panel().isVisible() && !t.q().statusPanel()->isVisible());
        QCOMPARE(t.panel().number()->text(), QStringLiteral("1"));
        QCOMPARE(t.panel().ofCount()->text(), QStringLiteral("Of 6"));
        QCOMPARE(t.panel().unanswered()->text(), QStringLiteral("6"));
        QVERIFY(!t.panel().remaining()->isVisible() && !t.panel().onePassWarning()->isVisible());
        QVERIFY(!t.w().testTimer()->isActive());

        // A standard pair: displaying its answer stores nothing and moves on.
        t.click(t.q().displayAnswerButton());
        // Displaying the answer moves on from pair 1 but does not count it as answered: after
        // pairs 2 to 5 are answered, 6 - 4 = 2 remain.
        QCOMPARE(t.program.currentPair, 2);
        QVERIFY(t.q().isVisible());
        QCOMPARE(t.q().checkChoicesButton()->text(), QStringLiteral("&Enter My Answer"));
        QCOMPARE(t.q().choiceLabel(3)->text(), QStringLiteral("Enter My Answer"));
        // Choices 1 and 3 are picked for pair 2; this answer is replaced further down by choice 2
        // alone.
        t.click(t.q().choiceButton(1));
        t.click(t.q().choiceButton(3));
        t.click(t.q().checkChoicesButton());
        QCOMPARE(t.program.currentPair, 3);
        QCOMPARE(t.q().checkFillInButton()->text(), QStringLiteral("&Enter My Answer"));
        t.type(t.q().fillInField(), QStringLiteral("Tokyo"));
        QCOMPARE(t.program.currentPair, 4);
        QCOMPARE(t.q().checkBlanksButton()->text(), QStringLiteral("&Enter My Answer"));
        t.q().blankField(1)->setText(QStringLiteral("white"));
        t.click(t.q().checkBlanksButton());  // the second blank left empty
        QCOMPARE(t.program.currentPair, 5);
        t.click(t.q().checkChoicesButton());  // True
        QCOMPARE(t.program.currentPair, 6);
        QCOMPARE(t.panel().unanswered()->text(), QStringLiteral("2"));
        // Skipping stores nothing, so the unanswered count stays 2 while the pair wraps from 6 to
        // 1.
        t.click(t.panel().skipButton());
        // After the last pair the test goes round again.
        QCOMPARE(t.program.currentPair, 1);
        QCOMPARE(t.panel().unanswered()->text(), QStringLiteral("2"));

        // The moves wrap at both ends; Next Unanswered passes the answered ones.
        t.click(t.panel().backButton());
        QCOMPARE(t.program.currentPair, 6);
        t.click(t.panel().forwardButton());
        QCOMPARE(t.program.currentPair, 1);
        // From pair 1, Next Unanswered passes pairs 2 to 5, which are all answered, and stops at
        // 6, the only other unanswered pair.
        t.click(t.panel().nextUnansweredButton());
        QCOMPARE(t.program.currentPair, 6);

        // What was answered comes back into the controls and onto the panel.
        t.click(t.panel().backButton());
        QCOMPARE(t.panel().storedAnswer()->text(), QStringLiteral("True"));
        t.click(t.panel().backButton());
        QCOMPARE(t.q().blankField(1)->text(), QStringLiteral("white"));
        QCOMPARE(t.q().blankField(2)->text(), QString());
        t.click(t.panel().backButton());
        QCOMPARE(t.q().fillInField()->text(), QStringLiteral("Tokyo"));
        QCOMPARE(t.panel().storedAnswer()->text(), QStringLiteral("Tokyo"));
        t.click(t.panel().backButton());
        // The picked choices come back disabled, so pair 2 shows 1 and 3 taken and 2 free.
        QVERIFY(!t.q().choiceButton(1)->isEnabled() && t.q().choiceButton(2)->isEnabled() &&
                !t.q().choiceButton(3)->isEnabled());
        // An answer given again replaces the stored one.
        t.click(t.q().reenableChoicesButton());
        t.click(t.q().choiceButton(2));
        t.click(t.q().checkChoicesButton());
        t.click(t.panel().backButton());
        QVERIFY(t.q().choiceButton(1)->isEnabled() && !t.q().choiceButton(2)->isEnabled());

        // A test has no pop-up menu.
        const QPoint at = t.q().pane()->geometry().center();
        // A right-click at the pane's centre must open no popup widget.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, t.q().mapToGlobal(at));
        QApplication::sendEvent(&t.q(), &menu);
        QVERIFY(!QApplication::activePopupWidget());

        // Closing asks; No keeps the test open.
        t.ui.clearCalls();
        t.ui.answer(MessageResult::No);
        t.q().close();
        QCOMPARE(t.ui.calls().back(), messageBoxCall(kProgramTitle, kAreYouDone, MessageIcon::Warning, MessageButtons::YesNo));
        QVERIFY(t.program.shell.deckOpen && t.q().isVisible() && !t.stored());

        // A result file that turned up meanwhile is not replaced: the test
        // stays open with its answers, and stores them once it is gone.
        writeFileAtomically(t.dir.file("ABC12026.KDR"), "someone else's");
        t.ui.answer(MessageResult::Yes);
        t.main->action(QStringLiteral("endTestAction"))->trigger();
        QCOMPARE(t.ui.calls().back().caption, std::string("Results Not Stored"));
        QVERIFY(t.program.shell.deckOpen && t.q().isVisible());
        std::filesystem::remove(t.dir.file("ABC12026.KDR"));
        t.ui.answer(MessageResult::Yes);
        t.main->action(QStringLiteral("endTestAction"))->trigger();
        QVERIFY(!t.program.shell.deckOpen && !t.q().isVisible());
        // The End Test action is hidden once no test is open.
        QVERIFY(!t.main->action(QStringLiteral("endTestAction"))->isVisible());
        // Pairs 1 and 6, never answered, carry 2. Tokyo and True carry 1. Bonn alone and one blank
        // of two carry 0.
        QCOMPARE(t.resultLines(), (QStringList{
                                      QStringLiteral("R1=2What is the capital of France?"),
                                      QStringLiteral("R2=0Which of these were capitals of Germany?  1. Berlin 2. Bonn 3. Vienna"),
                                      QStringLiteral("R3=1The capital of Japan is ____."),
                                      QStringLiteral("R4=0The two colours of the Polish flag are ____ and ____."),
                                      QStringLiteral("R5=1The Danube flows through Vienna."),
                                      QStringLiteral("R6=2Is Canberra the capital of Australia?"),
                                  }));
    }

    void aOnePassTestEndsAtItsLastPair() {
        Taking t;
        t.open("OnePassTest=1\r\n");
        // From the first pair a one-pass test shows its warning, and every move except Skip is
        // disabled.
        QVERIFY(t.panel().onePassWarning()->isVisible() && !t.panel().storedAnswer()->isVisible());
        for (QPushButton* b : {t.panel().backButton(), t.panel().forwardButton(), t.panel().nextUnansweredButton()})
            QVERIFY(!b->isEnabled());
        // Five skips take the test from pair 1 to pair 6.
        for (int pair = 1; pair < 6; ++pair) t.click(t.panel().skipButton());
        QCOMPARE(t.program.currentPair, 6);
        t.ui.clearCalls();
        t.click(t.q().checkChoicesButton());  // Yes, the last answer: no question asked
        // Answering the last pair ends the test with this one message and without the closing
        // question.
        QCOMPARE(t.ui.calls(),
                 (std::vector<UiCall>{plainMessage("That Completes This Test. Your Answers Have Been Stored.")}));
        QVERIFY(!t.program.shell.deckOpen && !t.q().isVisible());
        // All six pairs are stored, including those skipped, and the last line carries pair 6's
        // answer.
        QCOMPARE(t.resultLines().size(), 6);
        QVERIFY(t.resultLines().last().startsWith(QStringLiteral("R6=1")));
    }

    void aTimedTestCountsDownWarnsAndEndsOnceAnOpenDialogIsClosed() {
        Taking t;
        t.open("TimeLimitEnabled=1\r\nTimeLimit=3\r\n");
        QVERIFY(t.w().testTimer()->isActive());
        QVERIFY(t.panel().remaining()->isVisible());
        // TimeLimit=3 gives three minutes, shown as 00:03:00.
        QCOMPARE(t.panel().remaining()->text(), QStringLiteral("00:03:00"));

        // The tick is called by hand rather than waiting for the timer: 180 - 61 = 119 seconds
        // left shows as 00:01:59 and brings up the two-minute warning.
        t.monotonic.advance(seconds(61));
        t.w().testTick();
        QCOMPARE(t.panel().remaining()->text(), QStringLiteral("00:01:59"));
        QVERIFY(t.w().twoMinuteWarning()->isVisible());
        t.monotonic.advance(seconds(15));
        t.w().testTick();
        // Fifteen seconds later, with 104 left, the warning is hidden again.
        QVERIFY(!t.w().twoMinuteWarning()->isVisible());

        // The time runs out while a dialog is open: the test waits for it.
        QDialog dialog(&t.q());
        dialog.setModal(true);
        dialog.show();
        // 61 + 15 + 120 = 196 seconds is past the 180-second limit; the display stops at 00:00:00
        // instead of going negative.
        t.monotonic.advance(seconds(120));
        t.ui.clearCalls();
        t.w().testTick();
        t.w().testTick();
        // While the modal dialog is open, no tick shows a message, stores results or closes the
        // deck, however many ticks pass.
        QVERIFY(t.ui.calls().empty() && t.program.shell.deckOpen && !t.stored());
        QCOMPARE(t.panel().remaining()->text(), QStringLiteral("00:00:00"));
        dialog.close();
        // The first tick after the dialog closes shows the expiry message, stores the results,
        // closes the deck and stops the timer.
        t.w().testTick();
        QCOMPARE(t.ui.calls(), (std::vector<UiCall>{plainMessage(
                                   "Time Has Expired.  Your Answers Will Now Be Saved And The Test Closed.")}));
        QVERIFY(!t.program.shell.deckOpen && t.stored());
        QVERIFY(!t.w().testTimer()->isActive());
    }

    // The sample test of the Demos menu may be taken again and again.
    void theSampleTestOpensFromTheDemosMenuAndMayBeRetaken() {
        Taking t;
        // The sample test sits in the Examples folder under prog, and its result file is written
        // next to it.
        std::filesystem::create_directories(t.dir.file("prog/Examples"));
        writeZip(t.dir.file("prog/Examples/CAPITALS.KDT"),
                 {{"CAPITALS.KDS", fixture("mixed.KDS")}, {"CAPITALS.CFG", "[Test Options]\r\nMessage=No Message\r\n"}},
                 t.program.app.PackagePassword);
        t.main = std::make_unique<MainWindow>(&t.program);
        // The Demos menu is rebuilt so that it finds the sample test just written.
        t.main->deckMenusChanged();
        for (int round = 1; round <= 2; ++round) {
            // Each opening asks for the taker again, so an answer is queued for every round.
            t.ui.answerTestTaker(TestTaker{"Ann", "Lee", "ABC12026"});
            t.main->action(QStringLiteral("capitalsTestDemoAction"))->trigger();
            QVERIFY(t.program.shell.deckOpen && t.q().isVisible());
            QCOMPARE(t.q().windowTitle(), QStringLiteral("Test - CAPITALS.KDT"));
            t.ui.answer(MessageResult::Yes);
            // In the second round ABC12026.KDR is already there from the first, yet the test still
            // stores its results and closes.
            t.main->action(QStringLiteral("endTestAction"))->trigger();
            QVERIFY(!t.program.shell.deckOpen);
            QVERIFY(QFileInfo::exists(QString::fromStdString(t.dir.file("prog/Examples/ABC12026.KDR"))));
        }
    }
};

// QTEST_MAIN builds the application object and runs each private slot as a test.
QTEST_MAIN(TestTakingTest)
#include "test_taking_test.moc"
