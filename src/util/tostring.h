#pragma once
// TOstring: the bounded string builder every message and settings value is
// composed with. Its capacity is fixed when it is made; whatever does not fit
// is cut off at the capacity, so a builder never grows and never overflows.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TOstring {
public:
    /// An empty builder that holds at most `capacity` characters (bytes).
    explicit TOstring(std::uint16_t capacity);
    TOstring(const TOstring& other);
    TOstring& operator=(const TOstring& other);
    TOstring(TOstring&&) noexcept = default;
    TOstring& operator=(TOstring&&) noexcept = default;
    ~TOstring() = default;

    /// Appends a zero-terminated text (a null pointer appends nothing).
    TOstring& Append(const char* text);
    /// Appends a counted string: its first 32000 characters at most.
    TOstring& AppendString(std::string_view text);
    /// Appends the text of another builder.
    TOstring& AppendBuilder(const TOstring& other);
    /// Appends `value` in decimal, right-aligned in `width` characters and
    /// padded with spaces; a longer number is written whole (then cut at the
    /// capacity like any other text).
    TOstring& AppendInt(int value, int width);
    TOstring& AppendLong(long long value, int width);
    /// Appends `value` in fixed notation with `decimals` digits after the point,
    /// right-aligned in `width` characters.
    TOstring& AppendReal(double value, int width, int decimals);
    /// Two upper-case hexadecimal digits.
    TOstring& AppendHexByte(std::uint8_t value);
    /// Four upper-case hexadecimal digits, high byte first.
    TOstring& AppendHexWord(std::uint16_t value);
    /// Carriage return and line feed.
    TOstring& AppendNewLine();
    void Clear();
    /// Number of characters held (0..capacity).
    std::uint16_t Length() const { return length_; }
    std::uint16_t Capacity() const { return capacity_; }
    /// The zero-terminated text.
    const char* Text() const { return buffer_.get(); }
    std::string str() const { return std::string(buffer_.get(), length_); }

private:
    void appendBytes(const char* data, std::size_t count);

    std::unique_ptr<char[]> buffer_;  // capacity_ + 1 bytes, always zero-terminated
    std::uint16_t capacity_;
    std::uint16_t length_ = 0;
};
