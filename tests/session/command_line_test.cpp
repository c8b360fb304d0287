/*
 * Tests how command-line parameters are read. It checks which whole parameters act as switches,
 * which are left over as deck names, and how a deck parameter becomes the normalised path of an
 * existing file. It also checks how the bracketed copy number a browser cache adds to a file's
 * name is removed by renaming the file. Each test builds its files inside a TempDir, so only that
 * folder is touched.
 */
#include "session/command_line.h"

#include "support/temp_dir.h"
#include "util/folders.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// One row: the parameters, and the four switch values parseSwitches must report for them.
struct SwitchCase {
    std::vector<std::string> params;
    bool debug, noPromotion, noRetry, extended;
};

TEST(CommandLineSwitches, AreRecognisedWithoutRegardToCase) {
    // The rows show that case does not matter, that /S sets none of these four flags, and that
    // switches still count when mixed among deck names.
    const SwitchCase cases[] = {
        {{}, false, false, false, false},
        {{"/D"}, true, false, false, false},
        {{"/H"}, false, true, false, false},
        {{"/N"}, false, false, true, false},
        {{"/P"}, false, false, false, true},
        {{"/d", "/h", "/n", "/p"}, true, true, true, true},
        {{"/S", "/s"}, false, false, false, false},
        {{"deck.kds", "/p", "other.kds"}, false, false, false, true},
        // Only the whole parameter counts.
        {{"/DX", "D", "/", "-P", " /N"}, false, false, false, false},
    };
    for (const SwitchCase& c : cases) {
        const CommandLineSwitches s = parseSwitches(c.params);
        // The loop runs every row inside one test, so the trace prints the row's parameters beside
        // any failure.
        SCOPED_TRACE(testing::PrintToString(c.params));
        EXPECT_EQ(s.debugMessages, c.debug);
        EXPECT_EQ(s.noPromotion, c.noPromotion);
        EXPECT_EQ(s.noRetry, c.noRetry);
        EXPECT_EQ(s.extendedMode, c.extended);
    }
}

TEST(CommandLineDecks, SkipOnlyEmptyParametersAndUpperCaseSwitches) {
    // Only the empty parameter and the five upper-case switches are dropped. Lower-case switches
    // and the unknown /X pass through as deck names, in their order.
    const std::vector<std::string> params = {"", "/D", "/S", "/H", "/N", "/P", "/d", "a.kds", "/s", "b c.kdz", "/X"};
    EXPECT_EQ(deckParameters(params), (std::vector<std::string>{"/d", "a.kds", "/s", "b c.kdz", "/X"}));
    EXPECT_TRUE(deckParameters({"/D", "", "/P"}).empty());
}

TEST(CommandLineDecks, FirstExistingDeckIsFoundPastMissingOnes) {
    TempDir dir;
    const std::string first = dir.write("first.kds", "x");
    const std::string second = dir.write("second.kds", "x");
    // The missing file and the folder (dir.path()) are passed over. The first existing file wins
    // even though a second one exists.
    EXPECT_EQ(firstExistingDeckParameter({"/D", dir.file("gone.kds"), dir.path(), first, second}), first);
    // Switches and an empty parameter alone give no deck at all.
    EXPECT_EQ(firstExistingDeckParameter({"/D", "/P", ""}), std::nullopt);
    EXPECT_EQ(firstExistingDeckParameter({dir.file("gone.kds")}), std::nullopt);
}

TEST(LongPathName, IsTheNormalisedAbsolutePathOfAnExistingFile) {
    TempDir dir;
    const std::string deck = dir.write("deck.kds", "x");
    ASSERT_EQ(forceFolders(dir.file("sub")), "");
    // The relative form is taken from the test's working directory, so this case resolves against
    // wherever the test runs.
    const std::string relative = std::filesystem::relative(deck, std::filesystem::current_path()).string();

    // Dot segments and doubled slashes normalise away. Anything that is not an existing regular
    // file gives an empty string, and so does a name holding wildcard characters.
    const std::pair<std::string, std::string> cases[] = {
        {deck, deck},
        {dir.path() + "/sub/../deck.kds", deck},
        {dir.path() + "/./sub//../deck.kds", deck},
        {relative, deck},
        {dir.file("missing.kds"), ""},
        {dir.file("sub"), ""},  // a folder is no deck
        {dir.path() + "/de?k.kds", ""},
        {dir.path() + "/*.kds", ""},
        {"/" + deck, ""},  // "//...": a network path
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(longPathName(in), out) << in;
}

// A folder whose name holds "nternet", as browsers' cache folders do.
class BrowserCacheName : public testing::Test {
protected:
    // Creates the cache folder before each test, because put writes straight into it.
    void SetUp() override { ASSERT_EQ(forceFolders(cache), ""); }
    // Writes through dir's relative name and returns the same file's full path under cache.
    std::string put(const std::string& name, const std::string& bytes) {
        const std::string path = cache + "/" + name;
        dir.write("Temporary Internet Files/" + name, bytes);
        return path;
    }

    TempDir dir;
    // dir is declared before cache, so it is built first and cache can be derived from dir.file.
    std::string cache = dir.file("Temporary Internet Files");
};

TEST_F(BrowserCacheName, DropsTheCopyNumberOnDisk) {
    // Covers copy numbers of one and two digits.
    for (const std::string name : {"deck[1].kds", "deck[12].kds"}) {
        const std::string cached = put(name, "Q1=q$#$!A1=a");
        EXPECT_EQ(undoBrowserCacheName(cached), cache + "/deck.kds") << name;
        // The file is renamed, not copied: the cached name is gone and its bytes now sit in
        // deck.kds.
        EXPECT_FALSE(fileExists(cached));
        EXPECT_EQ(dir.read("Temporary Internet Files/deck.kds"), "Q1=q$#$!A1=a");
        // Removing deck.kds frees the target, so the next name's rename is not blocked by the one
        // before.
        std::filesystem::remove(cache + "/deck.kds");
    }
}

TEST_F(BrowserCacheName, NeverReplacesAnExistingDeck) {
    const std::string existing = put("deck.kds", "the user's own deck");
    const std::string cached = put("deck[1].kds", "downloaded copy");
    // With deck.kds already present, the input path comes back unchanged, and both files keep
    // their contents.
    EXPECT_EQ(undoBrowserCacheName(cached), cached);
    EXPECT_EQ(dir.read("Temporary Internet Files/deck.kds"), "the user's own deck");
    EXPECT_EQ(dir.read("Temporary Internet Files/deck[1].kds"), "downloaded copy");
}

TEST_F(BrowserCacheName, LeavesOtherNamesAlone) {
    // None of these has the form stem[digits].ext: a closing bracket without an opening one, a
    // non-digit, an empty stem, or no dot after the bracket.
    const std::string names[] = {"deck.kds", "notes].kds", "deck[x].kds", "[1].kds", "deck[1]kds"};
    for (const std::string& name : names) {
        const std::string path = put(name, "x");
        EXPECT_EQ(undoBrowserCacheName(path), path) << name;
        EXPECT_TRUE(fileExists(path)) << name;
    }
    // Without "nternet" in the path a bracketed number is part of the name.
    const std::string plain = dir.write("deck[1].kds", "x");
    EXPECT_EQ(undoBrowserCacheName(plain), plain);
    EXPECT_TRUE(fileExists(plain));
}

TEST_F(BrowserCacheName, ResolvingAParameterExpandsThenRenames) {
    const std::string cached = put("deck[2].kds", "x");
    // The ".." is resolved first, and only then is the copy number dropped. A missing file gives
    // an empty string.
    EXPECT_EQ(resolveDeckParameter(cache + "/../Temporary Internet Files/deck[2].kds"), cache + "/deck.kds");
    EXPECT_TRUE(fileExists(cache + "/deck.kds"));
    EXPECT_EQ(resolveDeckParameter(cache + "/missing[1].kds"), "");
}

}  // namespace
