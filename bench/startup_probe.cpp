// Starts a program RUNS times with KARDOMAT_TRACE_STARTUP set to the launch
// time, reads the start-up figures it prints to standard error (see
// platform/startup_trace.h), ends it, and prints the median and the best of
// them as name=value lines:
//
//     startup_probe RUNS PROGRAM [ARGUMENTS...]
//
// One unmeasured run goes first, so that every measured run finds the files in
// the page cache. Needs a display (run it under xvfb-run).

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Figures {
    double windowMs = 0;
    long peakKb = 0;
};

long long realtimeNs() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// One start: the figures, or nothing when the program ended or stayed silent
// for 60 seconds (the reason is on standard error).
std::optional<Figures> startOnce(char** command) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    const std::string launch = std::to_string(realtimeNs());
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        ::setenv("KARDOMAT_TRACE_STARTUP", launch.c_str(), 1);
        ::dup2(out[1], STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) ::dup2(null, STDOUT_FILENO);
        ::execvp(command[0], command);
        std::fprintf(stderr, "cannot start %s: %s\n", command[0], std::strerror(errno));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    std::optional<Figures> figures;
    const long long deadline = realtimeNs() + 60LL * 1000000000LL;
    while (!figures) {
        pollfd p{out[0], POLLIN, 0};
        const long long left = (deadline - realtimeNs()) / 1000000;
        if (left <= 0 || ::poll(&p, 1, int(left)) <= 0) break;
        char buffer[4096];
        const ssize_t got = ::read(out[0], buffer, sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, std::size_t(got));
        const auto window = text.find("_window_ms=");
        const auto peak = text.find("peak_memory_kb=");
        if (window != std::string::npos && peak != std::string::npos && text.find('\n', peak) != std::string::npos)
            figures = Figures{std::strtod(text.c_str() + window + 11, nullptr),
                              std::strtol(text.c_str() + peak + 15, nullptr, 10)};
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(out[0]);
    // The display server is still tidying up after the ended program: the
    // next start would wait for it.
    ::usleep(500000);
    if (!figures) std::fprintf(stderr, "no start-up figures from %s; it printed:\n%s\n", command[0], text.c_str());
    return figures;
}

template <typename T>
T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc >= 3 ? std::atoi(argv[1]) : 0;
    if (runs < 1) {
        std::fprintf(stderr, "usage: startup_probe RUNS PROGRAM [ARGUMENTS...]\n");
        return 1;
    }
    char** command = argv + 2;
    if (!startOnce(command)) return 1;
    std::vector<double> windows;
    std::vector<long> peaks;
    for (int run = 0; run < runs; ++run) {
        const std::optional<Figures> f = startOnce(command);
        if (!f) return 1;
        windows.push_back(f->windowMs);
        peaks.push_back(f->peakKb);
    }
    std::printf("window_median_ms=%.1f\nwindow_min_ms=%.1f\npeak_memory_median_kb=%ld\npeak_memory_max_kb=%ld\n",
                median(windows), *std::min_element(windows.begin(), windows.end()), median(peaks),
                *std::max_element(peaks.begin(), peaks.end()));
    return 0;
}
