#include "deck/source_lines.h"

#include <algorithm>
#include <cstring>

SourceLineClass classifySourceLine(std::string_view line) {
    if (line.empty()) return SourceLineClass::Empty;
    if (line[0] != ';' && line.size() >= 2 && line[1] >= '1' && line[1] <= '9') return SourceLineClass::Pair;
    if (line[0] == ';') return SourceLineClass::Comment;
    if (line[0] == '[') return SourceLineClass::Section;
    return SourceLineClass::Settings;
}

bool isQuestionLine(std::string_view line) {
    return classifySourceLine(line) == SourceLineClass::Pair && (line[0] == 'Q' || line[0] == 'q');
}

bool isAnswerLine(std::string_view line) {
    return classifySourceLine(line) == SourceLineClass::Pair && (line[0] == 'A' || line[0] == 'a');
}

bool SourceLineReader::next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    // memchr is far quicker than find_first_of, which tries each character
    // against the set. A lone CR also ends a line.
    const char* const data = text_.data();
    const std::size_t size = text_.size();
    if (!lfKnown_ || nextLf_ < pos_) {
        const void* lf = std::memchr(data + pos_, '\n', size - pos_);
        nextLf_ = lf ? std::size_t(static_cast<const char*>(lf) - data) : size;
        lfKnown_ = true;
    }
    const std::size_t limit = nextLf_;
    std::size_t end = limit;
    std::size_t after = limit < size ? limit + 1 : size;
    if (const void* cr = std::memchr(data + pos_, '\r', limit - pos_)) {
        end = std::size_t(static_cast<const char*>(cr) - data);
        after = end + 1 < size && data[end + 1] == '\n' ? end + 2 : end + 1;
    }
    line = text_.substr(pos_, std::min(end - pos_, maxLine_));
    pos_ = after;
    return true;
}
