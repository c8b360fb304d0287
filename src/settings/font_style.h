#pragma once
// The styles of a font as the settings files keep them: a style list such as
// "[fsBold][fsItalic]" (the deck fonts, the main window's font).

#include <string>
#include <string_view>

/// A font's styles.
struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const FontStyle&) const = default;
};

/// The style list as written: "[fsBold]", "[fsItalic]", "[fsUnderline]",
/// "[fsStrikeOut]" for the styles that are on, in that order; "" for none.
std::string styleListText(FontStyle style);
/// A style is on when its name ("fsBold", ...) occurs anywhere in `text`
/// (exact case); anything else in the text is ignored.
FontStyle parseStyleList(std::string_view text);
