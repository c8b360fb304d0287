/*
 * Builds text into a fixed buffer of capacity plus one bytes that is never reallocated. Every
 * append goes through appendBytes, which cuts the input at the room left and rewrites the
 * terminating zero. Copies get the same capacity, and clear keeps the buffer.
 */
#include "util/bounded_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

BoundedText::BoundedText(std::uint16_t capacity)
    : buffer_(new char[std::size_t(capacity) + 1]), capacity_(capacity) {
    // Writing the zero here lets c_str return an empty text before anything is appended.
    buffer_[0] = '\0';
}

BoundedText::BoundedText(const BoundedText& other) : BoundedText(other.capacity_) {
    // The new builder has the same capacity and takes exactly length_ bytes, so it copies any zero
    // bytes inside the text too.
    appendBytes(other.buffer_.get(), other.length_);
}

BoundedText& BoundedText::operator=(const BoundedText& other) {
    if (this != &other) {
        // The copy is built before *this is touched, so if its allocation throws, *this keeps its
        // old text.
        BoundedText copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void BoundedText::appendBytes(const char* data, std::size_t count) {
    // length_ never exceeds capacity_, so this cannot wrap. With capacity 5 and length 3,
    // appending "abcd" copies "ab" and ends at length 5 with buffer_[5] = 0.
    const std::size_t room = std::size_t(capacity_) - length_;
    const std::size_t n = std::min(count, room);
    if (n > 0) std::memcpy(buffer_.get() + length_, data, n);
    length_ = static_cast<std::uint16_t>(length_ + n);
    buffer_[length_] = '\0';
}

BoundedText& BoundedText::append(const char* text) {
    if (text) appendBytes(text, std::strlen(text));
    return *this;
}

BoundedText& BoundedText::appendString(std::string_view text) {
    appendBytes(text.data(), std::min<std::size_t>(text.size(), 32000));
    return *this;
}

BoundedText& BoundedText::appendText(const BoundedText& other) {
    // Copy first: appending a builder to itself must read the old text.
    const std::string text = other.str();
    appendBytes(text.data(), text.size());
    return *this;
}

BoundedText& BoundedText::appendInt(int value, int width) {
    return appendLong(value, width);
}

BoundedText& BoundedText::appendLong(long long value, int width) {
    char digits[32];
    // With width held to 30 and at most 20 characters for a long long, the output plus its zero
    // fits in 32 bytes.
    const int n = std::snprintf(digits, sizeof digits, "%*lld", std::clamp(width, 0, 30), value);
    appendBytes(digits, std::size_t(std::max(n, 0)));
    return *this;
}

BoundedText& BoundedText::appendReal(double value, int width, int decimals) {
    char digits[400];
    const int n = std::snprintf(digits, sizeof digits, "%*.*f", std::clamp(width, 0, 60),
                                std::clamp(decimals, 0, 30), value);
    // The clamp keeps n within what snprintf actually wrote, even if it reports a longer result.
    appendBytes(digits, std::size_t(std::clamp(n, 0, int(sizeof digits) - 1)));
    return *this;
}

BoundedText& BoundedText::appendHexByte(std::uint8_t value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // 0xA7 gives 'A' then '7'.
    const char pair[2] = {kHex[value >> 4], kHex[value & 0x0F]};
    appendBytes(pair, 2);
    return *this;
}

BoundedText& BoundedText::appendHexWord(std::uint16_t value) {
    appendHexByte(static_cast<std::uint8_t>(value >> 8));
    return appendHexByte(static_cast<std::uint8_t>(value & 0xFF));
}

BoundedText& BoundedText::appendNewLine() {
    appendBytes("\r\n", 2);
    return *this;
}

void BoundedText::clear() {
    length_ = 0;
    buffer_[0] = '\0';
}
