/*
 * Checks the text helpers mostly as tables of cases, echoing the input on failure. They cover
 * repeated replacement, clamped prefixes, 1-based last positions, ampersand collapsing, ASCII-only
 * case folding, leading-integer parsing with clamping, and trimming of spaces and tabs.
 */
#include "util/text.h"

#include <gtest/gtest.h>

#include <climits>

TEST(ReplaceAll, ReplacesUntilNoneIsLeft) {
    struct Case {
        const char* text;
        const char* oldText;
        const char* newText;
        const char* expected;
    } cases[] = {
        {"Q&&A pair", "&&", "&", "Q&A pair"},
        {"a&&&&b", "&&", "&", "a&b"},  // each replacement can make a new occurrence
        {"aaa", "aa", "a", "a"},
        {"x^y^z", "^", "\n", "x\ny\nz"},
        {"abc", "", "z", "abc"},
        {"", "a", "b", ""},
        {"abcabc", "abc", "", ""},
        {"ab", "a", "aa", "aab"},  // would never end: each occurrence is replaced once
        {"a-a-a", "a", "<a>", "<a>-<a>-<a>"},
    };
    // "a&&&&b" shows replacements repeat: the first pass leaves "a&&b", and a second gives "a&b".
    // An empty old text leaves the input unchanged.
    for (const Case& c : cases)
        EXPECT_EQ(replaceAll(c.text, c.oldText, c.newText), c.expected) << c.text << " / " << c.oldText;
}

TEST(TextHelpers, LeftTextAndLastPos) {
    EXPECT_EQ(leftText("Kardomat", 4), "Kard");
    // Counts past the end give the whole text; zero or negative counts give an empty text.
    EXPECT_EQ(leftText("Kard", 10), "Kard");
    EXPECT_EQ(leftText("Kard", 0), "");
    EXPECT_EQ(leftText("Kard", -3), "");

    // The needle comes first, and the result is 1-based: the last '/' in "a/b/c" is at index 3,
    // giving 4. No match, an empty needle or a needle longer than the text gives 0.
    EXPECT_EQ(lastPos("/", "a/b/c"), 4);
    EXPECT_EQ(lastPos("a", "a"), 1);
    EXPECT_EQ(lastPos("x", "abc"), 0);
    EXPECT_EQ(lastPos("", "abc"), 0);
    EXPECT_EQ(lastPos("abcd", "abc"), 0);
}

TEST(TextHelpers, ShowsDoubleAmpersandsAsOne) {
    EXPECT_EQ(collapseDoubleAmpersands("Q&&A Pair"), "Q&A Pair");
    // Pairs are collapsed once, left to right, so "&&&&" becomes "&&", and a lone or trailing '&'
    // is kept.
    EXPECT_EQ(collapseDoubleAmpersands("a&&&&b & c&"), "a&&b & c&");
}

TEST(TextHelpers, CaseFoldsAsciiOnly) {
    // Only ASCII letters change; the bytes of the accented letter pass through as they are.
    EXPECT_EQ(upperCase("spanish\xc3\xa9q3.jpg"), "SPANISH\xc3\xa9Q3.JPG");
    EXPECT_TRUE(equalsNoCase("KarDomat", "kardomat"));
    EXPECT_FALSE(equalsNoCase("kardomat", "kardomats"));
    EXPECT_TRUE(startsWithNoCase("Q&A12=", "q&a"));
}

TEST(TextHelpers, LeadingIntReadsTheNumberPrefix) {
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42},           {"   42", 42},         {"\t7", 7},
        {"-20", -20},         {"+7", 7},            {"12abc", 12},
        {"abc", 0},           {"", 0},              {"- 5", 0},
        {"3.9", 3},           {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
    };
    // Leading spaces and tabs are skipped, and a sign must be directly followed by digits. Reading
    // stops at the first non-digit, and overflow clamps to INT_MAX or INT_MIN.
    for (const Case& c : cases) EXPECT_EQ(leadingInt(c.text), c.expected) << '"' << c.text << '"';
}

TEST(Text, TrimBlanksTakesOffSpacesAndTabsOnly) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""}, {" ", ""}, {"\t \t", ""}, {"a", "a"}, {" a ", "a"}, {"\ta b\t", "a b"},
        {" \t a \t ", "a"}, {"\na\r", "\na\r"}, {" \n ", "\n"}, {"\v a", "\v a"},
    };
    // Only spaces and tabs are trimmed, from both ends; newline, carriage return and vertical tab
    // are kept, so " \n " leaves "\n".
    for (const auto& [text, want] : cases) EXPECT_EQ(trimBlanks(text), want) << "[" << text << "]";
}
