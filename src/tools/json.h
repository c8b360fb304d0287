#pragma once
// A small writer of one-line JSON objects for the command-line tool. Deck
// text is turned into UTF-8 as the deck's encoding says.

#include <string>
#include <string_view>

class JsonObject {
public:
    /// `utf8Deck`: the deck's bytes are UTF-8; otherwise they are Windows-1252.
    explicit JsonObject(bool utf8Deck = true) : utf8_(utf8Deck) {}

    JsonObject& add(std::string_view key, std::string_view text);
    JsonObject& add(std::string_view key, const char* text) { return add(key, std::string_view(text)); }
    JsonObject& add(std::string_view key, long long number);
    JsonObject& add(std::string_view key, int number) { return add(key, static_cast<long long>(number)); }
    JsonObject& add(std::string_view key, bool flag);
    /// Adds a value that is already JSON (an object or an array).
    JsonObject& addRaw(std::string_view key, std::string_view json);

    std::string str() const { return text_ + "}"; }

    /// `text` as a JSON string literal.
    std::string quote(std::string_view text) const;

private:
    void key(std::string_view k);
    std::string text_ = "{";
    bool utf8_;
};
