// Cheers and jeers through the real study windows: the answer window plays
// one per answer on a player of its own, never through its player bar.
#include "platform/cue_player.h"
#include "platform/media_player.h"
#include "session/deck_closing.h"
#include "shell/main_window.h"
#include "state/program.h"
#include "util/atomic_file.h"
#include "windows/answer_window.h"
#include "windows/question_window.h"
#include "windows/study_windows.h"

#include "support/test_program.h"

#include <QLineEdit>
#include <QMediaPlayer>
#include <QPushButton>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

std::string fixture(const std::string& name) {
    return readWholeFile(std::string(KARDOMAT_FIXTURES) + "/" + name).value();
}

// The tour deck (pair 1 a standard pair with its own sound, pair 3 a
// fill-in question, pair 7 a standard pair without files) opened with both
// cheers and jeers on, every answer, and the cue files beside it.
struct Study : TestProgram {
    std::unique_ptr<MainWindow> main;

    Study() : TestProgram({.shuffleSeed = 4}) {
        ui.onFailure = [](const std::string& message) { QTest::qFail(message.c_str(), __FILE__, __LINE__); };
        program.settings.Numerical = 1;
        program.settings.EnableC = 1;
        program.settings.EnableJ = 1;
        program.shell.switches.extendedMode = true;
        for (const char* name : {"Tour.KDS", "TOURQ7.RTF", "chime.wav", "flag.png"})
            dir.write(name, fixture(std::string("tour/") + name));
    }
    ~Study() {
        if (program.shell.deckOpen) closeDeck(program);
    }
    void cues(const std::vector<std::string>& names, const std::string& bytes) {
        for (const std::string& name : names) dir.write(name, bytes);
    }
    void open() {
        main = std::make_unique<MainWindow>(&program);
        main->openDeck(dir.file("Tour.KDS"));
    }
    StudyWindows& w() { return *main->studyWindows(); }
    QuestionWindow& q() { return *w().question(); }
    AnswerWindow& a() { return *w().answer(); }
    void click(QAbstractButton* b) {
        QVERIFY(b);
        QVERIFY2(b->isVisible() && b->isEnabled(), qPrintable(b->objectName()));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void go(int pair) {
        ui.answerText(std::to_string(pair));
        q().goToPair();
    }
    void answerFillIn(const QString& text) {
        QTest::keyClicks(q().fillInField(), text);
        click(q().checkFillInButton());
    }
    QString cue() const {
        const CuePlayer* player = main->studyWindows()->cuePlayer();
        return player ? QFileInfo(player->source()).fileName() : QString();
    }
    int cheersLeft() { return w().cheersAndJeers()->cheers().left(); }
    // The messages shown (the answers to "Go To Pair" aside).
    int messages() const {
        return int(std::count_if(ui.calls().begin(), ui.calls().end(), [](const UiCall& call) {
            return call.kind == UiCall::Kind::MessageBox || call.kind == UiCall::Kind::Message;
        }));
    }
};

}  // namespace

class CheersTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        qputenv("KARDOMAT_SPEECH_ENGINE", "none");
        // A cue player may make the program's first media object: it picks
        // the backend as the player bar does.
        const QByteArray asked = qgetenv("QT_MEDIA_BACKEND");
        const CuePlayer first;
        QCOMPARE(qgetenv("QT_MEDIA_BACKEND"), asked.isEmpty() ? QByteArray("gstreamer") : asked);
    }

    void aJudgedAnswerCheersOrJeersBesideThePairsOwnSound() {
        Study s;
        s.cues({"CJC1.WAV", "CJJ1.WAV"}, fixture("tour/chime.wav"));
        s.open();
        QVERIFY(s.w().cheersAndJeers());
        QVERIFY2(!s.w().cuePlayer(), "no media object before the first cue");

        // Pair 1 has its own sound in the answer window's player bar.
        s.click(s.q().displayAnswerButton());
        QCOMPARE(QFileInfo(s.a().player()->source()).fileName(), QStringLiteral("chime.wav"));
        QCOMPARE(s.cue(), QString());
        s.click(s.a().button("correctButton"));
        QCOMPARE(s.cue(), QStringLiteral("CJC1.WAV"));
        QCOMPARE(QFileInfo(s.a().player()->source()).fileName(), QStringLiteral("chime.wav"));

        s.go(7);
        s.click(s.q().displayAnswerButton());
        QCOMPARE(s.cue(), QStringLiteral("CJC1.WAV"));  // showing the answer plays nothing
        QCOMPARE(s.a().player()->source(), QString());
        s.click(s.a().button("incorrectButton"));
        QCOMPARE(s.cue(), QStringLiteral("CJJ1.WAV"));
        QCOMPARE(s.a().player()->source(), QString());
        QCOMPARE(s.messages(), 0);
    }

    void aMarkedAnswerCheersOnceHoweverOftenItIsShown() {
        Study s;
        s.cues({"CJC1.WAV", "CJC2.WAV", "CJJ1.WAV"}, fixture("tour/chime.wav"));
        s.open();
        s.go(3);
        QCOMPARE(s.cheersLeft(), 2);
        s.answerFillIn(QStringLiteral("tokyo"));
        QVERIFY(s.a().isVisible() && s.a().answerCorrect());
        QVERIFY(s.cue().startsWith(QStringLiteral("CJC")));
        QCOMPARE(s.cheersLeft(), 1);
        QCOMPARE(s.a().player()->source(), QString());  // the cue is not in the window's bar

        // Shown again (as after the options dialog): no second cheer.
        s.w().showAgain();
        QVERIFY(s.a().isVisible());
        QCOMPARE(s.cheersLeft(), 1);

        // "Try Question Again" plays nothing; the new answer has its own cheer.
        s.click(s.a().button("tryAgainButton"));
        QCOMPARE(s.cheersLeft(), 1);
        s.q().fillInField()->clear();
        s.answerFillIn(QStringLiteral("tokyo"));
        QCOMPARE(s.cheersLeft(), 2);  // both have played: the list starts again
        s.click(s.a().button("nextQuestionButton"));

        // A wrong answer jeers.
        s.go(3);
        s.q().fillInField()->clear();
        s.answerFillIn(QStringLiteral("Kyoto"));
        QVERIFY(!s.a().answerCorrect());
        QCOMPARE(s.cue(), QStringLiteral("CJJ1.WAV"));
    }

    void anUnplayableCueStaysSilent() {
        Study s;
        s.cues({"CJC1.WAV", "CJJ1.WAV"}, "RIFF this is no sound at all");
        s.open();
        s.go(3);
        s.answerFillIn(QStringLiteral("tokyo"));
        QCOMPARE(s.cue(), QStringLiteral("CJC1.WAV"));
        QMediaPlayer* player = s.w().cuePlayer()->player();
        QTRY_VERIFY_WITH_TIMEOUT(player->error() != QMediaPlayer::NoError ||
                                     player->mediaStatus() == QMediaPlayer::InvalidMedia,
                                 10000);
        QCoreApplication::processEvents();
        QVERIFY(!s.w().cuePlayer()->isPlaying());
        QCOMPARE(s.messages(), 0);
        QVERIFY(s.a().isVisible());
    }

    void withoutPNothingIsLoadedOrPlayed() {
        Study s;
        s.program.shell.switches.extendedMode = false;
        s.cues({"CJC1.WAV", "CJJ1.WAV"}, fixture("tour/chime.wav"));
        s.open();
        QVERIFY(!s.w().cheersAndJeers());
        s.go(3);
        s.answerFillIn(QStringLiteral("tokyo"));
        s.click(s.a().button("nextQuestionButton"));
        s.go(7);
        s.click(s.q().displayAnswerButton());
        s.click(s.a().button("incorrectButton"));
        QVERIFY(!s.w().cuePlayer());
    }

    void theyGoWithTheDeckAndStayThroughAReopen() {
        Study s;
        s.cues({"CJC1.WAV", "CJJ1.WAV"}, fixture("tour/chime.wav"));
        s.open();
        QVERIFY(s.w().cheersAndJeers());
        QVERIFY(reopenDeckKeepingPair(s.program));
        QVERIFY(s.w().cheersAndJeers());
        s.main->closeDeckCommand();
        QVERIFY(!s.w().cheersAndJeers());
    }
};

QTEST_MAIN(CheersTest)
#include "cheers_test.moc"
