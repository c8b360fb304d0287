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
    std::size_t end = text_.find_first_of("\r\n", pos_);
    std::size_t after;
    if (end == std::string_view::npos) {
        end = after = text_.size();
    } else {
        after = end + ((text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n') ? 2 : 1);
    }
    line = text_.substr(pos_, std::min(end - pos_, maxLine_));
    pos_ = after;
    return true;
}
