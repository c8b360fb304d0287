#pragma once
// The names of a deck's files: from the path of its source file (or of the
// archive the user opened) to its data file, the start of its pair files, its
// introduction and a student's records file; and the kind of deck a path names.

#include <optional>
#include <cstdint>
#include <string>
#include <string_view>

/// What kind of deck is open; set from the extension when a deck is opened.
enum class DeckKind { Source = 0, Test = 1, Packaged = 2 };

/// The kind of deck `path` names by its extension (the text from the last "."
/// of its file name, in any letter case): ".KDS" a source deck, ".KDT" a test
/// deck, ".KDZ" a packaged deck; nothing for any other extension.
std::optional<DeckKind> deckKindOf(const std::string& path);

/// The deck data file of a deck: its path with the last character replaced by
/// "D" when the one before is an upper-case "D", else by "d" (Spanish.KDS ->
/// Spanish.KDD, Spanish.kds -> Spanish.kdd).
std::string deckDataPath(const std::string& deckPath);

/// A deck's path without its last four characters (the dot and the
/// extension): the start of the names of its pair and per-student files.
std::string deckBasePath(const std::string& deckPath);

/// A deck's introduction file: its path with "INT" for the last three
/// characters, the file-name part in upper case ("" for a path too short).
std::string deckIntroPath(const std::string& deckPath);

/// The records file of student `id` (four characters) for the deck at
/// `deckPath`: <base><id>.KDD next to the deck, or with `storeLocal` in the
/// folder `localFolder` (the program's "Data" folder) under the deck's file
/// name: <local folder>/<deck file base><id>.KDD.
std::string studentRecordsPath(const std::string& deckPath, const std::string& id, bool storeLocal,
                               const std::string& localFolder);

/// The copy of a deck's data or records file at `path` kept in `statsFolder`
/// (the per-user KMStats folder) for a deck that cannot be written: the file's
/// name with a short hash of its whole folder before the extension
/// ("D.KDD" in /a becomes "D-1f0c3a9e.KDD"), so that decks of the same name in
/// different folders keep their records apart.
std::string statsCopyPath(const std::string& path, const std::string& statsFolder);

/// The journal of a close that writes several of a deck's files at once,
/// beside its records file: ".<records file name>.journal".
std::string deckJournalPath(const std::string& recordsPath);

/// The lock file held while the deck is open, beside its records file:
/// ".<records file name>.lock".
std::string deckLockPath(const std::string& recordsPath);

/// FNV-1a (32 bits) of a text: stable from run to run and from build to
/// build, for names made from a path.
std::uint32_t pathHash(std::string_view text);
