#pragma once
// Where the program's files live, and file names without regard to case.
//
// The program creates its pair files, introduction files and unpacked files
// under upper-case names; only the file-name part is upper-cased, never the
// folders. Looking for an existing file matches the file name without regard
// to case inside its folder, so "SpanishQ3.jpg" is found for "SPANISHQ3.JPG".

#include <optional>
#include <string>

/// The program's folder (examples, skins, help, Data/, TEMP/KM below it) and the
/// per-user system folder (KMStats, TEMP/KM, the fallback settings file). Both
/// end with "/". Tests make their own; the program takes them from locateFolders.
struct Folders {
    std::string programDir;
    std::string systemDir;
};

/// The program's folder: $KARDOMAT_PROGRAM_DIR when set, else the folder of the
/// running executable.
std::string locateProgramFolder();
/// The system folder: $KARDOMAT_SYSTEM_DIR when set, else $XDG_DATA_HOME/kardomat,
/// else ~/.local/share/kardomat; created when missing. Nothing when it can
/// neither be found nor created.
std::optional<std::string> locateSystemFolder();

/// Both folders as the program finds them; nothing when the system folder can
/// neither be found nor created.
std::optional<Folders> locateFolders();

/// The two temporary folders packaged decks are unpacked into:
/// <system folder>/TEMP/KM and <program folder>/TEMP/KM.
std::string systemTempFolder(const Folders& folders);
std::string programTempFolder(const Folders& folders);

/// `path` with its file-name part in upper case (ASCII letters only).
std::string upperFileName(const std::string& path);

/// The existing file (or folder) that `path` names without regard to the case
/// of its file-name part: `path` itself when it exists, else the first entry of
/// its folder whose name equals the file name ignoring case (the entries are
/// compared in sorted order, so the choice is stable). Nothing when none exists.
std::optional<std::string> findNoCase(const std::string& path);
