#include "session/recent_files.h"

#include "util/folders.h"
#include "util/text.h"

#include <vector>

std::string shortenedPath(int slotNumber, const std::string& path) {
    return shortenedDeckPath("&" + std::to_string(slotNumber) + "  " + path);
}

std::string shortenedDeckPath(const std::string& text) {
    const std::size_t nameStart = text.rfind('/');
    if (nameStart == std::string::npos) return text;
    // Ends of the segments before the file name, each just past its "/".
    std::vector<std::size_t> segmentEnds;
    for (std::size_t i = 0; i <= nameStart; ++i)
        if (text[i] == '/') segmentEnds.push_back(i + 1);
    if (segmentEnds.size() < 5) return text;
    return text.substr(0, segmentEnds[3]) + ".../" + text.substr(nameStart + 1);
}

std::string RecentFileList::keyOf(int index) { return "UsedFilePath" + std::to_string(index + 1); }

void RecentFileList::load() {
    // Take in what another copy may have written since; our own pending writes
    // go to disk first so that reading again loses nothing. While the file is
    // held in a batch (or cannot be written) the copy in memory is read as it is.
    ProfileFile& file = file_.file();
    file.flush();
    if (!file.hasPendingWrites()) file.reload();
    for (int i = 0; i < kSlots; ++i) slots_[i] = file_.readAppSetting(keyOf(i));
}

void RecentFileList::writeAll(bool includeEmpty) {
    for (int i = 0; i < kSlots; ++i)
        if (includeEmpty || !slots_[i].empty()) file_.writeAppSetting(keyOf(i), slots_[i]);
    // A settings file that cannot be written keeps the writes pending; the list
    // in memory is right for this run all the same.
    file_.flush();
}

void RecentFileList::addToTop(const std::string& path) {
    if (path.empty()) return;
    load();
    int from = kSlots - 1;  // not listed: everything moves down, the ninth drops off
    for (int i = 0; i < kSlots; ++i) {
        if (equalsNoCase(slots_[i], path)) {
            from = i;
            break;
        }
    }
    for (int i = from; i > 0; --i) slots_[i] = slots_[i - 1];
    slots_[0] = path;
    writeAll(false);
}

bool RecentFileList::remove(const std::string& path) {
    load();
    int found = -1;
    for (int i = 0; i < kSlots; ++i)
        if (slots_[i] == path) found = i;
    if (found < 0) return false;
    for (int i = found; i < kSlots - 1; ++i) slots_[i] = slots_[i + 1];
    slots_[kSlots - 1].clear();
    writeAll(true);
    return true;
}

void RecentFileList::clear() {
    for (std::string& slot : slots_) slot.clear();
    writeAll(true);
}

RecentMenu RecentFileList::rebuild() {
    load();
    RecentMenu menu;
    for (int i = 0; i < kSlots; ++i) {
        if (slots_[i].empty()) continue;
        menu.items[i] = {true, shortenedPath(i + 1, slots_[i]), slots_[i]};
        menu.showClear = true;
    }
    return menu;
}

std::optional<std::string> RecentFileList::choose(int slotNumber, UserInterface& ui) {
    if (slotNumber < 1 || slotNumber > kSlots) return std::nullopt;
    // The menu was built from the list as it was; another copy may have changed
    // it since, and the item opens what its slot holds now.
    load();
    const std::string path = slots_[slotNumber - 1];
    if (path.empty()) return std::nullopt;
    if (fileExists(path)) {
        addToTop(path);
        return path;
    }
    ui.messageBox("No .KDS File",
                  path + " No Longer Exists.  It Was Probably Chosen From The \"Previous Files\" List But Has " +
                      "Been Deleted Since Its Entry Onto The List.",
                  MessageIcon::Error, MessageButtons::Ok);
    remove(path);
    return std::nullopt;
}

bool RecentFileList::confirmClear(UserInterface& ui) {
    const MessageResult answer =
        ui.messageBox("Clear Previously Used Files List?",
                      "Are you sure you wish to clear all the entries from the Previously Used Files list?",
                      MessageIcon::Information, MessageButtons::YesNo);
    if (answer != MessageResult::Yes) return false;
    clear();
    return true;
}
