#include "util/process.h"

#include "util/text_editor.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::vector<char*> argumentVector(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Reaps `pid`; its wait status, or nothing when it cannot be waited for.
bool waitFor(pid_t pid, int& status) {
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

}  // namespace

int runAndWait(const std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments.front().empty()) return -1;
    std::vector<char*> argv = argumentVector(arguments);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (!waitFor(pid, status)) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

bool startDetached(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return false;
    // Everything that allocates happens before the fork: between fork and
    // exec only async-signal-safe calls are made, as a program with threads
    // (the windows) requires.
    const std::string program = findProgram(arguments.front());
    if (program.empty()) return false;
    std::vector<char*> argv = argumentVector(arguments);

    // The program reports a failed exec through this pipe; a successful exec
    // closes it (close-on-exec), so the parent reads end-of-file.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return false;

    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        // The intermediate child starts the program and ends at once, so the
        // program is handed to init and never becomes a zombie of ours.
        ::close(report[0]);
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild != 0) {
            if (grandchild < 0) {
                const int error = errno;
                [[maybe_unused]] ssize_t n = ::write(report[1], &error, sizeof error);
            }
            ::_exit(0);
        }
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        // No open file of this program (a deck's lock among them) goes along.
        ::close_range(3, ~0u, CLOSE_RANGE_CLOEXEC);
        ::execve(program.c_str(), argv.data(), environ);
        const int error = errno;
        [[maybe_unused]] ssize_t n = ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }

    ::close(report[1]);
    int status = 0;
    waitFor(child, status);
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    return got == 0;
}
