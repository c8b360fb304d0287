#include "deck/result_reader.h"

#include "deck/source_lines.h"
#include "util/text.h"

#include <charconv>

namespace {

// Highest question number taken: a deck holds at most 5000 pairs.
constexpr int kMaxQuestions = 5000;
// A text this long is cut back to a word's end before it is written.

// The value of "key=value" when the line is that key (letter case ignored).
std::optional<std::string_view> valueOf(std::string_view line, std::string_view key) {
    const auto eq = line.find('=');
    if (eq == std::string_view::npos || !equalsNoCase(trimBlanks(line.substr(0, eq)), key)) return std::nullopt;
    return line.substr(eq + 1);
}

// The number n of a question line "R<n>=", or nothing.
std::optional<int> questionNumber(std::string_view line, std::size_t& valueAt) {
    if (line.size() < 3 || (line[0] != 'R' && line[0] != 'r')) return std::nullopt;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos || eq < 2) return std::nullopt;
    int n = 0;
    const auto [end, error] = std::from_chars(line.data() + 1, line.data() + eq, n);
    if (error != std::errc() || end != line.data() + eq) return std::nullopt;
    valueAt = eq + 1;
    return n;
}

}  // namespace

std::optional<TestResult> parseResultText(std::string_view text) {
    TestResult result;
    bool testInfo = false;
    SourceLineReader reader(text, std::string_view::npos);
    std::string_view line;
    bool haveLine = reader.next(line);
    while (haveLine) {
        const std::string_view trimmed = trimBlanks(line);
        if (equalsNoCase(trimmed, "[TestInfo]")) testInfo = true;
        std::size_t valueAt = 0;
        if (const std::optional<int> n = questionNumber(line, valueAt)) {
            const std::string_view value = line.substr(valueAt);
            if (*n < 1 || *n > kMaxQuestions || value.empty() || value[0] < '0' || value[0] > '2')
                return std::nullopt;
            if (result.questions.size() < std::size_t(*n)) result.questions.resize(std::size_t(*n));
            ResultQuestion& q = result.questions[std::size_t(*n - 1)];
            q.status = TestAnswerStatus(value[0] - '0');
            q.question = std::string(value.substr(1));
            // The next line is always its answer line, whatever it looks like
            // (a typed answer may read "R2=1...").
            if (!(haveLine = reader.next(line))) break;
            const auto separator = line.find(kGivenCorrectSeparator);
            q.givenAnswer = std::string(line.substr(0, separator));
            if (separator != std::string_view::npos)
                q.correctAnswer = std::string(line.substr(separator + kGivenCorrectSeparator.size()));
        } else if (auto v = valueOf(line, "QFontName")) {
            result.questionFont = std::string(*v);
        } else if (auto v = valueOf(line, "AFontName")) {
            result.answerFont = std::string(*v);
        } else if (auto v = valueOf(line, "StudentName")) {
            result.studentName = std::string(*v);
        } else if (auto v = valueOf(line, "TestName")) {
            result.testName = std::string(*v);
        } else if (auto v = valueOf(line, "TestDate")) {
            result.testDate = std::string(*v);
        }
        haveLine = reader.next(line);
    }
    if (!testInfo) return std::nullopt;
    return result;
}

ResultFileRead readResultFile(const std::string& path, const std::string& password) {
    ResultFileRead read;
    const std::optional<std::vector<ZipEntry>> entries = listZipEntries(path);
    if (!entries) return read;
    const ZipEntry* entry = nullptr;
    for (const ZipEntry& e : *entries)
        if (e.kind == ZipEntry::Kind::File && equalsNoCase(e.name, kResultEntryName)) entry = &e;
    if (!entry) {
        read.result = ZipResult::NoSuchEntry;
        return read;
    }
    // A result of 5000 questions, each line at most 350 bytes: well below this.
    const ZipRead data = readZipEntry(path, entry->name, entry->encrypted ? password : std::string(),
                                      std::uint64_t(16) << 20);
    read.result = data.result;
    if (data.result == ZipResult::Ok) read.test = parseResultText(data.bytes);
    return read;
}
