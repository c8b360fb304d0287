/*
 * Writes a FontStyle as its style list and reads one back; any FontStyle survives the round trip.
 */
#include "settings/font_style.h"

std::string styleListText(FontStyle style) {
    std::string out;
    if (style.bold) out += "[fsBold]";
    if (style.italic) out += "[fsItalic]";
    if (style.underline) out += "[fsUnderline]";
    if (style.strikeOut) out += "[fsStrikeOut]";
    return out;
}

FontStyle parseStyleList(std::string_view text) {
    // A plain substring search: "fsBold" anywhere in the text turns bold on, with or without
    // brackets.
    auto has = [text](std::string_view name) { return text.find(name) != std::string_view::npos; };
    return FontStyle{.bold = has("fsBold"), .italic = has("fsItalic"), .underline = has("fsUnderline"),
                     .strikeOut = has("fsStrikeOut")};
}
