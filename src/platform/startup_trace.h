#pragma once
// Start-up tracing. With KARDOMAT_TRACE_STARTUP set, the program writes two
// lines to standard error once a watched window has painted for the first
// time:
//
//     first_question_window_ms=<milliseconds from the start to that paint>
//     peak_memory_kb=<the process's peak resident memory (VmHWM) by then>
//
// The start is the moment main() began when the variable is "1". To count the
// loading of the program's libraries too, set it to the launch time as
// nanoseconds since the epoch (`KARDOMAT_TRACE_STARTUP=$(date +%s%N) kardomat
// DECK`); the start-up probe of the benchmarks does so.
//
// Header only, over Qt Core and Widgets, so that the bare reference window of
// the benchmarks measures itself with the same code and no more libraries.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>

namespace startup_trace {

inline long long realtimeNs() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

inline long long& originNs() {
    static long long origin = 0;
    return origin;
}

/// The peak resident memory of this process in kB (0 when unknown).
inline long peakMemoryKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

/// Call first thing in main(). Returns whether tracing is on.
inline bool begin() {
    const char* value = std::getenv("KARDOMAT_TRACE_STARTUP");
    if (!value || !*value) return false;
    const long long launch = std::strtoll(value, nullptr, 10);
    // Anything that is not a plausible launch time (after 2001) means "from main()".
    originNs() = launch > 1000000000000000000LL ? launch : realtimeNs();
    return true;
}

// Waits for the first paint of an object `isTarget` accepts, then prints the
// two lines (after the paint has finished) and removes itself.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(std::function<bool(QObject*)> isTarget, std::string label)
        : QObject(QCoreApplication::instance()), isTarget_(std::move(isTarget)), label_(std::move(label)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && isTarget_(watched)) {
            seen_ = true;
            QTimer::singleShot(0, this, [this] { report(); });
        }
        return false;
    }

private:
    void report() {
        const double ms = double(realtimeNs() - originNs()) / 1e6;
        std::fprintf(stderr, "%s_ms=%.1f\npeak_memory_kb=%ld\n", label_.c_str(), ms, peakMemoryKb());
        std::fflush(stderr);
        QCoreApplication::instance()->removeEventFilter(this);
        deleteLater();
    }

    std::function<bool(QObject*)> isTarget_;
    std::string label_;
    bool seen_ = false;
};

}  // namespace startup_trace
