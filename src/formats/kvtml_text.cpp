#include "formats/kvtml_text.h"

#include <cstdint>

namespace {

// The length of the valid UTF-8 sequence at `at` (lead byte >= 0x80), or 0.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length;
    std::uint32_t codePoint;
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
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        codePoint = codePoint << 6 | (byte(at + i) & 0x3F);
    }
    if ((length == 3 && codePoint < 0x800) || (length == 4 && (codePoint < 0x10000 || codePoint > 0x10FFFF)) ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

}  // namespace

std::string kvtmlCleanText(std::string_view raw) {
    std::string text;
    text.reserve(raw.size());
    for (std::size_t at = 0; at < raw.size();) {
        // Plain printable ASCII, tabs and line breaks pass in runs.
        std::size_t end = at;
        while (end < raw.size()) {
            const unsigned char b = static_cast<unsigned char>(raw[end]);
            if (b >= 0x80 || (b < 0x20 && b != '\t' && b != '\n')) break;
            ++end;
        }
        if (end > at) {
            text.append(raw.substr(at, end - at));
            at = end;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(raw[at]);
        if (c < 0x80) {
            if (c == '\r') {
                text += '\n';
                if (at + 1 < raw.size() && raw[at + 1] == '\n') ++at;
            } else if (c >= 0x20 || c == '\t' || c == '\n') {
                text += char(c);
            }
            ++at;
        } else if (const std::size_t length = utf8SequenceLength(raw, at)) {
            text.append(raw.substr(at, length));
            at += length;
        } else {
            text += "\xEF\xBF\xBD";
            ++at;
        }
    }
    return text;
}

void appendKvtmlXmlText(std::string& out, std::string_view text) {
    for (const char c : kvtmlCleanText(text)) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
}
