/*
 * Checks TOstring, a text builder of fixed capacity whose appends chain. Text past the capacity is
 * dropped while the buffer stays zero-terminated. The tests also cover padded number, real and hex
 * formatting, the 32000-character limit on counted strings, and appending a builder, even itself,
 * by value.
 */
#include "util/tostring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

TEST(TOstring, KeepsOnlyWhatFitsTheCapacity) {
    TOstring s(9);
    // With capacity 9, the 8-digit number fills 8 characters and only the first space of the
    // following text fits.
    s.AppendInt(20261213, 8).Append(" and more text");
    EXPECT_EQ(s.str(), "20261213 ");
    EXPECT_EQ(s.Length(), 9);
    EXPECT_EQ(std::strlen(s.Text()), 9u);  // still zero-terminated

    // Capacity 0 takes nothing, yet Text still gives an empty string.
    TOstring empty(0);
    empty.Append("x").AppendNewLine();
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_STREQ(empty.Text(), "");
}

TEST(TOstring, AppendsNumbersAndCodes) {
    struct Case {
        const char* name;
        std::function<void(TOstring&)> append;
        const char* expected;
    };
    // Numbers are right-aligned with spaces in the given width and are never shortened to fit it.
    // Hex bytes are two upper-case digits and hex words are four, both zero-padded; a new line is
    // CR LF; and a null text adds nothing.
    const Case cases[] = {
        {"int padded", [](TOstring& s) { s.AppendInt(5, 3); }, "  5"},
        {"int longer than width", [](TOstring& s) { s.AppendInt(12345, 3); }, "12345"},
        {"negative int", [](TOstring& s) { s.AppendInt(-5, 4); }, "  -5"},
        {"int width 0", [](TOstring& s) { s.AppendInt(0, 0); }, "0"},
        {"long", [](TOstring& s) { s.AppendLong(9876543210LL, 12); }, "  9876543210"},
        {"real", [](TOstring& s) { s.AppendReal(3.14159, 8, 2); }, "    3.14"},
        {"real no decimals", [](TOstring& s) { s.AppendReal(2.5, 1, 0); }, "2"},
        {"hex byte", [](TOstring& s) { s.AppendHexByte(0xAB); }, "AB"},
        {"hex byte small", [](TOstring& s) { s.AppendHexByte(0x05); }, "05"},
        {"hex word", [](TOstring& s) { s.AppendHexWord(0x1A2B); }, "1A2B"},
        {"new line", [](TOstring& s) { s.AppendNewLine(); }, "\r\n"},
        {"null text", [](TOstring& s) { s.Append(nullptr); }, ""},
        {"cleared", [](TOstring& s) { s.Append("abc").Clear(); }, ""},
    };
    for (const Case& c : cases) {
        // Each case gets its own builder with room to spare, so capacity never cuts a result.
        TOstring s(100);
        c.append(s);
        EXPECT_EQ(s.str(), c.expected) << c.name;
    }
}

TEST(TOstring, CutsNumbersAtTheCapacityToo) {
    TOstring s(3);
    // The capacity cut applies to numbers as well: "12345" is cut to "123".
    s.AppendInt(12345, 0);
    EXPECT_EQ(s.str(), "123");
}

TEST(TOstring, CountedStringsAreTakenUpTo32000Characters) {
    TOstring s(65535);
    s.AppendString(std::string(40000, 'x'));
    // The capacity of 65535 exceeds 40000, so the 32000 limit comes from AppendString itself.
    EXPECT_EQ(s.Length(), 32000);
}

TEST(TOstring, AppendsABuilderEvenItself) {
    TOstring a(10), b(10);
    a.Append("abc");
    b.Append("12").AppendBuilder(a);
    EXPECT_EQ(b.str(), "12abc");
    // Appending itself doubles the text to 10 characters, exactly the capacity.
    b.AppendBuilder(b);
    EXPECT_EQ(b.str(), "12abc12abc");

    TOstring copy = b;
    // The copy has its own text, so clearing it leaves b unchanged.
    copy.Clear();
    EXPECT_EQ(b.str(), "12abc12abc");
}
