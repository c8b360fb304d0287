#include "util/encoding.h"

#include <gtest/gtest.h>

TEST(Encoding, TellsValidUtf8) {
    struct Case {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"plain ASCII", true},
        {"caf\xc3\xa9", true},
        {"\xe2\x82\xac and \xf0\x9f\x98\x80", true},
        {"caf\xe9", false},             // Windows-1252 e acute
        {"\xc3", false},                // cut short
        {"\xe2\x82", false},
        {"\xc0\xaf", false},            // overlong
        {"\xed\xa0\x80", false},        // surrogate
        {"\xf4\x90\x80\x80", false},    // beyond U+10FFFF
        {std::string("a\0b", 3), true},
    };
    for (const Case& c : cases) EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(Encoding, FindsAFaultAtAnyPlaceInLongText) {
    // ASCII runs are checked several bytes at a time: a fault must be found
    // wherever it falls, before, inside or after such a run.
    for (std::size_t length = 0; length <= 40; ++length) {
        for (std::size_t at = 0; at <= length; ++at) {
            std::string text(length, 'a');
            text.insert(at, "\xc3\xa9");  // valid wherever it stands
            EXPECT_TRUE(isValidUtf8(text)) << length << " " << at;
            for (const char* fault : {"\x80", "\xc3", "\xff", "\xe2\x82"}) {
                std::string bad(length, 'a');
                bad.insert(at, fault);
                EXPECT_FALSE(isValidUtf8(bad)) << length << " " << at << " " << fault;
            }
        }
    }
}

TEST(Encoding, ConvertsWindows1252) {
    EXPECT_EQ(windows1252ToUtf8("caf\xe9 \x80 \x93x\x94"), "caf\xc3\xa9 \xe2\x82\xac \xe2\x80\x9cx\xe2\x80\x9d");
    EXPECT_EQ(windows1252ToUtf8("\x81"), "\xc2\x81");
    EXPECT_TRUE(isValidUtf8(windows1252ToUtf8(std::string("\x00\x7f\x80\xff\x9d", 5))));
}

TEST(Encoding, ConvertsBackToWindows1252WhereTheCodePageHoldsTheText) {
    // Every byte comes back as it was.
    std::string all;
    for (int b = 0; b < 256; ++b) all += char(b);
    EXPECT_EQ(utf8ToWindows1252(windows1252ToUtf8(all)), all);
    EXPECT_EQ(utf8ToWindows1252("caf\xc3\xa9 \xe2\x82\xac"), "caf\xe9 \x80");
    EXPECT_EQ(utf8ToWindows1252("\xce\xb1"), std::nullopt);            // a Greek letter
    EXPECT_EQ(utf8ToWindows1252("\xf0\x9f\x98\x80"), std::nullopt);    // beyond the first plane
    EXPECT_EQ(utf8ToWindows1252("caf\xe9"), std::nullopt);             // not UTF-8 at all
}
