#pragma once
// Starting other programs. Never through a shell: the program and its
// arguments are passed as a list, so no file or deck name can change what runs.

#include <string>
#include <vector>

/// Starts `arguments[0]` (looked up on PATH when it holds no "/") with the
/// whole list as its arguments, waits without a time limit until it ends and
/// returns its exit code (128 + the signal number when a signal ended it);
/// -1 when it cannot be started.
int runAndWait(const std::vector<std::string>& arguments);
