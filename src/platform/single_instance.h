#pragma once
// The single-copy rule: one running copy of the program per user, unless the
// user allows more (AllowMulti).
//
// The running copy serves a local socket (SingleCopyServer). A starting copy
// connects to it and asks whether it runs and whether it is studying (a
// question or answer window shows), and can ask it to come to the front or to
// close. applySingleCopyRule makes the start-up decision from those answers,
// the command line and the program folder's settings file.
//
// Wiring: the program entry calls applySingleCopyRule before it creates any
// window and ends at once on EndThisCopy. Otherwise the main window owns a
// SingleCopyServer, sets its callbacks and calls listen(); the server must
// stop (be destroyed) only after the main window's close has written the
// deck, since a starting copy that asked for the close waits for exactly that.
//
// The conversation is one request line and one answer line per connection,
// ASCII, ended by "\n":
//   "STATUS" -> "STUDYING" or "IDLE"
//   "FRONT"  -> "OK"   (the running copy then comes to the front)
//   "CLOSE"  -> "OK"   (the running copy then closes as its main window does)
// Anything else is answered "?" and ignored. The running copy answers before
// it acts, so a starting copy never waits on a question the running copy asks
// its user while closing.

#include "settings/app_settings.h"
#include "util/user_interface.h"

#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;

/// The socket name for this user: "kardomat-<uid>" in $XDG_RUNTIME_DIR (a
/// folder only this user can enter) when that folder exists, else the bare
/// name, which Qt places in the temporary folder.
QString singleCopyServerName();

/// How long a starting copy waits, milliseconds. The running copy answers from
/// its event loop; a copy that is busy (waiting for the outside text editor)
/// does not answer in time and counts as running but not studying.
struct SingleCopyTimeouts {
    int connectMs = 1000;  // to reach the socket
    int answerMs = 2000;   // for the answer line
    int closeMs = 10000;   // for a copy asked to close to be gone
};

/// What a starting copy learns about a running copy.
enum class RunningCopyState {
    None,      // nothing listens on the socket (no file, or one left by a crashed copy)
    Idle,      // runs and shows no study window, or did not answer in time
    Studying,  // runs and shows its question or answer window
};

/// Asks the running copy, if any, what it is doing.
RunningCopyState probeRunningCopy(const QString& serverName, const SingleCopyTimeouts& timeouts = {});

/// Asks the running copy to restore its main window and come to the front.
/// False when no copy took the request.
bool askRunningCopyToFront(const QString& serverName, const SingleCopyTimeouts& timeouts = {});

/// Asks the running copy to close (it saves its deck on the way out) and waits
/// up to timeouts.closeMs for it to stop listening. False when no copy took the
/// request or it was still there when the time was up (its user kept it open).
bool askRunningCopyToClose(const QString& serverName, const SingleCopyTimeouts& timeouts = {});

/// The running copy's side: listens on the socket and answers starting copies
/// through the callbacks, which the main window sets. Unset callbacks answer
/// "not studying" and do nothing.
class SingleCopyServer : public QObject {
    Q_OBJECT
public:
    explicit SingleCopyServer(QString serverName = singleCopyServerName(), QObject* parent = nullptr);
    ~SingleCopyServer() override;

    /// Starts listening. A socket file left by a crashed copy is removed first.
    /// False when another live copy already listens (two copies run because the
    /// user allowed it, or a copy refused to close): this copy then runs
    /// without answering, and starting copies keep talking to the first one.
    bool listen();
    bool isListening() const;
    const QString& serverName() const { return name_; }

    /// Whether a question or answer window is showing.
    std::function<bool()> isStudying;
    /// Restore the main window if minimised, else bring it to the front.
    std::function<void()> bringToFront;
    /// Close as the main window's close does; its close checks may refuse.
    std::function<void()> requestClose;

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);

    QString name_;
    QLocalServer* server_ = nullptr;
};

/// What the starting copy does after the single-copy rule.
enum class StartupOutcome {
    StartNormally,  // create the windows and open the decks on the command line
    EndThisCopy,    // the running copy was brought forward; create no window
};

/// The single-copy rule, run before any window exists.
///
/// `programIniPath` is "kardomat.ini" in the program's folder: AllowMulti
/// (default 0) is read from it and IAmFirst written to it ("0" when a copy
/// runs, else "1"), whichever settings file the program later uses; both
/// values are also put in `app`. A file that cannot be written is left alone.
/// `args` are the command-line parameters after the program name.
///
/// With a copy running: AllowMulti 1 asks "Run Another Copy Of Kardomat?"
/// (Yes starts this copy too; No brings the running copy forward). Else a
/// studying copy is closed when a parameter that is not one of the switches
/// "/D" "/S" "/H" "/N" "/P" (compared with case) names an existing file, and
/// this copy starts to open it; a studying copy with no such parameter is
/// brought forward; a copy not studying gets the message "Cannot switch to a
/// new study deck ..." and is brought forward.
StartupOutcome applySingleCopyRule(const QString& serverName, const std::string& programIniPath,
                                   const std::vector<std::string>& args, UserInterface& ui, AppSettings& app,
                                   const SingleCopyTimeouts& timeouts = {});
