#include "deck/test_result.h"

#include "deck/zip_archive.h"
#include "util/encoding.h"
#include "util/folders.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kLongText = 290;
constexpr std::size_t kMaxLine = 350;
constexpr const char* kLineEnd = "\r\n";

// Publishes `temp` as `path` without replacing a file of that name.
bool publishWithoutReplacing(const std::string& temp, const std::string& path) {
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    // A file system without the no-replace rename: a hard link fails as well
    // when the name is taken.
    if (::link(temp.c_str(), path.c_str()) != 0) return false;
    ::unlink(temp.c_str());
    return true;
}

}  // namespace

std::string resultFieldText(std::string_view text) {
    if (text.size() >= kLongText) {
        const auto space = text.rfind(' ');
        text = space == std::string_view::npos ? utf8Prefix(text, kLongText - 1) : text.substr(0, space + 1);
    }
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += ' ';
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string resultFileText(const ResultHeader& header, const std::vector<TestAnswer>& answers) {
    std::string text;
    const auto line = [&text](std::string_view content) { text.append(utf8Prefix(content, kMaxLine)).append(kLineEnd); };
    line("[Fonts]");
    line("QFontName=" + header.questionFont);
    line("AFontName=" + header.answerFont);
    line("[TestInfo]");
    line("StudentName=" + header.takerName);
    line("TestName=" + header.testName);
    line("TestDate=" + header.testDate);
    for (std::size_t n = 1; n < answers.size(); ++n) {
        const TestAnswer& a = answers[n];
        // A pair the taker never saw (a one-pass test whose time ran out) has
        // no question text yet.
        const std::string_view question = a.questionText.empty() ? kNoQuestionText : a.questionText;
        line("R" + std::to_string(n) + "=" + std::to_string(int(a.status)) + resultFieldText(question));
        line(resultFieldText(a.givenAnswer) + "=%=%" + resultFieldText(a.correctAnswer));
    }
    return text;
}

ResultStore storeResultFile(const std::string& path, const std::string& text, const std::string& password,
                            bool replaceExisting) {
    if (!replaceExisting && fileExists(path)) return ResultStore::AlreadyExists;
    // A name of our own in the same folder, so that publishing is one rename.
    std::string temp = joinPath(folderOf(path), ".kdr-XXXXXX");
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return ResultStore::NotWritten;
    // Readable by whoever collects the results, as a file saved by hand would be.
    ::fchmod(fd, 0644);
    ::close(fd);
    if (!writeZip(temp, {{std::string(kResultEntryName), text}}, password)) {
        ::unlink(temp.c_str());
        return ResultStore::NotWritten;
    }
    const bool published =
        replaceExisting ? std::rename(temp.c_str(), path.c_str()) == 0 : publishWithoutReplacing(temp, path);
    if (!published) {
        const bool taken = errno == EEXIST;
        ::unlink(temp.c_str());
        return taken ? ResultStore::AlreadyExists : ResultStore::NotWritten;
    }
    const ZipRead back = readZipEntry(path, kResultEntryName, password);
    if (back.result != ZipResult::Ok || back.bytes != text) {
        ::unlink(path.c_str());  // ours: it was published only because the name was free
        return ResultStore::NotReadBack;
    }
    return ResultStore::Stored;
}
