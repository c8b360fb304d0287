/*
 * Tests BoundedText, a text builder whose text never grows past the capacity given to its
 * constructor. Text, padded numbers, hex codes and CR LF line ends are cut at that capacity, and
 * the result stays zero-terminated. Each append returns the builder, so calls chain.
 */
#include "util/bounded_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

TEST(BoundedText, KeepsOnlyWhatFitsTheCapacity) {
    // Capacity 9: the 8-wide number fills 8 characters, so only the blank that starts the
    // following text still fits.
    BoundedText s(9);
    s.appendInt(20261213, 8).append(" and more text");
    EXPECT_EQ(s.str(), "20261213 ");
    EXPECT_EQ(s.length(), 9);
    EXPECT_EQ(std::strlen(s.c_str()), 9u);  // still zero-terminated

    // A capacity of 0 takes nothing, yet c_str still gives an empty terminated string.
    BoundedText empty(0);
    empty.append("x").appendNewLine();
    EXPECT_EQ(empty.length(), 0);
    EXPECT_STREQ(empty.c_str(), "");
}

TEST(BoundedText, AppendsNumbersAndCodes) {
    struct Case {
        const char* name;
        std::function<void(BoundedText&)> append;
        const char* expected;
    };
    // Width is a minimum: a shorter number gets blanks on the left, with the minus sign counted in
    // the width, and a longer one is written whole. Hex codes are upper case and zero-filled to 2
    // or 4 digits.
    const Case cases[] = {
        {"int padded", [](BoundedText& s) { s.appendInt(5, 3); }, "  5"},
        {"int longer than width", [](BoundedText& s) { s.appendInt(12345, 3); }, "12345"},
        {"negative int", [](BoundedText& s) { s.appendInt(-5, 4); }, "  -5"},
        {"int width 0", [](BoundedText& s) { s.appendInt(0, 0); }, "0"},
        {"long", [](BoundedText& s) { s.appendLong(9876543210LL, 12); }, "  9876543210"},
        {"real", [](BoundedText& s) { s.appendReal(3.14159, 8, 2); }, "    3.14"},
        {"real no decimals", [](BoundedText& s) { s.appendReal(2.5, 1, 0); }, "2"},
        {"hex byte", [](BoundedText& s) { s.appendHexByte(0xAB); }, "AB"},
        {"hex byte small", [](BoundedText& s) { s.appendHexByte(0x05); }, "05"},
        {"hex word", [](BoundedText& s) { s.appendHexWord(0x1A2B); }, "1A2B"},
        {"new line", [](BoundedText& s) { s.appendNewLine(); }, "\r\n"},
        {"null text", [](BoundedText& s) { s.append(nullptr); }, ""},
        {"cleared", [](BoundedText& s) { s.append("abc").clear(); }, ""},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh builder, so no append carries over into the next case.
        BoundedText s(100);
        c.append(s);
        EXPECT_EQ(s.str(), c.expected) << c.name;
    }
}

TEST(BoundedText, CutsNumbersAtTheCapacityToo) {
    // A number is cut like text: 12345 in a capacity of 3 leaves 123.
    BoundedText s(3);
    s.appendInt(12345, 0);
    EXPECT_EQ(s.str(), "123");
}

TEST(BoundedText, CountedStringsAreTakenUpTo32000Characters) {
    // The capacity would allow 40000 characters, so the 32000 limit comes from appendString
    // itself.
    BoundedText s(65535);
    s.appendString(std::string(40000, 'x'));
    EXPECT_EQ(s.length(), 32000);
}

TEST(BoundedText, AppendsABuilderEvenItself) {
    BoundedText a(10), b(10);
    a.append("abc");
    // Appending the builder to itself doubles its text, 12abc to 12abc12abc, which exactly fills
    // the capacity of 10.
    b.append("12").appendText(a);
    EXPECT_EQ(b.str(), "12abc");
    b.appendText(b);
    EXPECT_EQ(b.str(), "12abc12abc");

    // A copy has its own text: clearing it leaves b unchanged.
    BoundedText copy = b;
    copy.clear();
    EXPECT_EQ(b.str(), "12abc12abc");
}
