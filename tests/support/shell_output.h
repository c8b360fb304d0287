#pragma once
// Other programs a test looks at results with (Info-ZIP's unzip), run through
// the shell with fixed command lines the tests build themselves.

#include <cstdio>
#include <cstdlib>
#include <string>

/// Whether Info-ZIP's unzip is installed.
inline bool haveUnzip() { return std::system("command -v unzip > /dev/null 2>&1") == 0; }

/// What a shell command prints on its standard output.
inline std::string commandOutput(const std::string& command) {
    std::string out;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}
