/*
 * Checks, measures and converts UTF-8 and Windows-1252 text. isValidUtf8 skips ASCII runs quickly
 * and hands every other lead byte to utf8SequenceLength. The conversion to Windows-1252 depends on
 * that check, so its decoder reads sequences without checking them again. Both conversions share
 * the kHigh table for the bytes 0x80..0x9F. Each of the other bytes maps to the code point with
 * the same number.
 */
#include "util/encoding.h"

#include <cstdint>
#include <cstring>

bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        // Runs of plain ASCII, eight bytes at a time: most deck text is.
        while (n - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + i, 8);
            // A set high bit in any of the eight bytes stops the fast path, and the byte loop
            // below handles that byte.
            if (word & 0x8080808080808080u) break;
            i += 8;
        }
        if (i == n) break;
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = utf8SequenceLength(bytes, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length;
    std::uint32_t codePoint;
    // Lead bytes 0xC0 and 0xC1 can only start overlong two-byte forms, and bytes above 0xF4 would
    // pass U+10FFFF, so these ranges reject them before decoding. `at` must lie inside `text`.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // Checking the length first keeps the continuation reads below inside the view.
    if (text.size() - at < length) return 0;  // cut short
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        codePoint = codePoint << 6 | (byte(at + i) & 0x3F);
    }
    // Three- and four-byte forms that could have been written shorter are rejected here, as are
    // the UTF-16 surrogate range and values above U+10FFFF.
    if ((length == 3 && codePoint < 0x800) || (length == 4 && (codePoint < 0x10000 || codePoint > 0x10FFFF)) ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    while (maxBytes > 0 && (static_cast<unsigned char>(text[maxBytes]) & 0xC0) == 0x80) --maxBytes;
    return text.substr(0, maxBytes);
}

void appendUtf8(std::string& out, std::uint32_t codePoint) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) codePoint = 0xFFFD;
    // For example, U+00E9 becomes 0xC3 0xA9: 0xE9 >> 6 is 3 and 0xE9 & 0x3F is 0x29.
    if (codePoint < 0x80) {
        out += char(codePoint);
    } else if (codePoint < 0x800) {
        out += char(0xC0 | (codePoint >> 6));
        out += char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += char(0xE0 | (codePoint >> 12));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    } else {
        out += char(0xF0 | (codePoint >> 18));
        out += char(0x80 | ((codePoint >> 12) & 0x3F));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    }
}

namespace {
// Code points of the bytes 0x80..0x9F; 0 where the code page defines none.
constexpr std::uint16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

std::string windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes below 0x80 and from 0xA0 on, and the table's zero entries, pass straight through
        // as the code point of the same number.
        if (c >= 0x80 && c <= 0x9F && kHigh[c - 0x80] != 0)
            appendUtf8(out, kHigh[c - 0x80]);
        else
            appendUtf8(out, c);
    }
    return out;
}

std::optional<std::string> utf8ToWindows1252(std::string_view text) {
    // After this check every sequence is complete and well formed, so the loop below reads
    // continuation bytes without bounds or form checks.
    if (!isValidUtf8(text)) return std::nullopt;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::uint32_t cp = c;
        int extra = 0;
        if (c >= 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else if (c >= 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        }
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + std::size_t(k)]) & 0x3F);
        i += std::size_t(extra) + 1;
        // These code points are the bytes of the same value in Windows-1252.
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += char(cp);
            continue;
        }
        // The bytes 0x80..0x9F: the characters the code page puts there, and
        // the control characters of the undefined ones (as the other way does).
        int byte = -1;
        // The scan accepts a table entry equal to cp, or, at an undefined slot, the control
        // character numbered 0x80 + b. This mirrors how windows1252ToUtf8 maps those bytes.
        for (int b = 0; b < 32; ++b)
            if (kHigh[b] == cp || (kHigh[b] == 0 && cp == std::uint32_t(0x80 + b))) byte = 0x80 + b;
        if (byte < 0) return std::nullopt;
        out += char(byte);
    }
    return out;
}
