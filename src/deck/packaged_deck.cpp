#include "deck/packaged_deck.h"

#include "deck/zip_archive.h"
#include "settings/deck_settings.h"
#include "util/atomic_file.h"
#include "util/file_names.h"
#include "util/folders.h"
#include "util/text.h"
#include "util/user_interface.h"

#include <cstdlib>
#include <limits>
#include <optional>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

constexpr std::uint64_t kRoomMargin = 1000000;

// The temporary folder made (with its parents), when it is a real folder of
// this user's: another user's folder, or a link, is not written into.
bool usableTempFolder(const std::string& folder) {
    if (!forceFolders(folder).empty()) return false;
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    return st.st_uid == ::geteuid();
}

// A new private folder (0700) below `parent` for this opening.
std::optional<std::string> privateFolder(const std::string& parent) {
    std::string pattern = joinPath(parent, "deck-XXXXXX");
    if (!::mkdtemp(pattern.data())) return std::nullopt;
    return pattern + "/";
}

std::optional<std::uint64_t> freeBytes(const std::string& folder) {
    struct statvfs fs {};
    if (::statvfs(folder.c_str(), &fs) != 0) return std::nullopt;
    return std::uint64_t(fs.f_bavail) * fs.f_frsize;
}

// The last part of an entry name.
std::string lastPart(const std::string& name) {
    const auto slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The entry holding the deck source file: the archive's name with "S" for its
// last letter, without regard to case; else the archive's only .KDS.
std::optional<std::string> sourceEntry(const std::vector<ZipEntry>& entries, const std::string& archivePath) {
    std::string wanted = fileNameOf(archivePath);
    if (!wanted.empty()) wanted.back() = 'S';
    std::vector<std::string> sources;
    for (const ZipEntry& e : entries) {
        if (e.kind != ZipEntry::Kind::File) continue;
        if (equalsNoCase(e.name, wanted)) return e.name;
        const std::string name = lastPart(e.name);
        if (name.size() > 4 && equalsNoCase(name.substr(name.size() - 4), ".KDS")) sources.push_back(e.name);
    }
    if (sources.size() == 1) return sources.front();
    return std::nullopt;
}

void cannotLoad(UserInterface& ui, const std::string& text) {
    ui.messageBox("Cannot Load File", text, MessageIcon::Warning, MessageButtons::Ok);
}

// Reads the deck source entry with `password`: true when it read cleanly and
// is not empty.
bool opensWith(const std::string& archive, const std::string& entry, const std::string& password) {
    const ZipRead read = readZipEntry(archive, entry, password);
    return read.result == ZipResult::Ok && !read.bytes.empty();
}

}  // namespace

void reportWrongPassword(UserInterface& ui, const std::string& path) {
    cannotLoad(ui, "The File " + path + " Cannot Be Loaded. The Password Entered Is Not Correct.");
}

void reportUnsafeEntry(UserInterface& ui, const std::string& path, const std::string& entry) {
    cannotLoad(ui, "The File " + path + " Cannot Be Loaded. Its Entry " + entry + " Would Be Unpacked Outside Its Folder.");
}

void removeUnpackFolder(Deck& deck) {
    if (deck.unpackFolder.empty()) return;
    deleteTree(deck.unpackFolder);
    deck.unpackFolder.clear();
}

bool unpackDeck(Deck& deck, DeckSettings& settings, const UnpackRequest& request, UserInterface& ui,
                bool& recordsTaken) {
    recordsTaken = false;
    const std::string& path = deck.openedPath;
    settings.UseGraphicsDIR = 0;
    settings.UseSoundDIR = 0;

    std::optional<std::string> folder;
    for (const std::string& temp : {request.systemTemp, request.programTemp})
        if (!folder && !temp.empty() && usableTempFolder(temp)) folder = privateFolder(temp);
    if (!folder) {
        ui.showMessage("Cannot Unpack " + path);
        return false;
    }
    deck.unpackFolder = *folder;
    const auto fail = [&deck] {
        removeUnpackFolder(deck);
        return false;
    };

    const std::optional<std::vector<ZipEntry>> entries = listZipEntries(path);
    if (!entries) {
        ui.showMessage("An Error Occurred Opening " + path);
        return fail();
    }
    std::uint64_t total = 0;
    for (const ZipEntry& e : *entries) {
        if (e.size > std::numeric_limits<std::uint64_t>::max() - total) {
            total = std::numeric_limits<std::uint64_t>::max();
            break;
        }
        total += e.size;
    }
    const std::optional<std::uint64_t> room = freeBytes(*folder);
    if (!room || *room < total || *room - total < kRoomMargin) {
        ui.showMessage("There Is Not Enough Room On The C Drive To Open " + path);
        return fail();
    }

    // Looked up before any password is asked for: a renamed archive still
    // opens, and one without a deck says so instead of blaming the password.
    const std::optional<std::string> entry = sourceEntry(*entries, path);
    if (!entry) {
        cannotLoad(ui, "The File " + path + " Cannot Be Loaded. It Holds No Kardomat Deck (.KDS) File.");
        return fail();
    }

    std::optional<std::string> password;
    if (!request.packagePassword.empty() && opensWith(path, *entry, request.packagePassword))
        password = request.packagePassword;
    if (!password) {
        const std::optional<std::string> typed = ui.passwordBox("File Password", "Please Enter The Password For This File");
        if (!typed) return fail();  // cancelled: nothing more is said
        if (!opensWith(path, *entry, *typed)) {
            reportWrongPassword(ui, path);
            return fail();
        }
        password = *typed;
    }

    const ZipExtraction unpacked = extractZip(path, *password, *folder, *room - std::min(*room, kRoomMargin));
    switch (unpacked.result) {
        case ZipResult::Ok:
            break;
        case ZipResult::UnsafeName:
            reportUnsafeEntry(ui, path, unpacked.entry);
            return fail();
        case ZipResult::TooLarge:
            ui.showMessage("There Is Not Enough Room On The C Drive To Open " + path);
            return fail();
        default:
            ui.showMessage("An Error Occurred Opening " + path);
            return fail();
    }

    // The packaged study records: taken when the deck has none of its own yet
    // (or its records start afresh); the packaged copy goes only once copied.
    std::string records = *entry;
    records.replace(records.size() - 3, 3, "KDG");
    if (const std::optional<std::string> packaged = request.takeRecords ? findNoCase(*folder + records) : std::nullopt) {
        if (!fileExists(deck.recordsPath) || request.resetRecordsOnOpen) {
            const FileReadResult read = readFile(*packaged);
            if (read.ok() && writeFileAtomically(deck.recordsPath, read.bytes)) {
                std::remove(packaged->c_str());
                recordsTaken = true;
            }
        }
    }

    deck.sourcePath = *folder + *entry;
    return true;
}
