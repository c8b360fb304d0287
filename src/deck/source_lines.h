#pragma once
// The lines of a deck source file (.KDS) as the loader reads them.

#include <cstddef>
#include <string>
#include <string_view>

/// Longest line the loader takes; the rest of a longer line is skipped.
inline constexpr std::size_t kMaxSourceLine = 8400;

/// The classes of a source line, tested in this order.
enum class SourceLineClass {
    Pair,      // not ";", not empty, second character "1".."9" (Q12=..., A12=..., X1...)
    Comment,   // first character ";"
    Section,   // first character "["
    Empty,
    Settings,  // anything else: settings lines of older decks
};

SourceLineClass classifySourceLine(std::string_view line);
/// A pair line beginning "Q" or "q".
bool isQuestionLine(std::string_view line);
/// A pair line beginning "A" or "a".
bool isAnswerLine(std::string_view line);

/// Walks the lines of a text held in memory. A line ends at CR LF, LF or a lone
/// CR; the line end is not part of the line. Lines longer than kMaxSourceLine
/// are cut to that length.
class SourceLineReader {
public:
    explicit SourceLineReader(std::string_view text, std::size_t maxLine = kMaxSourceLine)
        : text_(text), maxLine_(maxLine) {}
    /// The reader keeps a view of the text: it may not be a temporary.
    SourceLineReader(std::string&&, std::size_t = kMaxSourceLine) = delete;
    /// The next line, or false at the end of the text.
    bool next(std::string_view& line);

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t maxLine_;
};
