#include "shell/main_window.h"

#include "util/version.h"

#include <QMenuBar>

TFMain::TFMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName("TFMain");
    setWindowTitle(QString::fromUtf8(kProgramTitle));
    // The default size of a fresh settings file (MainWidth 600, MainHeight 240).
    resize(600, 240);
    menuBar()->setNativeMenuBar(false);
}
