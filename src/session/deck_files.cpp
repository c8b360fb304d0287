/*
 * Implements the New and Save As file commands as plain file operations. createNewDeck and
 * chooseSaveAsTarget loop on the injected dialog until a path passes their checks or the user
 * cancels, and each refusal is reported through the UserInterface. copyDeckFileSet then mirrors
 * the current deck's companion files onto the target. It finds each source without regard to
 * letter case and deletes any target file whose source is missing. Whole files are written with
 * writeFileAtomically.
 */
#include "session/deck_files.h"

#include "deck/pair_editing.h"
#include "deck/pair_text.h"
#include "session/deck_opening.h"
#include "util/atomic_file.h"
#include "util/file_names.h"
#include "util/folders.h"
#include "util/text.h"
#include "util/user_interface.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

constexpr const char* kCrLf = "\r\n";

// Whether a new file can be made in the folder of `path` (a bare file name
// is in the current folder).
bool folderWritableFor(const std::string& path) {
    const std::string folder = folderOf(path);
    // An empty folder, from a bare name such as "deck.kds", is tested as ".".
    return isFolderWritable(folder.empty() ? "." : folder);
}

// A name without any "." (the folders included) is given the deck extension.
std::string withDeckExtension(std::string path) {
    // Any dot counts, even one in a folder name: "my.decks/words" gets no extension and is then
    // refused by createNewDeck's extension check.
    if (path.find('.') == std::string::npos) path += ".kds";
    return path;
}

bool hasDeckExtension(const std::string& path) {
    const std::string name = fileNameOf(path);
    // rfind takes the last dot, so "deck.old.kds" passes and "deck.kds.bak" does not. The
    // comparison ignores case, so ".Kds" also passes.
    const std::size_t dot = name.rfind('.');
    return dot != std::string::npos && equalsNoCase(std::string_view(name).substr(dot), ".KDS");
}

std::string writeProtectedText(const std::string& path, const char* what) {
    return path + " Would Be Located On A Write-Protected Or Read-Only Disk (Perhaps a CDROM)." + what;
}

// Copies one file over another; false when it could not be read or written.
bool copyOver(const std::string& from, const std::string& to) {
    const std::optional<std::string> bytes = readWholeFile(from);
    // The whole file is read into memory and written in one call. An unreadable source gives false
    // and leaves the target untouched.
    return bytes && writeFileAtomically(to, *bytes);
}

void removeFile(const std::string& path) {
    std::error_code error;
    // The error_code overload keeps a missing file or a refused delete from throwing, and the
    // failure is dropped.
    std::filesystem::remove(path, error);
}

// The per-student records files of a deck: <base> + four characters + ".kdd".
std::vector<std::string> studentFiles(const std::string& deckPath) {
    std::vector<std::string> found;
    // Only the file-name part of the base is compared, because the directory entries give bare
    // names.
    const std::string base = fileNameOf(deckBasePath(deckPath));
    const std::string folder = folderOf(deckPath);
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // base.size() + 8 leaves room for four characters and ".kdd". With base "words", only
        // 13-character regular files such as "wordsAB12.kdd" are tested. A directory error ends
        // the scan quietly.
        if (name.size() != base.size() + 8 || !it->is_regular_file(error)) continue;
        if (equalsNoCase(std::string_view(name).substr(0, base.size()), base) &&
            equalsNoCase(std::string_view(name).substr(name.size() - 4), ".kdd"))
            found.push_back(name);
    }
    // Sorting makes the later copies follow name order rather than the directory listing's order.
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

std::string newDeckText() {
    std::string text;
    // The adjacent literals join into a single Q1 line, so the text has seven lines in all.
    for (const char* line : {"[Kardomat]",
                             "Q1=This is the first dummy question in the newly-created .KDS file.  Each new file is "
                             "initially created with three rudimentary Q&A pairs to comply with internal Kardomat "
                             "requirements.^ ^Simply overwrite the first three pairs with your own desired Questions "
                             "and Answers and then continue to add to the file using the Insert function. ",
                             "A1=First dummy answer", "Q2=Second dummy question", "A2=Second dummy answer",
                             "Q3=Third dummy question", "A3=Third dummy answer"})
        text.append(line).append(kCrLf);
    return text;
}

std::optional<std::string> createNewDeck(UserInterface& ui, const ChooseFile& choose) {
    for (;;) {
        const std::optional<std::string> chosen = choose();
        if (!chosen) return std::nullopt;
        const std::string path = withDeckExtension(*chosen);
        // The write-protection warning appears at once, but the refusal waits so the name checks
        // below can still run. A message from one of those checks then ends the loop instead of
        // asking again.
        const bool writable = folderWritableFor(path);
        if (!writable)
            ui.messageBox("Write-Protected Disk Warning",
                          writeProtectedText(path, " New Files Cannot Be Written To Read-Only Media."),
                          MessageIcon::Information, MessageButtons::Ok);
        if (fileExists(path) || folderExists(path)) {
            const MessageResult r =
                ui.messageBox("File Already Exists",
                              "Creating A New File With The Same Name And Path As An Existing File Is Not Allowed.",
                              MessageIcon::Error, MessageButtons::OkCancel);
            // With an unwritable folder, even OK ends the command.
            if (r == MessageResult::Cancel || !writable) return std::nullopt;
            continue;
        }
        if (!hasDeckExtension(path)) {
            const MessageResult r = ui.messageBox("Invalid .KDS Extension",
                                                  "Creating A New File With A Non-.KDS Extension Is Not Allowed.",
                                                  MessageIcon::Error, MessageButtons::OkCancel);
            if (r == MessageResult::Cancel || !writable) return std::nullopt;
            continue;
        }
        // Passing every name check does not rescue an unwritable folder, and its warning has
        // already been shown.
        if (!writable) return std::nullopt;
        if (!writeFileAtomically(path, newDeckText())) {
            // The folder passed its test but the file could not be written.
            ui.messageBox("Write-Protected Disk Warning",
                          writeProtectedText(path, " New Files Cannot Be Written To Read-Only Media."),
                          MessageIcon::Information, MessageButtons::Ok);
            return std::nullopt;
        }
        return path;
    }
}

SaveAsTarget chooseSaveAsTarget(UserInterface& ui, const ChooseFile& choose, const std::string& current) {
    for (;;) {
        const std::optional<std::string> chosen = choose();
        if (!chosen) return {};
        const std::string path = withDeckExtension(*chosen);
        if (!folderWritableFor(path)) {
            ui.messageBox("Write-Protected Disk Warning",
                          writeProtectedText(path, " Files Cannot Be Saved To Read-Only Media."),
                          MessageIcon::Information, MessageButtons::Ok);
            return {};
        }
        // The paths are compared as text, so "./deck.kds" against "deck.kds" is not SamePath and
        // goes the Copy way.
        if (path == current) return {SaveAsAction::SamePath, path};
        if (fileExists(path)) {
            const MessageResult r = ui.messageBox(
                "Replace Existing File?",
                "The .KDS File " + path + " Already Exists.  Replace The Contents Of" +
                    " This File (And Update Its Companion .KDD, .INT And .RTF Files) With" + " The Current File - " +
                    current + "??",
                MessageIcon::Question, MessageButtons::YesNoCancel);
            // No returns to the dialog, and Cancel or a closed box ends the command. Only Yes
            // deletes the existing deck's files before the copy.
            if (r == MessageResult::No) continue;
            if (r != MessageResult::Yes) return {};
            deleteDeckFiles(path);
        }
        return {SaveAsAction::Copy, path};
    }
}

void copyDeckFileSet(UserInterface& ui, const std::string& current, const std::string& target, int pairCount) {
    // The deck file is copied under the target name exactly as given, and a failure here is not
    // reported.
    copyOver(current, target);
    // The data file as opening names it, so that the copy finds its settings
    // and records on a file system that tells letter cases apart.
    if (std::optional<std::string> data = findNoCase(deckDataPath(current))) copyOver(*data, deckDataPath(target));

    // When the source lacks a file, the target's file of that name is deleted, so leftover files
    // of an earlier deck with that name do not attach to the copy's pairs.
    const auto copyOrClear = [](const std::string& from, const std::string& to) {
        if (std::optional<std::string> source = findNoCase(from)) {
            copyOver(*source, to);
        } else if (std::optional<std::string> stale = findNoCase(to)) {
            removeFile(*stale);
        }
    };
    copyOrClear(deckIntroPath(current), deckIntroPath(target));
    // Each pair tries two sides times three extensions, so a 100-pair deck makes 600 attempts.
    for (int n = 1; n <= pairCount; ++n)
        for (char side : {'Q', 'A'})
            for (const char* ext : {"RTF", "WAV", "JPG"})
                copyOrClear(pairFileName(current, side, n, ext), pairFileName(target, side, n, ext));

    const std::vector<std::string> students = studentFiles(current);
    // With no student files, the question is never asked.
    if (students.empty()) return;
    const MessageResult copy = ui.messageBox(
        "Copy Multi-user .KDD Files?",
        "The .KDS File " + current + " Has Companion Multi-user .KDD Files Containing Statistics For These" +
            " Users. Do You Want To Copy These Files Over To The Newly-named File Set?",
        MessageIcon::Question, MessageButtons::YesNo);
    if (copy != MessageResult::Yes) return;
    const std::string base = fileNameOf(deckBasePath(current));
    for (const std::string& name : students) {
        // The four characters after the base are carried over: with base "words", "wordsAB12.kdd"
        // is copied to the target base plus "AB12.KDD".
        const std::string id = name.substr(base.size(), 4);
        copyOver(folderOf(current) + name, deckBasePath(target) + id + ".KDD");
    }
}
