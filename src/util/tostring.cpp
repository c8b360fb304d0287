/*
 * Implements the fixed-capacity builder. Every append goes through appendBytes, which copies only
 * what fits in the remaining room and rewrites the terminating zero, so Text() stays
 * zero-terminated and Length never exceeds Capacity. Numbers are first formatted with snprintf
 * into a local array, then appended like any other text.
 */
#include "util/tostring.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// One byte beyond the capacity is allocated for the terminating zero; a capacity of 0 gives a
// builder that always stays empty.
TOstring::TOstring(std::uint16_t capacity)
    : buffer_(new char[std::size_t(capacity) + 1]), capacity_(capacity) {
    buffer_[0] = '\0';
}

TOstring::TOstring(const TOstring& other) : TOstring(other.capacity_) {
    appendBytes(other.buffer_.get(), other.length_);
}

// The copy is made before *this changes, so a failing allocation throws and leaves the target as
// it was; the move then takes over the new buffer.
TOstring& TOstring::operator=(const TOstring& other) {
    if (this != &other) {
        TOstring copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void TOstring::appendBytes(const char* data, std::size_t count) {
    // Room is what is left below the capacity. For example, capacity 10 and length 8 leave 2, so
    // appending "abcd" keeps only "ab".
    const std::size_t room = std::size_t(capacity_) - length_;
    const std::size_t n = std::min(count, room);
    if (n > 0) std::memcpy(buffer_.get() + length_, data, n);
    length_ = static_cast<std::uint16_t>(length_ + n);
    buffer_[length_] = '\0';
}

TOstring& TOstring::Append(const char* text) {
    if (text) appendBytes(text, std::strlen(text));
    return *this;
}

TOstring& TOstring::AppendString(std::string_view text) {
    appendBytes(text.data(), std::min<std::size_t>(text.size(), 32000));
    return *this;
}

TOstring& TOstring::AppendBuilder(const TOstring& other) {
    // Copy first: appending a builder to itself must read the old text.
    const std::string text = other.str();
    appendBytes(text.data(), text.size());
    return *this;
}

TOstring& TOstring::AppendInt(int value, int width) {
    return AppendLong(value, width);
}

TOstring& TOstring::AppendLong(long long value, int width) {
    char digits[32];
    // The width is clamped to 0..30 so that padded text, at most 30 characters, fits in 32 bytes
    // with the zero; a negative width becomes 0.
    const int n = std::snprintf(digits, sizeof digits, "%*lld", std::clamp(width, 0, 30), value);
    appendBytes(digits, std::size_t(std::max(n, 0)));
    return *this;
}

TOstring& TOstring::AppendReal(double value, int width, int decimals) {
    char digits[400];
    const int n = std::snprintf(digits, sizeof digits, "%*.*f", std::clamp(width, 0, 60),
                                std::clamp(decimals, 0, 30), value);
    // snprintf returns the length it would have written, so n is clamped to the bytes actually in
    // the array.
    appendBytes(digits, std::size_t(std::clamp(n, 0, int(sizeof digits) - 1)));
    return *this;
}

TOstring& TOstring::AppendHexByte(std::uint8_t value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // For example, 0xA7 gives 'A' from the high four bits and then '7' from the low four.
    const char pair[2] = {kHex[value >> 4], kHex[value & 0x0F]};
    appendBytes(pair, 2);
    return *this;
}

TOstring& TOstring::AppendHexWord(std::uint16_t value) {
    AppendHexByte(static_cast<std::uint8_t>(value >> 8));
    return AppendHexByte(static_cast<std::uint8_t>(value & 0xFF));
}

TOstring& TOstring::AppendNewLine() {
    appendBytes("\r\n", 2);
    return *this;
}

void TOstring::Clear() {
    length_ = 0;
    buffer_[0] = '\0';
}
