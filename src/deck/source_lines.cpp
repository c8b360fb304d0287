#include "deck/source_lines.h"

#include <algorithm>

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
    // A plain loop: far quicker than find_first_of, which tries each
    // character against the set.
    const char* const data = text_.data();
    const std::size_t size = text_.size();
    std::size_t end = pos_;
    while (end < size && data[end] != '\n' && data[end] != '\r') ++end;
    std::size_t after = end;
    if (end < size) after += (data[end] == '\r' && end + 1 < size && data[end + 1] == '\n') ? 2 : 1;
    line = text_.substr(pos_, std::min(end - pos_, maxLine_));
    pos_ = after;
    return true;
}
