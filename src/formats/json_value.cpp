/*
 * Parses JSON text into a JsonValue tree by recursive descent. parseJson builds a Parser, and its
 * document() reads one value, then requires that only blanks remain. Each parse method starts at
 * the shared cursor pos_, advances it past what it consumes, and returns false on the first error,
 * which document() turns into nullopt. Containers fill items (and names, for objects) in place;
 * member() and integer() read the finished tree.
 */
#include "formats/json_value.h"

#include "util/encoding.h"

#include <cstdint>

namespace {

// A top-level array or object is depth 1, so 64 nested levels parse and a 65th fails; this bounds
// the recursion.
constexpr int kMaxDepth = 64;


class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    std::optional<JsonValue> document() {
        JsonValue value;
        skipBlanks();
        if (!parseValue(value, 0)) return std::nullopt;
        skipBlanks();
        // Text left after the value, as in "1 2" or "{}x", makes the whole document invalid.
        if (pos_ != text_.size()) return std::nullopt;
        return value;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;

    bool atEnd() const { return pos_ >= text_.size(); }
    // Returns '\0' past the end, so callers can test the next character without a bounds check; no
    // case or comparison below matches it, so reaching the end leads to failure.
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }

    void skipBlanks() {
        // Only the four JSON whitespace characters count as blanks.
        while (!atEnd() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }

    bool literal(std::string_view word) {
        // substr stops at the end of the text, so a cut-off word such as "tru" compares unequal
        // and fails.
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    bool parseValue(JsonValue& value, int depth) {
        // The first character picks the kind. Anything else is tried as a number, so a stray
        // character or the end fails inside parseNumber.
        switch (peek()) {
            case '{': return parseObject(value, depth + 1);
            case '[': return parseArray(value, depth + 1);
            case '"': value.kind = JsonValue::Kind::String; return parseString(value.text);
            // 't' sets boolean before the word is checked, while 'f' relies on the default false.
            case 't': value.kind = JsonValue::Kind::Bool; value.boolean = true; return literal("true");
            case 'f': value.kind = JsonValue::Kind::Bool; return literal("false");
            case 'n': value.kind = JsonValue::Kind::Null; return literal("null");
            default: value.kind = JsonValue::Kind::Number; return parseNumber(value.text);
        }
    }

    bool digits() {
        const std::size_t start = pos_;
        while (!atEnd() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
        return pos_ > start;
    }

    bool parseNumber(std::string& out) {
        const std::size_t start = pos_;
        if (peek() == '-') ++pos_;
        // A leading 0 is taken alone, so in "012" only "0" is read and the caller then fails at
        // the leftover "12".
        if (peek() == '0') ++pos_;
        else if (!digits()) return false;
        if (peek() == '.') {
            ++pos_;
            if (!digits()) return false;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++pos_;
            if (peek() == '+' || peek() == '-') ++pos_;
            if (!digits()) return false;
        }
        // The number keeps its written form; integer() converts it when asked.
        out = std::string(text_.substr(start, pos_ - start));
        return true;
    }

    std::optional<std::uint32_t> hex4() {
        // Fails before reading anything when fewer than four characters remain.
        if (text_.size() - pos_ < 4) return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            value <<= 4;
            if (c >= '0' && c <= '9') value |= std::uint32_t(c - '0');
            else if (c >= 'a' && c <= 'f') value |= std::uint32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') value |= std::uint32_t(c - 'A' + 10);
            else return std::nullopt;
        }
        return value;
    }

    bool parseString(std::string& out) {
        ++pos_;  // the opening quote
        while (!atEnd()) {
            const char c = text_[pos_++];
            if (c == '"') return true;
            // Raw control characters must be escaped in JSON. Other bytes, non-ASCII ones
            // included, are copied unchanged.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (atEnd()) return false;
            const char escape = text_[pos_++];
            switch (escape) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    std::optional<std::uint32_t> unit = hex4();
                    if (!unit) return false;
                    std::uint32_t codePoint = *unit;
                    if (codePoint >= 0xD800 && codePoint <= 0xDBFF && text_.substr(pos_, 2) == "\\u") {
                        const std::size_t afterHigh = pos_;
                        pos_ += 2;
                        const std::optional<std::uint32_t> low = hex4();
                        if (low && *low >= 0xDC00 && *low <= 0xDFFF)
                            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (*low - 0xDC00);
                        else
                            pos_ = afterHigh;
                    }
                    // A lone surrogate cannot be UTF-8: it becomes the replacement character.
                    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) codePoint = 0xFFFD;
                    appendUtf8(out, codePoint);
                    break;
                }
                default: return false;
            }
        }
        // The text ran out before the closing quote.
        return false;
    }

    bool parseArray(JsonValue& value, int depth) {
        if (depth > kMaxDepth) return false;
        value.kind = JsonValue::Kind::Array;
        ++pos_;
        skipBlanks();
        if (peek() == ']') {
            ++pos_;
            return true;
        }
        while (true) {
            skipBlanks();
            // Each item is appended first and then parsed in place. On failure the partial tree is
            // dropped along with the document.
            value.items.emplace_back();
            if (!parseValue(value.items.back(), depth)) return false;
            skipBlanks();
            if (peek() == ']') {
                ++pos_;
                return true;
            }
            // A trailing comma, as in "[1,]", fails because the next parseValue meets ']'.
            if (peek() != ',') return false;
            ++pos_;
        }
    }

    bool parseObject(JsonValue& value, int depth) {
        if (depth > kMaxDepth) return false;
        value.kind = JsonValue::Kind::Object;
        ++pos_;
        skipBlanks();
        if (peek() == '}') {
            ++pos_;
            return true;
        }
        while (true) {
            skipBlanks();
            // Member names must be strings, and duplicate names are all kept.
            if (peek() != '"') return false;
            // names and items grow in step, so names[i] names items[i].
            value.names.emplace_back();
            if (!parseString(value.names.back())) return false;
            skipBlanks();
            if (peek() != ':') return false;
            ++pos_;
            skipBlanks();
            value.items.emplace_back();
            if (!parseValue(value.items.back(), depth)) return false;
            skipBlanks();
            if (peek() == '}') {
                ++pos_;
                return true;
            }
            if (peek() != ',') return false;
            ++pos_;
        }
    }
};

}  // namespace

const JsonValue* JsonValue::member(std::string_view name) const {
    if (kind != Kind::Object) return nullptr;
    // Scans in written order, so with duplicate names the first one wins.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return &items[i];
    return nullptr;
}

std::optional<long long> JsonValue::integer() const {
    if (kind != Kind::Number) return std::nullopt;
    // A leading minus is stripped before the digit check, so "-0" yields 0.
    const std::string_view digits = std::string_view(text).substr(text.starts_with('-') ? 1 : 0);
    // At most 18 digits keeps value * 10 + digit inside long long, whose limit has 19 digits. A
    // fraction or exponent leaves a non-digit, so "1e3" and "2.0" give nothing.
    if (digits.empty() || digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    long long value = 0;
    for (const char c : digits) value = value * 10 + (c - '0');
    return text.starts_with('-') ? -value : value;
}

std::optional<JsonValue> parseJson(std::string_view text) { return Parser(text).document(); }
