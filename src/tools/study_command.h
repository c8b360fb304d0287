#pragma once
// `kardomat-deck study`: a study session in a terminal, reading its answers
// from standard input so that it can be scripted; on a test deck (.KDT), the
// test taken in the terminal (tools/test_terminal.h).

#include <cstdio>
#include <optional>
#include <string>

class MonotonicClock;

/// What the study command was given.
struct StudyRequest {
    std::string deck;
    std::optional<std::string> student;   // --student: multi-user mode with this ID
    std::optional<std::string> password;  // --password: answers the password dialog of a packaged deck
    /// --first, --last, --id: who takes a test deck; they answer its test
    /// taker dialog. Required for a test deck, refused for any other.
    std::optional<std::string> firstName, lastName, studentId;
    /// Times a timed test; null: the system's steady clock.
    const MonotonicClock* clock = nullptr;
};

/// What keeps the request from being run, as a usage error ("" when
/// nothing): a test deck without --first, --last or --id (the missing ones
/// are named), or with --student; those options on another deck.
std::string studyRequestProblem(const StudyRequest& request);

/// Studies the deck until the input ends or says "quit", then closes the
/// deck (writing the study records, as the program's close does); a test
/// deck is taken until it ends and its results are stored.
/// The study goes to `out`, the program's messages and questions to `err`.
/// Returns the exit status: 0 when the deck was opened and its records (a
/// test: its result file) were written, else 1.
int runStudyCommand(const StudyRequest& request, std::FILE* in, std::FILE* out, std::FILE* err);
