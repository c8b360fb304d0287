#pragma once
// The program's command line: the start-up switches and the deck paths.
//
// Parameters are the arguments after the program's name, in order. A switch
// sets its flag whatever its letter case ("/d" turns on debugMessages), but
// only the upper-case forms are passed over when deck paths are taken, so "/d"
// is also tried as a deck path.

#include "state/shell_state.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The flags of the switches "/D", "/H", "/N" and "/P" among `params`, each
/// recognised without regard to case; "/S" is recognised and sets nothing.
/// Anything else is ignored here. All flags are false when none is given.
CommandLineSwitches parseSwitches(const std::vector<std::string>& params);

/// Whether a parameter is passed over when deck paths are taken: it is empty,
/// or it equals "/D", "/S", "/H", "/N" or "/P" exactly (with case).
bool isSkippedParameter(std::string_view param);

/// The parameters that name decks, in command-line order: all those that
/// `isSkippedParameter` does not pass over. They are opened one after another.
std::vector<std::string> deckParameters(const std::vector<std::string>& params);

/// For the single-copy rule: the first deck parameter that names an existing
/// file; nothing when there is none (only switches, or paths that do not exist).
std::optional<std::string> firstExistingDeckParameter(const std::vector<std::string>& params);

/// The long form of a deck path: the absolute path with "." and ".." steps
/// resolved and no doubled "/", as the file system names it. Empty when the
/// path does not name an existing file (a folder does not count), or when it
/// is a network path (beginning with "//") or holds a wildcard ("*" or "?").
/// Symbolic links are kept as they are, so a deck's companion files are looked
/// for next to the name the user gave.
std::string longPathName(const std::string& path);

/// A deck saved from a web browser's cache carries a bracketed copy number
/// before its extension ("deck[1].kds"). When `longPath` holds "nternet" and
/// its file name holds "[n]." (n one or more digits), the file is renamed on
/// disk to the name without the bracketed number ("deck.kds") and the new path
/// is returned. In every other case, and when the rename cannot be done (a
/// file of the new name already exists, which is never replaced, or the folder
/// cannot be written), `longPath` is returned unchanged.
std::string undoBrowserCacheName(const std::string& longPath);

/// What the shell opens for one deck parameter: its long form with the browser
/// cache rename done. Empty when the parameter names no usable file; opening
/// the empty path then reports the failure.
std::string resolveDeckParameter(const std::string& param);
