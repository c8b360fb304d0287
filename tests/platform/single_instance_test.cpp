// The single-copy rule between two real processes: this test program starts
// itself with "--serve" to play the running copy.

#include "platform/single_instance.h"
#include "util/profile_file.h"
#include "util/version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <deque>
#include <memory>

#include <unistd.h>

namespace {

// The running copy: `--serve NAME MODE MARKER`. MODE "studying" or "idle" says
// what it answers; "mute" listens but never answers (a busy copy). Each
// request it acts on is added to the MARKER file as a line. It prints
// "ready" once it listens and ends by itself after a while, so a failing test
// never leaves it behind.
int runServingCopy(int argc, char** argv) {
    // The child needs its own application object so the server and the quit timer have an event
    // loop; `main` has already checked that argv holds exactly five entries with "--serve" first.
    QCoreApplication app(argc, argv);
    const QString name = QString::fromLocal8Bit(argv[2]);
    const QByteArray mode = argv[3];
    const QString marker = QString::fromLocal8Bit(argv[4]);
    // The marker file is reopened in append mode for each request, so lines from several requests
    // pile up in order. If the open fails, nothing is recorded and the test sees a missing line
    // rather than a crash here.
    auto note = [marker](const char* what) {
        QFile file(marker);
        if (file.open(QIODevice::Append)) file.write(QByteArray(what) + '\n');
    };
    // The callbacks are set before `listen()` so that a request arriving as soon as the name is
    // taken already finds them.
    SingleCopyServer server(name);
    // Only "studying" reports studying; "idle" and "mute" both answer false.
    server.isStudying = [mode] { return mode == "studying"; };
    server.bringToFront = [note] { note("front"); };
    // Quitting the event loop makes `exec()` return 0, which `runningCopyClosesOnRequest` checks
    // as the exit code.
    server.requestClose = [note] {
        note("close");
        QCoreApplication::quit();
    };
    // The parent reads this first line of output: `startRunningCopy` accepts only output starting
    // with "ready". Exit code 2 marks a copy that found the name already taken.
    const bool listening = server.listen();
    QTextStream(stdout) << (listening ? "ready" : "busy") << Qt::endl;
    if (!listening) return 2;
    if (mode == "mute") {
        QThread::sleep(3);  // no event loop: connections are taken but never answered
        return 0;
    }
    // After 15 s the copy quits by itself even if no test asks it to close.
    QTimer::singleShot(15000, &app, &QCoreApplication::quit);
    return QCoreApplication::exec();
}

// A user-interface double that records what is shown and answers Yes/No boxes
// from a queue; a question nobody scripted fails the test.
class RecordingUi : public UserInterface {
public:
    // One recorded call. Calls from `showMessage` fill only caption and text, so they keep the
    // defaults `None` and `Ok`, which is what `startupDecision` expects for the "Cannot switch"
    // message.
    struct Call {
        QString caption;
        QString text;
        MessageIcon icon = MessageIcon::None;
        MessageButtons buttons = MessageButtons::Ok;
    };
    std::vector<Call> calls;
    // Scripted replies, used front first, only for boxes that offer a choice.
    std::deque<MessageResult> answers;
    // Set by any question the test did not script; tests assert it stays false.
    bool unscripted = false;

    // Plain Ok boxes are answered at once and leave the queue untouched, so a script lists answers
    // only for Yes/No questions.
    MessageResult messageBox(const std::string& caption, const std::string& text, MessageIcon icon,
                             MessageButtons buttons) override {
        calls.push_back({QString::fromStdString(caption), QString::fromStdString(text), icon, buttons});
        if (buttons == MessageButtons::Ok) return MessageResult::Ok;
        return nextAnswer();
    }
    void showMessage(const std::string& text) override {
        calls.push_back({QString::fromUtf8(kProgramTitle), QString::fromStdString(text)});
    }
    // Recorded like a Question/YesNo box. It returns true only when the next queued answer is Yes;
    // an empty queue gives Cancel and so false.
    bool confirm(const std::string& text) override {
        calls.push_back({QString::fromUtf8(kProgramTitle), QString::fromStdString(text), MessageIcon::Question,
                         MessageButtons::YesNo});
        return nextAnswer() == MessageResult::Yes;
    }
    // None of the tests here expect these prompts, so any call just flags the run as unscripted.
    std::optional<std::string> inputBox(const std::string&, const std::string&, const std::string&) override {
        unscripted = true;
        return std::nullopt;
    }
    std::optional<std::string> passwordBox(const std::string&, const std::string&) override {
        unscripted = true;
        return std::nullopt;
    }
    void promotionMessage(const std::string&, PromoMode) override { unscripted = true; }
    std::optional<TestTaker> askTestTaker(const TestTaker&, const std::string&) override {
        unscripted = true;
        return std::nullopt;
    }

private:
    // An empty queue yields Cancel, which is neither Yes nor No, and sets `unscripted` so the test
    // fails on it.
    MessageResult nextAnswer() {
        if (answers.empty()) {
            unscripted = true;
            return MessageResult::Cancel;
        }
        const MessageResult result = answers.front();
        answers.pop_front();
        return result;
    }
};

// These are compared word for word with what the start-up rule shows, so the capitalisation must
// match exactly.
const QString kAnotherCaption = QStringLiteral("Run Another Copy Of Kardomat?");
const QString kAnotherText = QStringLiteral(
    "Kardomat Is Already Running. Do You Wish To Start Another Copy Of The Program? IF YES, NEVER OPEN THE SAME "
    "STUDY DECK IN MORE THAN ONE COPY OF THE PROGRAM. IT COULD CAUSE LOSS OF DATA IN YOUR STUDY FILE.");
const QString kCannotSwitch =
    QStringLiteral("Cannot switch to a new study deck when the current study deck is in the Edit or Compile mode.");

// Short waits: everything here is on this machine.
const SingleCopyTimeouts kQuick{500, 1000, 5000};

}  // namespace

// QTest data columns and QFETCH need these enums registered as metatypes.
Q_DECLARE_METATYPE(RunningCopyState)
Q_DECLARE_METATYPE(StartupOutcome)

class SingleInstanceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    // Holds every started child, including one that never printed "ready", so `cleanup` can still
    // kill it.
    std::vector<std::unique_ptr<QProcess>> copies_;

    // The socket path sits inside the per-test temporary folder, so tests never meet each other's
    // copies or a copy of the program the user is running.
    QString socketName() const { return dir_->filePath(QStringLiteral("sock")); }
    QString markerPath() const { return dir_->filePath(QStringLiteral("marker")); }
    std::string iniPath() const { return dir_->filePath(QStringLiteral("kardomat.ini")).toStdString(); }

    // A missing marker file reads as no requests. SkipEmptyParts drops the empty piece after the
    // final newline, e.g. "front\nclose\n" gives {"front", "close"}.
    QStringList markerLines() const {
        QFile file(markerPath());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Starts the running copy and waits until it listens.
    QProcess* startRunningCopy(const char* mode) {
        // The child is this same test executable; `main` sends it to `runServingCopy` because of
        // "--serve".
        auto process = std::make_unique<QProcess>();
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--serve"), socketName(), QString::fromLatin1(mode), markerPath()});
        // Waits up to 5 s for the first output. A "busy" answer or a timeout returns nullptr,
        // while the process stays in `copies_`.
        const bool ready = process->waitForReadyRead(5000) && process->readAllStandardOutput().startsWith("ready");
        copies_.push_back(std::move(process));
        return ready ? copies_.back().get() : nullptr;
    }

    // On failure QVERIFY records it and returns from this helper only; the calling test then goes
    // on without the file.
    void writeIni(const QByteArray& text) {
        QFile file(QString::fromStdString(iniPath()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // "(missing)" is returned when the key is absent from the [Kardomat] section, so an absent key
    // can be told apart from a written "0".
    std::string iniValue(const char* key) const {
        ProfileFile ini(iniPath());
        return ini.readString("Kardomat", key, "(missing)", 256);
    }

private slots:
    // QTest runs this before each test function, so each test starts with an empty folder.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    // Runs after each test, passed or failed: children still alive are killed and awaited for up
    // to 2 s, then the folder and its socket and marker files are removed.
    void cleanup() {
        for (auto& process : copies_) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(2000);
            }
        }
        copies_.clear();
        dir_.reset();
    }

    // Ending with the user id keeps two users on one machine from seeing each other's copy.
    void serverNameIsPerUser() {
        const QString name = singleCopyServerName();
        QVERIFY(name.endsWith(QStringLiteral("kardomat-%1").arg(::getuid())));
    }

    // With no socket file, all three calls must fail fast. Under 1000 ms shows they do not wait
    // out the longer 5000 value in `kQuick`.
    void nothingRunsWithoutASocket() {
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(probeRunningCopy(socketName(), kQuick), RunningCopyState::None);
        QVERIFY(!askRunningCopyToFront(socketName(), kQuick));
        QVERIFY(!askRunningCopyToClose(socketName(), kQuick));
        QVERIFY(timer.elapsed() < 1000);
    }

    void runningCopyTellsWhetherItStudies_data() {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<RunningCopyState>("expected");
        QTest::newRow("studying") << QByteArray("studying") << RunningCopyState::Studying;
        QTest::newRow("idle") << QByteArray("idle") << RunningCopyState::Idle;
    }
    // The same state is read twice. The empty marker shows that probing triggers neither
    // `bringToFront` nor `requestClose`.
    void runningCopyTellsWhetherItStudies() {
        QFETCH(QByteArray, mode);
        QFETCH(RunningCopyState, expected);
        QVERIFY(startRunningCopy(mode.constData()));
        QCOMPARE(probeRunningCopy(socketName(), kQuick), expected);
        // Asking does not change it, and it keeps answering.
        QCOMPARE(probeRunningCopy(socketName(), kQuick), expected);
        QVERIFY(markerLines().isEmpty());
    }

    // The mute copy accepts connections but never replies. A copy that is there but silent still
    // counts as running, as Idle, and a front request to it fails. The 2000 ms bound shows the 300
    // ms waits are honoured.
    void busyCopyCountsAsRunningButNotStudying() {
        QVERIFY(startRunningCopy("mute"));
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(probeRunningCopy(socketName(), {300, 300, 300}), RunningCopyState::Idle);
        QVERIFY(!askRunningCopyToFront(socketName(), {300, 300, 300}));
        QVERIFY(timer.elapsed() < 2000);
    }

    // QTRY_COMPARE retries because the child writes the marker on its own schedule. The copy is
    // still running afterwards, so coming to the front does not end it.
    void runningCopyComesToTheFront() {
        QProcess* copy = startRunningCopy("idle");
        QVERIFY(copy);
        QVERIFY(askRunningCopyToFront(socketName(), kQuick));
        QTRY_COMPARE(markerLines(), QStringList{QStringLiteral("front")});
        QCOMPARE(copy->state(), QProcess::Running);
    }

    void runningCopyClosesOnRequest() {
        QProcess* copy = startRunningCopy("studying");
        QVERIFY(copy);
        QVERIFY(askRunningCopyToClose(socketName(), kQuick));
        // It is gone when the call returns.
        QCOMPARE(probeRunningCopy(socketName(), kQuick), RunningCopyState::None);
        QVERIFY(copy->waitForFinished(3000));
        QCOMPARE(copy->exitCode(), 0);
        QCOMPARE(markerLines(), QStringList{QStringLiteral("close")});
    }

    // A second server on a taken name must fail without taking the name over: the first copy still
    // answers as studying.
    void secondServerDoesNotTakeTheName() {
        QVERIFY(startRunningCopy("studying"));
        SingleCopyServer second(socketName());
        QVERIFY(!second.listen());
        QVERIFY(!second.isListening());
        QCOMPARE(probeRunningCopy(socketName(), kQuick), RunningCopyState::Studying);
    }

    // After SIGKILL the socket file stays behind, yet it counts as no copy: the rule starts
    // normally without any message, and a new server can listen on the same path.
    void socketLeftByACrashedCopyBlocksNothing() {
        QProcess* copy = startRunningCopy("studying");
        QVERIFY(copy);
        copy->kill();  // SIGKILL: no chance to remove its socket
        QVERIFY(copy->waitForFinished(3000));
        QVERIFY(QFileInfo::exists(socketName()));

        QCOMPARE(probeRunningCopy(socketName(), kQuick), RunningCopyState::None);
        RecordingUi ui;
        AppSettings app;
        QCOMPARE(applySingleCopyRule(socketName(), iniPath(), {}, ui, app, kQuick), StartupOutcome::StartNormally);
        QVERIFY(ui.calls.empty());
        SingleCopyServer server(socketName());
        QVERIFY(server.listen());
    }

    // The start-up decision against a running copy, case by case.
    void startupDecision_data() {
        // One row is one start of the program: the optional running copy and settings file, the
        // command line, the scripted answers, and everything the rule should show, return, send
        // and store.
        QTest::addColumn<QByteArray>("mode");            // the running copy; "" for none
        QTest::addColumn<QByteArray>("ini");             // the program folder's settings file
        QTest::addColumn<QStringList>("args");           // "@deck" stands for an existing deck file
        QTest::addColumn<QList<int>>("answers");         // to the "run another copy" question
        QTest::addColumn<bool>("asked");                 // that question was asked
        QTest::addColumn<bool>("cannotSwitch");          // the "Cannot switch ..." message was shown
        QTest::addColumn<StartupOutcome>("outcome");
        QTest::addColumn<QStringList>("marker");         // what the running copy was asked to do
        QTest::addColumn<QByteArray>("iAmFirst");

        const QList<int> none;
        const QList<int> yes{int(MessageResult::Yes)};
        const QList<int> no{int(MessageResult::No)};
        const QStringList front{QStringLiteral("front")};
        const QStringList close{QStringLiteral("close")};
        const QByteArray multi = "[Kardomat]\r\nAllowMulti=1\r\n";

        // Without a running copy nothing is asked even with AllowMulti=1, and IAmFirst is stored
        // as 1.
        QTest::newRow("no copy runs") << QByteArray() << multi << QStringList{"@deck"} << none << false << false
                                      << StartupOutcome::StartNormally << QStringList{} << QByteArray("1");
        // An idle copy is brought to the front and this copy ends after the "Cannot switch"
        // message, whether or not a deck is named.
        QTest::newRow("idle copy, no deck named")
            << QByteArray("idle") << QByteArray() << QStringList{} << none << false << true
            << StartupOutcome::EndThisCopy << front << QByteArray("0");
        QTest::newRow("idle copy, deck named")
            << QByteArray("idle") << QByteArray() << QStringList{"@deck"} << none << false << true
            << StartupOutcome::EndThisCopy << front << QByteArray("0");
        // Switches, an empty argument and a file that does not exist are passed over until the
        // existing deck. The studying copy is then asked to close, and this copy starts without
        // any message.
        QTest::newRow("studying copy, deck named after switches and a missing file")
            << QByteArray("studying") << QByteArray()
            << QStringList{"/D", "", "/P", "missing.kds", "@deck"} << none << false << false
            << StartupOutcome::StartNormally << close << QByteArray("0");
        // With no deck on the command line, a studying copy is only brought to the front, and no
        // message is shown.
        QTest::newRow("studying copy, only switches")
            << QByteArray("studying") << QByteArray() << QStringList{"/D", "/S", "/H", "/N", "/P"} << none
            << false << false << StartupOutcome::EndThisCopy << front << QByteArray("0");
        QTest::newRow("studying copy, a folder is no deck")
            << QByteArray("studying") << QByteArray() << QStringList{"@dir"} << none << false << false
            << StartupOutcome::EndThisCopy << front << QByteArray("0");
        // Yes to the question starts a second copy without contacting the running one, so the
        // marker stays empty.
        QTest::newRow("AllowMulti 1, Yes") << QByteArray("studying") << multi << QStringList{"@deck"} << yes << true
                                           << false << StartupOutcome::StartNormally << QStringList{}
                                           << QByteArray("0");
        // No ends this copy and brings the running one to the front, even though a deck is named,
        // and the "Cannot switch" message does not follow.
        QTest::newRow("AllowMulti 1, No, studying with a deck")
            << QByteArray("studying") << multi << QStringList{"@deck"} << no << true << false
            << StartupOutcome::EndThisCopy << front << QByteArray("0");
        QTest::newRow("AllowMulti 1, No, idle") << QByteArray("idle") << multi << QStringList{} << no << true
                                                << false << StartupOutcome::EndThisCopy << front << QByteArray("0");
        // Only exactly 1 enables the question. With 2, the idle case runs as without the setting,
        // and the stored IAmFirst=1 (written with plain "\n" line ends) is replaced by 0.
        QTest::newRow("AllowMulti 2 is not 1")
            << QByteArray("idle") << QByteArray("[Kardomat]\nAllowMulti=2\nIAmFirst=1\n") << QStringList{} << none
            << false << true << StartupOutcome::EndThisCopy << front << QByteArray("0");
    }
    void startupDecision() {
        QFETCH(QByteArray, mode);
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, args);
        QFETCH(QList<int>, answers);
        QFETCH(bool, asked);
        QFETCH(bool, cannotSwitch);
        QFETCH(StartupOutcome, outcome);
        QFETCH(QStringList, marker);
        QFETCH(QByteArray, iAmFirst);

        // An empty ini leaves no settings file, so reading IAmFirst afterwards shows that the rule
        // created the file.
        if (!ini.isEmpty()) writeIni(ini);
        QProcess* copy = nullptr;
        if (!mode.isEmpty()) {
            copy = startRunningCopy(mode.constData());
            QVERIFY(copy);
        }
        // The deck file is created in every row, so "@deck" always names an existing file.
        const QString deck = dir_->filePath(QStringLiteral("deck.kds"));
        QFile deckFile(deck);
        QVERIFY(deckFile.open(QIODevice::WriteOnly));
        deckFile.close();
        std::vector<std::string> argv;
        // "@deck" and "@dir" become real paths; every other argument is passed on as written.
        for (const QString& arg : args) {
            if (arg == QLatin1String("@deck")) argv.push_back(deck.toStdString());
            else if (arg == QLatin1String("@dir")) argv.push_back(dir_->path().toStdString());
            else argv.push_back(arg.toStdString());
        }

        RecordingUi ui;
        // The answers column holds plain ints, so each is cast back to MessageResult.
        for (int answer : answers) ui.answers.push_back(MessageResult(answer));
        AppSettings app;
        QCOMPARE(applySingleCopyRule(socketName(), iniPath(), argv, ui, app, kQuick), outcome);

        // Every scripted answer must be used up and nothing unscripted asked, so an answer given
        // in a row where the question is not asked fails too.
        QVERIFY(!ui.unscripted);
        QVERIFY(ui.answers.empty());
        // The expected order is the question first, then the "Cannot switch" message.
        std::vector<RecordingUi::Call> expected;
        if (asked)
            expected.push_back({kAnotherCaption, kAnotherText, MessageIcon::Information, MessageButtons::YesNo});
        if (cannotSwitch) expected.push_back({QString::fromUtf8(kProgramTitle), kCannotSwitch});
        QCOMPARE(ui.calls.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            QCOMPARE(ui.calls[i].caption, expected[i].caption);
            QCOMPARE(ui.calls[i].text, expected[i].text);
            QCOMPARE(ui.calls[i].icon, expected[i].icon);
            QCOMPARE(ui.calls[i].buttons, expected[i].buttons);
        }

        // The stored IAmFirst and the one in `app` must agree.
        QCOMPARE(QByteArray::fromStdString(iniValue("IAmFirst")), iAmFirst);
        QCOMPARE(app.IAmFirst, iAmFirst.toInt());
        // AllowMulti as loaded into `app`: 1 or 2 as written, 0 when the ini has no such line or
        // there is no ini.
        QCOMPARE(app.AllowMulti, ini.contains("AllowMulti=1") ? 1 : ini.contains("AllowMulti=2") ? 2 : 0);
        QTRY_COMPARE(markerLines(), marker);
        // After a close request the socket must already be gone when the rule returns; otherwise
        // the running copy must still be alive.
        if (copy && marker.contains(QStringLiteral("close"))) {
            // Asked to close, it is gone before this copy goes on.
            QCOMPARE(probeRunningCopy(socketName(), kQuick), RunningCopyState::None);
            QVERIFY(copy->waitForFinished(3000));
        } else if (copy) {
            QCOMPARE(copy->state(), QProcess::Running);
        }
    }

    // Only the IAmFirst value changes from 1 to 0. The comment line, the spaces in "MainLeft=  7"
    // and the CRLF line ends all stay as they were.
    void settingsFileKeepsItsOtherLines() {
        writeIni("; kept\r\n[Kardomat]\r\nMainLeft=  7\r\nIAmFirst=1\r\n");
        QVERIFY(startRunningCopy("idle"));
        RecordingUi ui;
        AppSettings app;
        applySingleCopyRule(socketName(), iniPath(), {}, ui, app, kQuick);
        QFile file(QString::fromStdString(iniPath()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("; kept\r\n[Kardomat]\r\nMainLeft=  7\r\nIAmFirst=0\r\n"));
    }

    // The ini path lies in folders that do not exist. The rule still decides, keeps IAmFirst=1 in
    // memory, and creates neither the file nor the folders.
    void unwritableSettingsFolderStillDecides() {
        RecordingUi ui;
        AppSettings app;
        const std::string missing = dir_->filePath(QStringLiteral("no/such/kardomat.ini")).toStdString();
        QCOMPARE(applySingleCopyRule(socketName(), missing, {}, ui, app, kQuick), StartupOutcome::StartNormally);
        QCOMPARE(app.IAmFirst, 1);
        QVERIFY(!QFileInfo::exists(QString::fromStdString(missing)));
    }
};

int main(int argc, char** argv) {
    // A child started with "--serve" and its three arguments plays the running copy and never runs
    // the tests; any other command line runs the test suite.
    if (argc == 5 && qstrcmp(argv[1], "--serve") == 0) return runServingCopy(argc, argv);
    QCoreApplication app(argc, argv);
    SingleInstanceTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "single_instance_test.moc"
