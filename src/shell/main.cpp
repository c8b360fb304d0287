#include "platform/program_style.h"
#include "platform/qt_user_interface.h"
#include "platform/single_instance.h"
#include "platform/startup_trace.h"
#include "session/command_line.h"
#include "settings/app_settings_file.h"
#include "shell/main_window.h"
#include "state/program.h"
#include "util/atomic_file.h"
#include "util/file_names.h"
#include "util/folders.h"
#include "util/memory_hints.h"
#include "util/version.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

#include <exception>

namespace {

// Unhandled errors are shown in the standard error box and the program goes on.
class KardomatApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& error) {
            QMessageBox::critical(activeWindow(), QString::fromUtf8(kProgramTitle), QString::fromUtf8(error.what()));
        } catch (...) {
            QMessageBox::critical(activeWindow(), QString::fromUtf8(kProgramTitle),
                                  QStringLiteral("An unexpected error occurred."));
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    const bool traceStartup = startup_trace::begin();
    keepFreedDeckMemory();
    KardomatApplication app(argc, argv);
    if (traceStartup)
        new startup_trace::FirstPaintWatch([](QObject* o) { return o->inherits("QuestionWindow"); },
                                           "first_question_window");
    QApplication::setStyle(new ProgramStyle);
    QApplication::setApplicationName(QString::fromUtf8(kProgramName));
    QApplication::setApplicationVersion(QString::fromUtf8(kProgramVersion));
    std::vector<std::string> params;
    for (const QString& arg : QApplication::arguments().mid(1)) params.push_back(arg.toStdString());

    QtUserInterface ui;
    const std::optional<Folders> folders = locateFolders();
    // The single-copy rule runs before any window exists.
    const QString serverName = singleCopyServerName();
    if (folders) {
        AppSettings firstLook;
        if (applySingleCopyRule(serverName, appSettingsFileIn(folders->programDir), params, ui, firstLook) ==
            StartupOutcome::EndThisCopy)
            return 0;
    }
    const std::optional<std::string> settingsPath = locateAppSettingsFile(folders, ui);
    if (!folders || !settingsPath) return 1;

    SystemClock clock;
    Program program(ui, clock, *folders, *settingsPath);
    program.shell.switches = parseSwitches(params);
    readAppSettingsAtStartup(program.appFile, program.app, *folders, QDir::currentPath().toStdString());
    // A settings file that is there but cannot be read (not a regular file,
    // too large) is left alone, and the defaults are used meanwhile.
    if (const ProfileFile& settingsFile = program.appFile.file(); settingsFile.unreadable())
        ui.messageBox("Error",
                      fileReadErrorMessage(settingsFile.path(), settingsFile.readError()) +
                          "  Kardomat Uses Its Default Settings Until It Can Be Read.",
                      MessageIcon::Warning, MessageButtons::Ok);

    // Answers copies started later; it lives until the window has closed and
    // written the deck, which a copy that asked this one to close waits for.
    SingleCopyServer server(serverName);
    MainWindow::applySkinEarly(program);
    MainWindow window(&program);
    ui.setParentWidget(&window);
    server.isStudying = [&window] { return window.isStudying(); };
    server.bringToFront = [&window] { window.bringToFront(); };
    server.requestClose = [&window] { window.close(); };
    server.listen();
    window.applyStartupSettings();
    window.show();
    window.finishStartup(params);
    return QApplication::exec();
}
