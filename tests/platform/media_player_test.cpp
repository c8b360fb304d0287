/*
 * Checks the media bar against WAV files it synthesises into a temporary folder: a quarter-second
 * tone and a twenty-second one. initTestCase writes both files and loads the short one once; if no
 * backend reaches LoadedMedia, the tests that play skip instead of failing, while the checks on
 * buttons, environment variables and file-name recognition still run. Each test builds its own
 * MediaPlayerBar and watches its openFailed and finished signals with QSignalSpy. The tests poll
 * with the QTRY macros because loading and playing happen asynchronously in the backend.
 */
#include "platform/media_player.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QMediaPlayer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtEndian>
#include <QtMath>
#include <QtTest>

namespace {

// A RIFF/WAVE file of 16-bit mono PCM at 8000 Hz: `milliseconds` of a 440 Hz tone.
QByteArray makeWav(int milliseconds) {
    // The sample count is in whole samples: 250 ms gives 8000 × 250 / 1000 = 2000 samples and 4000
    // data bytes; 20000 ms gives 160000 samples, well inside quint32.
    constexpr quint32 kRate = 8000;
    const quint32 samples = kRate * quint32(milliseconds) / 1000;
    const quint32 dataBytes = samples * 2;
    QByteArray out;
    auto put32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    auto put16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    out.append("RIFF");
    // The RIFF size counts all bytes after this field: "WAVE" (4 bytes), the fmt chunk with its
    // header (24) and the data header (8) make the 36, so 250 ms gives 4036.
    put32(36 + dataBytes);
    out.append("WAVE");
    out.append("fmt ");
    // Length of the fmt chunk body: the six fields below take 2+2+4+4+2+2 = 16 bytes.
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(kRate);
    put32(kRate * 2);  // bytes per second
    put16(2);          // bytes per frame
    put16(16);         // bits per sample
    out.append("data");
    put32(dataBytes);
    for (quint32 i = 0; i < samples; ++i)
        put16(quint16(qint16(8000 * qSin(2 * M_PI * 440 * double(i) / kRate))));
    return out;
}

// An empty path means the file could not be written in full; the callers check for that with
// QVERIFY.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    return path;
}

// All three buttons must agree; a bar with some buttons enabled and some not passes neither this
// check nor buttonsDisabled.
bool buttonsEnabled(const MediaPlayerBar& bar) {
    return bar.playButton()->isEnabled() && bar.stopButton()->isEnabled() && bar.rewindButton()->isEnabled();
}

bool buttonsDisabled(const MediaPlayerBar& bar) {
    return !bar.playButton()->isEnabled() && !bar.stopButton()->isEnabled() && !bar.rewindButton()->isEnabled();
}

}  // namespace

class MediaPlayerTest : public QObject {
    Q_OBJECT

    // The user's own choice of backend, taken before any player was made.
    const QByteArray backendAsked_ = qgetenv("QT_MEDIA_BACKEND");
    // The two files are written once in initTestCase and shared by all tests; the folder is
    // removed together with the test object.
    QTemporaryDir dir_;
    QString shortWav_;  // a quarter of a second
    // Twenty seconds, so the tests' waits of up to ten seconds end before playback does.
    QString longWav_;   // long enough to still be playing while the test looks

    bool playable_ = false;  // this machine has a backend that plays WAV files

    // Whether a WAV file loads here at all; without a backend the playing
    // tests are skipped, not failed.
    bool probePlayback() {
        // The probe uses its own bar and loads without playing; it polls every 20 ms, processing
        // events, until the file loads, the bar reports a failure or ten seconds pass.
        MediaPlayerBar probe;
        QSignalSpy failed(&probe, &MediaPlayerBar::openFailed);
        probe.load(shortWav_, false);
        QDeadlineTimer deadline(10000);
        while (failed.isEmpty() && probe.player()->mediaStatus() != QMediaPlayer::LoadedMedia && !deadline.hasExpired())
            QTest::qWait(20);
        // A timeout counts as having no backend, the same as an openFailed signal.
        return failed.isEmpty() && probe.player()->mediaStatus() == QMediaPlayer::LoadedMedia;
    }

    bool canPlay() const { return playable_; }

private slots:
    // Runs once before the first test, so playable_ is known when any test checks canPlay.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        shortWav_ = writeFile(dir_, "short.wav", makeWav(250));
        longWav_ = writeFile(dir_, "long.wav", makeWav(20000));
        QVERIFY(!shortWav_.isEmpty());
        QVERIFY(!longWav_.isEmpty());
        playable_ = probePlayback();
    }

    void usesTheGStreamerBackendUnlessAskedOtherwise() {
        MediaPlayerBar bar;
        // Constructing the bar is all that is needed: with no backend chosen by the user, the
        // variable must read gstreamer afterwards, while a user's choice, read before any bar
        // existed, must be left as it was.
        QCOMPARE(qgetenv("QT_MEDIA_BACKEND"), backendAsked_.isEmpty() ? QByteArray("gstreamer") : backendAsked_);
    }

    // The Vulkan drivers are hidden only while the media backend starts: a
    // program started later (a note can start one) inherits the environment
    // as the user left it.
    void theEnvironmentStaysAsTheUserLeftIt() {
        // The user's value is saved here and put back after the loop, so the later tests see the
        // variable as it was.
        const QByteArray before = qgetenv("VK_DRIVER_FILES");
        // One round runs with the variable unset and one with a path set; each round checks that,
        // after loading, the variable is exactly what it was set to before.
        for (const QByteArray& asked : {QByteArray(), QByteArray("/tmp/chosen.json")}) {
            if (asked.isEmpty())
                qunsetenv("VK_DRIVER_FILES");
            else
                qputenv("VK_DRIVER_FILES", asked);
            MediaPlayerBar bar;
            bar.load(shortWav_, false);
            QVERIFY(bar.player() != nullptr);
            // Whether the variable is set is checked on its own, because qgetenv gives an empty
            // array both for an unset variable and for an empty one.
            QCOMPARE(qEnvironmentVariableIsSet("VK_DRIVER_FILES"), !asked.isEmpty());
            QCOMPARE(qgetenv("VK_DRIVER_FILES"), asked);
        }
        if (before.isEmpty())
            qunsetenv("VK_DRIVER_FILES");
        else
            qputenv("VK_DRIVER_FILES", before);
    }

    // Needs no backend, so this check runs on every machine.
    void buttonsAreDisabledUntilSomethingIsLoaded() {
        MediaPlayerBar bar;
        QVERIFY(buttonsDisabled(bar));
        QCOMPARE(bar.playButton()->toolTip(), QStringLiteral("Play"));
        QCOMPARE(bar.stopButton()->toolTip(), QStringLiteral("Stop"));
        QCOMPARE(bar.rewindButton()->toolTip(), QStringLiteral("Rewind"));
        QVERIFY(!bar.playButton()->icon().isNull());
        QCOMPARE(bar.source(), QString());
        QVERIFY(!bar.isPlaying());
        // Pressing a button of an empty bar does nothing.
        bar.play();
        QVERIFY(!bar.isPlaying());
    }

    void loadEnablesTheButtonsWithoutPlaying() {
        if (!canPlay()) QSKIP("no media backend here can play a WAV file");
        MediaPlayerBar bar;
        QSignalSpy failed(&bar, &MediaPlayerBar::openFailed);
        // Loading without autoPlay makes the buttons usable at once, before the backend has
        // finished loading.
        bar.load(longWav_, false);
        QVERIFY(buttonsEnabled(bar));
        QCOMPARE(bar.source(), longWav_);
        QVERIFY(!bar.isVideo());
        // Waits up to ten seconds for the asynchronous load, then checks that playback has not
        // started by itself.
        QTRY_COMPARE_WITH_TIMEOUT(bar.player()->mediaStatus(), QMediaPlayer::LoadedMedia, 10000);
        QVERIFY(!bar.isPlaying());
        QVERIFY(failed.isEmpty());
    }

    void autoPlayPlaysAndTheButtonsStopRewindAndClose() {
        if (!canPlay()) QSKIP("no media backend here can play a WAV file");
        MediaPlayerBar bar;
        QSignalSpy failed(&bar, &MediaPlayerBar::openFailed);
        bar.load(longWav_, true);
        // The playing state alone is not enough: the position must also move past zero.
        QTRY_VERIFY_WITH_TIMEOUT(bar.isPlaying(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(bar.player()->position() > 0, 10000);

        bar.stopButton()->click();
        QTRY_VERIFY(!bar.isPlaying());
        // Stop puts the position back to zero, rather than only pausing.
        QCOMPARE(bar.player()->position(), qint64(0));

        bar.playButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(bar.isPlaying(), 10000);
        // Waiting for more than 300 ms of playback makes the drop below 300 after rewinding a real
        // change of position.
        QTRY_VERIFY_WITH_TIMEOUT(bar.player()->position() > 300, 10000);
        // Rewinding goes back to the start and goes on playing.
        bar.rewindButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(bar.player()->position() < 300, 5000);
        QVERIFY(bar.isPlaying());

        // Closing empties the bar: playback stops, the buttons are disabled and the source is
        // cleared.
        bar.close();
        QTRY_VERIFY(!bar.isPlaying());
        QVERIFY(buttonsDisabled(bar));
        QCOMPARE(bar.source(), QString());
        QVERIFY(failed.isEmpty());
    }

    void aShortFileFinishes() {
        if (!canPlay()) QSKIP("no media backend here can play a WAV file");
        MediaPlayerBar bar;
        QSignalSpy finished(&bar, &MediaPlayerBar::finished);
        QSignalSpy failed(&bar, &MediaPlayerBar::openFailed);
        bar.load(shortWav_, true);
        // wait returns false if the signal came before the wait began, so the count check also
        // accepts a finish that the spy has already caught.
        QVERIFY(finished.wait(10000) || finished.count() == 1);
        QCOMPARE(finished.count(), 1);
        QTRY_VERIFY(!bar.isPlaying());
        QVERIFY(failed.isEmpty());
        // The buttons stay usable: the file can be played again.
        QVERIFY(buttonsEnabled(bar));
        // Playing after the end starts the same file again, which gives a second finished signal.
        bar.play();
        QVERIFY(finished.wait(10000) || finished.count() == 2);
        QCOMPARE(finished.count(), 2);
    }

    void unplayableFilesAreReportedOnce_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");  // empty: no such file
        QTest::addColumn<bool>("autoPlay");
        QByteArray garbage;
        // 4096 bytes from the fixed sequence (i × 7919) % 251, the same on every run.
        for (int i = 0; i < 4096; ++i) garbage.append(char((i * 7919) % 251));
        QTest::newRow("garbage named .wav") << "garbage.wav" << garbage << true;
        QTest::newRow("garbage, not played") << "garbage2.wav" << garbage << false;
        // A non-null empty array writes an empty file, while the null array of the next row writes
        // nothing and leaves the path missing.
        QTest::newRow("empty file") << "empty.mp3" << QByteArray("") << true;
        QTest::newRow("missing file") << "missing.wav" << QByteArray() << true;
    }

    void unplayableFilesAreReportedOnce() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, autoPlay);
        // Null bytes mean that no file is written and only the path is built.
        const QString path = bytes.isNull() ? dir_.filePath(name) : writeFile(dir_, name, bytes);
        QVERIFY(!path.isEmpty());

        MediaPlayerBar bar;
        QSignalSpy failed(&bar, &MediaPlayerBar::openFailed);
        QSignalSpy finished(&bar, &MediaPlayerBar::finished);
        bar.load(path, autoPlay);
        // The signal carries the path that failed as its first argument.
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 10000);
        QCOMPARE(failed.first().first().toString(), path);
        // Backends may report the failure again a little later.
        QTest::qWait(500);
        // The count is still one after the half-second wait: a repeated report from the backend
        // must not reach the bar's signal a second time.
        QCOMPARE(failed.count(), 1);
        QVERIFY(finished.isEmpty());
        QVERIFY(!bar.isPlaying());
        QVERIFY(buttonsDisabled(bar));
        // A failed load leaves the bar inert: play does not start anything.
        bar.play();
        QVERIFY(!bar.isPlaying());

        // The next load starts afresh.
        if (canPlay()) {
            // After a good load the failure count stays at one, so the earlier failure is not
            // carried into the next load.
            bar.load(shortWav_, true);
            QVERIFY(buttonsEnabled(bar));
            QVERIFY(finished.wait(10000) || finished.count() == 1);
            QCOMPARE(failed.count(), 1);
        }
    }

    // Uses WAV bytes under a .mov name: isVideo comes from the extension at once, and the missing
    // picture is reported as one open failure.
    void aVideoWithoutPictureIsReported() {
        if (!canPlay()) QSKIP("no media backend here can play a WAV file");
        // Sound only, under a video name: loads, but has nothing to show.
        const QString path = writeFile(dir_, "clip.mov", makeWav(250));
        MediaPlayerBar bar;
        QSignalSpy failed(&bar, &MediaPlayerBar::openFailed);
        bar.load(path, false);
        QVERIFY(bar.isVideo());
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 10000);
        // A further 300 ms wait catches a second report.
        QTest::qWait(300);
        QCOMPARE(failed.count(), 1);
    }

    void videoIsKnownByTheExtension_data() {
        // Extensions are matched without regard to case, as a.MOV and a.Mpg show; a name without
        // an extension is not video.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("video");
        for (const char* name : {"a.avi", "a.MOV", "a.mpe", "a.mpeg", "a.Mpg", "a.qt", "a.asf"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        for (const char* name : {"a.wav", "a.MP3", "a.mid", "a.aiff", "a.au", "noextension"})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
    }

    void videoIsKnownByTheExtension() {
        QFETCH(QString, name);
        QFETCH(bool, video);
        MediaPlayerBar bar;
        bar.load(dir_.filePath(name), false);  // missing: fails, but the source stays
        QCOMPARE(bar.isVideo(), video);
        // The video widget exists whether or not the source is a video.
        QVERIFY(bar.videoWidget() != nullptr);
    }
};

QTEST_MAIN(MediaPlayerTest)
#include "media_player_test.moc"
