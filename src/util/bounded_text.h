#pragma once
// BoundedText: the bounded string builder every message and settings value is
// composed with. Its capacity is fixed when it is made; whatever does not fit
// is cut off at the capacity, so a builder never grows and never overflows.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class BoundedText {
public:
    /// An empty builder that holds at most `capacity` characters (bytes).
    explicit BoundedText(std::uint16_t capacity);
    BoundedText(const BoundedText& other);
    BoundedText& operator=(const BoundedText& other);
    BoundedText(BoundedText&&) noexcept = default;
    BoundedText& operator=(BoundedText&&) noexcept = default;
    ~BoundedText() = default;

    /// Appends a zero-terminated text (a null pointer appends nothing).
    BoundedText& append(const char* text);
    /// Appends a counted string: its first 32000 characters at most.
    BoundedText& appendString(std::string_view text);
    /// Appends the text of another builder.
    BoundedText& appendText(const BoundedText& other);
    /// Appends `value` in decimal, right-aligned in `width` characters and
    /// padded with spaces; a longer number is written whole (then cut at the
    /// capacity like any other text).
    BoundedText& appendInt(int value, int width);
    BoundedText& appendLong(long long value, int width);
    /// Appends `value` in fixed notation with `decimals` digits after the point,
    /// right-aligned in `width` characters.
    BoundedText& appendReal(double value, int width, int decimals);
    /// Two upper-case hexadecimal digits.
    BoundedText& appendHexByte(std::uint8_t value);
    /// Four upper-case hexadecimal digits, high byte first.
    BoundedText& appendHexWord(std::uint16_t value);
    /// Carriage return and line feed.
    BoundedText& appendNewLine();
    void clear();
    /// Number of characters held (0..capacity).
    std::uint16_t length() const { return length_; }
    std::uint16_t capacity() const { return capacity_; }
    /// The zero-terminated text.
    const char* c_str() const { return buffer_.get(); }
    std::string str() const { return std::string(buffer_.get(), length_); }

private:
    void appendBytes(const char* data, std::size_t count);

    std::unique_ptr<char[]> buffer_;  // capacity_ + 1 bytes, always zero-terminated
    std::uint16_t capacity_;
    std::uint16_t length_ = 0;
};
