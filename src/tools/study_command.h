#pragma once
// `kardomat-deck study`: a study session in a terminal, reading its answers
// from standard input so that it can be scripted.

#include <cstdio>
#include <optional>
#include <string>

/// Studies the deck at `path` until the input ends or says "quit", then closes
/// the deck (writing the study records, as the program's close does).
/// The study goes to `out`, the program's messages and questions to `err`.
/// Returns the exit status: 0 when the deck was opened and its records were
/// written at the close, else 1.
/// `password` answers the password dialog of a packaged deck (--password).
int runStudyCommand(const std::string& path, const std::optional<std::string>& student, std::FILE* in,
                    std::FILE* out, std::FILE* err, const std::optional<std::string>& password = std::nullopt);
