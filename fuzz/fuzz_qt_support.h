#pragma once
// The Qt fuzz targets run inside a QGuiApplication on the offscreen platform
// (fonts and image plugins as in the program), made once in
// LLVMFuzzerInitialize, defined here. Qt's warnings about damaged pictures are dropped:
// there is one for nearly every input.

#include <QGuiApplication>

#include <cstdlib>

namespace fuzz {

inline void startQt() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "kardomat-fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

}  // namespace fuzz

// Included by exactly one source file of each Qt target.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startQt();
    return 0;
}
