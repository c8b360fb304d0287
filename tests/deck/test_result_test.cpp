// A test deck's options file and its result file: the texts as written, the
// archive stored without replacing anything, read back, and read by unzip.
#include "deck/test_options.h"
#include "deck/test_result.h"
#include "deck/zip_archive.h"
#include "util/atomic_file.h"
#include "util/profile_file.h"

#include "support/shell_output.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The same password stores and reads every result. The unzip command wraps it in single quotes,
// which works only because it contains none.
const std::string kPassword = "%tkB39Q&";

TEST(TestOptions, DefaultsAndValuesOfTheOptionsFile) {
    TempDir dir;
    // A file that does not exist yields every default, which shows how readTestOptions fills in
    // absent keys.
    const TestOptions defaults = readTestOptions(ProfileFile(dir.file("missing.CFG")));
    EXPECT_EQ(defaults.testName, "NoName Test");
    EXPECT_EQ(defaults.message, "No Message");
    EXPECT_EQ(defaults.resultDirectory, "");
    EXPECT_FALSE(defaults.timed);
    EXPECT_EQ(defaults.timeLimitMinutes, 1);
    EXPECT_FALSE(defaults.onePass);

    const TestOptions read = readTestOptions(ProfileFile(dir.write(
        "T.CFG", "[Test Options]\r\nTestName=Capitals\r\nResultDirectory=/r\r\nTimeLimitEnabled=1\r\n"
                 "TimeLimit= 45 \r\nOnePassTest=1\r\n")));
    EXPECT_EQ(read.testName, "Capitals");
    EXPECT_EQ(read.resultDirectory, "/r");
    EXPECT_TRUE(read.timed);
    EXPECT_EQ(read.timeLimitMinutes, 45);
    EXPECT_TRUE(read.onePass);
}

// timeLimitMinutes is optional. A word, a unit after the number, an empty value or a fraction are
// each expected to give no limit rather than a partly parsed one.
TEST(TestOptions, ATimeLimitThatIsNoWholeNumberReadsAsNone) {
    TempDir dir;
    for (const char* value : {"ten", "10 min", "", "1.5"}) {
        const TestOptions read =
            readTestOptions(ProfileFile(dir.write("T.CFG", std::string("[Test Options]\nTimeLimit=") + value + "\n")));
        EXPECT_EQ(read.timeLimitMinutes, std::nullopt) << value;
    }
}

TEST(TestOptions, NamesAndTexts) {
    // introductoryText undoes the message encoding, turning "^" into CRLF and "#$%#$%" back into
    // "^". The retake check ignores case but needs the exact stem, so "Capitals2" fails.
    EXPECT_EQ(testOptionsName("Capitals.kds"), "CAPITALS.CFG");
    EXPECT_EQ(introductoryText("Line one^Line two#$%#$%3"), "Line one\r\nLine two^3");
    EXPECT_TRUE(isRetakableSampleTest("capitals.KDS"));
    EXPECT_TRUE(isRetakableSampleTest("COMPOUT.kds"));
    EXPECT_FALSE(isRetakableSampleTest("Capitals2.KDS"));
}

// Line breaks of any kind become single spaces, and up to 288 bytes are kept as they are. A longer
// text is cut after its last space, keeping the space. Without a space it is cut at 289 bytes,
// moved back so that no UTF-8 character is split: "é" spans bytes 288..289, so 288 remain.
TEST(ResultFile, FieldTexts) {
    const std::string word12 = "abcdefghijkl";
    const std::string words288 = std::string(287, 'x') + " ";  // 288 bytes: left as it is
    const std::string noSpace = std::string(288, 'y') + "\xC3\xA9" + "zz";  // 292 bytes, "é" at 288..289
    const struct {
        std::string text, expected;
    } cases[] = {
        {"short\r\ntext\nand\rmore", "short text and more"},
        {words288, words288},
        // 300 bytes ending in a word of 12 letters: the word goes, the space stays.
        {std::string(287, 'q') + " " + word12, std::string(287, 'q') + " "},
        // 290 bytes or more without a space: cut at 289, not inside "é".
        {noSpace, std::string(288, 'y')},
        {std::string(300, 'w'), std::string(289, 'w')},
    };
    for (const auto& c : cases) EXPECT_EQ(resultFieldText(c.text), c.expected) << c.text.size();
}

// Index 0 of the answers is never written, and numbering starts at R1. The first line holds a
// status digit and the question; the second holds the second field, "=%=%", then the third. A
// default-constructed answer is written like an unanswered one, with the stock no-question text.
TEST(ResultFile, TextHasTheHeaderAndTwoLinesPerPair) {
    ResultHeader header{"Arial", "Times", "Lee, Ann", "Capitals", "12/13/2026"};
    std::vector<TestAnswer> answers(4);
    answers[1] = {"Capital of France?", "Paris", "Paris", TestAnswerStatus::Correct};
    answers[2] = {std::string(kNoQuestionText), "", "1. a 2. b", TestAnswerStatus::Unanswered};
    answers[3] = {};  // never shown
    EXPECT_EQ(resultFileText(header, answers),
              "[Fonts]\r\nQFontName=Arial\r\nAFontName=Times\r\n[TestInfo]\r\nStudentName=Lee, Ann\r\n"
              "TestName=Capitals\r\nTestDate=12/13/2026\r\n"
              "R1=1Capital of France?\r\nParis=%=%Paris\r\n"
              "R2=2Either this question was never viewed or it had no textual content.\r\n=%=%1. a 2. b\r\n"
              "R3=2Either this question was never viewed or it had no textual content.\r\n=%=%\r\n");
}

// Each field is 281 bytes, so neither is cut by the field rule. The second line would be 281 + 4 +
// 281 bytes, and cutting it to 350 leaves 65 bytes of the third field.
TEST(ResultFile, LinesAreCutAt350Bytes) {
    std::vector<TestAnswer> answers(2);
    answers[1] = {"q", std::string(280, 'g') + " ", std::string(280, 'c') + " ", TestAnswerStatus::Incorrect};
    const std::string text = resultFileText({}, answers);
    // Searching back from three bytes before the end skips the final CRLF and finds the break
    // before the last line.
    const auto last = text.rfind("\r\n", text.size() - 3);
    EXPECT_EQ(text.substr(last + 2), std::string(280, 'g') + " =%=%" + std::string(65, 'c') + "\r\n");
}

class StoredResult : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir.file("ABC12026.KDR");
    const std::string text = "[Fonts]\r\nQFontName=Arial\r\n";

    // Names are sorted so the comparisons do not depend on the order the directory lists them in.
    std::vector<std::string> namesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(StoredResult, OnlyTheEncryptedArchiveIsLeft) {
    // A stored result is expected to leave no temporary file beside the archive. Its single entry
    // opens only with the same password.
    ASSERT_EQ(storeResultFile(path, text, kPassword), ResultStore::Stored);
    EXPECT_EQ(namesInFolder(), std::vector<std::string>{"ABC12026.KDR"});
    const ZipRead read = readZipEntry(path, kResultEntryName, kPassword);
    EXPECT_EQ(read.result, ZipResult::Ok);
    EXPECT_EQ(read.bytes, text);
    EXPECT_EQ(readZipEntry(path, kResultEntryName, "").result, ZipResult::WrongPassword);
}

TEST_F(StoredResult, UnzipPrintsTheText) {
    if (!haveUnzip()) GTEST_SKIP() << "Info-ZIP's unzip is not installed";
    ASSERT_EQ(storeResultFile(path, text, kPassword), ResultStore::Stored);
    // Here -p prints the entry to standard output, so the command output must equal the stored
    // text byte for byte.
    const std::string command = "unzip -P '" + kPassword + "' -p '" + path + "' RESULT.KDR";
    EXPECT_EQ(commandOutput(command), text);
}

// An existing file yields AlreadyExists and keeps its bytes. Passing true as the fourth argument
// is the only way the test lets it be replaced.
TEST_F(StoredResult, AnExistingFileIsNeverReplacedUnlessASampleTestIsRetaken) {
    dir.write("ABC12026.KDR", "earlier result");
    EXPECT_EQ(storeResultFile(path, text, kPassword), ResultStore::AlreadyExists);
    EXPECT_EQ(dir.read("ABC12026.KDR"), "earlier result");
    EXPECT_EQ(namesInFolder(), std::vector<std::string>{"ABC12026.KDR"});

    EXPECT_EQ(storeResultFile(path, text, kPassword, true), ResultStore::Stored);
    EXPECT_EQ(readZipEntry(path, kResultEntryName, kPassword).bytes, text);
}

TEST_F(StoredResult, AFailedWriteLeavesNothingAndALaterTryWorks) {
    // The hook fails every write. storeResultFile must report NotWritten and leave no partial
    // file. The hook is cleared with an empty function before the retry, which must then succeed.
    setFileFaultHook([](FileOperation operation, const std::string&) { return operation == FileOperation::Write; });
    EXPECT_EQ(storeResultFile(path, text, kPassword), ResultStore::NotWritten);
    setFileFaultHook({});
    EXPECT_TRUE(namesInFolder().empty());
    EXPECT_EQ(storeResultFile(path, text, kPassword), ResultStore::Stored);
}

}  // namespace
