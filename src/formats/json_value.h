#pragma once
// A small JSON reader for the few JSON texts other programs' files hold (a
// flash-card package's media list and note types). It reads RFC 8259 text
// into a tree; strings come out as UTF-8 with every escape decoded.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    /// A number as written ("12", "-3.5e2"); a string's decoded text.
    std::string text;
    /// An array's items; an object's member values, in the order written.
    std::vector<JsonValue> items;
    /// An object's member names, one for each of `items`.
    std::vector<std::string> names;

    /// The value of the first member called `name`; nullptr when there is none
    /// or this is not an object.
    const JsonValue* member(std::string_view name) const;
    /// The number as an integer; nothing when it is not a number or has a
    /// fraction, an exponent or more than 18 digits.
    std::optional<long long> integer() const;
};

/// The value `text` holds (blanks around it allowed); nothing when it is not
/// JSON, or nests arrays and objects deeper than 64.
std::optional<JsonValue> parseJson(std::string_view text);
