// kardomat-deck results: the result files of a test, one row per taker, and
// with the test deck the answers judged again.

#include "tools/test_commands.h"

#include "deck/deck_paths.h"
#include "deck/result_reader.h"
#include "deck/test_options_writer.h"
#include "deck/zip_archive.h"
#include "settings/deck_settings.h"
#include "state/program.h"
#include "study/answer_rejudging.h"
#include "tools/console_ui.h"
#include "tools/deck_reading.h"
#include "tools/scratch.h"
#include "util/atomic_file.h"
#include "util/clock.h"
#include "util/encoding.h"
#include "util/file_names.h"
#include "util/folders.h"
#include "util/profile_file.h"
#include "util/text.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

// How a question's status is shown in the answers column.
char statusMark(TestAnswerStatus status) {
    // Every enumerator maps to a mark; '?' comes back only for a value outside them.
    switch (status) {
    case TestAnswerStatus::Correct: return '+';
    case TestAnswerStatus::Incorrect: return '-';
    case TestAnswerStatus::Unanswered: return '.';
    }
    return '?';
}

// A text of a result file as the terminal shows it: old single-byte files in UTF-8.
std::string shown(std::string_view text) {
    // Text that is already valid UTF-8 is kept as it is; anything else is read as Windows-1252 and
    // converted.
    return isValidUtf8(text) ? std::string(text) : windows1252ToUtf8(text);
}

// The files named: a folder gives its *.KDR files (any letter case), by name.
std::vector<std::string> resultFiles(const std::vector<std::string>& names, std::FILE* err, bool& failed) {
    // A name that is not an existing folder passes on as a file unchanged, so a missing file is
    // reported later, when it cannot be read. Folders are expanded in place, so the order of the
    // given names is kept.
    std::vector<std::string> files;
    for (const std::string& name : names) {
        if (!folderExists(name)) {
            files.push_back(name);
            continue;
        }
        std::vector<std::string> found;
        std::error_code error;
        for (std::filesystem::directory_iterator it(name, error), end; !error && it != end; it.increment(error)) {
            std::error_code kind;
            const std::string file = it->path().filename().string();
            // The extension is compared without regard to case, so "a.kdr" and "B.KDR" both count;
            // a name that is only ".KDR" is too short to count.
            if (it->is_regular_file(kind) && file.size() > 4 && equalsNoCase(file.substr(file.size() - 4), ".KDR"))
                found.push_back(joinPath(name, file));
        }
        // A folder that cannot be read sets failed, so the command returns 1. An empty folder is
        // only reported and does not set it.
        if (error) {
            std::fprintf(err, "kardomat-deck: the folder %s could not be read\n", name.c_str());
            failed = true;
        } else if (found.empty()) {
            std::fprintf(err, "kardomat-deck: %s holds no result files (.KDR)\n", name.c_str());
        }
        // Sorted by full path, byte by byte, so upper-case names come before lower-case ones.
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

// The test deck, read for judging answers again.
struct TestDeck {
    // Compared with each result's test name, to warn when a result was taken on another test.
    std::string testName;
    // The letter case and order rules used when fill-in answers are judged again.
    CheckOptions options;
    std::vector<std::optional<AskedQuestion>> questions;  // [n - 1]: pair n as a test asks it
};

// The entry of `entries` named `wanted` without regard to case, else the only
// one with the extension of `wanted` (as the program's unpacking finds it).
const ZipEntry* findEntry(const std::vector<ZipEntry>& entries, const std::string& wanted) {
    // With wanted "TEST.KDS", an entry "test.kds" is returned at once. Otherwise a single file
    // entry ending in ".kds" is used, and two or more return null. wanted must be at least four
    // characters long, because of the substr from size - 4.
    const ZipEntry* only = nullptr;
    int sameExtension = 0;
    for (const ZipEntry& e : entries) {
        if (e.kind != ZipEntry::Kind::File) continue;
        if (equalsNoCase(e.name, wanted)) return &e;
        if (e.name.size() >= 4 && equalsNoCase(e.name.substr(e.name.size() - 4), wanted.substr(wanted.size() - 4))) {
            only = &e;
            ++sameExtension;
        }
    }
    return sameExtension == 1 ? only : nullptr;
}

std::optional<TestDeck> readTestDeck(const std::string& path, const std::string& password, std::FILE* err) {
    const std::optional<std::vector<ZipEntry>> entries = listZipEntries(path);
    if (!entries) {
        std::fprintf(err, "kardomat-deck: %s is not a test deck that can be read\n", path.c_str());
        return std::nullopt;
    }
    // Replaces the last letter of the test deck's name with S: "Quiz.KDT" gives "Quiz.KDS".
    const std::string sourceName = fileNameOf(path.substr(0, path.size() - 1) + "S");
    const ZipEntry* source = findEntry(*entries, sourceName);
    const ZipEntry* optionsEntry = findEntry(*entries, testOptionsName(sourceName));
    if (!source || !optionsEntry) {
        std::fprintf(err, "kardomat-deck: %s holds no %s\n", path.c_str(), !source ? "deck source file" : "test options file");
        return std::nullopt;
    }
    Scratch scratch;
    // An empty folder means no temporary folder could be made.
    if (scratch.folder.empty()) {
        std::fprintf(err, "kardomat-deck: cannot make a temporary folder\n");
        return std::nullopt;
    }
    std::vector<std::string> written;
    for (const ZipEntry* entry : {source, optionsEntry}) {
        // Only encrypted entries get the password; entries that are not encrypted are read with an
        // empty one.
        const ZipRead read = readZipEntry(path, entry->name, entry->encrypted ? password : std::string());
        if (read.result != ZipResult::Ok) {
            std::fprintf(err, "kardomat-deck: %s: %s\n", path.c_str(),
                         read.result == ZipResult::WrongPassword ? "the password does not open it (--password)"
                                                                 : "it is damaged");
            return std::nullopt;
        }
        // Fixed names, source first, so written[0] is the source and written[1] the options file
        // used below.
        written.push_back(joinPath(scratch.folder, entry == source ? "TEST.KDS" : "TEST.CFG"));
        if (!writeFileAtomically(written.back(), read.bytes)) {
            std::fprintf(err, "kardomat-deck: cannot write into the temporary folder\n");
            return std::nullopt;
        }
    }

    // The test is taken with the display settings of its options file, which
    // hold the letter case and order rules of fill-in answers.
    TestDeck test;
    DeckSettings settings;
    AppSettings app;
    const ProfileFile optionsFile(written[1]);
    // Fills the deck and application settings from the options file; only CheckCase or CheckOrder
    // equal to 1 turns that check on.
    applyTestSettings(optionsFile, settings, app);
    // A missing name reads as "NoName Test", capped at kTestNameLimit.
    test.testName = optionsFile.readString("Test Options", "TestName", "NoName Test", kTestNameLimit);
    test.options.checkCase = settings.CheckCase == 1;
    test.options.checkOrder = settings.CheckOrder == 1;

    // The pairs, loaded as the program loads a deck.
    ConsoleUi ui(err);
    SystemClock clock;
    // The user folder and the settings file point into the scratch folder, next to the extracted
    // files.
    Folders folders{locateProgramFolder(), scratch.folder + "/"};
    Program program(ui, clock, folders, joinPath(scratch.folder, "kardomat.ini"));
    // A deck that loads with no pairs fails here too.
    if (!loadForReading(program, written[0], scratch) || program.deck.loadResult == DeckLoadResult::NoPairs) {
        std::fprintf(err, "kardomat-deck: the deck of %s could not be loaded\n", path.c_str());
        return std::nullopt;
    }
    const SideParseOptions parse = sideParseOptions(program);
    const StandardPairTable none;
    ShuffleGenerator generator(1);  // a test asks own choices in their order: nothing is drawn
    // One slot per pair, in pair order, so slot i matches question i + 1 of a result file. A pair
    // whose sides cannot be parsed leaves an empty slot.
    for (int n = 1; n <= program.deck.pairCount; ++n) {
        std::optional<PairSides> sides = parsePairSides(program.deck.pairStore->pairView(n - 1), n, true, parse);
        if (!sides)
            test.questions.emplace_back();
        else
            test.questions.push_back(askQuestion(n, std::move(*sides), test.options, none, nullptr, generator));
    }
    return test;
}

// One taker's row.
struct Row {
    std::string name, id, date;
    std::vector<TestAnswerStatus> statuses;
    std::optional<bool> edited;  // with the test deck: whether a mark disagrees with its answer
    // Marks + - . + give correct 2 and answered 3 (four marks minus one Unanswered).
    int correct() const { return int(std::count(statuses.begin(), statuses.end(), TestAnswerStatus::Correct)); }
    int answered() const {
        return int(statuses.size()) - int(std::count(statuses.begin(), statuses.end(), TestAnswerStatus::Unanswered));
    }
    // Correct, Incorrect, Unanswered gives "+-.".
    std::string marks() const {
        std::string s;
        for (TestAnswerStatus status : statuses) s += statusMark(status);
        return s;
    }
};

// The statuses of `result` judged again with the test deck; the numbers of
// the questions whose mark in the file disagrees, and of those that could
// not be judged again.
void judgeAgain(const TestResult& result, const TestDeck& test, Row& row, std::vector<int>& changed,
                std::vector<int>& unjudged) {
    // The caller makes sure the result and the test have the same question count, so i indexes
    // both.
    for (std::size_t i = 0; i < result.questions.size(); ++i) {
        const ResultQuestion& q = result.questions[i];
        std::optional<bool> correct;
        // Only a parsed pair is judged, and judgeGivenAnswer may still give no verdict.
        if (test.questions[i]) correct = judgeGivenAnswer(*test.questions[i], q.givenAnswer, test.options);
        if (!correct) {
            // A pair the taker judged: the mark stays as the file has it.
            if (!test.questions[i] || test.questions[i]->form.kind != QuestionKind::Standard)
                unjudged.push_back(int(i) + 1);
            continue;
        }
        TestAnswerStatus status = *correct ? TestAnswerStatus::Correct : TestAnswerStatus::Incorrect;
        // Not correct, with no answer: wrong and unanswered are both true readings.
        if (!*correct && trimBlanks(q.givenAnswer).empty() && q.status != TestAnswerStatus::Correct) status = q.status;
        if (status != q.status) changed.push_back(int(i) + 1);
        // The row takes the new status, so the printed score reflects the judging again.
        row.statuses[i] = status;
    }
}

std::string numberList(const std::vector<int>& numbers) {
    std::string s;
    // {2, 5, 7} gives "2, 5, 7"; an empty list gives an empty text.
    for (int n : numbers) s += (s.empty() ? "" : ", ") + std::to_string(n);
    return s;
}

// A CSV field: quoted when it holds a comma, a quote, a line break or blanks at an end.
std::string csvField(const std::string& text) {
    // Smith, Ann is printed in quotes, and a text holding quotes gets each one doubled inside
    // them; a blank only at one end also causes quoting, so the blanks survive.
    const bool quote = text.find_first_of(",\"\r\n") != std::string::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote) return text;
    return "\"" + replaceAll(text, "\"", "\"\"") + "\"";
}

// Characters a UTF-8 text takes on the terminal (one per code point).
std::size_t width(const std::string& text) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "José" is five bytes but
    // four characters.
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

void printTable(const std::vector<Row>& rows, bool withTest, std::FILE* out) {
    // The header is the first row, so the column widths include the titles.
    std::vector<std::vector<std::string>> cells = {{"Name", "ID", "Date", "Score", "Answered", "Answers"}};
    if (withTest) cells[0].push_back("Edited");
    for (const Row& r : rows) {
        cells.push_back({r.name, r.id, r.date, std::to_string(r.correct()) + "/" + std::to_string(r.statuses.size()),
                         std::to_string(r.answered()), r.marks()});
        // "?" means the test was given but the row was not judged again, because the question
        // counts differ.
        if (withTest) cells.back().push_back(!r.edited ? "?" : *r.edited ? "yes" : "no");
    }
    std::vector<std::size_t> widths(cells[0].size(), 0);
    for (const auto& line : cells)
        for (std::size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], width(line[c]));
    for (const auto& line : cells) {
        std::string text;
        for (std::size_t c = 0; c < line.size(); ++c) {
            text += line[c];
            // Each cell except the last is padded to its column width plus two blanks, so a line
            // has no trailing blanks. In a column of width 4, "Ann" gets three blanks.
            if (c + 1 < line.size()) text += std::string(widths[c] - width(line[c]) + 2, ' ');
        }
        std::fprintf(out, "%s\n", text.c_str());
    }
}

void printCsv(const std::vector<Row>& rows, bool withTest, std::FILE* out) {
    // The score is split into correct and questions columns. The header is printed even when there
    // are no rows.
    std::fprintf(out, "name,id,date,correct,questions,answered,answers%s\n", withTest ? ",edited" : "");
    for (const Row& r : rows) {
        std::string line = csvField(r.name) + "," + csvField(r.id) + "," + csvField(r.date) + "," +
                           std::to_string(r.correct()) + "," + std::to_string(r.statuses.size()) + "," +
                           std::to_string(r.answered()) + "," + r.marks();
        // A row that was not judged again gets an empty edited field.
        if (withTest) line += std::string(",") + (!r.edited ? "" : *r.edited ? "yes" : "no");
        std::fprintf(out, "%s\n", line.c_str());
    }
}

}  // namespace

// Returns 2 for a usage error (an unknown option such as a lone "-", a missing value or no names),
// 1 when the test deck or any result file fails, else 0. An empty argument counts as a name, and
// "--" makes every later argument a name.
int runResultsCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    std::vector<std::string> names;
    std::optional<std::string> testPath, password;
    bool csv = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsEnded || a.empty() || a[0] != '-') {
            names.push_back(a);
        } else if (a == "--") {
            optionsEnded = true;
        } else if (a == "--csv") {
            csv = true;
        } else if (a == "--test" || a == "--password") {
            if (i + 1 == args.size()) {
                std::fprintf(err, "kardomat-deck: %s needs a value\n", a.c_str());
                return 2;
            }
            (a == "--test" ? testPath : password) = args[++i];
        } else {
            std::fprintf(err, "kardomat-deck: results does not take the option '%s'\n", a.c_str());
            return 2;
        }
    }
    if (names.empty()) {
        std::fprintf(err, "kardomat-deck: results needs result files (.KDR) or a folder of them\n");
        return 2;
    }
    // Without --password, the package password of default application settings is used, for both
    // the test deck and the result files.
    const std::string pw = password.value_or(AppSettings{}.PackagePassword);
    std::optional<TestDeck> test;
    if (testPath) {
        if (deckKindOf(*testPath) != DeckKind::Test) {
            std::fprintf(err, "kardomat-deck: %s: a test deck's name ends in .KDT\n", testPath->c_str());
            return 1;
        }
        if (!(test = readTestDeck(*testPath, pw, err))) return 1;
    }

    bool failed = false;
    std::vector<Row> rows;
    // Every file is read, even after earlier ones fail; a failure only sets failed and drops that
    // row.
    for (const std::string& file : resultFiles(names, err, failed)) {
        const ResultFileRead read = readResultFile(file, pw);
        if (read.result != ZipResult::Ok || !read.test) {
            // Ok with no test, or NoSuchEntry, means the archive opened but holds no result; any
            // other result means it could not be read.
            const char* why = read.result == ZipResult::WrongPassword ? "the password does not open it (--password)"
                              : read.result == ZipResult::Ok || read.result == ZipResult::NoSuchEntry
                                  ? "it is no result file"
                                  : "it cannot be read";
            std::fprintf(err, "kardomat-deck: %s: %s\n", file.c_str(), why);
            failed = true;
            continue;
        }
        const TestResult& result = *read.test;
        Row row;
        row.name = shown(result.studentName);
        const std::string fileName = fileNameOf(file);
        // The ID is the file name without its last extension: "0042.KDR" gives "0042", and a name
        // with no dot is kept whole.
        row.id = shown(fileName.substr(0, fileName.rfind('.')));
        row.date = shown(result.testDate);
        for (const ResultQuestion& q : result.questions) row.statuses.push_back(q.status);
        if (test) {
            // When the counts differ, the marks are printed as the file has them and edited stays
            // unset.
            if (result.questions.size() != test->questions.size()) {
                std::fprintf(err, "kardomat-deck: %s: %zu questions, the test %zu: not judged again\n", file.c_str(),
                             result.questions.size(), test->questions.size());
            } else {
                // A different test name is only a warning; the answers are still judged.
                if (result.testName != test->testName)
                    std::fprintf(err, "kardomat-deck: %s: taken on the test \"%s\", not \"%s\"\n", file.c_str(),
                                 shown(result.testName).c_str(), shown(test->testName).c_str());
                std::vector<int> changed, unjudged;
                judgeAgain(result, *test, row, changed, unjudged);
                row.edited = !changed.empty();
                if (!changed.empty())
                    std::fprintf(err, "kardomat-deck: %s: the marks of question%s %s disagree with the answers "
                                 "given: the file was changed after the test\n",
                                 file.c_str(), changed.size() == 1 ? "" : "s", numberList(changed).c_str());
                if (!unjudged.empty())
                    std::fprintf(err, "kardomat-deck: %s: the answer%s to question%s %s could not be judged again: "
                                 "the marks in the file are kept\n",
                                 file.c_str(), unjudged.size() == 1 ? "" : "s", unjudged.size() == 1 ? "" : "s",
                                 numberList(unjudged).c_str());
            }
        }
        rows.push_back(std::move(row));
    }
    // CSV output always prints its header; the table is skipped when there are no rows.
    if (csv)
        printCsv(rows, test.has_value(), out);
    else if (!rows.empty())
        printTable(rows, test.has_value(), out);
    return failed ? 1 : 0;
}
