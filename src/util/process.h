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

/// Starts `arguments[0]` (looked up on PATH when it holds no "/") with the
/// whole list as its arguments and returns at once, without waiting for it.
/// The program runs in a session of its own, with none of this program's open
/// files beyond standard input, output and error, and is never this program's
/// child (nothing is left to reap). True once it runs; false when it cannot
/// be started (no such program, not executable).
bool startDetached(const std::vector<std::string>& arguments);
