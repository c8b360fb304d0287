// Reading aloud from the study windows: the main menu's reading items over a
// real program with a deck open, without an engine and with flite. No sound
// device is needed: flite takes the text and leaves its Ready state either
// way (Speaking with a device, Error without one); every wait is bounded.
#include "platform/read_aloud.h"
#include "session/deck_closing.h"
#include "shell/main_window.h"
#include "state/program.h"
#include "util/atomic_file.h"
#include "windows/answer_window.h"
#include "windows/question_window.h"
#include "windows/study_pane.h"
#include "windows/study_windows.h"

#include "support/test_program.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTextToSpeech>
#include <QtTest>

#include <memory>

namespace {

std::string fixture(const std::string& name) { return readWholeFile(std::string(KARDOMAT_FIXTURES) + "/" + name).value(); }

constexpr int kSpeechWaitMs = 15000;  // making flite loads its voices; slow machines take a while

// A program over a temporary folder with the main window, the engine chosen
// by KARDOMAT_SPEECH_ENGINE (read when the first deck opens).
struct Reading : TestProgram {
    std::unique_ptr<MainWindow> main;

    explicit Reading(const char* engine) {
        qputenv("KARDOMAT_SPEECH_ENGINE", engine);
        ui.onFailure = [](const std::string& message) { QTest::qFail(message.c_str(), __FILE__, __LINE__); };
        program.settings.Numerical = 1;
        main = std::make_unique<MainWindow>(&program);
    }
    ~Reading() {
        if (program.shell.deckOpen) closeDeck(program);
    }
    void openMixed() {
        dir.write("MIXED.KDS", fixture("mixed.KDS"));
        main->openDeck(dir.file("MIXED.KDS"));
    }
    QAction* item(const char* name) { return main->action(QString::fromLatin1(name)); }
    StudyWindows& w() { return *main->studyWindows(); }
    QuestionWindow& q() { return *w().question(); }
    AnswerWindow& a() { return *w().answer(); }
    ReadAloud& speech() { return w().readAloud(); }
    // The reading items: enabled or not, in menu order.
    QList<bool> itemsOn() {
        return {item("readQuestionAction")->isEnabled(), item("readAnswerAction")->isEnabled(),
                item("readQuestionsOnShowAction")->isEnabled()};
    }
    // Presses `key` with Ctrl and Shift in `window`, as the user does.
    static void press(QWidget& window, Qt::Key key) {
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, key, Qt::ControlModifier | Qt::ShiftModifier);
    }
};

bool fliteInstalled() { return QTextToSpeech::availableEngines().contains(QStringLiteral("flite")); }

}  // namespace

class ReadAloudTest : public QObject {
    Q_OBJECT
private slots:
    void withoutAnEngineTheItemsAreOffAndSayWhy() {
        Reading s("none");
        s.openMixed();
        QVERIFY(s.q().isVisible());
        // Opening the deck does not look for an engine; the Edit menu does
        // before it shows.
        QVERIFY(!s.speech().knownAvailable());
        emit s.main->menu(QStringLiteral("editMenu"))->aboutToShow();
        QCOMPARE(s.itemsOn(), (QList<bool>{false, false, false}));
        for (const char* name : {"readQuestionAction", "readAnswerAction", "readQuestionsOnShowAction"})
            QCOMPARE(s.item(name)->toolTip(), QStringLiteral("No speech engine is installed"));

        // Neither the option nor a direct request makes an engine.
        s.program.app.ReadQuestionsAloud = 1;
        s.ui.answerText("3");
        s.q().goToPair();
        s.w().readQuestionAloud();
        QVERIFY(!s.speech().speech());

        // Without a deck the items stay off and say nothing.
        s.main->closeDeckCommand();
        QCOMPARE(s.itemsOn(), (QList<bool>{false, false, false}));
        QCOMPARE(s.item("readQuestionAction")->toolTip(), QStringLiteral("Read Question Aloud"));  // Qt's default
    }

    void fliteReadsTheQuestionPaneInTheDecksLanguage() {
        if (!fliteInstalled()) QSKIP("the flite speech engine (qt6-speech-flite-plugin) is not installed");
        Reading s("flite");
        // Vertical centring puts blank lines before the text; they are not read.
        s.program.settings.CenterV = 1;
        s.program.settings.SpeechLanguage = "es";
        s.openMixed();
        s.ui.answerText("2");
        s.q().goToPair();
        QCOMPARE(s.program.currentPair, 2);
        QVERIFY(!s.speech().speech());  // nothing read yet: no engine made

        QSignalSpy states(&s.speech(), &ReadAloud::stateChanged);
        QVERIFY(s.item("readQuestionAction")->isEnabled());
        s.item("readQuestionAction")->trigger();
        QVERIFY(s.speech().speech());
        QCOMPARE(s.speech().speech()->engine(), QStringLiteral("flite"));
        // The question with its numbered choices, as the pane shows them.
        const QString read = s.speech().lastText();
        QCOMPARE(read, s.q().pane()->text());
        QVERIFY2(read.startsWith(QStringLiteral("Which of these were capitals of Germany?\n\n1. ")), qPrintable(read));
        for (const char* choice : {"Berlin", "Bonn", "Vienna"}) QVERIFY(read.contains(QLatin1String(choice)));
        QVERIFY(s.q().pane()->textPane()->toPlainText().startsWith('\n'));
        QTRY_VERIFY_WITH_TIMEOUT(!states.isEmpty(), kSpeechWaitMs);
        QVERIFY(states.first().first().value<QTextToSpeech::State>() != QTextToSpeech::Ready);

        // flite has English voices only: the default voice reads, and the
        // items' tool tip says so.
        QVERIFY(s.item("readQuestionAction")->toolTip().startsWith(
            QStringLiteral("No Spanish voice is installed: the default voice reads instead")));
        QCOMPARE(s.item("readAnswerAction")->toolTip(), s.item("readQuestionAction")->toolTip());
    }

    void readAnswerOnlyWhileTheAnswerShowsAndEachQuestionWhenAsked() {
        if (!fliteInstalled()) QSKIP("the flite speech engine (qt6-speech-flite-plugin) is not installed");
        Reading s("flite");
        s.openMixed();
        QCOMPARE(s.program.currentPair, 1);
        // The question window never gives the answer away.
        QCOMPARE(s.itemsOn(), (QList<bool>{true, false, true}));
        Reading::press(s.q(), Qt::Key_A);
        QVERIFY(!s.speech().speech());
        QCOMPARE(s.w().readAloudActions(false), (QList<QAction*>{s.item("readQuestionAction")}));

        QTest::mouseClick(s.q().displayAnswerButton(), Qt::LeftButton);
        QVERIFY(s.a().isVisible() && !s.q().isVisible());
        QCOMPARE(s.itemsOn(), (QList<bool>{true, true, true}));
        QCOMPARE(s.w().readAloudActions(true),
                 (QList<QAction*>{s.item("readQuestionAction"), s.item("readAnswerAction")}));
        Reading::press(s.a(), Qt::Key_A);
        QCOMPARE(s.speech().lastText(), QStringLiteral("Paris"));
        Reading::press(s.a(), Qt::Key_Q);
        QCOMPARE(s.speech().lastText(), QStringLiteral("What is the capital of France?"));

        // With the option on, the next question is read as it shows.
        s.item("readQuestionsOnShowAction")->trigger();
        QCOMPARE(s.program.app.ReadQuestionsAloud, 1);
        QTest::mouseClick(s.a().button("correctButton"), Qt::LeftButton);
        QCOMPARE(s.program.currentPair, 2);
        QCOMPARE(s.itemsOn(), (QList<bool>{true, false, true}));
        QCOMPARE(s.speech().lastText(), s.q().pane()->text());
        QVERIFY(s.speech().lastText().startsWith(QStringLiteral("Which of these were capitals of Germany?")));

        // Closing the deck stops the reading and turns the items off.
        s.main->closeDeckCommand();
        QCOMPARE(s.itemsOn(), (QList<bool>{false, false, false}));
        QTRY_VERIFY_WITH_TIMEOUT(s.speech().speech()->state() != QTextToSpeech::Speaking, kSpeechWaitMs);
    }
};

QTEST_MAIN(ReadAloudTest)
#include "read_aloud_test.moc"
