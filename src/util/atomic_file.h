#pragma once
// Whole-file reading and writing. A file the program rewrites whole (deck data
// file, records file, deck source file, settings file) is written to a
// temporary file in the same folder and renamed over the old one, so a crash or
// a full disk leaves either the old file or the new one, never half of one.

#include <optional>
#include <string>
#include <string_view>

/// The bytes of a file; nothing when it cannot be opened or read (also when it
/// is too large to be held in memory).
std::optional<std::string> readWholeFile(const std::string& path);

/// Replaces the file at `path` with `bytes`. A symbolic link is followed, so the
/// file it points to is replaced. An existing file keeps its permission bits; a
/// new one gets the usual permissions (0666 less the umask). Fails, leaving the
/// old file untouched, when the file exists but may not be written, when the
/// folder does not exist or may not be written, or when any write fails.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

/// Appends `bytes` to the file (created when missing). False when it fails.
bool appendToFile(const std::string& path, std::string_view bytes);
