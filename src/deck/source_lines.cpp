#include "deck/source_lines.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

namespace {

// Where the first CR or LF at or after `from` lies; `size` when there is none.
// One pass for both characters, sixteen bytes at a time where the processor
// has SSE2: two memchr calls per line, one for each, cost more than reading
// the line itself on decks of short pairs.
std::size_t firstLineBreak(const char* data, std::size_t from, std::size_t size) {
    std::size_t at = from;
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; at + 16 <= size; at += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        const int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf)));
        if (found != 0) return at + std::size_t(__builtin_ctz(unsigned(found)));
    }
#endif
    for (; at < size; ++at)
        if (data[at] == '\r' || data[at] == '\n') return at;
    return size;
}

}  // namespace

bool SourceLineReader::next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    // A line ends at its first CR or LF; a CR LF pair ends it as one.
    const char* const data = text_.data();
    const std::size_t size = text_.size();
    const std::size_t end = firstLineBreak(data, pos_, size);
    std::size_t after = end;
    if (end < size) after = data[end] == '\r' && end + 1 < size && data[end + 1] == '\n' ? end + 2 : end + 1;
    line = text_.substr(pos_, std::min(end - pos_, maxLine_));
    pos_ = after;
    return true;
}
