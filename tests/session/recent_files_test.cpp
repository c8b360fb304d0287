/*
 * Tests the recently used files list: how a path becomes a numbered menu caption, and how
 * RecentFileList keeps up to nine paths in a Slots array that the fixture owns and the list fills.
 * The list stores the paths as UsedFilePath keys in an ini file through AppProfile, so tests can
 * check both the array and the file text. Each operation reads the file again first, so two lists
 * over one file see each other's changes. Choosing and clearing go through a ScriptedUi, which
 * records each message box and returns the answers a test queues.
 */
#include "session/recent_files.h"

#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "util/folders.h"

#include <gtest/gtest.h>

namespace {

// A caption is "&", the slot number, two spaces, then the path. Pieces are counted between
// slashes, including the empty one before a leading slash, and only the first four are kept before
// the last. For example, "/a/b/c/d/deck.kds" keeps "", a, b and c, turns d into "...", and keeps
// "deck.kds". Spaces and dots inside names do not split pieces.
TEST(ShortenedPath, KeepsFourSegmentsBeforeTheFileName) {
    const std::pair<std::string, std::string> cases[] = {
        {"deck.kds", "&1  deck.kds"},
        {"/deck.kds", "&1  /deck.kds"},
        {"/a/b/c/deck.kds", "&1  /a/b/c/deck.kds"},         // four segments: whole
        {"/a/b/c/d/deck.kds", "&1  /a/b/c/.../deck.kds"},   // five
        {"/home/ann/decks/old/spanish/verbs.kds", "&1  /home/ann/decks/.../verbs.kds"},
        {"/a/b/c/d/", "&1  /a/b/c/.../"},
        {"/a b/c.d/e/f/g h.kds", "&1  /a b/c.d/e/.../g h.kds"},
    };
    for (const auto& [path, caption] : cases) EXPECT_EQ(shortenedPath(1, path), caption) << path;
    EXPECT_EQ(shortenedPath(9, "/x/deck.kds"), "&9  /x/deck.kds");
}

// Members are built in declaration order, so dir exists before profile names a file inside it, and
// slots exists before list is given a reference to it.
class RecentFiles : public testing::Test {
protected:
    std::string ini() const { return dir.read("kardomat.ini"); }
    void addAll(std::initializer_list<const char*> paths) {
        for (const char* p : paths) list.addToTop(p);
    }
    // Puts the given paths at the front and leaves the other elements as empty strings, which is
    // how unfilled slots compare.
    RecentFileList::Slots expect(std::initializer_list<std::string> head) {
        RecentFileList::Slots s;
        std::copy(head.begin(), head.end(), s.begin());
        return s;
    }

    TempDir dir;
    AppProfile profile{dir.file("kardomat.ini")};
    RecentFileList::Slots slots;
    RecentFileList list{profile, slots};
    ScriptedUi ui;
};

// After adds, the file holds keys only up to the last filled slot, with CRLF line ends and no
// empty keys.
TEST_F(RecentFiles, AddPutsNewPathsOnTopAndWritesOnlyFilledSlots) {
    addAll({"/d/a.kds", "/d/b.kds", "/d/c.kds"});
    EXPECT_EQ(slots, expect({"/d/c.kds", "/d/b.kds", "/d/a.kds"}));
    EXPECT_EQ(ini(),
              "[Kardomat]\r\nUsedFilePath1=/d/c.kds\r\nUsedFilePath2=/d/b.kds\r\nUsedFilePath3=/d/a.kds\r\n");
}

// Moving the second of four entries to the top shifts only the entry above it down one place, so
// all four stay listed.
TEST_F(RecentFiles, AddMovesAListedPathWithoutDroppingAnything) {
    addAll({"/d/a.kds", "/d/b.kds", "/d/c.kds", "/d/e.kds"});
    // Found without regard to case; the new spelling is kept.
    list.addToTop("/D/B.KDS");
    EXPECT_EQ(slots, expect({"/D/B.KDS", "/d/e.kds", "/d/c.kds", "/d/a.kds"}));
    // Adding the path already on top leaves the order unchanged.
    list.addToTop("/D/B.KDS");
    EXPECT_EQ(slots, expect({"/D/B.KDS", "/d/e.kds", "/d/c.kds", "/d/a.kds"}));
}

TEST_F(RecentFiles, TheTenthDistinctPathDropsTheOldest) {
    addAll({"/1.kds", "/2.kds", "/3.kds", "/4.kds", "/5.kds", "/6.kds", "/7.kds", "/8.kds", "/9.kds"});
    // Nine adds fill every slot, and the first path added now sits at the last index.
    EXPECT_EQ(slots[8], "/1.kds");
    list.addToTop("/10.kds");
    EXPECT_EQ(slots, (RecentFileList::Slots{"/10.kds", "/9.kds", "/8.kds", "/7.kds", "/6.kds", "/5.kds", "/4.kds",
                                            "/3.kds", "/2.kds"}));
    // Moving the last entry up drops nothing.
    list.addToTop("/2.kds");
    EXPECT_EQ(slots[0], "/2.kds");
    EXPECT_EQ(slots[8], "/3.kds");
}

TEST_F(RecentFiles, AnEmptyPathIsNeverListed) {
    addAll({"/d/a.kds", ""});
    EXPECT_EQ(slots, expect({"/d/a.kds"}));
}

TEST_F(RecentFiles, RemoveComparesWithCaseAndWritesAllNineKeys) {
    addAll({"/d/a.kds", "/d/b.kds", "/d/c.kds"});
    // Unlike addToTop, remove matches letter case exactly, so the upper-case spelling returns
    // false and leaves the list alone.
    EXPECT_FALSE(list.remove("/D/B.KDS"));
    EXPECT_EQ(slots, expect({"/d/c.kds", "/d/b.kds", "/d/a.kds"}));

    EXPECT_TRUE(list.remove("/d/b.kds"));
    EXPECT_EQ(slots, expect({"/d/c.kds", "/d/a.kds"}));
    // After a removal, all nine keys are written, including the empty ones. A key that was emptied
    // by the shift is therefore cleared in the file and not left stale.
    EXPECT_EQ(ini(),
              "[Kardomat]\r\nUsedFilePath1=/d/c.kds\r\nUsedFilePath2=/d/a.kds\r\nUsedFilePath3=\r\n"
              "UsedFilePath4=\r\nUsedFilePath5=\r\nUsedFilePath6=\r\nUsedFilePath7=\r\nUsedFilePath8=\r\n"
              "UsedFilePath9=\r\n");
}

// With /x.kds in slots one and three, the entry in slot three is the one removed. /z.kds moves up,
// and the first /x.kds stays.
TEST_F(RecentFiles, RemoveTakesOutTheLastOfEqualEntries) {
    // A hand-edited file may list a path twice.
    dir.write("kardomat.ini", "[Kardomat]\nUsedFilePath1=/x.kds\nUsedFilePath2=/y.kds\nUsedFilePath3=/x.kds\n"
                              "UsedFilePath4=/z.kds\n");
    // The profile must reload to see the text written straight to the file.
    profile.file().reload();
    EXPECT_TRUE(list.remove("/x.kds"));
    EXPECT_EQ(slots, expect({"/x.kds", "/y.kds", "/z.kds"}));
}

TEST_F(RecentFiles, ListSurvivesARestartAndSeesOtherCopies) {
    addAll({"/d/a.kds", "/d/b.kds"});
    {
        // Another copy of the program, with its own view of the same file.
        AppProfile other(dir.file("kardomat.ini"));
        RecentFileList::Slots otherSlots;
        RecentFileList otherList(other, otherSlots);
        // load fills the second list from the file written by the first list.
        otherList.load();
        EXPECT_EQ(otherSlots, slots);
        otherList.addToTop("/d/c.kds");
    }
    // Every operation reads the file again first.
    const RecentMenu menu = list.rebuild();
    EXPECT_EQ(slots, expect({"/d/c.kds", "/d/b.kds", "/d/a.kds"}));
    EXPECT_EQ(menu.items[0].path, "/d/c.kds");
}

// The path is 301 characters, so only its first 256 survive a write and a load.
TEST_F(RecentFiles, PathsAreCutTo256Characters) {
    const std::string longPath = "/" + std::string(300, 'p');
    list.addToTop(longPath);
    list.load();
    EXPECT_EQ(slots[0], longPath.substr(0, 256));
}

// With nothing listed, the clear item and every item are hidden. Items for unfilled slots stay
// hidden with empty captions.
TEST_F(RecentFiles, MenuShowsFilledSlotsAndTheClearItem) {
    RecentMenu menu = list.rebuild();
    EXPECT_FALSE(menu.showClear);
    for (const RecentMenuItem& item : menu.items) EXPECT_FALSE(item.visible);

    addAll({"/a/b/c/d/e/old.kds", "/d/new.kds"});
    menu = list.rebuild();
    EXPECT_TRUE(menu.showClear);
    EXPECT_TRUE(menu.items[0].visible);
    EXPECT_EQ(menu.items[0].caption, "&1  /d/new.kds");
    EXPECT_EQ(menu.items[1].caption, "&2  /a/b/c/.../old.kds");
    EXPECT_EQ(menu.items[1].path, "/a/b/c/d/e/old.kds");
    EXPECT_FALSE(menu.items[2].visible);
    EXPECT_EQ(menu.items[2].caption, "");
}

// choose takes a one-based slot number. Slot 2 holds a real file, so it moves to the top and is
// returned without any message. Slots 0 and 10 are out of range and slot 5 is empty; each returns
// nullopt and shows nothing.
TEST_F(RecentFiles, ChoosingAnExistingDeckMovesItToTheTop) {
    const std::string deck = dir.write("deck.kds", "x");
    addAll({deck.c_str(), "/d/other.kds"});
    EXPECT_EQ(list.choose(2, ui), deck);
    EXPECT_EQ(slots, expect({deck, "/d/other.kds"}));
    EXPECT_TRUE(ui.calls().empty());
    EXPECT_EQ(list.choose(5, ui), std::nullopt);  // an empty slot
    EXPECT_EQ(list.choose(0, ui), std::nullopt);
    EXPECT_EQ(list.choose(10, ui), std::nullopt);
    EXPECT_TRUE(ui.calls().empty());
}

// A chosen path that does not exist gets an error box and is removed. After both entries are
// dropped, the list is empty and the clear item is hidden.
TEST_F(RecentFiles, ChoosingAMissingDeckReportsAndDropsIt) {
    const std::string gone = dir.file("gone.kds");
    addAll({gone.c_str(), "/d/other.kds"});
    EXPECT_EQ(list.choose(2, ui), std::nullopt);
    EXPECT_EQ(slots, expect({"/d/other.kds"}));
    EXPECT_EQ(list.choose(1, ui), std::nullopt);  // "/d/other.kds" does not exist either
    const std::string tail =
        " No Longer Exists.  It Was Probably Chosen From The \"Previous Files\" List But Has "
        "Been Deleted Since Its Entry Onto The List.";
    EXPECT_EQ(ui.calls(), (std::vector<UiCall>{messageBoxCall("No .KDS File", gone + tail, MessageIcon::Error),
                                               messageBoxCall("No .KDS File", "/d/other.kds" + tail, MessageIcon::Error)}));
    EXPECT_EQ(slots, RecentFileList::Slots{});
    EXPECT_FALSE(list.rebuild().showClear);
}

TEST_F(RecentFiles, ClearAsksFirst) {
    addAll({"/d/a.kds", "/d/b.kds"});
    const UiCall question =
        messageBoxCall("Clear Previously Used Files List?",
                       "Are you sure you wish to clear all the entries from the Previously Used Files list?",
                       MessageIcon::Information, MessageButtons::YesNo);

    // The first confirmation is answered No, which keeps both entries. The second is answered Yes,
    // which empties the slots and writes the empty keys to the file, as the reload confirms.
    ui.answer(MessageResult::No);
    EXPECT_FALSE(list.confirmClear(ui));
    EXPECT_EQ(slots, expect({"/d/b.kds", "/d/a.kds"}));

    ui.answer(MessageResult::Yes);
    EXPECT_TRUE(list.confirmClear(ui));
    EXPECT_EQ(ui.calls(), (std::vector<UiCall>{question, question}));
    EXPECT_EQ(slots, RecentFileList::Slots{});
    list.load();
    EXPECT_EQ(slots, RecentFileList::Slots{});
    EXPECT_NE(ini().find("UsedFilePath9=\r\n"), std::string::npos);
}

}  // namespace
