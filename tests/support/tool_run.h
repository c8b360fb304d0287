#pragma once
// Runs kardomat-deck as a user runs it, for the tool's tests. The test target
// defines KARDOMAT_DECK_TOOL as the path of the built tool.

#include "support/temp_dir.h"

#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

struct ToolRun {
    int exitCode = -1;
    std::string out, err;
};

// Runs the tool with `args`, its output caught in files of `dir`; in the
// folder `cwd` when one is given.
inline ToolRun runTool(const TempDir& dir, const std::vector<std::string>& args, const std::string& input = "",
                const std::string& cwd = "") {
    std::vector<std::string> all{KARDOMAT_DECK_TOOL};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = dir.file("stdout"), err = dir.file("stderr");
    const std::string in = dir.write("stdin", input);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int i = ::open(in.c_str(), O_RDONLY);
        ::dup2(i, 0);
        ::dup2(o, 1);
        ::dup2(e, 2);
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
        ::alarm(60);  // a tool that hangs is killed, and the test fails instead of hanging too
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, dir.read("stdout"), dir.read("stderr")};
}

