/*
 * Checks source-line handling: classifySourceLine sorts a line into a kind, isQuestionLine and
 * isAnswerLine pick out question and answer keys, and SourceLineReader splits text into
 * string_view lines. The reader ends a line at LF, CR or CR LF, cuts each line to a maximum
 * length, and scans for line ends a block at a time. The tests drive the reader by calling next
 * until it returns false.
 */
#include "deck/source_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

TEST(SourceLines, ClassifiesAndSplitsLines) {
    struct Case {
        const char* line;
        SourceLineClass kind;
        bool question, answer;
    } cases[] = {
        {"Q1=a", SourceLineClass::Pair, true, false},     {"q12=a", SourceLineClass::Pair, true, false},
        {"A1=b", SourceLineClass::Pair, false, true},     {"a9", SourceLineClass::Pair, false, true},
        {"X1=c", SourceLineClass::Pair, false, false},    {"Q0=a", SourceLineClass::Settings, false, false},
        {"QA=a", SourceLineClass::Settings, false, false}, {";Q1=a", SourceLineClass::Comment, false, false},
        {"[Kardomat]", SourceLineClass::Section, false, false}, {"", SourceLineClass::Empty, false, false},
        {"Q", SourceLineClass::Settings, false, false},   {"[1x", SourceLineClass::Pair, false, false},
    };
    // Going by these cases, a line whose second character is a nonzero digit is a Pair whatever
    // its first character, as "X1=c" and "[1x" show. Of these cases, only Q and A keys in either
    // case count as questions or answers, and a 0 or a letter after Q makes a Settings line.
    for (const Case& c : cases) {
        EXPECT_EQ(classifySourceLine(c.line), c.kind) << c.line;
        EXPECT_EQ(isQuestionLine(c.line), c.question) << c.line;
        EXPECT_EQ(isAnswerLine(c.line), c.answer) << c.line;
    }
    // Each kind of line end appears once; the empty line comes from the second CR LF. The
    // 9000-character tail has no line end, yet it is still returned, cut to kMaxSourceLine.
    const std::string text = "a\r\nb\nc\rd\r\n\r\n" + std::string(9000, 'x');
    SourceLineReader reader(text);
    std::vector<std::string> lines;
    for (std::string_view l; reader.next(l);) lines.emplace_back(l);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3], "d");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5].size(), kMaxSourceLine);
}

TEST(SourceLines, EndsLinesAtEveryKindOfLineEnd) {
    // Each line as the reader gives it, in brackets, cut to 3 characters.
    const std::pair<std::string, std::string> cases[] = {
        {"a\rb\rc\nd", "[a][b][c][d]"},          // lone CRs ahead of an LF
        {"a\rb\r\nc\n\rd\r", "[a][b][c][][d]"},   // CR LF, LF CR, a CR at the end
        {"\r\r\n\n\r", "[][][][]"},
        {"abcdef\rgh\nijklm\r\nn", "[abc][gh][ijk][n]"},
        {"a\nb\rc\rd\re\nf", "[a][b][c][d][e][f]"},
        {"a\r\r\r\r", "[a][][][]"},
        {"", ""},
        {"\n", "[]"},
    };
    for (const auto& [text, want] : cases) {
        // The second argument caps each line at 3 characters. The rest of a longer line is skipped
        // rather than returned as a further line, and a final line end adds no empty line.
        SourceLineReader reader(text, 3);
        std::string got;
        for (std::string_view l; reader.next(l);) got.append("[").append(l).append("]");
        EXPECT_EQ(got, want) << text;
    }
}

// The line ends are looked for many bytes at a time: a line end at any place
// of such a block, or after it, ends the line there.
TEST(SourceLines, FindsALineEndAtAnyPlace) {
    for (const std::string end : {"\n", "\r", "\r\n"}) {
        // Lengths 0 to 40 put the first line end at every offset across several blocks. With
        // length 0, nothing follows the last end, so no third line appears and only "" and "tail"
        // are read.
        for (std::size_t length = 0; length <= 40; ++length) {
            const std::string text = std::string(length, 'x') + end + "tail" + end + std::string(length, 'y');
            SourceLineReader reader(text);
            std::vector<std::string> lines;
            for (std::string_view l; reader.next(l);) lines.emplace_back(l);
            const std::vector<std::string> want = length == 0
                                                      ? std::vector<std::string>{"", "tail"}
                                                      : std::vector<std::string>{std::string(length, 'x'), "tail",
                                                                                 std::string(length, 'y')};
            EXPECT_EQ(lines, want) << length << " before " << (end == "\n" ? "LF" : end == "\r" ? "CR" : "CR LF");
        }
    }
}
