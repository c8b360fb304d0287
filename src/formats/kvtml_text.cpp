/*
 * Normalises vocabulary text byte by byte: line breaks are unified, disallowed control characters
 * are dropped, and invalid UTF-8 is replaced. appendKvtmlXmlText runs the same cleaning before
 * escaping, so the reader and the writer see the same text.
 */
#include "formats/kvtml_text.h"

#include "util/encoding.h"

#include <cstdint>

std::string kvtmlCleanText(std::string_view raw) {
    std::string text;
    text.reserve(raw.size());
    for (std::size_t at = 0; at < raw.size();) {
        // Plain printable ASCII, tabs and line breaks pass in runs.
        std::size_t end = at;
        while (end < raw.size()) {
            const unsigned char b = static_cast<unsigned char>(raw[end]);
            // '\r' and the other control bytes end the run, so they can be handled one at a time
            // below.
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
                // A "\r\n" pair yields one "\n": the '\n' is skipped here, and the ++at below
                // moves past the '\r'.
                if (at + 1 < raw.size() && raw[at + 1] == '\n') ++at;
            } else if (c >= 0x20 || c == '\t' || c == '\n') {
                text += char(c);
            }
            ++at;
        } else if (const std::size_t length = utf8SequenceLength(raw, at)) {
            text.append(raw.substr(at, length));
            at += length;
        } else {
            // An invalid lead byte becomes U+FFFD on its own, and scanning resumes at the next
            // byte.
            text += "\xEF\xBF\xBD";
            ++at;
        }
    }
    return text;
}

void appendKvtmlXmlText(std::string& out, std::string_view text) {
    // Element content only needs &, < and > escaped; quotes pass unchanged.
    for (const char c : kvtmlCleanText(text)) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
}
