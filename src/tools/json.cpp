/*
 * Builds a one-line JSON object piece by piece: text_ starts as "{", and each add writes a
 * separating comma when a member is already there, then the quoted key, a colon and the value. str
 * appends the closing brace to a copy, so the builder can keep growing afterwards. Keys and string
 * values both pass through quote, which converts them to UTF-8 and escapes them.
 */
#include "tools/json.h"

#include "util/encoding.h"

#include <cstdio>

std::string JsonObject::quote(std::string_view raw) const {
    // Bytes that are not valid UTF-8 (an old deck, or a field cut inside a
    // character) are read as Windows-1252, so the output is always valid JSON.
    const std::string text = utf8_ && isValidUtf8(raw) ? std::string(raw) : windows1252ToUtf8(raw);
    std::string out = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    return out + "\"";
}

void JsonObject::key(std::string_view k) {
    // text_ is just "{" until the first key, so a size above one means a member exists and needs a
    // comma.
    if (text_.size() > 1) text_ += ",";
    text_ += quote(k) + ":";
}

JsonObject& JsonObject::add(std::string_view k, std::string_view text) {
    key(k);
    text_ += quote(text);
    return *this;
}

JsonObject& JsonObject::add(std::string_view k, long long number) {
    key(k);
    text_ += std::to_string(number);
    return *this;
}

JsonObject& JsonObject::add(std::string_view k, bool flag) {
    key(k);
    text_ += flag ? "true" : "false";
    return *this;
}

JsonObject& JsonObject::addRaw(std::string_view k, std::string_view json) {
    key(k);
    // The value is inserted without any check, so the caller must pass one complete JSON value.
    text_ += json;
    return *this;
}
