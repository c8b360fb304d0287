// The floor for the start-up figures: a bare Qt window, measured with the same
// trace as the program (KARDOMAT_TRACE_STARTUP, see platform/startup_trace.h).
// It prints first_window_ms and peak_memory_kb once it has painted.

#include "platform/startup_trace.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    const bool trace = startup_trace::begin();
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Hello"));
    window.setObjectName(QStringLiteral("bareWindow"));
    if (trace)
        new startup_trace::FirstPaintWatch([&window](QObject* o) { return o == &window; }, "first_window");
    window.resize(320, 200);
    window.show();
    return QApplication::exec();
}
