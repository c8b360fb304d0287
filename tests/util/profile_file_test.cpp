/*
 * Tests ProfileFile, which holds an INI-style file in memory. Sections and keys are looked up
 * without regard to case. Writes stay pending, and later reads see them, until flush writes the
 * whole text back. A rewrite changes only the lines of written keys and puts new keys after a
 * section's settings but before its Q&A record lines. The tests also cover batches, appendLines,
 * clear, reload, line ends, byte-order marks, paths that cannot be read or written, and
 * AppProfile's view of the application settings, comparing each file with exact bytes.
 */
#include "util/app_profile.h"
#include "util/profile_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <random>

#include <sys/stat.h>

using namespace std::string_literals;

namespace {

// A deck with CR LF lines: a comment, a key before any section, a repeated key, a line without =,
// a number with trailing letters, signed numbers, an empty value, an empty key, Q&A record lines
// and a second section.
const char* const kSample =
    "; written by hand\r\n"
    "Orphan=1\r\n"
    "[kardomat]\r\n"
    "  Numerical =  1  \r\n"
    "Reverse=0\r\n"
    "CheckCase=1\r\n"
    "CheckCase=0\r\n"
    "garbage without equals\r\n"
    ";Commented=5\r\n"
    "Frequency=  12abc\r\n"
    "LowRange=-20\r\n"
    "HighRange=+7\r\n"
    "Empty=\r\n"
    "RangeName=Capitals of Europe\r\n"
    "=novalue\r\n"
    "Q&A1=20261201 1100 0 0 000000\r\n"
    "Q&A2=20261201 1100 0 0 000000\r\n"
    "[Other]\r\n"
    "OtherKey=9\r\n";

}  // namespace

TEST(ProfileFile, ReadsKeysAsTheSettingsRulesSay) {
    TempDir dir;
    const ProfileFile f(dir.write("deck.KDD", kSample));
    struct Case {
        const char* section;
        const char* key;
        int expected;
    } ints[] = {
        {"Kardomat", "Numerical", 1},     // blanks around key and value
        {"KARDOMAT", "numerical", 1},     // section and key without regard to case
        {"Kardomat", "CheckCase", 1},     // the first of equal keys wins
        {"Kardomat", "Frequency", 12},    // the leading number prefix
        {"Kardomat", "LowRange", -20},    // a sign
        {"Kardomat", "HighRange", 7},
        {"Kardomat", "RangeName", 0},     // not a number
        {"Kardomat", "Empty", 55},        // an empty value gives the default
        {"Kardomat", "Missing", 55},      // a missing key gives the default
        {"Kardomat", "Commented", 55},    // a comment is not a key
        {"Kardomat", "Orphan", 55},       // a key before any section belongs to none
        {"Kardomat", "OtherKey", 55},     // a key of another section
        {"Other", "OtherKey", 9},
        {"Missing", "Numerical", 55},
    };
    // The default 55 shows up exactly where no value is found for the key.
    for (const Case& c : ints) EXPECT_EQ(f.readInt(c.section, c.key, 55), c.expected) << c.section << "/" << c.key;

    EXPECT_EQ(f.readString("Kardomat", "RangeName", "x", 256), "Capitals of Europe");
    // The last argument caps the length: 8 cuts Capitals of Europe to Capitals.
    EXPECT_EQ(f.readString("Kardomat", "RangeName", "x", 8), "Capitals");
    EXPECT_EQ(f.readString("Kardomat", "Empty", "x", 256), "");
    EXPECT_EQ(f.readString("Kardomat", "Missing", "default", 256), "default");
    // The cap applies to the default as well: 3 leaves def.
    EXPECT_EQ(f.readString("Kardomat", "Missing", "default", 3), "def");
    // hasKey is true for a key whose value is empty.
    EXPECT_TRUE(f.hasKey("kardomat", "EMPTY"));
    EXPECT_FALSE(f.hasKey("kardomat", "Missing"));
}

TEST(ProfileFile, ReadsLfCrLfAndCrOnlyFilesAlike) {
    TempDir dir;
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        // Each line end is used on its own, and the last line has none, so reading must not depend
        // on a closing line end.
        const std::string text = std::string("[Kardomat]") + eol + "A=1" + eol + "B=two" + eol + "C=3";
        const ProfileFile f(dir.write("s.ini", text));
        EXPECT_EQ(f.readInt("Kardomat", "A", 0), 1);
        EXPECT_EQ(f.readString("Kardomat", "B", "", 10), "two");
        EXPECT_EQ(f.readInt("Kardomat", "C", 0), 3);  // last line without a line end
    }
}

TEST(ProfileFile, AByteOrderMarkDoesNotHideTheFirstSection) {
    TempDir dir;
    // A byte-order mark at the very front must not stop the first line from being read as a
    // section header.
    ProfileFile f(dir.write("s.ini", "\xEF\xBB\xBF[Kardomat]\r\nNoPriority=5\r\nQ&A1=x\r\n"));
    EXPECT_TRUE(f.hasKey("Kardomat", "NoPriority"));
    EXPECT_EQ(f.readInt("Kardomat", "NoPriority", 8), 5);
    f.writeInt("Kardomat", "Resume", 1);
    ASSERT_TRUE(f.flush());
    // The mark is dropped on rewrite, and Resume goes after NoPriority but before the Q&A1 record
    // line.
    EXPECT_EQ(dir.read("s.ini"), "[Kardomat]\r\nNoPriority=5\r\nResume=1\r\nQ&A1=x\r\n");
}

TEST(ProfileFile, ChangesOnlyTheLineOfTheKeyWritten) {
    TempDir dir;
    const std::string path = dir.write("deck.KDD", kSample);
    {
        ProfileFile f(path);
        // Section and key match without regard to case, but the file keeps its own spelling. Only
        // the first CheckCase line changes; the second CheckCase=0 stays.
        f.writeInt("KARDOMAT", "checkcase", 0);
        f.writeString("kardomat", "RangeName", "Rivers");
        EXPECT_TRUE(f.flush());
    }
    std::string expected = kSample;
    // 11 and 28 are the lengths of CheckCase=1 and RangeName=Capitals of Europe, the two lines
    // replaced.
    expected.replace(expected.find("CheckCase=1"), 11, "CheckCase=0");
    expected.replace(expected.find("RangeName=Capitals of Europe"), 28, "RangeName=Rivers");
    EXPECT_EQ(dir.read("deck.KDD"), expected);
}

TEST(ProfileFile, AddsNewKeysAfterTheSettingsAndBeforeTheRecordLines) {
    TempDir dir;
    const std::string path = dir.write("deck.KDD", kSample);
    {
        ProfileFile f(path);
        // The fourth argument is a minimum width: 0 in width 3 becomes two blanks and 0, 255 in
        // width 10 seven blanks and 255, and 123456 in width 3 is written whole.
        f.writeInt("Kardomat", "Center", 0, 3);
        f.writeInt("Kardomat", "QFontSize", 12, 4);
        f.writeInt("Kardomat", "QFontColor", 255, 10);
        f.writeInt("Kardomat", "Wide", 123456, 3);
        // Other is the last section, so Plain goes at the end of the file. The new section then
        // follows after an empty line.
        f.writeInt("Other", "Plain", -5);
        f.writeString("New Section", "Key", "v");
    }  // flushed when destroyed
    std::string expected = kSample;
    expected.insert(expected.find("Q&A1="),
                    "Center=  0\r\nQFontSize=  12\r\nQFontColor=       255\r\nWide=123456\r\n");
    expected += "Plain=-5\r\n\r\n[New Section]\r\nKey=v\r\n";
    EXPECT_EQ(dir.read("deck.KDD"), expected);

    // Padded values read back as their numbers, and the new section is found on reopening.
    const ProfileFile again(path);
    EXPECT_EQ(again.readInt("Kardomat", "Center", 9), 0);
    EXPECT_EQ(again.readInt("Kardomat", "QFontColor", 9), 255);
    EXPECT_EQ(again.readString("New Section", "Key", "", 10), "v");
}

TEST(ProfileFile, KeepsTheFilesLineEndsAndFinishesAnOpenLastLine) {
    TempDir dir;
    // LF lines with no line end after A=1: that line is finished with LF, and B follows with LF.
    const std::string path = dir.write("s.ini", "[Kardomat]\nA=1");
    ProfileFile f(path);
    f.writeInt("Kardomat", "B", 2);
    ASSERT_TRUE(f.flush());
    EXPECT_EQ(dir.read("s.ini"), "[Kardomat]\nA=1\nB=2\n");
}

TEST(ProfileFile, ANewFileGetsOneSectionWithCrLfLines) {
    TempDir dir;
    // The file does not exist yet, so the first write creates the Kardomat section with CR LF
    // lines.
    ProfileFile f(dir.file("kardomat.ini"));
    f.writeInt("Kardomat", "IAmFirst", 1);
    f.writeInt("Kardomat", "MainLeft", 10);
    f.writeString("Kardomat", "StartDIR", "");
    ASSERT_TRUE(f.flush());
    EXPECT_EQ(dir.read("kardomat.ini"), "[Kardomat]\r\nIAmFirst=1\r\nMainLeft=10\r\nStartDIR=\r\n");
}

TEST(ProfileFile, AValueCannotBreakIntoNewLines) {
    TempDir dir;
    ProfileFile f(dir.file("s.ini"));
    // The value is cut at its first line end, so no NoPriority line can appear in the file.
    f.writeString("Kardomat", "RangeName", "abc\r\nNoPriority=7");
    ASSERT_TRUE(f.flush());
    EXPECT_EQ(dir.read("s.ini"), "[Kardomat]\r\nRangeName=abc\r\n");
}

TEST(ProfileFile, PendingWritesReachTheDiskOnlyWhenFlushed) {
    TempDir dir;
    const std::string path = dir.write("s.ini", "[Kardomat]\r\nA=1\r\n");
    ProfileFile f(path);
    f.writeInt("Kardomat", "A", 2);
    EXPECT_TRUE(f.hasPendingWrites());
    EXPECT_EQ(f.readInt("Kardomat", "A", 0), 2);  // a value written is what a later read returns
    EXPECT_EQ(dir.read("s.ini"), "[Kardomat]\r\nA=1\r\n");
    EXPECT_TRUE(f.flush());
    EXPECT_FALSE(f.hasPendingWrites());
    EXPECT_EQ(dir.read("s.ini"), "[Kardomat]\r\nA=2\r\n");

    f.writeInt("Kardomat", "A", 3);
    // The file on disk still holds A=2 from the last flush, so that is what reload brings back.
    f.reload();  // drops the pending write
    EXPECT_EQ(f.readInt("Kardomat", "A", 0), 2);
}

TEST(ProfileFile, ABatchReachesTheDiskInOnePiece) {
    TempDir dir;
    const std::string old = "[Kardomat]\r\nNoPriority=  2\r\nQ&A1=old\r\n";
    const std::string path = dir.write("deck.KDD", old);
    ProfileFile f(path);
    // Between beginBatch and endBatch, flush and appendLines leave the disk untouched; endBatch
    // writes the result all at once.
    f.beginBatch();
    // clear empties the text, so the result holds only what is written after it.
    f.clear();
    f.writeInt("Kardomat", "NoPriority", 1, 3);
    EXPECT_TRUE(f.flush());
    EXPECT_TRUE(f.appendLines({"Q&A1=new"}));
    EXPECT_EQ(dir.read("deck.KDD"), old);  // nothing written in between
    EXPECT_TRUE(f.endBatch());
    EXPECT_EQ(dir.read("deck.KDD"), "[Kardomat]\r\nNoPriority=  1\r\nQ&A1=new\r\n");
}

TEST(ProfileFile, AppendedLinesComeAfterEverythingAndEmptyingStartsAfresh) {
    TempDir dir;
    const std::string path = dir.write("deck.KDD", "[Kardomat]\r\nLastDayUsed=20261201\r\nQ&A1=old\r\n");
    ProfileFile f(path);
    // Outside a batch, appendLines writes the pending settings and then the appended lines, and
    // leaves nothing pending.
    f.clear();
    f.writeInt("Kardomat", "NoPriority", 1, 3);
    f.writeInt("Kardomat", "LastDayUsed", 20261213);
    ASSERT_TRUE(f.appendLines({"Q&A1=one", "Q&A2=two"}));
    EXPECT_FALSE(f.hasPendingWrites());
    EXPECT_EQ(dir.read("deck.KDD"),
              "[Kardomat]\r\nNoPriority=  1\r\nLastDayUsed=20261213\r\nQ&A1=one\r\nQ&A2=two\r\n");
}

TEST(ProfileFile, AFileThatCannotBeWrittenOrReadIsLeftAlone) {
    TempDir dir;
    // No such folder: the write fails and stays pending.
    ProfileFile missing(dir.file("no/such/folder/s.ini"));
    missing.writeInt("Kardomat", "A", 1);
    // flush returns false and the write stays pending, so nothing is lost silently.
    EXPECT_FALSE(missing.flush());
    EXPECT_TRUE(missing.hasPendingWrites());
    missing.reload();

    // A "file" that is a folder: it reads as empty and is never replaced.
    const std::string folder = dir.file("records.KDD");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    dir.write("records.KDD/inside", "keep");
    ProfileFile f(folder);
    // A folder reads as an empty file, so the default 4 comes back.
    EXPECT_EQ(f.readInt("Kardomat", "A", 4), 4);
    f.writeInt("Kardomat", "A", 1);
    // Such a path is never replaced, so flush fails and the folder's content stays.
    EXPECT_FALSE(f.flush());
    f.reload();
    EXPECT_EQ(dir.read("records.KDD/inside"), "keep");

    // A file system nobody may write to.
    ProfileFile proc("/proc/kardomat-test.ini");
    proc.writeInt("Kardomat", "A", 1);
    EXPECT_FALSE(proc.flush());
    proc.reload();
}

TEST(ProfileFile, LongLinesAndNulBytesSurviveAWrite) {
    TempDir dir;
    // A 100000-character value, a NUL inside a value and binary bytes; the s suffix keeps the NUL
    // bytes in the strings.
    const std::string text =
        "[Kardomat]\r\nLong=" + std::string(100000, 'x') + "\r\nN=1\0two\r\n"s + "Bin=\0\0\x01\xff\r\n"s;
    const std::string path = dir.write("s.ini", text);
    ProfileFile f(path);
    // The cap of 256 cuts the long value, and N reads its leading number 1, with the NUL ending
    // it.
    EXPECT_EQ(f.readString("Kardomat", "Long", "", 256), std::string(256, 'x'));
    EXPECT_EQ(f.readInt("Kardomat", "N", 0), 1);
    f.writeInt("Kardomat", "Added", 5);
    ASSERT_TRUE(f.flush());
    const std::string after = dir.read("s.ini");
    // Every original byte stays; only the new line is added at the end, with the file's CR LF.
    std::string expected = text + "Added=5\r\n";
    EXPECT_EQ(after, expected);
}

TEST(ProfileFile, RandomBytesAreKeptWhenAKeyIsAdded) {
    TempDir dir;
    // A fixed seed gives every run the same 200 files.
    std::mt19937 rng(2026);
    for (int round = 0; round < 200; ++round) {
        // Each file has 0 to 399 bytes.
        std::string bytes(std::size_t(rng() % 400), '\0');
        // Bias towards the characters the parser cares about.
        const char special[] = "[]=;\r\n Q&A";
        // About one byte in three comes from the characters the parser treats specially, the rest
        // from all 256 values.
        for (char& b : bytes) b = (rng() % 3 == 0) ? special[rng() % (sizeof special - 1)] : char(rng() % 256);
        const std::string path = dir.write("r.ini", bytes);
        {
            ProfileFile f(path);
            // A key in its own section, which the parser has to find even after arbitrary bytes.
            f.writeInt("ZZ Test Section", "Added", round);
            ASSERT_TRUE(f.flush());
        }
        const std::string after = dir.read("r.ini");
        ASSERT_GE(after.size(), bytes.size());
        // All that was there is still there, in front, at most with a line end added.
        const bool endsOpen = !bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r';
        EXPECT_EQ(after.substr(0, bytes.size()), bytes) << "round " << round;
        if (endsOpen) {
            EXPECT_TRUE(after[bytes.size()] == '\r' || after[bytes.size()] == '\n');
        }
        const ProfileFile again(path);
        // The added key must read back whatever the random text in front of it holds.
        EXPECT_EQ(again.readInt("ZZ Test Section", "Added", -1), round);
    }
}

// A stored 30000 reads as AppProfile::kMissing, the same as a missing key. readAppSetting trims
// blanks and caps values at 256 characters.
TEST(AppProfile, MarksMissingIntegersWith30000AndWritesAbsoluteValues) {
    TempDir dir;
    const std::string path = dir.write("kardomat.ini",
                                       "[KARDOMAT]\r\nMainLeft=-20\r\nMainTop=30000\r\nMainSkin=  Blue Glow \r\n"
                                       "WFontName=" + std::string(300, 'a') + "\r\n");
    AppProfile app(path);
    EXPECT_EQ(app.readAppInt("MainLeft"), -20);
    EXPECT_EQ(app.readAppInt("MainTop"), AppProfile::kMissing);
    EXPECT_EQ(app.readAppInt("MainWidth"), AppProfile::kMissing);
    EXPECT_EQ(app.readAppSetting("mainskin"), "Blue Glow");
    EXPECT_EQ(app.readAppSetting("StartDIR"), "");
    EXPECT_EQ(app.readAppSetting("WFontName").size(), 256u);

    // A negative value is written as its absolute value: -20 is stored as 20.
    app.writeAppInt("MainLeft", -20);
    // Width 3 pads 1 to two blanks and 1.
    app.writeAppInt("AllowMulti", 1, 3);
    app.writeAppSetting("StartDIR", "/home/me/decks/");
    ASSERT_TRUE(app.flush());
    const std::string text = dir.read("kardomat.ini");
    EXPECT_NE(text.find("MainLeft=20\r\n"), std::string::npos);
    EXPECT_NE(text.find("AllowMulti=  1\r\n"), std::string::npos);
    EXPECT_NE(text.find("StartDIR=/home/me/decks/\r\n"), std::string::npos);
}

TEST(ProfileFile, ReadsTheSameAfterItsOwnRewrite) {
    // What a rewrite leaves must read as it did before: a value cut after a
    // blank, marks put in front twice, a lone CR before an empty LF line.
    struct Case {
        const char* name;
        std::string text;
        std::string written;  // the file after RangeName=after is written into [Kardomat]
    } cases[] = {
        {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF[Kardomat]\r\nNoPriority=5\r\n",
         "[Kardomat]\r\nNoPriority=5\r\nRangeName=after\r\n"},
        {"lone CR before an empty LF line", "[Kardomat]\rOther\n\n[Next]\n",
         "[Kardomat]\rOther\nRangeName=after\r\n\n[Next]\n"},
        {"empty line added after a lone CR", "[Next]\rX=1\r\n",
         "[Next]\rX=1\r\n\r[Kardomat]\rRangeName=after\r"},
    };
    // For each case: read NoPriority, write RangeName, flush, reopen, and check both the text and
    // that NoPriority still reads the same.
    for (const Case& c : cases) {
        TempDir dir;
        ProfileFile f(dir.write("s.ini", c.text));
        const std::string noPriority = f.readString("Kardomat", "NoPriority", "", 256);
        f.writeString("Kardomat", "RangeName", "after");
        ASSERT_TRUE(f.flush()) << c.name;
        EXPECT_EQ(dir.read("s.ini"), c.written) << c.name;
        ProfileFile again(dir.file("s.ini"));
        EXPECT_EQ(again.text(), c.written) << c.name;
        EXPECT_EQ(again.readString("Kardomat", "NoPriority", "", 256), noPriority) << c.name;
    }

    TempDir dir;
    ProfileFile f(dir.write("s.ini", "[Kardomat]\r\nWFontName=  Some Long Name  \r\n"));
    // The cap of 5 takes Some and a blank, and the blank is trimmed after the cut.
    EXPECT_EQ(f.readString("Kardomat", "WFontName", "", 5), "Some");  // not "Some "
}

TEST(ProfileFile, ReadsOddFilesByTheSameRules) {
    // Files as text editors and older versions leave them. `reads` lists, for
    // the keys A, B, NoPriority and Q&A1 of [Kardomat], the value read or "-"
    // for a missing key; `text` is the file as a rewrite would keep it, when
    // that is not `bytes` as they are.
    struct Case {
        const char* name;
        std::string bytes;
        std::string reads;
        const char* text = nullptr;
    } cases[] = {
        {"duplicate keys and record lines", "[Kardomat]\r\nA=1\r\na=2\r\nQ&A1=first\r\nQ&A1=second\r\n",
         "A=1 B=- NoPriority=- Q&A1=first"},
        {"blank lines", "\r\n[Kardomat]\r\n\r\nA=1\r\n \t \r\n\r\nB=2\r\n\r\n", "A=1 B=2 NoPriority=- Q&A1=-"},
        {"lone CR ends a line", "[Kardomat]\rA=1\rB=2", "A=1 B=2 NoPriority=- Q&A1=-"},
        {"CR CR LF: a lone CR, then an empty CR LF line", "[Kardomat]\r\r\nA=1\r\r\nB=2\n",
         "A=1 B=2 NoPriority=- Q&A1=-"},
        {"LF CR: an LF, then an empty line", "[Kardomat]\n\rA=1\n\rB=2", "A=1 B=2 NoPriority=- Q&A1=-"},
        {"keys in other sections and before any",
         "A=0\r\n[Other]\r\nA=1\r\n[Kardomat]\r\nB=2\r\n[Other]\r\nNoPriority=3\r\n[KARDOMAT]\r\nNoPriority=4\r\n",
         "A=- B=2 NoPriority=4 Q&A1=-"},
        {"lines without = and empty keys", "[Kardomat]\r\nA\r\n=1\r\n  = 2\r\nA=3\r\nQ&A1\r\n",
         "A=3 B=- NoPriority=- Q&A1=-"},
        {"leading and inner blanks", "  [ Kardomat ]  \r\n   A =  1 \r\n\tB\t=\t2\t\r\n No Priority=3\r\n",
         "A=1 B=2 NoPriority=- Q&A1=-"},
        {"comments", "[Kardomat]\r\n;A=1\r\n  ;B=2\r\nB=3\r\n", "A=- B=3 NoPriority=- Q&A1=-"},
        {"section header without its bracket, text after it", "[Kardomat\r\nA=1\r\n[Other] x\r\nB=2\r\n",
         "A=1 B=- NoPriority=- Q&A1=-"},
        {"empty section name", "[Kardomat]\r\n[]\r\nA=1\r\n[ ]\r\nB=2\r\n", "A=- B=- NoPriority=- Q&A1=-"},
        {"byte-order marks in front", "\xEF\xBB\xBF\xEF\xBB\xBF[Kardomat]\r\nA=1\r\n", "A=1 B=- NoPriority=- Q&A1=-",
         "[Kardomat]\r\nA=1\r\n"},
        {"a byte-order mark further on is text", "[Kardomat]\r\n\xEF\xBB\xBF" "A=1\r\nB=\xEF\xBB\xBF\r\n",
         "A=- B=\xEF\xBB\xBF NoPriority=- Q&A1=-"},
        {"a byte-order mark alone", "\xEF\xBB\xBF", "A=- B=- NoPriority=- Q&A1=-", ""},
        {"empty file", "", "A=- B=- NoPriority=- Q&A1=-"},
        {"line ends only", "\r\n\n\r\r\n", "A=- B=- NoPriority=- Q&A1=-"},
        {"NUL bytes", "[Kardomat]\r\nA=1\0x\r\nB\0=2\r\n"s, "A=1\0x B=- NoPriority=- Q&A1=-"s},
        {"value with = and ]", "[Kardomat]\r\nA==1]\r\nB= [x] \r\n", "A==1] B=[x] NoPriority=- Q&A1=-"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // A fresh file per case; text() and line reads must not depend on earlier cases.
        const ProfileFile f(dir.write("deck.KDD", c.bytes));
        std::string reads;
        for (const char* key : {"A", "B", "NoPriority", "Q&A1"}) {
            if (!reads.empty()) reads += ' ';
            reads += std::string(key) + "=" +
                     (f.hasKey("Kardomat", key) ? f.readString("Kardomat", key, "", 256) : std::string("-"));
        }
        EXPECT_EQ(reads, c.reads) << c.name;
        // text() is the file as a rewrite would keep it; for most cases that is the bytes
        // unchanged.
        EXPECT_EQ(f.text(), c.text ? std::string(c.text) : c.bytes) << c.name;
    }
}

TEST(ProfileFile, RewritesOddFilesKeepingEveryOtherLine) {
    // A key changed, a key added to [Kardomat] and one to a new section.
    struct Case {
        const char* name;
        std::string bytes;
        std::string written;
    } cases[] = {
        {"duplicate keys: the first changes", "[Kardomat]\r\nA=1\r\nA=2\r\nQ&A1=x\r\n",
         "[Kardomat]\r\nA=9\r\nA=2\r\nB=8\r\nQ&A1=x\r\n\r\n[New]\r\nC=7\r\n"},
        {"blanks around a changed key go", "[Kardomat]\n  A = 1 \n\n\nQ&A1=x\n",
         "[Kardomat]\nA=9\nB=8\n\n\nQ&A1=x\n\n[New]\nC=7\n"},
        {"lone CR", "[Kardomat]\rA=1\rQ&A1=x", "[Kardomat]\rA=9\rB=8\rQ&A1=x\r\r[New]\rC=7\r"},
        {"mixed ends: new lines take the first; a lone CR is not joined to a new LF", "[Kardomat]\nA=1\r\nQ&A1=x\r",
         "[Kardomat]\nA=9\r\nB=8\nQ&A1=x\r\r\n[New]\nC=7\n"},
        {"section met twice: new keys go to the first", "[Kardomat]\r\nX=1\r\n[Other]\r\n[Kardomat]\r\nA=1\r\n",
         "[Kardomat]\r\nX=1\r\nB=8\r\n[Other]\r\n[Kardomat]\r\nA=9\r\n\r\n[New]\r\nC=7\r\n"},
        {"no section yet", "A=1\r\n", "A=1\r\n\r\n[Kardomat]\r\nA=9\r\nB=8\r\n\r\n[New]\r\nC=7\r\n"},
        {"empty file", "", "[Kardomat]\r\nA=9\r\nB=8\r\n\r\n[New]\r\nC=7\r\n"},
        {"byte-order mark", "\xEF\xBB\xBF[Kardomat]\r\nA=1", "[Kardomat]\r\nA=9\r\nB=8\r\n\r\n[New]\r\nC=7\r\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        ProfileFile f(dir.write("deck.KDD", c.bytes));
        // Each case gets the same three writes: A changed, B added to Kardomat, and C added to a
        // new section New.
        f.writeInt("Kardomat", "A", 9);
        f.writeInt("Kardomat", "B", 8);
        f.writeInt("New", "C", 7);
        EXPECT_EQ(f.readInt("Kardomat", "A", 0), 9) << c.name;
        // text() already shows the pending writes before flush, and the file on disk must equal it
        // afterwards.
        EXPECT_EQ(f.text(), c.written) << c.name;
        ASSERT_TRUE(f.flush()) << c.name;
        EXPECT_EQ(dir.read("deck.KDD"), c.written) << c.name;
    }
}

TEST(ProfileFile, KeepsItsTextThroughManyWritesOfOneKey) {
    // A file held open for long (the application settings) and written again
    // and again reads and writes only what was written last.
    TempDir dir;
    ProfileFile f(dir.write("kardomat.ini", "[Kardomat]\r\n; note\r\nA=0\r\nB=  keep  \r\n"));
    // Odd i writes A and even i writes C, so after 5000 writes A holds 4999 and C 5000. B is never
    // written, so its line keeps its blanks.
    for (int i = 1; i <= 5000; ++i) f.writeString("Kardomat", i % 2 ? "A" : "C", std::to_string(i) + " value");
    EXPECT_EQ(f.readString("Kardomat", "A", "", 256), "4999 value");
    EXPECT_EQ(f.readString("Kardomat", "B", "", 256), "keep");
    // Each key keeps a single line, so thousands of writes do not make the text grow.
    EXPECT_EQ(f.text(), "[Kardomat]\r\n; note\r\nA=4999 value\r\nB=  keep  \r\nC=5000 value\r\n");
}

TEST(ProfileFile, ItsLinesAreThoseOfItsText) {
    // Random bytes, rich in line ends: the text is the file's bytes less the
    // marks in front, and the lines are that text cut at CR LF, LF or CR,
    // whether a key was looked for first or not.
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        // About one round in four starts with a byte-order mark.
        std::string bytes = rng() % 4 == 0 ? "\xEF\xBB\xBF" : "";
        // In rounds 1, 5, 9 and so on, the section and key A come first, so a lookup can find A
        // before the rest of the file is split into lines.
        if (round % 4 == 1) bytes += "[Kardomat]\rA=1\r\n";  // found before the rest is read
        // CR and LF are listed twice to make line ends frequent; the lone 0xEF starts a mark that
        // never ends up complete.
        const char special[] = "\r\n\r\n[]= ;Q&A\xEF";
        for (std::size_t n = rng() % 300; n > 0; --n)
            bytes += rng() % 2 ? special[rng() % (sizeof special - 1)] : char('a' + rng() % 26);
        TempDir dir;
        const ProfileFile f(dir.write("r.ini", bytes));
        // Lines are found as keys are looked for: a look first, in some rounds.
        if (round % 2) f.hasKey("Kardomat", round % 4 == 1 ? "A" : "Missing");
        std::string text = bytes;
        while (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
        ASSERT_EQ(f.text(), text) << "round " << round;

        std::vector<std::string> want;
        // Builds the expected lines: cut at the first CR or LF, step over 2 bytes for CR LF and 1
        // otherwise, and add no empty line after a final line end.
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find('\r', start), text.find('\n', start));
            want.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        }
        std::vector<std::string> got;
        // The lines the file reports are compared in order with those built above.
        for (std::size_t i = 0; i < f.lineCount(); ++i) got.emplace_back(f.line(i));
        EXPECT_EQ(got, want) << "round " << round;
    }
}

TEST(ProfileFile, EmptyingKeepsTheLineEndOfTheFile) {
    // A file emptied before anything was read from it: new lines end as its
    // first line end did.
    const std::pair<std::string, std::string> cases[] = {
        {"[Kardomat]\nA=1\r\n", "[Kardomat]\nB=2\n"},
        {"\xEF\xBB\xBFX\rY\n", "[Kardomat]\rB=2\r"},
        {"A=1\r\r\n", "[Kardomat]\rB=2\r"},
        {"\r\nA=1\n", "[Kardomat]\r\nB=2\r\n"},
        {"no line end", "[Kardomat]\r\nB=2\r\n"},
        {"", "[Kardomat]\r\nB=2\r\n"},
    };
    // Each file is cleared at once and then B is written; the new lines end like the file's first
    // line end, or with CR LF when it has none.
    for (const auto& [bytes, want] : cases) {
        TempDir dir;
        ProfileFile f(dir.write("deck.KDD", bytes));
        f.clear();
        f.writeInt("Kardomat", "B", 2);
        // After clear, A is gone from the in-memory text even before flush.
        EXPECT_FALSE(f.hasKey("Kardomat", "A"));
        ASSERT_TRUE(f.flush());
        EXPECT_EQ(dir.read("deck.KDD"), want) << bytes;
    }
    // One that cannot be read stays as it is, emptied or not.
    TempDir dir;
    const std::string folder = dir.file("records.KDD");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ProfileFile f(folder);
    f.clear();
    // A folder stays unreadable after clear, and flush refuses to replace it.
    EXPECT_TRUE(f.unreadable());
    f.writeInt("Kardomat", "B", 2);
    EXPECT_FALSE(f.flush());
}
