#include "deck/source_check.h"

#include "deck/source_lines.h"
#include "util/atomic_file.h"
#include "util/encoding.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// The bytes Windows-1252 leaves undefined.
bool undefinedInWindows1252(unsigned char c) {
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// Whether all eight bytes of `word` are printable ASCII (0x20..0x7E). A byte
// below 0x20 sets its high bit in word - 0x20 (it borrows; only bytes above
// one that did may borrow too), 0x7F sets it in word + 1, and a byte from 0x80
// up has it already.
bool printableAscii(std::uint64_t word) {
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highBits = 0x8080808080808080u;
    return (((word - 0x20 * ones) | word | (word + ones)) & highBits) == 0;
}

bool lineIsText(std::string_view line) {
    const char* const data = line.data();
    const std::size_t size = line.size();
    bool windows1252 = true;
    std::size_t at = 0;
    while (at < size) {
        // Runs of printable ASCII, eight bytes at a time: most deck text is.
        for (std::uint64_t word; size - at >= 8; at += 8) {
            std::memcpy(&word, data + at, 8);
            if (!printableAscii(word)) break;
        }
        if (at == size) break;
        const auto c = static_cast<unsigned char>(data[at++]);
        if ((c < 0x20 && c != '\t' && c != '\f') || c == 0x7F) return false;
        if (undefinedInWindows1252(c)) windows1252 = false;
    }
    // Decks are one or the other; a line only needs to be valid in one of them.
    return windows1252 || isValidUtf8(line);
}

}  // namespace

std::string_view withoutByteOrderMark(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

bool looksLikeText(std::string_view start, bool fileGoesOn) {
    if (fileGoesOn) {
        // The last line may be cut inside a character: leave it out.
        const auto lastBreak = start.find_last_of("\r\n");
        if (lastBreak != std::string_view::npos) start = start.substr(0, lastBreak);
    }
    int text = 0, other = 0;
    // Whole lines: a long run of binary bytes is one line, not many short ones.
    SourceLineReader reader(start, std::numeric_limits<std::size_t>::max());
    for (std::string_view line; reader.next(line);) {
        if (line.empty()) continue;
        ++(lineIsText(line) ? text : other);
    }
    return other <= text;
}

bool holdsQuestion(std::string_view text) {
    SourceLineReader reader(text);
    for (std::string_view line; reader.next(line);)
        if (isQuestionLine(line)) return true;
    return false;
}

SourceContents inspectSourceFile(const std::string& path) {
    const FileReadResult start = readFileStart(path, kTextCheckBytes + 1);
    if (!start.ok()) return SourceContents::Unreadable;
    const bool goesOn = start.bytes.size() > kTextCheckBytes;
    const std::string_view checked = std::string_view(start.bytes).substr(0, kTextCheckBytes);
    if (!looksLikeText(checked, goesOn)) return SourceContents::NotText;
    // A deck's first question is nearly always near its top.
    if (holdsQuestion(withoutByteOrderMark(checked))) return SourceContents::Deck;
    if (!goesOn) return SourceContents::NoPairs;
    const FileReadResult whole = readFile(path);
    if (!whole.ok()) return SourceContents::Unreadable;
    return holdsQuestion(withoutByteOrderMark(whole.bytes)) ? SourceContents::Deck : SourceContents::NoPairs;
}
