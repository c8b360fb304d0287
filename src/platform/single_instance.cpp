#include "platform/single_instance.h"

#include "util/app_profile.h"
#include "util/folders.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <optional>
#include <unistd.h>

namespace {

// Longest request or answer line we accept, bytes; ours are far shorter.
constexpr qsizetype kMaxLine = 64;
// How long the running copy keeps a connection that sends no full line, ms.
constexpr int kServerIdleMs = 3000;
// Pause between checks whether a copy asked to close is gone, ms.
constexpr int kGonePollMs = 50;

const QByteArray kStatus = "STATUS";
const QByteArray kFront = "FRONT";
const QByteArray kClose = "CLOSE";
const QByteArray kStudying = "STUDYING";
const QByteArray kIdle = "IDLE";
const QByteArray kOk = "OK";

// Whether a copy listens on the socket: a connection is accepted. A socket file
// that nobody listens on (left by a crashed copy) refuses the connection.
bool someoneListens(const QString& name, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name);
    const bool reached = socket.waitForConnected(timeoutMs);
    socket.abort();
    return reached;
}

struct Exchange {
    bool reached = false;               // a copy accepted the connection
    std::optional<QByteArray> answer;   // its answer line without "\n"; nothing when none came in time
};

// One request line, one answer line.
Exchange exchange(const QString& name, const QByteArray& request, const SingleCopyTimeouts& timeouts) {
    Exchange result;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeouts.connectMs)) return result;
    result.reached = true;
    socket.write(request + '\n');
    socket.flush();

    QElapsedTimer timer;
    timer.start();
    QByteArray received;
    while (!received.contains('\n') && received.size() <= kMaxLine) {
        const qint64 left = timeouts.answerMs - timer.elapsed();
        if (left <= 0) break;
        const bool more = socket.waitForReadyRead(static_cast<int>(left));
        received += socket.readAll();
        if (!more) break;  // closed or timed out; what arrived is read above
    }
    socket.abort();
    const qsizetype end = received.indexOf('\n');
    if (end >= 0) result.answer = received.left(end).trimmed();
    return result;
}

// Whether a parameter is one of the start-up switches that are never deck
// paths. Compared with case: "/d" is tried as a path.
bool isSwitch(const std::string& arg) {
    return arg == "/D" || arg == "/S" || arg == "/H" || arg == "/N" || arg == "/P";
}

}  // namespace

QString singleCopyServerName() {
    const QString name = QStringLiteral("kardomat-%1").arg(::getuid());
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return QDir(runtime).filePath(name);
    return name;
}

RunningCopyState probeRunningCopy(const QString& serverName, const SingleCopyTimeouts& timeouts) {
    const Exchange e = exchange(serverName, kStatus, timeouts);
    if (!e.reached) return RunningCopyState::None;
    // A copy that took the connection but gave no answer runs all the same
    // (busy, or waiting for the outside editor); it is not studying then.
    return e.answer == kStudying ? RunningCopyState::Studying : RunningCopyState::Idle;
}

bool askRunningCopyToFront(const QString& serverName, const SingleCopyTimeouts& timeouts) {
    return exchange(serverName, kFront, timeouts).answer == kOk;
}

bool askRunningCopyToClose(const QString& serverName, const SingleCopyTimeouts& timeouts) {
    if (exchange(serverName, kClose, timeouts).answer != kOk) return false;
    // Wait for it to be gone, so that it has written its deck before this copy
    // may open the same one.
    QElapsedTimer timer;
    timer.start();
    while (someoneListens(serverName, timeouts.connectMs)) {
        if (timer.elapsed() >= timeouts.closeMs) return false;
        QThread::msleep(kGonePollMs);
    }
    return true;
}

SingleCopyServer::SingleCopyServer(QString serverName, QObject* parent)
    : QObject(parent), name_(std::move(serverName)), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleCopyServer::onNewConnection);
}

SingleCopyServer::~SingleCopyServer() = default;

bool SingleCopyServer::isListening() const { return server_->isListening(); }

bool SingleCopyServer::listen() {
    if (server_->isListening()) return true;
    // Qt binds in a private folder and renames the socket into place, which
    // would silently take the name from a live copy: look first.
    if (someoneListens(name_, SingleCopyTimeouts{}.connectMs)) return false;
    // Nobody answers: any file there was left by a crashed copy.
    QLocalServer::removeServer(name_);
    return server_->listen(name_);
}

void SingleCopyServer::onNewConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        // A connection that never sends its line (or only probes whether we
        // listen) is dropped.
        QTimer::singleShot(kServerIdleMs, socket, [socket] { socket->abort(); });
        if (socket->bytesAvailable() > 0) onReadyRead(socket);
    }
}

void SingleCopyServer::onReadyRead(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxLine) socket->abort();
        return;
    }
    const QByteArray request = socket->readLine(kMaxLine + 1).trimmed();
    QByteArray answer = "?";
    std::function<void()> action;
    if (request == kStatus) {
        answer = isStudying && isStudying() ? kStudying : kIdle;
    } else if (request == kFront) {
        answer = kOk;
        action = bringToFront;
    } else if (request == kClose) {
        answer = kOk;
        action = requestClose;
    }
    // One request per connection.
    QObject::disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    socket->write(answer + '\n');
    socket->flush();
    socket->disconnectFromServer();
    // Act only after answering: closing may ask this copy's user a question,
    // and the starting copy must not wait on that.
    if (action) QTimer::singleShot(0, this, action);
}

StartupOutcome applySingleCopyRule(const QString& serverName, const std::string& programIniPath,
                                   const std::vector<std::string>& args, UserInterface& ui, AppSettings& app,
                                   const SingleCopyTimeouts& timeouts) {
    const RunningCopyState running = probeRunningCopy(serverName, timeouts);
    const bool found = running != RunningCopyState::None;

    AppProfile ini(programIniPath);
    app.AllowMulti = ini.file().readInt(AppProfile::kSection, "AllowMulti", 0);
    app.IAmFirst = found ? 0 : 1;
    ini.writeAppSetting("IAmFirst", found ? "0" : "1");
    ini.flush();  // a settings file that cannot be written is left as it is
    if (!found) return StartupOutcome::StartNormally;

    if (app.AllowMulti == 1) {
        const MessageResult another = ui.messageBox(
            "Run Another Copy Of Kardomat?",
            "Kardomat Is Already Running. Do You Wish To Start Another Copy Of The Program? IF YES, NEVER OPEN "
            "THE SAME STUDY DECK IN MORE THAN ONE COPY OF THE PROGRAM. IT COULD CAUSE LOSS OF DATA IN YOUR "
            "STUDY FILE.",
            MessageIcon::Information, MessageButtons::YesNo);
        if (another == MessageResult::Yes) return StartupOutcome::StartNormally;
    } else if (running == RunningCopyState::Studying) {
        for (const std::string& arg : args) {
            if (arg.empty() || isSwitch(arg) || !fileExists(arg)) continue;
            // The new copy takes over with the deck it was given. Should the
            // running copy's user keep it open, both copies run, as they would
            // have had the close request been refused.
            askRunningCopyToClose(serverName, timeouts);
            return StartupOutcome::StartNormally;
        }
    } else {
        ui.showMessage("Cannot switch to a new study deck when the current study deck is in the Edit or Compile mode.");
    }
    askRunningCopyToFront(serverName, timeouts);
    return StartupOutcome::EndThisCopy;
}
