// The command-line tool, run as a user runs it.
#include "util/atomic_file.h"
#include "util/encoding.h"
#include "util/folders.h"

#include "support/temp_dir.h"
#include "support/tool_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include <fcntl.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Splits on '\n' and drops any text after the last newline, so "a\nb" gives only {"a"}. Tool
// output that ends in a newline loses nothing.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    return out;
}

// Reads a file from the KARDOMAT_FIXTURES folder, which is set at build time.
std::string fixture(const std::string& name) {
    return readWholeFile(std::string(KARDOMAT_FIXTURES) + "/" + name).value();
}

// Today as the tool sees it, YYYYMMDD.
std::string today() {
    // Uses local time, not UTC, so the date matches the one the tool compares with near midnight.
    // The buffer has 9 bytes: 8 digits plus the terminating NUL.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[9];
    std::strftime(text, sizeof text, "%Y%m%d", &local);
    return text;
}

// A study-record line: reviewed on `date` at 12:00, in `box`, with
// `correctTotal` right answers and the pair id `id`.
std::string recordLine(int pair, const std::string& date, int box, int correctTotal, const std::string& id) {
    // 59 bytes hold the 58-character field plus NUL. The layout is: date at 0–7, box at 10,
    // correctTotal right-aligned in 11–14 (42 becomes "  42"), then the pair id in the two %8s
    // slots. Tests below read the same offsets from the data files the tool writes.
    char fields[59];
    std::snprintf(fields, sizeof fields, "%8s 0%1d%4d 0 0000120000%8s120000%8s       0", date.c_str(), box,
                  correctTotal, date.c_str(), id.c_str());
    return "Q&A" + std::to_string(pair) + "=" + fields;
}

// The part of a data file from its first record line on.
std::string recordsOf(const std::string& data) {
    // Returns an empty string when the data file has no record line, so a comparison with expected
    // records then fails instead of throwing.
    const auto at = data.find("Q&A1=");
    return at == std::string::npos ? std::string() : data.substr(at);
}

}  // namespace

// Dump prints one header line, one settings line and one line per pair. capitals.KDS has 5 pairs,
// so 2 + 5 lines are expected.
TEST(KardomatDeckTool, DumpsWhatTheProgramLoadsWithoutWritingAnything) {
    TempDir dir;
    const std::string deck = dir.write("CAPITALS.KDS", fixture("capitals.KDS"));
    const ToolRun run = runTool(dir, {"dump", deck});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto out = lines(run.out);
    ASSERT_EQ(out.size(), 2u + 5u);
    EXPECT_EQ(out[0], "{\"deck\":\"" + deck +
                          "\",\"pairCount\":5,\"loadResult\":\"Ok\",\"encoding\":\"UTF-8\",\"introAudio\":\"\"}");
    EXPECT_EQ(out[1].rfind("{\"settings\":{\"Center\":\"0\",", 0), 0u);
    EXPECT_NE(out[1].find("\"NoPriority\":\"1\""), std::string::npos);
    // Every line, including the one holding the 'é' and the escaped CR/LF and quotes, must be
    // valid UTF-8 JSON text.
    for (const std::string& l : out) EXPECT_TRUE(isValidUtf8(l));

    EXPECT_NE(out[2].find("\"category\":\"Europe\",\"question\":{\"text\":\"What is the capital of France?\","
                          "\"category\":\"Europe\",\"hints\":[\"It lies on the Seine\"]"),
              std::string::npos)
        << out[2];
    EXPECT_NE(out[3].find("\"choices\":[\"Madrid\",\"Rome\",\"Lisbon\"]"), std::string::npos) << out[3];
    EXPECT_NE(out[3].find("\"answerKey\":\"2\""), std::string::npos) << out[3];
    EXPECT_NE(out[4].find("\"fillIn\":true"), std::string::npos) << out[4];
    EXPECT_NE(out[5].find("\"answerKey\":\"30\""), std::string::npos) << out[5];
    EXPECT_NE(out[6].find("\"text\":\"Caf\xc3\xa9 au lait is French\\r\\nfor \\\"coffee with milk\\\".\""),
              std::string::npos)
        << out[6];
    EXPECT_NE(out[6].find("\"text\":\"Yes, 100% sure\""), std::string::npos) << out[6];
    EXPECT_NE(out[6].find("\"record\":{\"lastReviewDate\":"), std::string::npos);

    // Nothing was written next to the deck.
    EXPECT_FALSE(fileExists(dir.file("CAPITALS.KDD")));
    EXPECT_EQ(dir.read("CAPITALS.KDS"), fixture("capitals.KDS"));
}

// Check exits 0 only when no pair has an error. The summary line counts pairs and pairs with
// errors.
TEST(KardomatDeckTool, ChecksEveryPairWithTheProgramsMessages) {
    TempDir dir;
    const std::string good = dir.write("CAPITALS.KDS", fixture("capitals.KDS"));
    const ToolRun ok = runTool(dir, {"check", good});
    EXPECT_EQ(ok.exitCode, 0) << ok.out << ok.err;
    EXPECT_EQ(ok.out, "5 pairs, 0 with errors\n");

    const std::string bad = dir.write("BAD.KDS", fixture("bad_tags.KDS"));
    // A data file with settings is placed beside the bad deck. The last assertion shows that check
    // reads it but never rewrites it.
    const std::string data = dir.write("BAD.KDD", "[Kardomat]\r\nNoPriority=  1\r\nHighRange=  3\r\n");
    const ToolRun run = runTool(dir, {"check", bad});
    EXPECT_EQ(run.exitCode, 1);
    const auto out = lines(run.out);
    // Three error lines plus the summary. The lines helper keeps the summary only because the
    // output ends in a newline.
    ASSERT_EQ(out.size(), 4u) << run.out;
    EXPECT_EQ(out[0],
              "pair 1 question: Too Many Hints Or Comments: Kardomat Has Found More Than Three Hints In Question     "
              "1.  Please Limit The Hints Or Comments To Three. ");
    EXPECT_EQ(out[1],
              "pair 2 answer: Invalid Multiple Choice Answer Number: The Indicated Multiple Choice Answer Number For "
              "Answer   2 Did Not Have A Corresponding Choice In The Question Section. ");
    EXPECT_EQ(out[2].rfind("pair 3 question: Unidentified Tag Encountered: Kardomat Has Found An Unreadable Tag In "
                           "Question     3.  A Tag Is Any Sequence",
                           0),
              0u);
    // Pairs with errors are counted once each, so 4 pairs give 3 with errors.
    EXPECT_EQ(out[3], "4 pairs, 3 with errors");
    EXPECT_EQ(dir.read("BAD.KDD"), "[Kardomat]\r\nNoPriority=  1\r\nHighRange=  3\r\n");
}

TEST(KardomatDeckTool, ReportsWhatItCannotDo) {
    TempDir dir;
    // A missing deck is a runtime failure (1). A missing argument, an unknown command or an
    // unknown option is a usage error (2).
    EXPECT_EQ(runTool(dir, {"dump", dir.file("MISSING.KDS")}).exitCode, 1);
    EXPECT_EQ(runTool(dir, {"dump"}).exitCode, 2);
    EXPECT_EQ(runTool(dir, {"frobnicate", "x"}).exitCode, 2);
    EXPECT_EQ(runTool(dir, {"check", "--bogus", "x"}).exitCode, 2);

    // Questions are answered No unless --yes is given.
    const std::string deck =
        dir.write("LONG.KDS", "Q1=" + std::string(1100, 'q') + "\r\nA1=" + std::string(1100, 'a') + "\r\n");
    const std::string settings = "[Kardomat]\r\nNoPriority=  1\r\nTwoKLimit=  1\r\n";
    dir.write("LONG.KDD", settings);
    // Without --yes the tool prints the question, answers it [No] on standard error, and fails.
    const ToolRun no = runTool(dir, {"dump", deck});
    EXPECT_EQ(no.exitCode, 1);
    EXPECT_NE(no.err.find("Kardomat v9.1: Cannot Load This File. Q&A Pair 1 Exceeds The Currently-set Character Limit"),
              std::string::npos)
        << no.err;
    EXPECT_NE(no.err.find(" [No]\n"), std::string::npos);
    EXPECT_NE(no.err.find("Kardomat v9.1: The Q&A Pair 1 Exceeds"), std::string::npos);
    // With --yes the question is answered [Yes], but the data file on disk must still hold the
    // original settings.
    const ToolRun yes = runTool(dir, {"dump", "--yes", deck});
    EXPECT_NE(yes.err.find(" [Yes]\n"), std::string::npos);
    EXPECT_EQ(dir.read("LONG.KDD"), settings);  // the raised limit went to the scratch copy only
}

TEST(KardomatDeckTool, TouchOpensAndClosesADeckAsTheProgramDoes) {
    TempDir dir;
    const std::string deck = dir.write("CAPITALS.KDS", fixture("capitals.KDS"));
    ::setenv("KARDOMAT_SYSTEM_DIR", dir.file("system").c_str(), 1);
    // Touch opens and closes the deck. That writes a data file starting with the settings and
    // holding a record line for each of the 5 pairs.
    const ToolRun run = runTool(dir, {"touch", deck});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string data = dir.read("CAPITALS.KDD");
    EXPECT_EQ(data.rfind("[Kardomat]\r\nCenter=  0\r\n", 0), 0u);
    EXPECT_NE(data.find("\r\nQ&A5="), std::string::npos);
    EXPECT_EQ(dir.read("CAPITALS.KDS"), fixture("capitals.KDS"));  // the source is not rewritten

    // A student of a multi-user class gets a records file of his own.
    const ToolRun student = runTool(dir, {"touch", "--student", "ab12", deck});
    EXPECT_EQ(student.exitCode, 0) << student.err;
    EXPECT_NE(dir.read("CAPITALSAB12.KDD").find("\r\nQ&A5="), std::string::npos);
    // The shared file keeps the records of studying without an ID as they were.
    const std::string shared = dir.read("CAPITALS.KDD");
    // From the first record line on, the shared data file must be unchanged by the student's
    // session.
    EXPECT_EQ(shared.substr(shared.find("\r\nQ&A1=")), data.substr(data.find("\r\nQ&A1=")));

    // An ID that is not four characters is asked for once more, then given up.
    const ToolRun wrong = runTool(dir, {"touch", "--student", "abc", deck});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_NE(wrong.err.find("Student ID Error: Please Enter A Student ID That Is EXACTLY Four Characters Long."),
              std::string::npos);
    ::unsetenv("KARDOMAT_SYSTEM_DIR");
}

TEST(KardomatDeckTool, StudiesADeckFromScriptedInput) {
    TempDir dir;
    const std::string deck = dir.write("MIXED.KDS", fixture("mixed.KDS"));
    ::setenv("KARDOMAT_SYSTEM_DIR", dir.file("system").c_str(), 1);
    // Each scripted answer is followed by an empty line, which moves on to the next pair. When
    // input runs out after pair 6, the deck is closed and records are written.
    const std::string input =
        "\n"        // pair 1, standard: show the answer
        "c\n\n"    // judged correct; next
        "3\n\n"    // pair 2: Vienna, wrong
        "hint\n"    // pair 3 has no hints
        "Tokyo\n\n"
        "red | white\n\n"
        "true\n\n"
        "no\n\n";  // pair 6: wrong; then the input ends
    const ToolRun run = runTool(dir, {"study", deck}, input);
    ::unsetenv("KARDOMAT_SYSTEM_DIR");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Pair 1 of 6 (standard; 5 remaining in this pass)\nQ: What is the capital of France?"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("  3. Vienna\n"), std::string::npos);
    EXPECT_NE(run.out.find("Incorrect.\nA: Berlin again since 1990.\n\nThe correct answer is:"), std::string::npos);
    EXPECT_NE(run.out.find("There are no more hints."), std::string::npos);
    EXPECT_NE(run.out.find("Fill in 2 blank(s), separated by '|'."), std::string::npos);
    EXPECT_NE(run.out.find("Deck closed; study records written."), std::string::npos);

    // The records were written at the end of the input.
    const std::string data = dir.read("MIXED.KDD");
    // Returns the 58 characters after the record key, or an empty string if the pair has no
    // record. Then substr throws, and the expectation fails visibly.
    const auto line = [&](int n) {
        const std::string key = "\r\nQ&A" + std::to_string(n) + "=";
        const auto at = data.find(key);
        return at == std::string::npos ? std::string() : data.substr(at + key.size(), 58);
    };
    // In the written record, offset 8 holds a two-character count of right answers today and
    // offset 15 the count of wrong ones today, as the trailing comments say. " 1" means one.
    EXPECT_EQ(line(1).substr(8, 2), " 1");   // correct today
    EXPECT_EQ(line(2).substr(15, 2), " 1");  // incorrect today
    EXPECT_EQ(line(3).substr(8, 2), " 1");
    EXPECT_EQ(line(4).substr(8, 2), " 1");
    EXPECT_EQ(line(5).substr(8, 2), " 1");
    EXPECT_EQ(line(6).substr(15, 2), " 1");
}

TEST(KardomatDeckTool, KeepsTheRecordsOfStudyingWithoutAStudentId) {
    TempDir dir;
    ::setenv("KARDOMAT_SYSTEM_DIR", dir.file("system").c_str(), 1);
    const std::string deck = dir.write("CAPITALS.KDS", fixture("capitals.KDS"));
    std::string records;
    for (int n = 1; n <= 5; ++n)
        records += recordLine(n, "20261201", 3, n == 1 ? 42 : 0, std::to_string(11111110 + n)) + "\r\n";
    dir.write("CAPITALS.KDD", "[Kardomat]\r\nNoPriority=  1\r\nLastDayUsed=20261201\r\n" + records);

    const ToolRun student = runTool(dir, {"touch", "--student", "ABCD", deck});
    ASSERT_EQ(student.exitCode, 0) << student.err;
    EXPECT_NE(dir.read("CAPITALSABCD.KDD").find("\r\nQ&A5="), std::string::npos);
    const std::string shared = dir.read("CAPITALS.KDD");
    // The student session writes its own file. The shared file's records, and the LastDayUsed they
    // belong to, must come back byte for byte.
    EXPECT_EQ(recordsOf(shared), records);
    EXPECT_NE(shared.find("\r\nLastDayUsed=20261201\r\n"), std::string::npos) << "the day those records were used";

    // Studied without an ID again, pair 1 still has its 42 right answers.
    const ToolRun dump = runTool(dir, {"dump", deck});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    // lines(dump.out)[2] is pair 1's line: header and settings come first.
    EXPECT_NE(lines(dump.out)[2].find("\"correctTotal\":42,"), std::string::npos) << lines(dump.out)[2];
    ::unsetenv("KARDOMAT_SYSTEM_DIR");
}

TEST(KardomatDeckTool, ReadsADataFileSavedWithAByteOrderMark) {
    TempDir dir;
    ::setenv("KARDOMAT_SYSTEM_DIR", dir.file("system").c_str(), 1);
    const std::string deck = dir.write("CAPITALS.KDS", fixture("capitals.KDS"));
    std::string records;
    // Pair 2 is in box 5 with 155 right answers. All other pairs are in box 1 with 0.
    for (int n = 1; n <= 5; ++n) records += recordLine(n, "20261201", n == 2 ? 5 : 1, n == 2 ? 155 : 0, "22222222") + "\r\n";
    // The data file starts with the UTF-8 byte order mark EF BB BF. The settings and records after
    // it must still be read.
    dir.write("CAPITALS.KDD", "\xEF\xBB\xBF[Kardomat]\r\nNoPriority=  5\r\nLeitnerBoxes=  5\r\nLastDayUsed=20261201\r\n" +
                                  records);

    const ToolRun run = runTool(dir, {"touch", deck});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string data = dir.read("CAPITALS.KDD");
    EXPECT_EQ(data.rfind("[Kardomat]\r\nCenter=  0\r\n", 0), 0u) << "rewritten without the mark";
    EXPECT_NE(data.find("\r\nNoPriority=  5\r\n"), std::string::npos);
    // The offset 7 skips "\r\nQ&A2=". Then box and right answers are read at the recordLine
    // offsets, 10 and 11–14.
    const std::string pair2 = data.substr(data.find("\r\nQ&A2=") + 7, 58);
    EXPECT_EQ(pair2.substr(10, 1), "5");     // box
    EXPECT_EQ(pair2.substr(11, 4), " 155");  // right answers
    ::unsetenv("KARDOMAT_SYSTEM_DIR");
}

TEST(KardomatDeckTool, DumpAndTouchTakeAnEmptyModeKeyAsNoSettings) {
    TempDir dir;
    ::setenv("KARDOMAT_SYSTEM_DIR", dir.file("system").c_str(), 1);
    const std::string deck = dir.write("CAPITALS.KDS", fixture("capitals.KDS"));
    std::string records;
    for (int n = 1; n <= 5; ++n) records += recordLine(n, "20261201", 4, 42, "33333333") + "\r\n";
    // NoPriority with an empty value is taken as if the file had no settings at all, so the stored
    // records are not used.
    dir.write("CAPITALS.KDD", "[Kardomat]\r\nNoPriority=\r\n" + records);

    // Without settings every record starts afresh: dump shows what touch then writes.
    const ToolRun dump = runTool(dir, {"dump", deck});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    // Pair 1 was stored in box 4 with 42 right answers. Dump shows box 1 and 0, the same as touch
    // then writes.
    EXPECT_NE(lines(dump.out)[2].find("\"correctTotal\":0,"), std::string::npos) << lines(dump.out)[2];
    EXPECT_NE(lines(dump.out)[2].find("\"leitnerBox\":1,"), std::string::npos);
    ASSERT_EQ(runTool(dir, {"touch", deck}).exitCode, 0);
    const std::string pair1 = dir.read("CAPITALS.KDD").substr(dir.read("CAPITALS.KDD").find("\r\nQ&A1=") + 7, 58);
    // "1   0" is box '1' at offset 10 followed by 0 right-aligned in four characters.
    EXPECT_EQ(pair1.substr(10, 5), "1   0");  // box 1, no right answers
    ::unsetenv("KARDOMAT_SYSTEM_DIR");
}

TEST(KardomatDeckTool, EveryCommandFindsABareDeckNameInTheCurrentFolder) {
    TempDir dir;
    ::setenv("KARDOMAT_SYSTEM_DIR", dir.file("system").c_str(), 1);
    dir.write("CAPITALS.KDS", fixture("capitals.KDS"));
    const ToolRun dump = runTool(dir, {"dump", "CAPITALS.KDS"}, "", dir.path());
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    const ToolRun touch = runTool(dir, {"touch", "CAPITALS.KDS"}, "", dir.path());
    EXPECT_EQ(touch.exitCode, 0) << touch.err;
    // A bare name is reported with "./" in front, as found in the current folder.
    EXPECT_EQ(touch.out.rfind("./CAPITALS.KDS: 5 pairs;", 0), 0u) << touch.out;
    EXPECT_TRUE(fileExists(dir.file("CAPITALS.KDD")));

    // A path with a folder part is found after the opening changed the current folder.
    ASSERT_EQ(forceFolders(dir.file("sub")), "");
    dir.write("sub/CAPITALS.KDS", fixture("capitals.KDS"));
    // Both commands must still find sub/CAPITALS.KDS although the path is relative and the opening
    // changes the folder.
    for (const char* command : {"touch", "study"}) {
        const ToolRun run = runTool(dir, {command, "sub/CAPITALS.KDS"}, "", dir.path());
        EXPECT_EQ(run.exitCode, 0) << command << ": " << run.err;
    }
    EXPECT_NE(dir.read("sub/CAPITALS.KDD").find("\r\nQ&A5="), std::string::npos);
    ::unsetenv("KARDOMAT_SYSTEM_DIR");
}

TEST(KardomatDeckTool, NeverChangesTheUsersSettings) {
    TempDir dir;
    ::setenv("KARDOMAT_SYSTEM_DIR", dir.file("system").c_str(), 1);
    // A user settings file with multi-user mode off. It must be byte-identical after both student
    // commands.
    const std::string settings = "[Kardomat]\r\nMultiUser=0\r\nStartDIR=/somewhere/\r\n";
    ASSERT_EQ(forceFolders(dir.file("system")), "");
    dir.write("system/kardomat.ini", settings);
    const std::string deck = dir.write("CAPITALS.KDS", fixture("capitals.KDS"));
    const ToolRun touch = runTool(dir, {"touch", "--student", "AB12", deck});
    EXPECT_EQ(touch.exitCode, 0) << touch.err;
    const ToolRun study = runTool(dir, {"study", "--student", "AB12", deck}, "");
    EXPECT_EQ(study.exitCode, 0) << study.err;
    EXPECT_NE(dir.read("CAPITALSAB12.KDD").find("\r\nQ&A5="), std::string::npos);
    // Multi-user mode was the command's, not the user's: the program does not start asking for IDs.
    EXPECT_EQ(dir.read("system/kardomat.ini"), settings);
    ::unsetenv("KARDOMAT_SYSTEM_DIR");
}

TEST(KardomatDeckTool, FailsWhenTheStudyRecordsCannotBeWritten) {
    TempDir dir;
    ::setenv("KARDOMAT_SYSTEM_DIR", dir.file("system").c_str(), 1);
    const std::string deck = dir.write("CAPITALS.KDS", fixture("capitals.KDS"));
    const std::string data = "[Kardomat]\r\nNoPriority=  1\r\nLastDayUsed=20261201\r\n";
    // No write permission for anyone: read-only for root as well.
    ::chmod(dir.write("CAPITALS.KDD", data).c_str(), 0444);
    const ToolRun study = runTool(dir, {"study", deck}, "\nc\n\n");
    ::unsetenv("KARDOMAT_SYSTEM_DIR");
    EXPECT_EQ(study.exitCode, 1);
    EXPECT_EQ(study.out.find("study records written"), std::string::npos) << study.out;
    EXPECT_NE(study.err.find("Kardomat v9.1: The File " + dir.file("CAPITALS.KDD") +
                             " Could Not Be Written.  Its Previous Contents Have Been Kept."),
              std::string::npos)
        << study.err;
    EXPECT_NE(study.err.find("kardomat-deck: the deck was closed, but its study records could not be written"),
              std::string::npos);
    EXPECT_EQ(dir.read("CAPITALS.KDD"), data);
}

TEST(KardomatDeckTool, RefusesFilesThatAreNotRegularFiles) {
    TempDir dir;
    ::setenv("KARDOMAT_SYSTEM_DIR", dir.file("system").c_str(), 1);
    // A FIFO as the deck, then as its data file; a data file linked to an endless device.
    ASSERT_EQ(::mkfifo(dir.file("PIPE.KDS").c_str(), 0644), 0);
    dir.write("PIPED.KDS", fixture("capitals.KDS"));
    ASSERT_EQ(::mkfifo(dir.file("PIPED.KDD").c_str(), 0644), 0);
    dir.write("ZERO.KDS", fixture("capitals.KDS"));
    ASSERT_EQ(::symlink("/dev/zero", dir.file("ZERO.KDD").c_str()), 0);
    const struct {
        const char* deck;
        const char* refused;
    } cases[] = {{"PIPE.KDS", "PIPE.KDS"}, {"PIPED.KDS", "PIPED.KDD"}, {"ZERO.KDS", "ZERO.KDD"}};
    for (const auto& c : cases) {
        // Every command must refuse before reading. The message names the offending file, which
        // may be the data file rather than the deck.
        for (const char* command : {"touch", "study", "dump"}) {
            const ToolRun run = runTool(dir, {command, dir.file(c.deck)});
            EXPECT_EQ(run.exitCode, 1) << command << " " << c.deck;
            EXPECT_NE(run.err.find("Error: The File " + dir.file(c.refused) + " Is Not A Regular File And Cannot Be Read."),
                      std::string::npos)
                << command << " " << c.deck << ": " << run.err;
        }
    }
    ::unsetenv("KARDOMAT_SYSTEM_DIR");
}

TEST(KardomatDeckTool, EveryCommandRefusesAFileThatIsNoDeckWithTheProgramsMessage) {
    TempDir dir;
    ::setenv("KARDOMAT_SYSTEM_DIR", dir.file("system").c_str(), 1);
    ASSERT_EQ(forceFolders(dir.file("decks")), "");
    // A PNG renamed to .KDS and an empty .KDS exercise two different refusals: "does not contain
    // text" and "no questions".
    const std::string picture = dir.write("decks/PICTURE.KDS", fixture("picture.png"));
    const std::string empty = dir.write("decks/EMPTY.KDS", "");
    const struct {
        std::string deck, message, checkSays;
    } cases[] = {
        {picture,
         "Data Error: " + picture +
             " Is Not A Kardomat Q&A File: It Does Not Contain Text.  Please Check That You Chose The Right File.\n",
         ""},
        {empty,
         "Data Error: " + empty +
             " Does Not Appear To Contain Any Questions.  Please Check That The Data Format Is Correct.  See The Help "
             "Topic \"Creating And Editing Q&A Files\" For Additional Information.\n",
         empty + ": the deck does not open: NoPairs\n0 pairs, 1 with errors\n"},
    };
    for (const auto& c : cases) {
        for (const char* command : {"dump", "check", "touch", "study"}) {
            const ToolRun run = runTool(dir, {command, c.deck});
            EXPECT_EQ(run.exitCode, 1) << command << " " << c.deck;
            EXPECT_EQ(run.err, c.message) << command;
            // Only check writes to standard output. For the PNG it prints nothing. For the empty
            // deck it prints the load result NoPairs and counts the deck as 1 with errors.
            if (std::string(command) == "check") {
                EXPECT_EQ(run.out, c.checkSays);
            }
        }
    }
    // After all eight runs, the folder must hold only the two decks, so no command left a data
    // file beside them.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("decks")))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"EMPTY.KDS", "PICTURE.KDS"})) << "nothing is written beside them";
    ::unsetenv("KARDOMAT_SYSTEM_DIR");
}

TEST(KardomatDeckTool, DumpPrintsTheLoadResultItExitsWith) {
    TempDir dir;
    // Files with these two suffixes are not read as decks. Dump still prints its header, with
    // loadResult NotOpened, and exits 1.
    for (const char* name : {"PACKED.KDZ", "EXAM.KDT"}) {
        const std::string deck = dir.write(name, "not yet readable");
        const ToolRun run = runTool(dir, {"dump", deck});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("An Error Occurred Opening " + deck), std::string::npos) << run.err;
        EXPECT_NE(run.out.find("\"loadResult\":\"NotOpened\""), std::string::npos) << run.out;
    }
}

TEST(KardomatDeckTool, StudySaysSoWhenTheFirstQuestionClosesTheDeck) {
    TempDir dir;
    ::setenv("KARDOMAT_SYSTEM_DIR", dir.file("system").c_str(), 1);
    const std::string deck = dir.write("CAPITALS.KDS", fixture("capitals.KDS"));
    // Leitner boxes with nothing due: every pair sits in box 2, reviewed today.
    std::string records;
    // Each pair is in box 2 and was reviewed today, and the settings select Leitner mode
    // (NoPriority 5). No pair is due, so the first question already ends the session.
    for (int n = 1; n <= 5; ++n) records += recordLine(n, today(), 2, 7, "44444444") + "\r\n";
    dir.write("CAPITALS.KDD", "[Kardomat]\r\nNoPriority=  5\r\nLastDayUsed=" + today() + "\r\n" + records);

    // The input is empty. The run must still exit 0, send the status message only to standard
    // error, and write the data file at the close.
    const ToolRun run = runTool(dir, {"study", deck}, "");
    ::unsetenv("KARDOMAT_SYSTEM_DIR");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("Leitner Pair Status"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("Leitner Pair Status"), std::string::npos) << "messages go to standard error";
    EXPECT_NE(run.out.find("Deck closed; study records written."), std::string::npos) << run.out;
    const std::string data = dir.read("CAPITALS.KDD");
    EXPECT_EQ(data.rfind("[Kardomat]\r\nCenter=  0\r\n", 0), 0u) << "written at the close";
    EXPECT_NE(data.find("\r\nNoPriority=  5\r\n"), std::string::npos);
}
