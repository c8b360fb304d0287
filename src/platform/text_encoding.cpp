#include "platform/text_encoding.h"

#include "util/encoding.h"

#include <array>
#include <optional>

namespace {

// Code points of the Windows-1252 bytes 0x80..0x9F. The five bytes the code
// page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control
// characters of the same number, as windows1252ToUtf8 decodes them.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The Windows-1252 byte of `c`; nothing when the code page has none.
std::optional<char> windows1252Byte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c) return char(0x80 + i);
    return std::nullopt;
}

QString fromUtf8Bytes(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

}  // namespace

QString fromDeckBytes(std::string_view bytes) { return fromDeckBytes(bytes, isValidUtf8(bytes)); }

QString fromDeckBytes(std::string_view bytes, bool utf8Deck) {
    if (utf8Deck) return fromUtf8Bytes(bytes);
    return fromUtf8Bytes(windows1252ToUtf8(bytes));
}

DeckBytes toDeckBytes(const QString& text, bool utf8Deck) {
    if (!utf8Deck) {
        std::string bytes;
        bytes.reserve(std::size_t(text.size()));
        bool fits = true;
        for (const QChar c : text) {
            const std::optional<char> b = windows1252Byte(c.unicode());
            if (!b) {
                fits = false;
                break;
            }
            bytes += *b;
        }
        if (fits) return {std::move(bytes), false};
    }
    const QByteArray utf8 = text.toUtf8();
    return {std::string(utf8.constData(), std::size_t(utf8.size())), !utf8Deck};
}
