#include "platform/qt_user_interface.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "util/file_names.h"
#include "util/folders.h"
#include "util/version.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(kProgramName));
    QApplication::setApplicationVersion(QString::fromUtf8(kProgramVersion));

    const std::optional<Folders> folders = locateFolders();
    if (!folders) {
        QMessageBox::critical(nullptr, QString::fromUtf8(kProgramTitle), QStringLiteral("Could Not Find Windows Directory"));
        return 1;
    }
    QtUserInterface ui;
    SystemClock clock;
    Program program(ui, clock, *folders, joinPath(folders->systemDir, "kardomat.ini"));
    TFMain window(&program);
    ui.setParentWidget(&window);
    window.show();
    // Decks named on the command line; the last one stays open.
    const QStringList args = QApplication::arguments().mid(1);
    for (const QString& arg : args)
        if (!arg.startsWith(QLatin1Char('/')) || arg.size() > 2) window.openDeck(arg.toStdString());
    return QApplication::exec();
}
