/*
 * Checks the source-file checks: looksLikeText decides whether bytes read as text, holdsQuestion
 * and withoutByteOrderMark look for a question key, and inspectSourceFile combines them on a real
 * file. The expected results show that text detection weighs odd lines against good lines rather
 * than rejecting a file for one bad byte. The text check covers only the first kTextCheckBytes,
 * while the search for a question covers the whole file. The file tests use a temporary directory,
 * overwriting one deck file for each case.
 */
#include "deck/source_check.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include <sys/stat.h>

namespace {

using namespace std::string_literals;

// `size` bytes of seeded noise, as a compressed picture or an archive holds.
std::string noise(std::size_t size, unsigned seed) {
    // Each character takes the low eight bits of one draw, so a given seed always yields the same
    // bytes and a failing case can be rerun.
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = char(random() & 0xFF);
    return bytes;
}

// Comment lines filling more than the part the text check reads.
std::string longComment() {
    // The loop stops only once the text is longer than kTextCheckBytes, so anything appended lands
    // wholly outside the part the text check reads.
    std::string text;
    while (text.size() <= kTextCheckBytes) text += "; a deck author's long introduction to the deck\r\n";
    return text;
}

}  // namespace

TEST(SourceCheck, TellsTextFromOtherBytes) {
    const struct Case {
        const char* name;
        std::string bytes;
        bool fileGoesOn;
        bool text;
    } cases[] = {
        {"nothing", "", false, true},
        {"only line ends and blanks", "\r\n\r\n  \n\r", false, true},
        {"a Windows-1252 deck, an accent in every line", "Q1=Caf\xE9\r\nA1=\xC0 la cr\xE8me \x80 5\r\n", false, true},
        {"a UTF-8 deck with a byte-order mark", "\xEF\xBB\xBFQ1=Caf\xC3\xA9\r\nA1=Cr\xC3\xA8me\r\n", false, true},
        // 0x81 is undefined in Windows-1252, but this is valid UTF-8 ("Ł").
        {"UTF-8 characters holding undefined Windows-1252 bytes", "Q1=\xC5\x81\xC3\xB3""d\xC5\xBA\r\nA1=\xC5\x81\r\n",
         false, true},
        {"tab and form feed", "Q1=a\tb\r\n\f\r\nA1=c\r\n", false, true},
        {"one stray undefined byte", "Q1=a\r\nA1=b\x81\xE9\r\nQ2=c\r\nA2=d\r\n", false, true},
        {"one stray NUL", "Q1=a\r\nA1=b\0c\r\nQ2=c\r\nA2=d\r\n"s, false, true},
        {"an old end-of-file mark", "Q1=a\r\nA1=b\r\n\x1A", false, true},
        {"as many odd lines as text lines", "Q1=a\r\n\x01\r\n", false, true},
        {"more odd lines than text lines", "Q1=a\r\n\x01\r\n\x02\r\n", false, false},
        {"valid in neither encoding", "\x81\xE9\x90\r\n", false, false},
        {"DEL", "Q1=\x7F\r\nA1=\x7F\r\n", false, false},
        {"NULs without a line end", std::string(100, '\0'), true, false},
        {"UTF-16", "\xFF\xFEQ\0001\000=\000a\000\r\000\n\000A\0001\000=\000b\000\r\000\n\000"s, false, false},
        {"a PNG picture's start", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x18\0\0\0\x18\x08\x02\0\0\0"s + noise(4000, 1),
         true, false},
        {"noise", noise(kTextCheckBytes, 2), true, false},
        // The last line stops inside a character: counted only when the file ends there.
        {"a cut character where the file goes on", "\x01\r\n\xC5\x81\r\n\xC5\x81\xC5", true, true},
        {"the same where the file ends", "\x01\r\n\xC5\x81\r\n\xC5\x81\xC5", false, false},
    };
    // fileGoesOn marks the bytes as the cut-off start of a longer file, and the last two cases
    // turn on it. With the file going on, the cut last line is dropped, leaving one odd line
    // against one UTF-8 line, a tie that counts as text. When the file ends there, the cut line
    // counts as odd, two against one.
    for (const Case& c : cases) EXPECT_EQ(looksLikeText(c.bytes, c.fileGoesOn), c.text) << c.name;

    // One byte at every place of a long line, which is read eight bytes at a time.
    for (const char odd : {'\0', '\x01', '\x0B', '\x1F', '\x7F', '\x81', '\x9D'}) {
        // 24 bytes are three eight-byte blocks, so the odd byte visits every place of every block.
        // A single odd line with no text line must fail, and the same place holding 0xE9 must
        // pass.
        for (std::size_t at = 0; at < 24; ++at) {
            std::string line(24, 'x');
            line[at] = odd;
            EXPECT_FALSE(looksLikeText(line, false)) << int(static_cast<unsigned char>(odd)) << " at " << at;
            line[at] = '\xE9';  // a Windows-1252 letter
            EXPECT_TRUE(looksLikeText(line, false)) << "e acute at " << at;
        }
    }
    // Every printable ASCII character in one line, plus tab and form feed, must be taken as text.
    EXPECT_TRUE(looksLikeText(" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
                              "abcdefghijklmnopqrstuvwxyz{|}~\t\f",
                              false));
}

TEST(SourceCheck, FindsAQuestionWhereTheLoaderFindsAPair) {
    EXPECT_TRUE(holdsQuestion("Q1=a\r\nA1=b\r\n"));
    EXPECT_TRUE(holdsQuestion("[Kardomat]\nIntroAudio=\nq7=a"));
    EXPECT_FALSE(holdsQuestion(""));
    // A commented-out question, an answer without a question and a question key without a number
    // do not count as a question.
    EXPECT_FALSE(holdsQuestion("[Kardomat]\r\nIntroAudio=\r\n;Q1=a comment\r\nA1=an answer alone\r\nQ=\r\n"));
    // Only a leading byte-order mark is removed; text without one comes back unchanged.
    EXPECT_EQ(withoutByteOrderMark("\xEF\xBB\xBFQ1=a"), "Q1=a");
    EXPECT_EQ(withoutByteOrderMark("Q1=a"), "Q1=a");
}

TEST(SourceCheck, LooksAtTheStartOfAFileAndAtTheWholeOnlyWhenItMust) {
    TempDir dir;
    const struct Case {
        const char* name;
        std::string bytes;
        SourceContents contents;
    } cases[] = {
        {"a deck", "[Kardomat]\r\nQ1=a\r\nA1=b\r\n", SourceContents::Deck},
        {"a deck behind a byte-order mark", "\xEF\xBB\xBFQ1=a\r\nA1=b\r\n", SourceContents::Deck},
        {"an empty file", "", SourceContents::NoPairs},
        {"text without a question", "[Kardomat]\r\nIntroAudio=\r\nMy notes\r\n", SourceContents::NoPairs},
        {"noise", noise(3 * kTextCheckBytes, 3), SourceContents::NotText},
        {"the first question after the part the text check reads", longComment() + "Q1=a\r\nA1=b\r\n",
         SourceContents::Deck},
        {"no question in a long text", longComment() + "A1=b\r\n", SourceContents::NoPairs},
        // Only the start is checked for text, so that a big deck opens as fast as before.
        {"a deck with noise behind the part checked", longComment() + "Q1=a\r\n" + noise(kTextCheckBytes, 4),
         SourceContents::Deck},
    };
    // Every case writes to the same DECK.KDS, so only the current case's bytes are inspected.
    for (const Case& c : cases)
        EXPECT_EQ(inspectSourceFile(dir.write("DECK.KDS", c.bytes)), c.contents) << c.name;

    EXPECT_EQ(inspectSourceFile(dir.file("MISSING.KDS")), SourceContents::Unreadable);
    // Opening a FIFO for reading blocks until a writer appears, so this case also checks that a
    // pipe is reported as Unreadable without the test hanging.
    ASSERT_EQ(::mkfifo(dir.file("PIPE.KDS").c_str(), 0644), 0);
    EXPECT_EQ(inspectSourceFile(dir.file("PIPE.KDS")), SourceContents::Unreadable);
}
