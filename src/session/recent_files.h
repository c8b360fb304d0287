#pragma once
// (No member or parameter is called "slots": Qt defines that word as a macro.)
// The recent file list: up to nine deck paths, most recent first, kept in the
// application settings file as UsedFilePath1 .. UsedFilePath9.
//
// Every operation reads the nine keys from the file again first, so that
// several copies of the program see each other's changes, and puts what it
// changes on disk at once. The slots in memory are the caller's (normally
// `AppSettings::UsedFilePath`), so the rest of the program sees the same list.

#include "util/app_profile.h"
#include "util/user_interface.h"

#include <array>
#include <optional>
#include <string>

/// The caption of a recent-file menu item: "&", the slot number (1..9), two
/// blanks and the path, so that the digit is the item's access key. When the
/// part before the file name falls into five or more segments, each ending in
/// "/" (the first holding "&", the number, the blanks and the root), only the
/// first four are kept, followed by ".../" and the file name.
std::string shortenedPath(int slotNumber, const std::string& path);

/// The same shortening of a bare path (no "&" and number before it): the
/// segments fall alike, since the prefix only lengthens the first one.
std::string shortenedDeckPath(const std::string& path);

/// One item of the recent files menu.
struct RecentMenuItem {
    bool visible = false;  // false for an empty slot: the item is hidden
    std::string caption;   // shortenedPath of the slot; empty when hidden
    std::string path;      // the deck path the item opens; empty when hidden
};

/// What the recent files menu shows: items 1 to 9 (index 0 is slot 1), and
/// whether "Clear Used File List" with its two separators is shown (when any
/// item is).
struct RecentMenu {
    std::array<RecentMenuItem, 9> items;
    bool showClear = false;
};

class RecentFileList {
public:
    static constexpr int kSlots = 9;
    using Slots = std::array<std::string, kSlots>;

    /// `file` is the application settings file; `entries` the list in memory
    /// (index 0 is slot 1, an empty text an empty slot). Both must outlive the list.
    RecentFileList(AppProfile& file, Slots& entries) : file_(file), slots_(entries) {}

    /// Reads slots 1 to 9 from the file; a missing key is an empty slot. Paths
    /// are cut to 256 characters.
    void load();
    const Slots& entries() const { return slots_; }

    /// Puts `path` into slot 1. A slot holding the same path without regard to
    /// case is taken out first (the entries above it move down one); otherwise
    /// every entry moves down and the ninth drops off. Only non-empty slots are
    /// written. An empty path changes nothing.
    void addToTop(const std::string& path);

    /// Takes out the last slot equal to `path` (with case); the slots after it
    /// move up and slot 9 becomes empty. All nine keys are written, empty ones
    /// as empty values. False when the path is not listed (nothing changes).
    bool remove(const std::string& path);

    /// Empties all nine slots and writes them as empty values.
    void clear();

    /// Loads the list and returns what the recent files menu shows.
    RecentMenu rebuild();

    /// The user chose menu item `slotNumber` (1..9); the caller has closed the
    /// open deck already. When the slot's file exists it goes to the top of the
    /// list and is returned for opening (the caller sets startNewRun and opens
    /// it, then rebuilds the menu). Otherwise the "No .KDS File" error is shown,
    /// the entry leaves the list, and nothing is returned; the caller rebuilds
    /// the menu. Nothing, and no message, for an empty slot or a number out of range.
    std::optional<std::string> choose(int slotNumber, UserInterface& ui);

    /// Asks "Clear Previously Used Files List?" and on Yes empties the list.
    /// True when the list was cleared (the caller rebuilds the menu).
    bool confirmClear(UserInterface& ui);

private:
    /// The key of slot `index` (0-based): "UsedFilePath1" .. "UsedFilePath9".
    static std::string keyOf(int index);
    void writeAll(bool includeEmpty);

    AppProfile& file_;
    Slots& slots_;
};
